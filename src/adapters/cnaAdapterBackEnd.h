// What the adapter front end asks of an adapter back-end (1 demo data, 2 the
// device-management library, 3 the NIC driver). Each back-end unit fills one
// cnaAdapterBackEnd and returns it from its accessor below; a null member is
// an operation the back-end does not serve or that is not built yet, and the
// front end answers 29 for it.
//
// Three sources answer the counting and the opens: demo mode asks kind 1,
// cache-data mode asks the cache and hands the record found to openCached of
// the record's kind, and otherwise kind 2 scans its devices. A record's own
// operations (checkDevice, release, getVPDInfo) go to the record's kind.
//
// A back-end fills its table with designated initializers in its own unit
// and leaves out what it does not serve:
//   const cnaAdapterBackEnd kTable{.openCached = openCached, .checkDevice = ...};
//   const cnaAdapterBackEnd* vkAdapterBackEnd() { return &kTable; }
#pragma once

#include "cnaCommon.h"
#include "cnaMVCache.h"
#include "cnaRecords.h"

#include <cstdint>

struct vpdKeywordList;

// How an adapter is being opened; a back-end fills some fields differently.
enum class cnaAdapterOpen : uint8_t { ByIndex, ByMAC, ByWWN };

struct cnaAdapterBackEnd {
  // ---- as the source of a mode: every member fills rec, the front end
  // registers it (and calls release when the registration fails) ----------
  // Gives each adapter's serial its number (cnaGetAdapterNumberForName).
  CNA_STATUS (*registerIdentifiers)() = nullptr;
  CNA_STATUS (*getNumberOfAdapters)(uint32_t* count) = nullptr;
  CNA_STATUS (*openByIndex)(uint32_t adapterIndex, adapterData* rec) = nullptr;
  // portIndex: the port of the adapter that carries the MAC.
  CNA_STATUS (*openByMAC)(MACADDR mac, adapterData* rec, uint32_t* portIndex) = nullptr;
  // Asked in cache-data mode too: only FC functions carry a WWN, so the
  // back-end looks in the cache itself.
  CNA_STATUS (*openByWWN)(WWN wwn, adapterData* rec) = nullptr;

  // ---- a cache record of this kind opened as an adapter --------------------
  CNA_STATUS (*openCached)(const CacheCNAPort* port, adapterData* rec, cnaAdapterOpen how) = nullptr;

  // ---- the record's own operations ----------------------------------------
  // Proves that the device behind the record still answers.
  CNA_STATUS (*checkDevice)(uint32_t adapterHandle, adapterData* rec) = nullptr;
  // Gives back what the record owns before its handle goes; null: nothing.
  void (*release)(adapterData* rec) = nullptr;
  CNA_STATUS (*getVPDInfo)(uint32_t adapterHandle, vpdKeywordList* info) = nullptr;
  // The adapter's flash versions (480-byte record, zeroed by the front end).
  CNA_STATUS (*getVersions)(uint32_t adapterHandle, adapterData* rec, wzfuVersions* versions) = nullptr;
  // The firmware mini-dump switch of every port of the adapter.
  CNA_STATUS (*setFwMiniDumpState)(uint32_t adapterHandle, adapterData* rec, uint32_t state) = nullptr;
  // The iSCSI boot information (the record's first four bytes).
  CNA_STATUS (*getBootInfo)(adapterData* rec, cnaAdapterBootInfo* info) = nullptr;
};

// The back-ends' tables are defined in their back-ends' folders (src/ports/
// demo/, devmgmt/, nicdrv/), above this one; the life cycle registers each at
// attach.
void cnaRegisterAdapterBackEnd(uint8_t kind, const cnaAdapterBackEnd* table);

// The table of a kind; nullptr for a kind that names no back-end.
const cnaAdapterBackEnd* cnaAdapterBackEndOf(uint8_t kind);

// Gives back what a record owns through its kind's release (the handle
// table's adapter release hook).
void cnaReleaseAdapterRecord(adapterData* rec);
