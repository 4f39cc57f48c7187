// What the POSIX kernel services ask of the Windows host they serve: its
// system directory and executable, how its Windows paths map onto this
// machine, and whether it hides an entry point of a library; and what they
// tell it: every program started. A host registers its answers once, when it
// is loaded. Without one, Windows paths are taken as
// they are and programs and libraries are looked for beside the executable.
#pragma once

#include <string>

namespace plat {

struct PosixHost {
  std::string (*systemDirectory)();  // Windows path
  std::string (*moduleFileName)();   // Windows path of the host executable
  std::string (*toNativePath)(const std::string& windowsPath);
  // The system directory on this machine (null: toNativePath of systemDirectory).
  std::string (*nativeSystemDirectory)();
  // True when the library file's symbol is to be missing (null: none is).
  bool (*hidesEntryPoint)(const std::string& moduleFileName, const char* symbol);
  // Told of every program started (null: nobody is).
  void (*processStarted)();
};

// Makes host (which must outlive the process, or be replaced first) the host
// of the kernel services; null removes it.
void registerPosixHost(const PosixHost* host);

}  // namespace plat
