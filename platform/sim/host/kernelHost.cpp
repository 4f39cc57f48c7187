// The simulated host registers itself with the kernel services when the
// platform library is loaded, so that programs, libraries and files are found
// in its folders and under its Windows paths from the first call on.
#include "plat/host.h"
#include "plat/posixHost.h"
#include "sim/libraries.h"

namespace {

const plat::PosixHost kSimHost{
    .systemDirectory = plat::systemDirectory,
    .moduleFileName = plat::moduleFileName,
    .toNativePath = plat::toNativePath,
    .hidesEntryPoint = sim::hostHidesEntryPoint,
};

[[maybe_unused]] const bool gRegistered = (plat::registerPosixHost(&kSimHost), true);

}  // namespace
