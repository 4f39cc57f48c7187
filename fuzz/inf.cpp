// An INF file from outside: the service binary of an install section is
// looked up in any file without a sanitizer report, and a name handed back
// fits the caller's buffer (or the size asked for is larger).
#include "FuzzCorpus.h"
#include "cnaInfFile.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {
std::string gName;
std::unique_ptr<FuzzInputFile> gFile;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader looks under the Windows directory of the host, as the loaded library does.
  std::snprintf(gWindowsDirectory, sizeof gWindowsDirectory, "%s", plat::windowsDirectory().c_str());
  std::snprintf(gSystemDirectory, sizeof gSystemDirectory, "%s", plat::systemDirectory().c_str());
  gName = "fuzz_" + std::to_string(getpid()) + ".inf";
  const std::string folder = plat::toNativePath(std::string(gWindowsDirectory) + "\\inf");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  gFile = std::make_unique<FuzzInputFile>(folder, gName);
  return writeInputsIfAsked({
      "[Version]\nSignature=\"$Windows NT$\"\n\n"
      "[Install.NTamd64.Services]\n"
      "AddService = vxnd, 2, vxnd.Service, vxnd.EventLog\n\n"
      "[vxnd.Service]\n"
      "ServiceType = 1\n"
      "ServiceBinary = %12%\\vxnd.sys\r\n",
      "[Install.Service]\nAddService=a,,b.Service\n[b.Service]\nServiceBinary=%10%\\%11%\\%17%\\%99%\\x.sys\n",
      "  [Install.NTamd64.Service]\nAddService=,,\n[",
  });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!gFile->write(data, size)) return 0;
  char out[64];
  for (const char* decoration : {".NTamd64", static_cast<const char*>(nullptr)}) {
    for (size_t room : {sizeof out, size_t(8)}) {
      size_t given = room;
      std::memset(out, 'x', sizeof out);
      const uint32_t st = cnaGetDriverFileNameFromInfFile(gName.c_str(), "Install", decoration, out, &given);
      if (st == 0 && (given != room || std::strlen(out) >= room)) std::abort();
      if (st == 2 && given <= room) std::abort();
    }
  }
  gFile->remove();
  return 0;
}
