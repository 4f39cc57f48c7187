// NIC partitioning of the simulated R4V-generation adapters, as the
// partitioning library stand-in keeps it:
//   adapter / npar [port, busId, featureMask, exclusivityMask,
//                   interfaceVersion, sriovStatus]
//     function [index, type, physicalPort, minBw, maxBw, capMask]
//     record [kind, index, data]   the library's own records (hexadecimal)
//     region [data]                the active NPAR region without the
//                                  bandwidth fields, which live in function
//   wznpar [apiFeatures]           the library's feature word
// Every port of a partitioned adapter is one of its management functions.
#pragma once

#include "sim/SimFlash.h"
#include "sim/SimHost.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct NparFunctionSpec {
  uint32_t type = 1;  // 1 NIC, 2 FCoE, 3 iSCSI
  uint32_t physicalPort = 0;
  uint16_t minBw = 0;
  uint16_t maxBw = 100;
  uint32_t capMask = 0;
};

struct NparSpec {
  std::vector<NparFunctionSpec> functions;  // PCI functions 0..7
  uint32_t busId = 0x41;
  uint32_t featureMask = 0x7;
  uint32_t exclusivityMask = 0x6;
  uint32_t interfaceVersion = 0x00020001;
  uint32_t sriovStatus = 0;
  Bytes adapterCaps;  // 48 bytes, the library's capability record
};

// Eight functions, two per physical port pair: NIC on 0 to 3, FCoE on 4 and
// 5, iSCSI on 6 and 7; physical port = function mod 2; bandwidth 0 to 100.
NparSpec defaultNpar();

// Partitions the adapter of that serial number. Also gives it the two
// option-ROM regions of the NPAR configuration (0x93, 64 KiB, and 0x91,
// 4 KiB) when it has none yet.
SimHost& addNpar(SimHost& host, std::string_view serial, const NparSpec& spec);

// The functions of a partitioned adapter on the current host (empty when it
// is not partitioned).
std::vector<NparFunctionSpec> currentNparFunctions(std::string_view serial);

}  // namespace sim
