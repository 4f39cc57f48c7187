// A second process for the cross-process cases of the kernel tests.
//   hold <name>      takes the named access mutex, prints "held", then waits
//                    for a line on stdin ("release": release and exit 0;
//                    "exit": exit still holding it)
//   try <name> <ms>  one lock attempt; exit code is the status (the mutex is
//                    released again when taken)
//   wait             waits until stdin closes, exit 0
#include "wzLock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

extern "C" {
void* cnaCreateNetMIVOAccessMutex(const char* key, uint32_t keyLength);
uint32_t cnaLockNetMIVOAccessMutex(void* handle, uint32_t timeoutMs);
uint32_t cnaUnlockNetMIVOAccessMutex(void* handle);
}

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  std::string cmd = argv[1];
  if (cmd == "wait") {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
  }
  if (argc < 3) return 100;
  void* mutex = cnaCreateNetMIVOAccessMutex(argv[2], static_cast<uint32_t>(std::strlen(argv[2])));
  if (!mutex) return 101;
  if (cmd == "hold") {
    if (cnaLockNetMIVOAccessMutex(mutex, 0xFFFFFFFFu) != 0) return 102;
    std::printf("held\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line == "release") {
        cnaUnlockNetMIVOAccessMutex(mutex);
        return 0;
      }
      if (line == "exit") std::_Exit(0);  // ends the process still holding it
    }
    return 0;
  }
  if (cmd == "try" && argc >= 4) {
    uint32_t status = cnaLockNetMIVOAccessMutex(mutex, static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    if (status == 0) cnaUnlockNetMIVOAccessMutex(mutex);
    return static_cast<int>(status);
  }
  return 100;
}
