// Adapters: the process's stable adapter numbers, the check of an adapter
// handle before use and the adapter's place in the property file.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"

#include <cstdint>

// The adapters of the property file (demo data and the adapters' places).
constexpr char kHbaCountKey[] = "host.cna.ethernet.hba.count";
constexpr char kHbaSerialKey[] = "host.cna.ethernet.hba.%u.port.0.serial";
// Counts read from the property file are never trusted beyond this.
constexpr uint32_t kMaxPropertyCount = 32;

// The serial's number for the life of the process; 0 when gProcessLock
// cannot be taken. Once 128 serials are held, new ones share one number
// that is never stored.
uint32_t cnaGetAdapterNumberForName(const char* serial);
// Registers the adapters' serials once per process (demo: 12 when the
// property file cannot be opened, and the next call tries again).
CNA_STATUS initAdapterIdentifiers();
// Resolves an adapter handle (10) and checks that its device still answers.
CNA_STATUS validateAdapterHandle(uint32_t adapterHandle, adapterData** record);
// The adapter's hba number in the property file, appending the adapter when
// the file does not know it yet.
CNA_STATUS getAdapterPropertiesIndex(uint32_t adapterHandle, uint32_t* adapterNumber);

// 0 when the alias text can be stored: 1 NULL or a line break (logged under
// op), 9 for 32 characters or more.
CNA_STATUS checkAliasText(const char* op, const char* alias);
// The alias under key; a missing one outside demo mode is an empty text (2
// when size is 0).
CNA_STATUS readAliasProperty(const char* key, char* out, size_t size);

bool isDecimalDigit(char c);
// "PCI bus 9, device 0, function 1": the first three runs of digits, each
// ended with a NUL in text. 1 parsed, 0 not.
int parsePciBusDevFunc(char* text, uint32_t* bus, uint32_t* device, uint32_t* function);
