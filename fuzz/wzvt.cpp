// The wzvt.exe output from outside: the adapter and team lists and the
// answers to changes are read without a sanitizer report, and the entries
// handed back keep their terminators.
#include "FuzzCorpus.h"
#include "ToolOutputStub.h"
#include "cnaWzvtTool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Feeds the input as tool output to the adapter list, the team list and a team creation, in that
// order. The lists are checked only when their call returns 0, and a broken rule aborts so that
// the fuzzer records it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  toolstub::start();
  return writeInputsIfAsked({
      "eth0 Tarvex NIC Mac Addr: 02:5a:1b:2c:3d:40\n"
      "eth1 Tarvex NIC Mac Addr: 02:5a:1b:2c:3d:4\n"
      "eth2 Tarvex NIC Mac Addr: zz:5a:1b:2c:3d:42\r\n",
      "Team Name: team-one\n"
      "Team Id: 1\tType: 2\tSize: 2\t\n"
      "Adapter(s):  eth0  eth1\n"
      "Team Name: a-name-of-fifteen\n"
      "Team Id: 7\tType: 3\tSize: 1\t\n"
      "Adapter(s):  eth3\n",
      "Error 0x0\n",
      "Error 0x1f\n",
  });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  toolstub::setOutput(data, size);

  wzvtAdapterEntry* adapters = nullptr;
  uint32_t count = 0;
  if (wzvtGetAllAdapters(&adapters, &count) == 0) {
    for (uint32_t i = 0; i < count; ++i)
      if (!terminatedWithin(adapters[i].name, sizeof adapters[i].name)) std::abort();
  }
  // Also reached after a failed call; std::free accepts the null that adapters starts with.
  std::free(adapters);
  toolstub::checkWrapped();

  wzvtTeamEntry* teams = nullptr;
  count = 0;
  if (wzvtGetAllTeams(&teams, &count) == 0) {
    for (uint32_t i = 0; i < count; ++i) {
      const wzvtTeamEntry& t = teams[i];
      // Only these two modes may come out, whatever Type the text carries.
      if (t.mode != CNA_TEAM_LOAD_BALANCE && t.mode != CNA_TEAM_ACTIVE_BACKUP) std::abort();
      // Walks every member slot, used or not, so empty slots need a terminator as well.
      for (const auto& member : t.members)
        if (!terminatedWithin(member, sizeof member)) std::abort();
    }
  }
  std::free(teams);

  wzvtCreateTeam(1, 2, "eth0");
  return 0;
}
