// The port front end: what stands behind a port handle, how every per-port
// export resolves it, the one-time adapter enumeration before a port open and
// the port numbering of each adapter.
#pragma once

#include "cnaCommon.h"
#include "cnaPortBackEnd.h"
#include "cnaRecords.h"

#include <cstdint>

// Resolves a port handle (10) and proves that its device still answers; the
// record is handed out also when the check fails. 29 for a kind without a
// back-end.
CNA_STATUS cnaGetValidPortData(uint32_t portHandle, portData** out);
// The one-time adapter enumeration; its status on the first call, 0 after.
CNA_STATUS cnaEnsureAdaptersEnumerated();
// The port ordinal of (adapter name, MAC): its position among the adapter's
// ports as first seen in this process. 0 when gProcessLock cannot be taken.
uint32_t registerAdapterIdentifier(const char* adapterName, MACADDR mac);
// Forgets the table and the enumeration, as at load (tests).
void resetAdapterIdentifiers();

struct cnaPortMacEntry {
  char serial[32];
  MACADDR mac;
};
static_assert(sizeof(cnaPortMacEntry) == 40);
// True when mac is not all zero and equals the MAC of one of the first count entries.
bool isMacInPortMacList(const cnaPortMacEntry* list, int32_t count, MACADDR mac);

// Internal getters of the front end (not exported).
extern "C" {
CNA_STATUS cnaGetPortNo(uint32_t portHandle, uint32_t* portNumber);
CNA_STATUS cnaGetPortCurrentAddr(uint32_t portHandle, MACADDR* mac, uint8_t live);
CNA_STATUS cnaGetPortPropertiesV2(uint32_t portHandle, cnaPortProperties* props, uint8_t live);
}

// The property key "host.cna.ethernet.default." + "win2k8." (Windows server
// 6.0 to 6.3) or "win2k3." + name; 29 for a port of neither device back-end,
// 2 when it does not fit size.
CNA_STATUS getDefaultConfigPropertyKey(const portData* port, char* out, uint64_t size, const char* name);
