// The simulated host registers itself with the kernel services when the
// platform library is loaded, so that programs, libraries and files are found
// in its folders and under its Windows paths from the first call on.
#include "plat/host.h"
#include "plat/posixHost.h"
#include "sim/hostCalls.h"
#include "sim/libraries.h"
#include "sim/state.h"

#include <mutex>
#include <string>

namespace {

// Asked at every load of a library and start of a program by bare name: kept
// per host folder (the directory is made with the host, under a name that
// does not change).
std::string nativeSystemDirectory() {
  static std::mutex mutex;
  static std::string forFolder, native;
  const std::string folder = sim::hostFolder();
  std::lock_guard g(mutex);
  if (folder != forFolder || native.empty()) {
    native = plat::toNativePath(plat::systemDirectory());
    forFolder = folder;
  }
  return native;
}

const plat::PosixHost kSimHost{
    .systemDirectory = plat::systemDirectory,
    .moduleFileName = plat::moduleFileName,
    .toNativePath = plat::toNativePath,
    .nativeSystemDirectory = nativeSystemDirectory,
    .hidesEntryPoint = sim::hostHidesEntryPoint,
    .processStarted = [] { sim::countHostCall(sim::HostCall::ChildRun); },
};

[[maybe_unused]] const bool gRegistered = (plat::registerPosixHost(&kSimHost), true);

}  // namespace
