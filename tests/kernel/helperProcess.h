// Runs a helper executable of the build (the kernel suite's unless named) as
// a second process, with pipes to its standard input and output.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace kerneltest {

class HelperProcess {
 public:
  explicit HelperProcess(const std::vector<std::string>& args,
                         const std::string& program = "netmivo_kernel_helper");
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Reads one line of its output (empty at end of output).
  std::string readLine();
  void writeLine(const std::string& line);
  void closeInput();
  // Waits for it to end; its exit code, or 128 + signal.
  int wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;   // its stdin
  int out_ = -1;  // its stdout
  bool reaped_ = false;
};

// Runs the helper to its end and answers its exit code.
int runHelper(const std::vector<std::string>& args);

// A mutex name of this process and test, so parallel tests never meet.
std::string uniqueName(const std::string& stem);

}  // namespace kerneltest
