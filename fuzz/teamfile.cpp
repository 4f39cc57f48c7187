// The team file's reading from outside: any file is read and checked without
// a sanitizer report, and nothing outside the document is fetched.
#include "FuzzCorpus.h"
#include "TeamFileFixtures.h"
#include "cnaTeamFile.h"

#include <libxml/parser.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
FuzzInputFile gFile("fuzz_teamfile.xml");
void quiet(void*, const char*, ...) {}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  xmlSetGenericErrorFunc(nullptr, quiet);
  if (const char* dir = std::getenv("NETMIVO_FUZZ_WRITE_CORPUS")) fixtures::writeTeamFileCorpus(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!gFile.write(data, size)) return 0;
  TeamFileDocument document;
  TeamFile file;
  readTeamFile(gFile.path.c_str(), document, file);
  gFile.remove();
  return 0;
}
