// The NPAR and eSwitch exports over the partitioning library stand-in: the
// status map, every wrapper's import and failure line, the access mutex
// around each call, and the calls with logic of their own.
#include "EventLogCapture.h"
#include "NparFixture.h"
#include "wzLock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Exercises the partitioning wrappers against a simulated host, from the status map up to whole
// bandwidth changes. A table of wrappers drives two parameterised tests that every entry must
// pass: one for success, the mapped failure and its log line, the other for holding and releasing
// the access mutex. The remaining tests cover calls that do more than pass a request on, such as
// searching by serial, asking for counts and editing the active region. Failures are planted by
// import name, mostly for one device.
TEST(NparStatusMap, MapsEveryListedStatusAndTheRestTo14) {
  // Several library statuses share one interface status: 206 and 207 both become 1, and 29 and 202
  // both become 29. 30 and 5 stand for the unlisted ones, which become 14.
  const std::pair<uint32_t, CNA_STATUS> cases[] = {
      {0, 0},   {1, 1},   {206, 1}, {207, 1},   {2, 2},    {3, 3},    {4, 4},    {26, 26}, {27, 27},
      {31, 31}, {29, 29}, {202, 29}, {203, 44}, {205, 9},  {208, 45}, {30, 14}, {5, 14},  {0xFFFFFFFF, 14}};
  for (auto [wz, cna] : cases) EXPECT_EQ(cnaMapNparStatus(wz), cna) << wz;
}

// An entry of 256 bytes is summed as 128 little-endian 16-bit words, of which the last holds the
// checksum itself.
TEST(NparChecksum, MakesTheEntryAddUpToZero) {
  uint8_t entry[256] = {};
  entry[0] = 1;  // the first 127 words add up to 1
  // The sum is 1, and 0x10000 - 1 = 0xFFFF brings it back to zero in 16 bits.
  EXPECT_EQ(cnaNparEntryChecksum(entry, 256), 0xFFFF);
  std::memset(entry, 0, sizeof entry);
  entry[0] = 0xFF;
  entry[1] = 0xFF;
  entry[2] = 1;  // 0xFFFF + 1 = 0x10000
  // The carry out of 16 bits is dropped, so a sum of 0x10000 counts as 0 and needs no correction.
  EXPECT_EQ(cnaNparEntryChecksum(entry, 256), 0);
  // The last word is not part of the sum.
  entry[254] = 0x34;
  EXPECT_EQ(cnaNparEntryChecksum(entry, 256), 0);
}

// One wrapper: the call, the import whose fault it reports, the line.
struct Wrapper {
  const char* name;
  // Takes the function name alone; the other arguments are bound inside, so calls of different
  // signatures can run through the same tests.
  std::function<CNA_STATUS(const char* fn)> call;
  // Must be spelled exactly as the import is, "wz_napr_get_serial_id" included, or the planted
  // fault hits nothing.
  const char* import;
  // Kept as a literal for each entry because the logged texts are not uniform: some lack the space
  // after the colon and some write _v2 in lower case.
  const char* line;  // before "( <name> ) failed with WZ_STATUS: 205"
  // The answer to a name that is no management function; an entry overrides it only where the
  // import accepts other devices too.
  CNA_STATUS unknownName = CNA_STATUS_NPAR_MGMT_NOT_FOUND;
};

