// The device-management back-end (kind 2): ports of Dravent adapters, each a
// device of the device-management library. Scans and opens, the proof that a
// record still names its device (with a rebind when the device moved), the
// close and the small getters. The flash-region settings are in
// cnaMVPortConfig.h, the driver parameters in cnaMVWznic.h and the WMI data
// in cnaMVWmi.h.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"
#include "netMIVOAPI.h"

#include <cstdint>

/** The PCI device ID given to the port records of Dravent ports (demo ports too). */
uint16_t mvDraventPortDeviceID();

// ---- scans, opens and the device proof --------------------------------------

/** Registers every Ethernet device's (serial, flash MAC) with the port numbering.
 *  @return 0 always. */
CNA_STATUS mvEnumerateAdapters();
/** Proves that the record of portHandle still names its device, rescanning
 *  instances 0 to 127 and rebinding the record when the device moved.
 *  @param[out] deviceHandle the record's (possibly new) device handle.
 *  @return 0; 10 not a port or no device of the record's serial and MAC; else
 *  the status of the failing flash MAC read. */
CNA_STATUS mvGetPortDeviceHandle(uint32_t portHandle, uint32_t* deviceHandle);
/** The device instance and port number of a port (from the cache in cache-data
 *  mode); a rescan updates them in the record but keeps its device handle.
 *  @return as mvGetPortDeviceHandle. */
CNA_STATUS mvGetPortInstanceAndNumber(uint32_t portHandle, uint32_t* instance, uint32_t* portNumber);
/** @return 0; 5 no such port; 10 bad adapter handle; 14 the cached device does
 *  not open; else the adapter properties' or the handle table's status. */
CNA_STATUS mvOpenPortByAdapter(uint32_t adapterHandle, uint32_t portIndex, uint32_t* portHandle);
/** @return 0; 5 no device has that flash MAC; else the handle table's status. */
CNA_STATUS mvOpenPortByPhysMACAddr(MACADDR mac, uint32_t* portHandle);
/** @return 0; 5 no device has that port WWN; else the handle table's status. */
CNA_STATUS mvOpenPortByPortWWN(WWN wwn, uint32_t* portHandle);
/** Closes the record's device and deletes the handle, whatever the device proof gives.
 *  @return the proof's failure, else the handle deletion's status. */
CNA_STATUS mvClosePort(uint32_t portHandle);

// ---- small getters ----------------------------------------------------------
CNA_STATUS mvGetPhysicalMACAddress(uint32_t portHandle, MACADDR* out);
CNA_STATUS mvGetPortNo(uint32_t portHandle, uint32_t* portNumber);
CNA_STATUS mvGetIfName(uint32_t portHandle, char* out, uint32_t size);
CNA_STATUS mvGetPortAlias(uint32_t portHandle, char* out, uint32_t size);
CNA_STATUS mvSetPortAlias(uint32_t portHandle, const char* alias);
/** @param[out] mbits 10000. @return 0. */
CNA_STATUS mvGetPortBandwidth(uint32_t portHandle, uint32_t* mbits);
/** The transceiver's 512 raw diagnostic bytes.
 *  @param[in,out] length the caller's buffer size in, 512 out.
 *  @return 0; 2 the buffer is shorter (that much is copied); 43 the library
 *  read failed; else the device proof's status. */
CNA_STATUS mvGetSFPDiagData(uint32_t portHandle, uint64_t* length, uint8_t* buffer);

struct cnaAdapterBackEnd;
struct cnaPortBackEnd;
// The device-management back-end's tables (registered by the life cycle).
const cnaAdapterBackEnd* mvAdapterBackEnd();
const cnaPortBackEnd* mvPortBackEnd();
