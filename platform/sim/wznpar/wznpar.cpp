// NIC partitioning on the simulated host. The host's adapters are not
// partitioned, so the library reports no management function; the board
// information of an adapter is answered from its ports.
#include "wznpar.h"

#include "sim/model.h"
#include "sim/state.h"

#include <cstring>

namespace {

constexpr uint32_t kStatusInvalidParameter = 1;
constexpr uint32_t kStatusBufferTooSmall = 2;
constexpr uint32_t kStatusNotFound = 5;
// The MAC entries of PCI functions 0 to 7 start here.
constexpr uint32_t kBoardMacEntries = 2048;
constexpr uint32_t kBoardFunctions = 8;

}  // namespace

extern "C" uint32_t wz_npar_get_mgmt_func(wzNparMgmtFuncName* names, uint32_t* port, uint32_t* count) {
  if (names == nullptr || port == nullptr || count == nullptr) return 1;
  *port = 0;
  *count = 0;
  return 0;
}

extern "C" uint32_t wz_npar_get_board_info(const char* name, uint32_t size, void* info) {
  if (name == nullptr || info == nullptr) return kStatusInvalidParameter;
  if (size < kBoardMacEntries + 8 * kBoardFunctions) return kStatusBufferTooSmall;
  uint32_t status = 0;
  sim::read([&](const sim::Node& root) {
    if (auto fault = sim::faultFor(root, "wz_npar_get_board_info", name)) {
      status = *fault;
      return;
    }
    auto ref = sim::findPort(root, name);
    if (!ref) {
      status = kStatusNotFound;
      return;
    }
    auto* out = static_cast<uint8_t*>(info);
    std::memset(out, 0, size);
    for (const sim::Node* port : ref.value().adapter->all("port")) {
      const uint64_t function = port->getU("pciFunction");
      auto mac = sim::macFromText(port->get("permanentMac"));
      if (function >= kBoardFunctions || !mac) continue;
      const auto& m = *mac;
      const uint32_t low = uint32_t(m[2]) << 24 | uint32_t(m[3]) << 16 | uint32_t(m[4]) << 8 | m[5];
      const uint32_t high = uint32_t(m[0]) << 8 | m[1];
      std::memcpy(out + kBoardMacEntries + 8 * function, &low, 4);
      std::memcpy(out + kBoardMacEntries + 8 * function + 4, &high, 4);
    }
  });
  return status;
}