// The buffers are static because the returned calls use them after this function has ended, and
// each new list shares them. A set therefore sends what its buffer holds: zeros at first, or what
// an earlier get in the same process left there.
std::vector<Wrapper> wrappers() {
  static cnaNparESwitchConfig es;
  static cnaNparESwitchStats st;
  static cnaNparConfig nc;
  static cnaNparPortMirrorConfig pm;
  static cnaNparPCIFunctionConfig pci[8];
  static cnaNparCamRamMacList macs;
  static uint32_t u32;
  static char serial[CNA_NPAR_SERIAL_ID_SIZE];
  static std::vector<uint8_t> region(CNA_NPAR_ACTIVE_REGION_SIZE);
  static uint8_t board[4096];
  // Captured by value in the region calls, since those outlive this local.
  const uint32_t rs = CNA_NPAR_ACTIVE_REGION_SIZE;
  return {
      {"GetESwitchConfig", [](const char* f) { return cnaNparGetESwitchConfig(f, &es); }, "wz_get_eswitch_config",
       "cnaNparGetESwitchConfig: wz_get_eswitch_config"},
      {"SetESwitchConfig", [](const char* f) { return cnaNparSetESwitchConfig(f, &es); }, "wz_set_eswitch_config",
       "cnaNparSetESwitchConfig: wz_set_eswitch_config"},
      {"GetESwitchConfig_V2", [](const char* f) { return cnaNparGetESwitchConfig_V2(f, 1, sizeof es, &es); },
       "wz_get_eswitch_config_v2", "cnaNparGetESwitchConfig_V2:wz_get_eswitch_config_v2"},
      {"SetESwitchConfig_V2", [](const char* f) { return cnaNparSetESwitchConfig_V2(f, 1, sizeof es, &es); },
       "wz_set_eswitch_config_v2", "cnaNparSetESwitchConfig_V2:wz_set_eswitch_config_v2"},
      {"GetESwitchGLBStats", [](const char* f) { return cnaNparGetESwitchGLBStats(f, &st); },
       "wz_get_eswitch_glb_stats", "cnaNparGetESwitchGLBStats: wz_get_eswitch_glb_stats"},
      {"GetESwitchGLBStats_V2", [](const char* f) { return cnaNparGetESwitchGLBStats_V2(f, 0, sizeof st, &st); },
       "wz_get_eswitch_glb_stats_v2", "cnaNparGetESwitchGLBStats_V2: wz_get_eswitch_glb_stats_v2"},
      {"GetESwitchVPortStats", [](const char* f) { return cnaNparGetESwitchVPortStats(f, &st); },
       "wz_get_eswitch_vport_stats", "cnaNparGetESwitchVPortStats: wz_get_eswitch_vport_stats"},
      {"GetESwitchVPortStats_V2",
       [](const char* f) { return cnaNparGetESwitchVPortStats_V2(f, 0, sizeof st, &st); },
       "wz_get_eswitch_vport_stats_v2", "cnaNparGetESwitchVPortStats_V2: wz_get_eswitch_vport_stats_v2"},
      {"GetNparConfig", [](const char* f) { return cnaNparGetNparConfig(f, &nc); }, "wz_get_npar_config",
       "cnaNparGetNparConfig: wz_get_npar_config"},
      {"SetNparConfig", [](const char* f) { return cnaNparSetNparConfig(f, &nc); }, "wz_set_npar_config",
       "cnaNparSetNparConfig: wz_set_npar_config"},
      {"GetNparConfig_V2", [](const char* f) { return cnaNparGetNparConfig_V2(f, 0, sizeof nc, &nc); },
       "wz_get_npar_config_v2", "cnaNparGetNparConfig_v2: wz_get_npar_config_v2"},
      {"SetNparConfig_V2", [](const char* f) { return cnaNparSetNparConfig_V2(f, 0, sizeof nc, &nc); },
       "wz_set_npar_config_v2", "cnaNparSetNparConfig_v2: wz_set_npar_config_v2"},
      {"GetPCIFunctionConfig", [](const char* f) { return cnaNparGetPCIFunctionConfig(f, pci); },
       "wz_get_pci_function_config", "cnaNparGetPCIFunctionConfig: wz_get_pci_function_config"},
      {"GetPCIFunctionConfig_V2",
       [](const char* f) { return cnaNparGetPCIFunctionConfig_V2(f, 0, sizeof pci, pci); },
       "wz_get_pci_function_config_v2", "cnaNparGetPCIFunctionConfig_V2: wz_get_pci_function_config_v2"},
      {"ReadActiveNparRegion", [rs](const char* f) { return cnaNparR4VReadActiveNparRegion(f, rs, region.data()); },
       "wz_r4v_read_active_npar_region", "cnaNparR4VReadActiveNparRegion: wz_r4v_read_active_npar_region"},
      {"WriteActiveNparRegion",
       [rs](const char* f) { return cnaNparR4VWriteActiveNparRegion(f, rs, region.data()); },
       "wz_r4v_write_active_npar_region", "cnaNparR4VWriteActiveNparRegion: wz_r4v_write_active_npar_region"},
      {"ReadActiveNparRegion_V2",
       [rs](const char* f) { return cnaNparR4VReadActiveNparRegion_V2(f, 0, rs, region.data()); },
       "wz_r4v_read_active_npar_region_v2",
       "cnaNparR4VReadActiveNparRegion_v2: wz_r4v_read_active_npar_region_v2"},
      {"WriteActiveNparRegion_V2",
       [rs](const char* f) { return cnaNparR4VWriteActiveNparRegion_V2(f, 0, rs, region.data()); },
       "wz_r4v_write_active_npar_region_v2",
       "cnaNparR4VWriteActiveNparRegion_v2: wz_r4v_write_active_npar_region_v2"},
      {"GetBoardInfo", [](const char* f) { return cnaNparGetBoardInfo(f, sizeof board, board); },
       "wz_npar_get_board_info", "cnaNparGetBoardInfo: wz_npar_get_board_info",
       CNA_STATUS_SYSTEM_CALL_FAILED},  // any device's board, partitioned or not
      {"GetCamRamMacAddr", [](const char* f) { return cnaNparGetCamRamMacAddr(f, &macs); },
       "wz_npar_get_camram_macaddr", "cnaNparGetCamRamMacAddr: wz_npar_get_camram_macaddr"},
      {"GetFeatureMask", [](const char* f) { return cnaNparGetFeatureMask(f, &u32); }, "wz_npar_get_feature_mask",
       "cnaNparGetFeatureMask: wz_npar_get_feature_mask"},
      {"GetFeatureExclusivityMask", [](const char* f) { return cnaNparGetFeatureExclusivityMask(f, &u32); },
       "wz_npar_get_feature_exclusivity_mask",
       "cnaNparGetFeatureExclusivityMask: wz_npar_get_feature_exclusivity_mask"},
      {"GetSerialID", [](const char* f) { return cnaNparGetSerialID(f, serial); }, "wz_napr_get_serial_id",
       "cnaNparGetSerialID: wz_napr_get_serial_id"},
      {"GetPCIBusID", [](const char* f) { return cnaNparGetPCIBusID(f, &u32); }, "wz_npar_get_pci_busid",
       "cnaNparGetPCIBusID: wz_npar_get_pci_busid"},
      {"GetInterfaceVersion", [](const char* f) { return cnaNparGetInterfaceVersion(f, &u32); },
       "wz_get_interface_version", "cnaNparGetInterfaceVersion: wz_get_interface_version"},
      {"GetPortMirrorConfig", [](const char* f) { return cnaNparGetPortMirrorConfig(f, &pm); },
       "wz_get_port_mirror_config", "cnaNparGetPortMirrorConfig: wz_get_port_mirror_config"},
      {"SetPortMirrorConfig", [](const char* f) { return cnaNparSetPortMirrorConfig(f, &pm); },
       "wz_set_port_mirror_config", "cnaNparSetPortMirrorConfig: wz_set_port_mirror_config"},
      {"GetPCIFunctionCapabilityMasks",
       [](const char* f) {
         static uint32_t m[8];
         // Reset to 8 on each call, because the count is both input and output.
         uint32_t n = 8;
         return cnaNparGetPCIFunctionCapabilityMasks(f, m, &n);
       },
       "wz_npar_get_func_cap_mask_array",
       "cnaNparGetPCIFunctionCapabilityMasks: wz_npar_get_func_cap_mask_array"},
      {"GetAdapterCapabilities",
       [](const char* f) {
         cnaNparAdapterCapabilities c;
         return cnaNparGetAdapterCapabilities(f, &c);
       },
       "wz_get_adapter_capabilities", "cnaNparGetAdapterCapabilities: wz_get_adapter_capabilities"},
      {"SaveNparSettings",
       [](const char* f) {
         // An empty selection is enough here: the active region is read first, and the failure of
         // that read is what the entry expects.
         cnaNparBandwidthSettings s{};
         return cnaSaveNparSettings(f, &s);
       },
       "wz_r4v_read_active_npar_region", "cnaSaveNparSettings: wz_r4v_read_active_npar_region"},
  };
}

