// Board information of the NIC-partitioning library: the MAC of each PCI
// function of the adapter, and its failures mapped to interface statuses.
#include "TestHost.h"
#include "cnaNPARWrapper.h"
#include "netMIVOAPI.h"
#include "wzhw.h"

#include <cstring>
#include <vector>

namespace {

// Reads the board block of a two-port adapter built on a simulated host and compares its MAC table
// with the ports the adapter was made from. The adapter description is kept in the fixture while
// the host is built, because the tests take device names, PCI functions and expected MACs from it.
// Failures are provoked by wrong arguments and by a planted fault.
class BoardInfoTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    h.setTimeScale(0);
    spec_ = sim::makeAdapter(wzhw::kR4VIds[0], "R4VNP00001", 2);
    h.addR4VAdapter(spec_);
    return h;
  }
  sim::AdapterSpec spec_;
};

TEST_F(BoardInfoTest, EntryOfEachFunctionHoldsItsMac) {
  // Filled with 0xEE so that the zero entry of function 7 must have been written by the call.
  std::vector<uint8_t> block(4092, 0xEE);
  ASSERT_EQ(cnaNparGetBoardInfo(spec_.ports[1].name.c_str(), uint32_t(block.size()), block.data()), 0u);
  for (const sim::PortSpec& p : spec_.ports) {
    // The table starts at byte 2048 with 8 bytes for each PCI function, so function 1 is at 2056.
    const uint8_t* e = block.data() + 2048 + 8 * p.pciFunction;
    uint32_t low, high;
    std::memcpy(&low, e, 4);
    std::memcpy(&high, e + 4, 4);
    const auto& m = p.permanentMac;
    // MAC 02:1a:2b:3c:4d:5e gives low 0x2b3c4d5e and high 0x021a.
    EXPECT_EQ(low, uint32_t(m[2]) << 24 | uint32_t(m[3]) << 16 | uint32_t(m[4]) << 8 | m[5]);
    EXPECT_EQ(high, uint32_t(m[0]) << 8 | m[1]);
  }
  uint64_t unused = 0;
  std::memcpy(&unused, block.data() + 2048 + 8 * 7, 8);
  EXPECT_EQ(unused, 0u);
}

TEST_F(BoardInfoTest, FailuresAreMapped) {
  std::vector<uint8_t> block(4092, 0);
  EXPECT_EQ(cnaNparGetBoardInfo("{unknown}", 4092, block.data()), CNA_STATUS_SYSTEM_CALL_FAILED);
  EXPECT_EQ(cnaNparGetBoardInfo(spec_.ports[0].name.c_str(), 100, block.data()), CNA_STATUS_BUFFER_TOO_SMALL);
  EXPECT_EQ(cnaNparGetBoardInfo(spec_.ports[0].name.c_str(), 4092, nullptr), CNA_STATUS_INVALID_PARAMETER);
  sim::update([&](sim::Node& root) { sim::setFault(root, "wz_npar_get_board_info", 205, spec_.ports[0].name); });
  EXPECT_EQ(cnaNparGetBoardInfo(spec_.ports[0].name.c_str(), 4092, block.data()), CNA_STATUS_OUT_OF_RANGE);
}

}  // namespace
