// Adapters: the process's stable adapter numbers, the check of an adapter
// handle before use and the adapter's place in the property file.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"

#include <cstdint>
#include <functional>

// The serial's number for the life of the process; 0 when gProcessLock
// cannot be taken. Once 128 serials are held, new ones share one number
// that is never stored.
uint32_t cnaGetAdapterNumberForName(const char* serial);
// Registers the adapters' serials once per process (demo: 12 when the
// property file cannot be opened, and the next call tries again).
CNA_STATUS initAdapterIdentifiers();
// Resolves an adapter handle (10) and checks that its device still answers.
CNA_STATUS validateAdapterHandle(uint32_t adapterHandle, adapterData** record);
// A device-management handle of the adapter's device, rebinding the record
// when the device was renumbered; 10 when no device has the serial.
CNA_STATUS mvGetAdapterDeviceHandle(uint32_t adapterHandle, uint32_t* deviceHandle);
// Visits every open device of the Ethernet function in instance order (the
// scan of the opens); fn answers true to keep the device open and end the
// scan, else the device is closed again.
void mvForEachEthernetDevice(const char* who,
                             const std::function<bool(uint32_t instance, uint32_t handle, const char* serial)>& fn);
// The adapter's hba number in the property file, appending the adapter when
// the file does not know it yet.
CNA_STATUS getAdapterPropertiesIndex(uint32_t adapterHandle, uint32_t* adapterNumber);

bool is32BitLibrary();
bool isDecimalDigit(char c);
// "PCI bus 9, device 0, function 1": the first three runs of digits, each
// ended with a NUL in text. 1 parsed, 0 not.
int parsePciBusDevFunc(char* text, uint32_t* bus, uint32_t* device, uint32_t* function);
