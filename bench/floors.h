// Floors that the benchmarks report beside the figures they bound: the least
// work the measured path could do on this machine.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace floors {

// A recursive mutex plus a 40-byte copy: what a cached getter must at least do.
inline void mutexCopy(benchmark::State& state) {
  static std::recursive_mutex m;
  char from[40] = {1}, to[40];
  for (auto _ : state) {
    std::lock_guard g(m);
    benchmark::DoNotOptimize(from);
    std::memcpy(to, from, sizeof to);
    benchmark::DoNotOptimize(to);
  }
}

// Runs argv[0] with argv and waits; the exit status, or -1.
inline int spawnWait(const std::vector<std::string>& args, bool quiet = true) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (quiet) posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fork and exec of a program that exits at once.
inline void forkExec(benchmark::State& state) {
  for (auto _ : state)
    if (spawnWait({"/bin/true"}) != 0) return state.SkipWithError("/bin/true failed");
}

// The folder of the running benchmark.
inline std::string selfFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string p(buf, size_t(n));
  return p.substr(0, p.rfind('/'));
}

}  // namespace floors
