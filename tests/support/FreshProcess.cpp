#include "FreshProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace freshprocess {
namespace {

constexpr const char* kChildVariable = "NETMIVO_FRESH_PROCESS";

std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

std::string selfPath() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), size_t(n)) : std::string();
}

// Runs this binary filtered to test with the child marker set; its exit
// status and everything it wrote.
bool runChild(const std::string& test, int* status, std::string* output) {
  const std::string exe = selfPath();
  if (exe.empty()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);

  std::string filter = "--gtest_filter=" + test;
  std::vector<char*> argv{const_cast<char*>(exe.c_str()), filter.data(), nullptr};
  std::string marker = std::string(kChildVariable) + "=" + test;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, kChildVariable, std::strlen(kChildVariable)) != 0 ||
        (*e)[std::strlen(kChildVariable)] != '=')
      env.push_back(*e);
  env.push_back(marker.data());
  env.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }
  char chunk[4096];
  for (;;) {
    ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n > 0) output->append(chunk, size_t(n));
    else if (n == 0 || errno != EINTR) break;
  }
  close(fds[0]);
  while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

bool runElsewhere() {
  const std::string test = currentTestName();
  const char* marker = std::getenv(kChildVariable);
  if (marker && test == marker) return false;
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) return false;
  int status = 0;
  std::string output;
  if (!runChild(test, &status, &output)) {
    ADD_FAILURE() << "could not start a fresh process for " << test;
    return true;
  }
  const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  EXPECT_TRUE(passed) << test << " failed in its own process (status " << status << "):\n"
      << output;
  return true;
}

}  // namespace freshprocess
