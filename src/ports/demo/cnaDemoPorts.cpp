// The demo back-end (kind 1). Not built yet: the port table is empty and the
// property-file functions answer 29 with their outputs cleared.
#include "cnaDemoPorts.h"

#include "cnaPortBackEnd.h"

namespace {

const cnaPortBackEnd kDemoPortBackEnd{};

}  // namespace

const cnaPortBackEnd* demoPortBackEnd() { return &kDemoPortBackEnd; }

CNA_STATUS getPortPropertyIndices(uint32_t, uint32_t* hba, uint32_t* port) {
  if (hba) *hba = 0;
  if (port) *port = 0;
  return kCnaNotBuiltYet;
}

CNA_STATUS getPortAliasProperty(uint32_t, uint32_t, char* out, uint64_t size) {
  if (out && size) out[0] = '\0';
  return kCnaNotBuiltYet;
}

CNA_STATUS setPortAliasProperty(uint32_t, const char*) { return kCnaNotBuiltYet; }
