// A port's place in the property file agent.properties ("host.cna.ethernet.
// hba.<h>.port.<p>."): found by serial and MAC, added when the file does not
// know the port yet. It keeps the aliases of every back-end and every value of
// the demo back-end.
#pragma once

#include "cnaCommon.h"
#include "cnaHandles.h"
#include "cnaProperties.h"
#include "cnaRecords.h"
#include "wzLock.h"

#include <cstdint>
#include <string>

// The port's hba and port numbers in the property file; a port not in the
// file yet is added (serial, MAC and counts). 10 not a port; 12 no file;
// else the status of a failing write.
CNA_STATUS getPortPropertyIndices(uint32_t portHandle, uint32_t* hba, uint32_t* port);
// A missing alias gives an empty text and 0 (2 when size is 0).
CNA_STATUS getPortAliasProperty(uint32_t hba, uint32_t port, char* out, uint64_t size);
CNA_STATUS setPortAliasProperty(uint32_t portHandle, const char* alias);

namespace cnaPortPlace {

std::string portKey(uint32_t h, uint32_t p, const char* leaf);
std::string portCountKey(uint32_t h);
// The place of a port, with the file open; see getPortPropertyIndices.
CNA_STATUS findOrAddPort(cnaPropertyFile* f, portData* pd, uint32_t* hbaOut, uint32_t* portOut);

// The place of the port, then fn(file, h, p) with the file open. Writers
// take the access mutex: another process rewrites the same file.
template <class Fn>
CNA_STATUS withPort(uint32_t portHandle, Fn fn) {
  wzAccessMutexGuard access;
  portData* pd = nullptr;
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  cnaPropertyFilePtr file(openSharedPropertiesFile());
  if (!file) return CNA_STATUS_FILE_ACCESS;
  uint32_t h = 0, p = 0;
  if (CNA_STATUS st = findOrAddPort(file.get(), pd, &h, &p)) return st;
  return fn(file.get(), h, p);
}

}  // namespace cnaPortPlace
