// Features of the maker's R4V-generation ports that the NIC library serves
// from the host state: driver parameters with their description texts and
// value lists, every parameter write, DCBX TLVs, statistics, link, VMQ,
// SR-IOV and temperature. In the tree (see sim/model.h):
//   adapter [temperature]
//     port [dcbxTlv, vmqInfo, vmqStatus, stat<n>, linkUp, linkSpeedMbps, fullDuplex]
//       param [name, value, active]
//       paramWrite [seq, name, value, reset]   one per write that landed
//       sriov [enabled, numVfs, maxVfs]
//         vf [index, mac, vlan, bwFirst, bwSecond, antiSpoof]
// Byte blobs are lower-case hexadecimal texts.
#pragma once

#include "sim/SimHost.h"
#include "sim/state.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// ---- driver parameters ------------------------------------------------------------
struct NicParamInfo {
  std::string name;
  std::string description;
  std::string defaultValue;
  // The values the driver accepts with their meaning ("0" -> "1024"); empty
  // when any value within [minimum, maximum] (or any text when both are 0) goes.
  std::vector<std::pair<std::string, std::string>> values;
  int64_t minimum = 0;
  int64_t maximum = 0;
};
// Every driver parameter the simulated NIC driver knows.
const std::vector<NicParamInfo>& nicParamCatalogue();
const NicParamInfo* findNicParam(std::string_view name);
// The driver's description text of a parameter holding value: the value
// first, then the value in brackets, the description and the value list.
std::string nicParamText(std::string_view name, std::string_view value);
// true when the driver takes value for the parameter.
bool nicParamAccepts(std::string_view name, std::string_view value);

struct NicParamWrite {
  uint64_t seq = 0;
  std::string name;
  std::string value;
  std::string reset;
};
void recordNicParamWrite(Node& port, std::string_view name, std::string_view value, std::string_view reset);
std::vector<NicParamWrite> nicParamWrites(const Node& port);

// ---- DCBX TLVs ----------------------------------------------------------------------
// One raw parameter set as the library packs it (64 bytes).
struct DcbxRawSet {
  uint64_t words[4] = {};
  uint32_t apps[8] = {};
};
// The library's 1960-byte answer with the three sets in place.
std::vector<uint8_t> dcbxTlvBytes(const DcbxRawSet& local, const DcbxRawSet& operational, const DcbxRawSet& remote);

std::string nicBytesToHex(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> nicBytesFromHex(std::string_view text);

// ---- builder calls (device: the port's device name) ------------------------------------
// Gives the port every catalogued parameter it lacks, at its default.
SimHost& useDriverParams(SimHost& host, std::string_view device);
SimHost& setNicParam(SimHost& host, std::string_view device, std::string_view name, std::string_view value);
// The answer of the DCBX TLV read, of any length (short answers on demand).
SimHost& setDcbxTlv(SimHost& host, std::string_view device, const std::vector<uint8_t>& answer);
SimHost& setStatistics(SimHost& host, std::string_view device, const std::map<uint32_t, uint64_t>& slots);
SimHost& setLink(SimHost& host, std::string_view device, bool up, uint32_t speedMbps, bool fullDuplex);
SimHost& setVmq(SimHost& host, std::string_view device, const std::vector<uint8_t>& info,
                const std::vector<uint8_t>& status);
SimHost& setSriov(SimHost& host, std::string_view device, bool enabled, uint32_t numVfs, uint32_t maxVfs);
SimHost& setBoardTemperature(SimHost& host, std::string_view device, uint32_t celsius);

// ---- reads of the current host -----------------------------------------------------------
std::optional<std::string> currentNicParam(std::string_view device, std::string_view name);
// The value the driver applies (taken at the last write with "Reset").
std::optional<std::string> currentNicParamActive(std::string_view device, std::string_view name);
std::vector<NicParamWrite> currentNicParamWrites(std::string_view device);
std::optional<uint64_t> currentPortValue(std::string_view device, std::string_view key);
// A value of the port's SR-IOV node or of one of its functions.
std::optional<uint64_t> currentSriovValue(std::string_view device, std::string_view key, int vf = -1);

}  // namespace sim
