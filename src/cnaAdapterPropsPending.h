// Functions of other units that the adapter properties and ports call, until
// their owners' code is in: the port front end (cnaPorts), the FCoE linkage
// of the per-port settings and the NIC-driver presence and version lookups. The definitions in
// cnaAdapterPropsPending.cpp are weak, so an owner's definition replaces each
// at link time; delete both files once all have landed.
#pragma once

#include "cnaCommon.h"
#include "cnaMVCache.h"

#include <cstdint>

#define NETMIVO_ADPROPS_PORTS_PENDING 1

// ---- port front end ---------------------------------------------------------
extern "C" {
CNA_STATUS cnaOpenPortByAdapter(CNA_HANDLE adapterHandle, uint32_t portIndex, CNA_HANDLE* portHandle);
CNA_STATUS cnaOpenPortByPhysMACAddr(MACADDR mac, CNA_HANDLE* portHandle);
CNA_STATUS cnaClosePort(CNA_HANDLE portHandle);
CNA_STATUS cnaGetPortProperties(CNA_HANDLE portHandle, cnaPortProperties* properties);
CNA_STATUS cnaGetPortCurrentAddr(CNA_HANDLE portHandle, MACADDR* mac, uint8_t live);
CNA_STATUS cnaGetPhysicalMACAddress(CNA_HANDLE portHandle, uint8_t* mac);
// A new array of linkage records (release it with cnaFreeMem).
CNA_STATUS cnaGetFCoELinkage(CNA_HANDLE portHandle, cacheFCoELinkage** list, uint32_t* count);
}

// One entry of the physical-port MAC list of the adapter properties.
struct portMacListEntry {
  char serial[32];
  MACADDR mac;
};
static_assert(sizeof(portMacListEntry) == 40);
// True when mac is not all zero and is the MAC of one of the first count entries.
bool isMacInPortMacList(const portMacListEntry* list, int32_t count, MACADDR mac);

// ---- NIC driver on the host -------------------------------------------------
// 1 when the maker's NIC driver service and a network function of it exist.
uint32_t isNicDriverDevicePresent();
// The driver version of the network-class key of that interface GUID, "NA"
// when none has it; 14 when the class key cannot be opened.
CNA_STATUS findNicDriverVersionFromPortName(const char* guid, char* version, uint32_t size);
