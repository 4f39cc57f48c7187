// The wznic.exe output from outside: the NIC list, the parameter dump with
// its lookups and the answer to a write are read without a sanitizer report,
// and what is handed back stays inside its fields.
#include "FuzzCorpus.h"
#include "ToolOutputStub.h"
#include "cnaWZNic.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Puts the fuzz input in place of the tool's output and has it read three ways: as a NIC list, as
// a parameter dump and as the answer to a write. The input must be set before those calls, since
// it is the text they are to parse. Error statuses are accepted, but returned data that breaks a
// rule ends in abort.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  toolstub::start();
  return writeInputsIfAsked({
      "Tarvex Nic Utility v2.1.0 (simulated host)\n"
      "eth0  : Tarvex Dravent 10GbE NIC  mac addr: 025A1B2C3D40\n"
      "eth1  : nic is disabled  mac addr: 025A1B2C3D41\n"
      "eth12 : Tarvex Dravent 10GbE NIC  mac addr: 025A1B2C3D4\r\n",
      "Tarvex Nic Utility v2.1.0 (simulated host)\n"
      "VlanID                           [0]\n"
      "VlanIDFilter                     [12]\n"
      "*JumboPacket                     [9014]\r\n"
      "FlowControl=[3]\n"
      "NetworkAddress:[]\n",
      "Parameter VlanID set to 5\n",
      "Error: parameter VlanID not found\n",
  });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  toolstub::setOutput(data, size);

  wznicNicEntry* first = nullptr;
  uint32_t count = 0;
  if (wznicLoadList(&first, &count) == 0) {
    uint32_t seen = 0;
    for (const wznicNicEntry* e = first; e != nullptr; e = e->next, ++seen) {
      if (!terminatedWithin(e->instanceName, sizeof e->instanceName)) std::abort();
      if (std::strncmp(e->instanceName, "eth", 3) != 0) std::abort();
    }
    // The linked list and the separate count must agree: three nodes need a count of 3.
    if (seen != count) std::abort();
  }
  // Runs after a failed load too, when first may still be null.
  wznicFreeList(first);
  toolstub::checkWrapped();

  std::stringstream dump;
  wznicLoadWParamAll("eth0", dump);
  static const char* const kNames[] = {"VlanID", "*JumboPacket", "FlowControl", "NetworkAddress", ""};
  char value[16];
  for (const char* name : kNames) {
    // Each name is looked up with room for 16 bytes and for 1, where only the terminator fits.
    for (uint32_t room : {uint32_t(sizeof value), 1u}) {
      // Filling with x keeps a stale zero from passing as the terminator the lookup must write.
      std::memset(value, 'x', sizeof value);
      const uint32_t st = wznicFindWParamVal(dump, name, value, room);
      if (!terminatedWithin(value, room)) std::abort();
      if (st == 0 && std::strlen(value) >= room) std::abort();
    }
  }

  wznicWriteWParamVal("eth0", "VlanID", "5");
  return 0;
}
