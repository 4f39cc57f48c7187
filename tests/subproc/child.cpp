// A child for the runner's tests.
//   subproc_child args <a>...    prints each argument as "[a]" on a line
//   subproc_child bytes <n>      prints n bytes of a known pattern
//   subproc_child silent         prints nothing
//   subproc_child pid <file>     prints "started", writes its process id to
//                                file, then waits until it is ended
//   subproc_child closes         prints "closed", closes its output, then
//                                waits until it is ended
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) std::printf("[%s]\n", argv[i]);
    return 0;
  }
  if (mode == "bytes" && argc == 3) {
    long n = std::strtol(argv[2], nullptr, 10);
    for (long i = 0; i < n; ++i) std::putchar('a' + static_cast<int>(i % 26));
    return 0;
  }
  if (mode == "silent") return 0;
  if (mode == "pid" && argc == 3) {
    std::string tmp = std::string(argv[2]) + ".part";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) return 3;
    std::fprintf(f, "%d\n", static_cast<int>(getpid()));
    std::fclose(f);
    // The output is written before the file appears: whoever waits for the
    // file may end this process at once.
    std::printf("started\n");
    std::fflush(stdout);
    std::rename(tmp.c_str(), argv[2]);
    for (;;) pause();
  }
  if (mode == "closes") {
    std::printf("closed\n");
    std::fclose(stdout);
    for (;;) pause();
  }
  return 2;
}
