// The team file's reading from outside: any file is read and checked without
// a sanitizer report, and nothing outside the document is fetched.
#include "TeamFileFixtures.h"
#include "cnaTeamFile.h"

#include <libxml/parser.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string gPath;
void quiet(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, quiet);
  const char* tmp = std::getenv("TMPDIR");
  gPath = std::string(tmp ? tmp : "/tmp") + "/fuzz_teamfile." + std::to_string(getpid()) + ".xml";
  if (const char* dir = std::getenv("NETMIVO_FUZZ_WRITE_CORPUS")) fixtures::writeTeamFileCorpus(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(gPath.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  TeamFileDocument document;
  TeamFile file;
  readTeamFile(gPath.c_str(), document, file);
  std::remove(gPath.c_str());
  return 0;
}