class NparWrapperTest : public NparTest, public ::testing::WithParamInterface<size_t> {
 protected:
  Wrapper w() const { return wrappers()[GetParam()]; }
};

TEST_P(NparWrapperTest, SucceedsAndReportsItsImportsFailure) {
  const Wrapper c = w();
  // Success has to be checked before the fault is planted, since from then on the import fails for
  // this device.
  EXPECT_EQ(c.call(fn()), 0u);
  fail(c.import, 205, dev(R4V));
  EventLogCapture log;
  // 205 is expected as OUT_OF_RANGE, the value 9 in the status map.
  EXPECT_EQ(c.call(fn()), CNA_STATUS_OUT_OF_RANGE);
  EXPECT_TRUE(log.contains(std::string(c.line) + "( " + dev(R4V) + " ) failed with WZ_STATUS: 205"))
      << c.line;
  // A name that is no management function.
  EXPECT_EQ(c.call("{not-a-function}"), c.unknownName);
}

TEST_P(NparWrapperTest, RunsUnderTheAccessMutexAndReleasesItOnEveryReturn) {
  const Wrapper c = w();
  void* mutex = getNetMIVOAccessMutex();
  std::atomic<bool> held{false}, release{false};
  // The mutex is held on a thread other than the caller's: one that its owner may take again would
  // not stop a call made by the holder.
  std::thread holder([&] {
    cnaLockNetMIVOAccessMutex(mutex, 0xFFFFFFFF);
    // Set only once the mutex is taken; the caller thread is not started before this is seen, so
    // it cannot get in first.
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cnaUnlockNetMIVOAccessMutex(mutex);
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::atomic<bool> done{false};
  std::thread caller([&] {
    c.call(fn());
    done = true;
  });
  // Gives a call that ignores the mutex time to finish and set done. A call that does wait cannot
  // fail this check, since release is still false.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(done) << c.name << " ran while another thread held the access mutex";
  // Has to come before the joins: the holder loops until it is set, and the caller waits for the
  // holder.
  release = true;
  holder.join();
  caller.join();
  EXPECT_TRUE(done);
  // After a failure the mutex is free for another thread at once.
  fail(c.import, 30, dev(R4V));
  // 30 is not in the status map and so arrives as 14, SYSTEM_CALL_FAILED.
  EXPECT_EQ(c.call(fn()), CNA_STATUS_SYSTEM_CALL_FAILED);
  // Tried from a second thread, because a mutex still held by this one might be granted to it
  // again.
  expectFreeForAnotherThread(mutex);
}

// The size is taken from the table, so a new entry gets both tests without further changes. Its
// name becomes part of the test name and has to be unique, with letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Each, NparWrapperTest, ::testing::Range<size_t>(0, wrappers().size()),
                         [](const auto& info) { return std::string(wrappers()[info.param].name); });

TEST_F(NparTest, RecordsSetAreReadBackPerIndex) {
  cnaNparESwitchConfig in{}, out{};
  // Neighbouring bytes differ by 3 (1, 4, 7 and so on), so a copy shifted by a byte would not
  // compare equal.
  for (size_t i = 0; i < sizeof in.bytes; ++i) in.bytes[i] = uint8_t(i * 3 + 1);
  ASSERT_EQ(cnaNparSetESwitchConfig(fn(), &in), 0u);
  ASSERT_EQ(cnaNparGetESwitchConfig(fn(), &out), 0u);
  EXPECT_EQ(std::memcmp(in.bytes, out.bytes, sizeof in.bytes), 0);
  // The _V2 record of another index is its own; a short buffer gives 2.
  ASSERT_EQ(cnaNparGetESwitchConfig_V2(fn(), 3, sizeof out, &out), 0u);
  // out still held 1 here from the read before, so the 0 shows that index 3 has a record of its
  // own.
  EXPECT_EQ(out.bytes[0], 0);
  EXPECT_EQ(cnaNparGetESwitchConfig_V2(fn(), 0, 10, &out), CNA_STATUS_BUFFER_TOO_SMALL);
  cnaNparPortMirrorConfig m{};
  m.bytes[5] = 0x5A;
  ASSERT_EQ(cnaNparSetPortMirrorConfig(fn(), &m), 0u);
  cnaNparPortMirrorConfig back{};
  // Every port of the adapter manages the same adapter.
  ASSERT_EQ(cnaNparGetPortMirrorConfig(dev(R4V, 1).c_str(), &back), 0u);
  EXPECT_EQ(back.bytes[5], 0x5A);
}

TEST_F(NparTest, ManagementFunctionsSerialsAndFunctionConfig) {
  std::vector<cnaNparMgmtFuncEntry> names(256);
  // port starts at 9 so that the 0 expected below must have been stored by the call.
  uint32_t port = 9, count = 0;
  ASSERT_EQ(cnaNparGetMgmtFunc(names.data(), &port, &count), 0u);
  // Two ports for each of three families; index 2 is therefore the first port of the second
  // family, CORLA.
  ASSERT_EQ(count, 6u);
  EXPECT_EQ(port, 0u);
  EXPECT_STREQ(names[2].name, dev(CORLA).c_str());

  char s[CNA_NPAR_SERIAL_ID_SIZE];
  ASSERT_EQ(cnaNparGetSerialID(fn(BRISA), s), 0u);
  EXPECT_EQ(std::string(s), serial(BRISA));

  cnaNparPCIFunctionConfig cfg[8];
  // Finds the function by comparing serials, so the caller needs no device name.
  ASSERT_EQ(cnaNparGetPCIFunctionConfigBySerialID(serial(CORLA).c_str(), cfg), 0u);
  EXPECT_EQ(cfg[0].functionType, 1u);
  EXPECT_EQ(cfg[4].functionType, 2u);
  EXPECT_EQ(cfg[7].functionType, 3u);
  EXPECT_EQ(cfg[5].PhysicalPortNo, 1u);
  uint32_t nics = 0;
  ASSERT_EQ(cnaGetNPARCount(cfg, &nics), 0u);
  // Four of the eight functions count as NICs; those of type 2 and 3, such as 4 and 7, are left
  // out.
  EXPECT_EQ(nics, 4u);
  EXPECT_EQ(cnaGetNPARCount(cfg, nullptr), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaNparGetPCIFunctionConfigBySerialID("NOSUCHSERIAL", cfg), CNA_STATUS_NOT_FOUND);
  // A function whose serial cannot be read is passed over.
  fail("wz_napr_get_serial_id", 30, dev(R4V));
  // The first R4V port cannot give its serial now, but the second port of the same adapter has the
  // same one and leads to the same configuration.
  EXPECT_EQ(cnaNparGetPCIFunctionConfigBySerialID(serial(R4V).c_str(), cfg), 0u);
  // Unlike one unreadable serial, a failure to list the functions ends the search, and its mapped
  // status is returned.
  fail("wz_npar_get_mgmt_func", 203);
  EXPECT_EQ(cnaNparGetPCIFunctionConfigBySerialID(serial(R4V).c_str(), cfg), CNA_STATUS_TIMEOUT);
}

TEST_F(NparTest, CapabilityMasksAndAdapterCapabilities) {
  uint32_t count = 0;
  // A NULL array with a count of 0 asks the library for the count.
  ASSERT_EQ(cnaNparGetPCIFunctionCapabilityMasks(fn(), nullptr, &count), 0u);
  EXPECT_EQ(count, 8u);
  uint32_t masks[8] = {};
  // Uses the 8 stored by the query before as the size of the array.
  ASSERT_EQ(cnaNparGetPCIFunctionCapabilityMasks(fn(), masks, &count), 0u);
  EXPECT_EQ(masks[3], 0x80u);
  EventLogCapture log;
  EXPECT_EQ(cnaNparGetPCIFunctionCapabilityMasks(fn(), nullptr, nullptr), CNA_STATUS_INVALID_PARAMETER);
  // A NULL array is accepted only as a question for the count, that is, with a count of 0; a count
  // of 1 promises room that is not there.
  count = 1;
  EXPECT_EQ(cnaNparGetPCIFunctionCapabilityMasks(fn(), nullptr, &count), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(log.count("cnaNparGetPCIFunctionCapabilityMasks: invalid param"), 2u);

  cnaNparAdapterCapabilities caps;
  // The 0xAA pattern shows up in any checked field the call leaves alone; even the reserved one
  // has to come back as 0.
  std::memset(&caps, 0xAA, sizeof caps);
  ASSERT_EQ(cnaNparGetAdapterCapabilities(fn(), &caps), 0u);
  EXPECT_EQ(caps.flag0, 1);
  EXPECT_EQ(caps.flag1, 1);  // 7 in the library's record
  EXPECT_EQ(caps.flag24, 1);
  EXPECT_EQ(caps.flag25, 0);
  EXPECT_EQ(caps.value4, 8u);
  EXPECT_EQ(caps.value40, 4u);
  EXPECT_EQ(caps.reserved2[0], 0);
  fail("wz_get_adapter_capabilities", 202, dev(R4V));
  // Filled again so that the 0 in value4 shows the record is cleared on failure too, and does not
  // keep values from the earlier success.
  std::memset(&caps, 0xAA, sizeof caps);
  EXPECT_EQ(cnaNparGetAdapterCapabilities(fn(), &caps), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(caps.value4, 0u);
}

TEST_F(NparTest, FeatureWordAndSriovStatus) {
  ASSERT_EQ(cnaNparSetAPIFeatures(0x15), 0u);
  uint32_t f = 0;
  ASSERT_EQ(cnaNparGetAPIFeatures(&f), 0u);
  EXPECT_EQ(f, 0x15u);
  EXPECT_EQ(cnaNparGetAPIFeatures(nullptr), CNA_STATUS_INVALID_PARAMETER);
  fail("npar_nic_get_api_features", 31);
  // Set to 7 to show that a failing call stores 0 instead of leaving the old word in place.
  f = 7;
  EXPECT_EQ(cnaNparGetAPIFeatures(&f), 31u);
  EXPECT_EQ(f, 0u);
  // Starts at 5 so that the status 0 must come from the call.
  uint32_t sriov = 5;
  EventLogCapture log;
  ASSERT_EQ(cnaGetSRIOVStatus(fn(), &sriov, 0), 0u);
  EXPECT_EQ(sriov, 0u);
  EXPECT_TRUE(log.contains("wz_check_sriov_status SRIOV status 0"));
  fail("wz_check_sriov_status", 207, dev(R4V));
  EXPECT_EQ(cnaGetSRIOVStatus(fn(), &sriov, 0), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_TRUE(log.contains("wz_check_sriov_status failed with WZ_STATUS: 207"));
}

// Bandwidth shares through the active region: settings in, lines printed,
// the functions of the host changed.
struct SaveCase {
  const char* name;
  // Four bits belong to each function: 0x10 is bit 4 and selects function 1, bit 28 selects
  // function 7. For function 0 the second bit selects it as well, so 0x3 copies its shares twice,
  // while bit 29, the second bit of function 7, does nothing.
  uint32_t mask;
  std::vector<std::pair<uint16_t, uint16_t>> expected;  // (min, max) of functions 0..7
  // Counts copies, not functions: mask 0x3 changes one function but prints two lines.
  size_t lines;
};

class SaveNparTest : public NparTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveNparTest, CopiesTheSelectedFunctionsShares) {
  const SaveCase& c = GetParam();
  cnaNparBandwidthSettings s{};
  for (uint16_t k = 0; k < 8; ++k) {
    // Each entry has values of its own, so a share copied from the wrong entry is noticed:
    // function 1 must get 11 and 51, function 7 gets 17 and 57.
    s.entry[k].minBandwidth = uint16_t(10 + k);
    s.entry[k].maxBandwidth = uint16_t(50 + k);
  }
  // The mask in entry 0 selects among all eight functions; the masks of the other entries stay 0
  // and function 7 can still be chosen.
  s.entry[0].selectionMask = c.mask;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(cnaSaveNparSettings(fn(CORLA), &s), 0u);
  const std::string out = ::testing::internal::GetCapturedStdout();
  size_t lines = 0;
  for (size_t at = out.find("Saving in netmivo"); at != std::string::npos; at = out.find("Saving in netmivo", at + 1))
    ++lines;
  EXPECT_EQ(lines, c.lines) << out;
  // Read from the simulated host and not from the library, so the shares must really have been
  // written back. Functions not selected keep 0 and 100.
  auto functions = sim::currentNparFunctions(serial(CORLA));
  ASSERT_EQ(functions.size(), 8u);
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(functions[k].minBw, c.expected[k].first) << k;
    EXPECT_EQ(functions[k].maxBw, c.expected[k].second) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, SaveNparTest,
    ::testing::Values(
        SaveCase{"OnlyFunction1", 0x10, {{0, 100}, {11, 51}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}}, 1},
        SaveCase{"Function0Twice", 0x3, {{10, 50}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}}, 2},
        SaveCase{"Bit29Ignored", 0x20000000u | 0x10000000u,
                 {{0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {0, 100}, {17, 57}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NparTest, SaveReadFailureWritesNothing) {
  cnaNparBandwidthSettings s{};
  // Everything is selected, so unchanged shares can only be due to the failed read and not to an
  // empty selection.
  s.entry[0].selectionMask = 0xFFFFFFFF;
  fail("wz_r4v_read_active_npar_region", 26, dev(R4V));
  EXPECT_EQ(cnaSaveNparSettings(fn(), &s), 26u);
  // The settings hold zeros, so a write would have turned this 100 into 0.
  EXPECT_EQ(sim::currentNparFunctions(serial(R4V))[0].maxBw, 100);
  EXPECT_EQ(cnaSaveNparSettings(fn(), nullptr), CNA_STATUS_INVALID_PARAMETER);
}

}  // namespace
