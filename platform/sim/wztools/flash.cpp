// Flash entry points of the NIC library stand-in: the layout table, whole
// region reads and writes, every write kept in the host's record.
#include "sim/SimFlash.h"
#include "wzdevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Gives access to the adapter's flash through an open handle: the layout table as an allocated
// copy, and single regions by code. Flash belongs to the adapter, so its ports see the same
// contents. Reads and writes run inside the onPort frames, and a region's size comes from the
// layout, not from the caller.
#define WZ_ENTRY extern "C" __attribute__((visibility("default")))

WZ_ENTRY WZ_STATUS wz_r4v_get_flt(WZ_HANDLE h, void** table, uint32_t* length) {
  if (table == nullptr || length == nullptr) return WZ_STATUS_INVALID_PARAMETER;
  *table = nullptr;
  *length = 0;
  sim::Bytes bytes;
  const WZ_STATUS st = wzsim::onPort("wz_r4v_get_flt", h, [&](const sim::Node& adapter, const sim::Node&) {
    bytes = sim::flashLayoutTable(adapter);
    return WZ_STATUS_SUCCESS;
  });
  if (st != WZ_STATUS_SUCCESS) return st;
  // Ownership passes to the caller, who returns the block through wz_r4v_freemem. At least 1 byte
  // is requested, so an empty table still gives a block to free and null can only mean no memory.
  void* out = std::malloc(bytes.empty() ? 1 : bytes.size());
  if (out == nullptr) return WZ_STATUS_NO_MEMORY;
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  *table = out;
  *length = uint32_t(bytes.size());
  return WZ_STATUS_SUCCESS;
}

WZ_ENTRY WZ_STATUS wz_r4v_freemem(void* table) {
  if (table == nullptr) return WZ_STATUS_INVALID_PARAMETER;
  std::free(table);
  return WZ_STATUS_SUCCESS;
}

WZ_ENTRY WZ_STATUS wz_r4v_read_flash_region(WZ_HANDLE h, uint32_t region, uint32_t size, void* buffer) {
  if (buffer == nullptr) return WZ_STATUS_INVALID_PARAMETER;
  return wzsim::onPort("wz_r4v_read_flash_region", h, [&](const sim::Node& adapter, const sim::Node&) {
    const auto view = sim::flashRegionView(adapter, region);
    if (!view) return WZ_STATUS_NOT_FOUND;
    // The whole region or nothing.
    if (size < view->size) return WZ_STATUS_BUFFER_TOO_SMALL;
    auto* out = static_cast<uint8_t*>(buffer);
    if (!view->bytes.empty()) std::memcpy(out, view->bytes.data(), view->bytes.size());
    // The stored bytes may be shorter than the region: 100 bytes of a 4096-byte region are
    // followed by 3996 zeros.
    std::memset(out + view->bytes.size(), 0, view->size - view->bytes.size());
    return WZ_STATUS_SUCCESS;
  });
}

WZ_ENTRY WZ_STATUS wz_r4v_write_flash_region(WZ_HANDLE h, uint32_t region, uint32_t size, const void* buffer) {
  if (buffer == nullptr) return WZ_STATUS_INVALID_PARAMETER;
  // A fault of one region: "wz_r4v_write_flash_region.4f".
  char entry[48];
  // Only the low byte of the region forms the name. This fault is looked up first; the one for the
  // plain entry name follows in onPortUpdate.
  std::snprintf(entry, sizeof entry, "wz_r4v_write_flash_region.%02x", region & 0xFF);
  if (auto fault = sim::currentFault(entry, wzsim::deviceName(h))) return *fault;
  return wzsim::onPortUpdate("wz_r4v_write_flash_region", h, [&](sim::Node& adapter, sim::Node&) {
    const auto old = sim::flashRegionSize(adapter, region);
    if (!old) return WZ_STATUS_NOT_FOUND;
    // A region is written whole: its size is fixed by the layout.
    if (size != *old) return WZ_STATUS_OUT_OF_RANGE;
    sim::writeFlashRegion(adapter, region, static_cast<const uint8_t*>(buffer), size);
    return WZ_STATUS_SUCCESS;
  });
}
