/*
 * Starts a child program with its standard input and output joined to two pipes, so a test can
 * talk to it line by line and collect its exit code. When a pipe or the spawn fails, pid_ stays at
 * -1, so callers check started() before relying on the child. wait() marks the child as reaped,
 * which keeps the destructor from waiting on or killing a pid that was already collected.
 * runHelper() is the short path: start, close the input, wait.
 */
#include "helperProcess.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace kerneltest {
namespace {

std::string helperPath(const std::string& program) {
  const char* dir = std::getenv("NETMIVO_BUILD_BIN");
  std::string bin = dir && *dir ? dir : NETMIVO_BUILD_BIN;
  return bin + "/" + program;
}

}  // namespace

HelperProcess::HelperProcess(const std::vector<std::string>& args, const std::string& program) {
  int toChild[2];
  int fromChild[2];
  // Both pipes are close-on-exec, so the child keeps only the copies that dup2 puts on 0 and 1.
  // Otherwise it would hold a write end of its own input and never see it end.
  if (pipe2(toChild, O_CLOEXEC) != 0) return;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  std::string path = helperPath(program);
  std::vector<char*> argv{path.data()};
  // argv needs writable char pointers, so the arguments are copied; copy must live until the spawn
  // returns because argv points into its strings.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends. If it kept fromChild[1] open, readLine() would block
  // instead of seeing the end of output.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
}

HelperProcess::~HelperProcess() {
  closeInput();
  if (out_ >= 0) close(out_);
  // Only a child not yet reaped (by a process handle's wait, say) is ended.
  if (pid_ > 0 && !reaped_ && waitpid(pid_, nullptr, WNOHANG) == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string HelperProcess::readLine() {
  std::string line;
  char c;
  while (out_ >= 0 && read(out_, &c, 1) == 1) {
    if (c == '\n') break;
    line += c;
  }
  return line;
}

void HelperProcess::writeLine(const std::string& line) {
  std::string text = line + "\n";
  if (in_ >= 0) (void)!write(in_, text.data(), text.size());
}

void HelperProcess::closeInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

int HelperProcess::wait() {
  if (pid_ <= 0) return -1;
  if (reaped_) return -1;
  int status = 0;
  // Fails with -1 too when something else has already reaped the child.
  if (waitpid(pid_, &status, 0) != pid_) return -1;
  reaped_ = true;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int runHelper(const std::vector<std::string>& args) {
  HelperProcess helper(args);
  helper.closeInput();
  return helper.wait();
}

std::string uniqueName(const std::string& stem) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = stem + "-" + std::to_string(getpid());
  if (info) name += std::string("-") + info->name();
  return name;
}

}  // namespace kerneltest
