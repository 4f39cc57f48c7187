// Flash of the maker's adapters in the simulated host. The flash belongs to
// the adapter (all its ports see the same regions):
//   adapter / flash [tableVersion, layout, writes]
//     region [code, attributes, size, data | file, write]
//     write [seq, region, size]            one per region write that landed
// data and layout are the raw bytes (stored as BLOBs). A region's write is the
// seq of the write whose bytes it holds (none after any other change of the
// region): the bytes of a write are kept once, in its region. layout, when present,
// replaces the layout table the NIC library builds from the regions (broken
// tables on demand). A region write of 1 MiB or more keeps its bytes in the
// file named by file, in the host folder's "flash" folder, instead of data.
#pragma once

#include "sim/SimHost.h"
#include "sim/state.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

// The adapter carrying that serial number.
Node* findAdapterBySerial(Node& root, std::string_view serial);
const Node* findAdapterBySerial(const Node& root, std::string_view serial);

// Adds or replaces a region; its size is the size of data.
void setFlashRegion(Node& adapter, uint32_t code, const Bytes& data, uint8_t attributes = 0);
// Replaces the bytes of an existing region, keeping its attributes; false
// when the adapter has no such region.
bool storeFlashRegion(Node& adapter, uint32_t code, const Bytes& data);
// A region write that landed: the region takes the bytes and the write is
// recorded; false when the adapter has no such region.
bool writeFlashRegion(Node& adapter, uint32_t code, const uint8_t* data, size_t size);
// The region's bytes, or nothing when the adapter has no such region.
std::optional<Bytes> flashRegion(const Node& adapter, uint32_t code);
// The same without a copy: the region's size and its stored bytes (bytes
// past them read as 0), valid while the host is not changed.
struct FlashRegionView {
  size_t size = 0;
  std::string_view bytes;
  std::shared_ptr<const std::string> owned;  // holds bytes of a region kept in a file
};
std::optional<FlashRegionView> flashRegionView(const Node& adapter, uint32_t code);
// Its size alone.
std::optional<size_t> flashRegionSize(const Node& adapter, uint32_t code);
// Replaces the layout table with these bytes (empty: built from the regions again).
void setFlashLayoutOverride(Node& adapter, const Bytes& table);

// The layout table as the NIC library hands it out: u16 version, u16 byte
// length of the entries, u32 0, then per region 16 bytes {code | attributes
// << 24, size, offset in flash, 0}.
Bytes flashLayoutTable(const Node& adapter);

struct FlashWrite {
  uint64_t seq = 0;
  uint32_t region = 0;
  Bytes data;       // what it wrote while its region still holds it, else empty
  size_t size = 0;  // how many bytes it wrote
};
// Every region write that reached the flash, oldest first.
std::vector<FlashWrite> flashWrites(const Node& adapter);

// Builder calls on a host being made (adapter by serial number).
SimHost& addFlashRegion(SimHost& host, std::string_view serial, uint32_t code, const Bytes& data,
                        uint8_t attributes = 0);
SimHost& setFlashLayoutBytes(SimHost& host, std::string_view serial, const Bytes& table);

// The same reads on the current host.
std::optional<Bytes> currentFlashRegion(std::string_view serial, uint32_t code);
std::vector<FlashWrite> currentFlashWrites(std::string_view serial);

}  // namespace sim
