// A property file from outside: every typed getter reads any file without a
// sanitizer report, and a value written under a key is the one read back.
#include "FuzzCorpus.h"
#include "cnaProperties.h"
#include "plat/host.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
FuzzInputFile gFile("fuzz_properties");
std::string gWindowsPath;  // the library takes Windows paths

// The keys of the input's first lines: what precedes '=', a line end or a
// NUL, so the getters are asked for keys the file may hold.
std::vector<std::string> keysOf(const uint8_t* data, size_t size) {
  std::vector<std::string> keys;
  size_t at = 0;
  while (at < size && keys.size() < 6) {
    std::string key;
    while (at < size && data[at] != '\n' && data[at] != '=' && data[at] != '\0' && key.size() < 127)
      key.push_back(char(data[at++]));
    while (at < size && data[at++] != '\n') {
    }
    if (!key.empty() && key.back() == '\r') key.pop_back();
    keys.push_back(key);
  }
  return keys;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gWindowsPath = plat::toWindowsPath(gFile.path);
  return writeInputsIfAsked({
      "host.demomode=1\n"
      "host.cna.ethernet.hba.count=2\n"
      "host.cna.ethernet.hba0.mac=00c0dd112233\n"
      "host.cna.ethernet.hba0.wwn=2000000011223344\n"
      "host.cna.ethernet.hba0.ip=192.168.1.10/24\r\n"
      "host.cna.ethernet.hba1.ip=fe80::1%3\n",
      "a=true\nb=0x10\nc=FALSE\nd=18446744073709551615\ne\n=f\n",
      "key=\"C:\\Program Files\\agent\"\nlast=without line feed",
  });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!gFile.write(data, size)) return 0;
  cnaPropertyFilePtr file(openPropertiesFileByName(gWindowsPath.c_str()));
  if (!file) return 0;
  const std::vector<std::string> keys = keysOf(data, size);
  for (const std::string& key : keys) {
    const char* k = key.c_str();
    uint32_t u32;
    uint64_t u64;
    uint8_t flag;
    char text[32];
    MACADDR mac;
    uint8_t wwn[8];
    cnaIPAddr ip;
    demoGetUINT32(file.get(), k, &u32);
    demoGetUINT64(file.get(), k, &u64);
    demoGetBOOLEAN(file.get(), k, &flag);
    if (demoGetString(file.get(), k, text, sizeof text) <= 2 && !terminatedWithin(text, sizeof text))
      std::abort();
    demoGetMACADDR(file.get(), k, &mac);
    demoGetWWN(file.get(), k, wwn);
    demoGetIPAddr(file.get(), k, &ip);
  }
  if (!keys.empty() && setPropertyValue(file.get(), keys[0].c_str(), "fuzzed") == 0) {
    const char* back = findPropertyValue(file.get(), keys[0].c_str());
    if (back == nullptr || std::strcmp(back, "fuzzed") != 0) std::abort();
  }
  file.reset();
  gFile.remove();
  return 0;
}
