// The per-port exports on a Dravent port opened through the front end (live
// mode), and on a demo port answered from the property file.
#include "DraventPortFixture.h"
#include "cnaMVPortConfig.h"
#include "helperProcess.h"
#include "sim/draventFlash.h"

#include <atomic>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>

namespace {

// Each test opens a port by its MAC address and from then on uses the handle alone. What the port
// holds is then checked from outside the handle as well, through record for the front end's own
// data, param for the driver parameters and properties for the text of the property file.
class DraventExports : public DraventPortTest {
 protected:
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns one. After a failed open the test goes on, with 0 in h unless the export wrote
  // something there.
  uint32_t open(size_t port) {
    uint32_t h = 0;
    EXPECT_EQ(cnaOpenPortByPhysMACAddr(macOf(a_, port), &h), 0u);
    return h;
  }
};

TEST_F(DraventExports, IdentityAliasAndClose) {
  const uint32_t h = open(1);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(record(h)->portBackEnd, CNA_BACKEND_MVLIB);
  uint32_t n = 0;
  ASSERT_EQ(cnaGetPortNo(h, &n), 0u);
  EXPECT_EQ(n, 1u);
  uint8_t mac[6] = {};
  ASSERT_EQ(cnaGetPhysicalMACAddress(h, mac), 0u);
  EXPECT_EQ(std::memcmp(mac, a_.ports[1].mac.data(), 6), 0);
  // The buffer starts as "x", so the empty string checked below must have been written by the
  // export.
  char alias[32] = "x";
  ASSERT_EQ(cnaGetPortAlias(h, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "");  // no alias yet
  ASSERT_EQ(cnaSetPortAlias(h, "uplink B"), 0u);
  ASSERT_EQ(cnaGetPortAlias(h, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "uplink B");
  // The port got its place in the property file.
  EXPECT_NE(properties().find("host.cna.ethernet.hba.0.port.1.serial=DRVPT0000A"), std::string::npos);
  // The alias lands under the same hba 0, port 1 place as the serial, which ties the key to the
  // port number and not to the order of opens.
  EXPECT_NE(properties().find("host.cna.ethernet.hba.0.port.1.port.alias=uplink B"), std::string::npos);
  // Port 0 is opened next, by its WWN and while the handle of port 1 is still open. The port
  // number then reads 0 through the new handle, where it read 1 through the old one.
  WWN wwn{};
  std::memcpy(&wwn, a_.ports[0].wwn.data(), 8);
  uint32_t byWwn = 0;
  ASSERT_EQ(cnaOpenPortByPortWWN(wwn, &byWwn), 0u);
  ASSERT_EQ(cnaGetPortNo(byWwn, &n), 0u);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(cnaClosePort(byWwn), 0u);
  EXPECT_EQ(cnaClosePort(h), 0u);
  // A closed handle has to be refused from then on, even by a read as simple as the port number.
  EXPECT_EQ(cnaGetPortNo(h, &n), CNA_STATUS_INVALID_HANDLE);
}

TEST_F(DraventExports, DriverParametersThroughTheUtility) {
  const uint32_t h = open(0);
  // The two enable flags are set and no frame size is given. The read back still reports 9014, so
  // the size follows from the flag.
  cnaJumboFramesConfig j{};
  j.rxEnabled = j.txEnabled = 1;
  ASSERT_EQ(cnaSetJumboFramesConfig(h, &j), 0u);
  cnaJumboFramesConfig back{};
  ASSERT_EQ(cnaGetJumboFramesConfigV2(h, &back, 1), 0u);
  EXPECT_EQ(back.rxMaxFrameSize, 9014u);
  ASSERT_EQ(cnaSetPortVLANID(h, 12), 0u);
  uint32_t vlan = 0;
  ASSERT_EQ(cnaGetPortVLANIDV2(h, &vlan, 1), 0u);
  EXPECT_EQ(vlan, 12u);
  // A VLAN ID has 12 bits, so 5000 cannot be one. The refused call must leave the stored 12 alone,
  // which the param check at the end of the test confirms.
  EXPECT_EQ(cnaSetPortVLANID(h, 5000), CNA_STATUS_INVALID_PARAMETER);
  cnaWOLConfig wol{};
  wol.enabled = 1;
  wol.wakeUpOptions = 2;
  ASSERT_EQ(cnaSetWOLConfig(h, &wol), 0u);
  cnaWOLConfig wback{};
  ASSERT_EQ(cnaGetWOLConfigV2(h, &wback, 1), 0u);
  EXPECT_EQ(wback.wakeUpOptions, 2u);
  ASSERT_EQ(cnaSetHeaderDataSplitEnabled(h, 1), 0u);
  uint8_t hds = 0;
  ASSERT_EQ(cnaGetHeaderDataSplitEnabledV2(h, &hds, 1), 0u);
  EXPECT_EQ(hds, 1);
  ASSERT_EQ(cnaSetRSSModeEnabled(h, 0), 0u);
  // The variable starts at the opposite of the expected value, so a getter that returns 0 without
  // writing its output fails the test.
  uint8_t rss = 1;
  ASSERT_EQ(cnaGetRSSModeEnabledV2(h, &rss, 1), 0u);
  EXPECT_EQ(rss, 0);
  // The 0x02 in the first byte is the bit that marks a MAC address as locally administered.
  ASSERT_EQ(cnaSetConfigLocalAdminAddress(h, MACADDR{{0x02, 1, 2, 3, 4, 5}, {}}), 0u);
  MACADDR laa{};
  ASSERT_EQ(cnaGetConfigLocalAdminAddress(h, &laa, 1), 0u);
  EXPECT_EQ(laa.addr[5], 5);
  EXPECT_EQ(cnaSetMTU(h, 9000, 1), CNA_STATUS_OUT_OF_RANGE);
  // Port 0 holds the new VLAN ID while port 1 still has "0", so the writes reached the opened port
  // and not its neighbour.
  EXPECT_EQ(param(0, "VlanID"), "12");
  EXPECT_EQ(param(1, "VlanID"), "0");
}

TEST_F(DraventExports, FlashSettingsThroughTheExports) {
  const uint32_t h = open(1);
  // One flow control code shows up in three places: both outputs of cnaGetFlowControl give 5, and
  // the priority flow control read gives 1.
  ASSERT_EQ(cnaSetFlowControl(h, 5), 0u);
  uint32_t fc = 0, second = 0, pfc = 0;
  ASSERT_EQ(cnaGetFlowControl(h, &fc, &second), 0u);
  // The second output is optional here, and null is accepted for it.
  ASSERT_EQ(cnaGetPriorityFlowControl(h, &pfc, nullptr), 0u);
  EXPECT_EQ(fc, 5u);
  EXPECT_EQ(second, 5u);
  EXPECT_EQ(pfc, 1u);
  // The accepted codes are no plain range up to 5, since 5 is stored and 3 is refused.
  EXPECT_EQ(cnaSetFlowControl(h, 3), CNA_STATUS_INVALID_PARAMETER);
  ASSERT_EQ(cnaSetFCTrafficCOS(h, 6), 0u);
  uint8_t cos = 0;
  ASSERT_EQ(cnaGetFCTrafficCOS(h, &cos), 0u);
  EXPECT_EQ(cos, 6);
  // A class of service is a three-bit priority, 0 to 7, so 6 is stored and 8 is the first value
  // out of range.
  EXPECT_EQ(cnaSetFCTrafficCOS(h, 8), CNA_STATUS_INVALID_PARAMETER);
  ASSERT_EQ(cnaSetDCBXEnabled(h, 0), 0u);
  uint8_t dcbx = 1;
  ASSERT_EQ(cnaGetDCBXEnabled(h, &dcbx), 0u);
  EXPECT_EQ(dcbx, 0);
  cnaBandwidthConfig bw{};
  // Each refused record breaks one limit at a time: first 101 percent with priority 0, then a
  // valid 30 percent with priority 8. With both wrong at once, a lost check on one field would be
  // hidden by the other.
  bw.FCoEBandwidthPercent = 101;
  EXPECT_EQ(cnaSetBandwidthConfig(h, &bw), CNA_STATUS_OUT_OF_RANGE);
  bw.FCoEBandwidthPercent = 30;
  bw.FCoEPriority = 8;
  EXPECT_EQ(cnaSetBandwidthConfig(h, &bw), CNA_STATUS_OUT_OF_RANGE);
  bw.FCoEPriority = 2;
  ASSERT_EQ(cnaSetBandwidthConfig(h, &bw), 0u);
  cnaBandwidthConfig back{};
  ASSERT_EQ(cnaGetBandwidthConfig(h, &back), 0u);
  EXPECT_EQ(back.FCoEBandwidthPercent, 30);
  EXPECT_EQ(back.FCoEPriority, 2);
  cnaDCBXTLVParams tlv{};
  EXPECT_EQ(cnaGetDCBXTLVParams(h, &tlv), CNA_STATUS_NOT_SUPPORTED);  // a NIC-driver read
}

TEST_F(DraventExports, WmiDataThroughTheExports) {
  const uint32_t h = open(0);
  // The values in this test are not set through exports first. They come from the simulated port,
  // so the test is about how each export maps the data it reads to its output.
  uint8_t oper = 0;
  ASSERT_EQ(cnaGetOperDCBXEnabled(h, &oper), 0u);
  EXPECT_EQ(oper, 1);
  cnaBandwidthConfig bw{};
  ASSERT_EQ(cnaGetOperBandwidthConfig(h, &bw), 0u);
  EXPECT_EQ(bw.FCoEBandwidthPercent, 40);
  // The priorities of a group come as text, and the entry keeps the space that follows it. A
  // compare with "3" would fail.
  EXPECT_STREQ(bw.firstGroupPriorities, "3 ");
  cnaXGMACStatistics x{};
  ASSERT_EQ(cnaGetXGMACStatistics(h, &x), 0u);
  EXPECT_EQ(x.txPkts, 100u);
  cnaNICStatistics n{};
  ASSERT_EQ(cnaGetNICStatistics(h, &n), 0u);
  EXPECT_EQ(n.slots[26], 100u);
  void* records = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(cnaGetFCoELinkage(h, &records, &count), 0u);
  EXPECT_EQ(count, 1u);
  // The export allocates the record array and the caller owns it, so it goes back through
  // cnaFreeMem and not through free or delete.
  cnaFreeMem(records);
  uint32_t mbits = 0;
  ASSERT_EQ(cnaGetPortBandwidth(h, &mbits), 0u);
  EXPECT_EQ(mbits, 10000u);
  cnaLinkProperties link{};
  EXPECT_EQ(cnaGetLinkProperties(h, &link), 0u);
  cnaChecksumOffloadCapabilities caps{};
  ASSERT_EQ(cnaGetChecksumOffloadCapabilities(h, &caps), 0u);
  EXPECT_EQ(caps.lists[2].count, 4u);
  cnaCapsRecord mtu{};
  ASSERT_EQ(cnaGetMTUCaps(h, &mtu), 0u);
  EXPECT_EQ(mtu.count, 2u);
  // 1514 is the standard 1500-byte payload plus the 14-byte Ethernet header. The jumbo size 9014
  // is 9000 plus 14 in the same way.
  EXPECT_EQ(mtu.values[0], 1514u);
  // No length is passed with the array, so the caller has to provide room for the fourth word,
  // which is the one checked here.
  uint32_t words[4] = {};
  ASSERT_EQ(cnaGetCNAParamSupportInfo(h, words), 0u);
  EXPECT_EQ(words[3], 0x10u);
}

TEST_F(DraventExports, PortPropertiesOfADraventPort) {
  const uint32_t h = open(0);
  // This one call gathers what the other tests read piece by piece: the address, jumbo frames,
  // send offloads, flow control and checksum settings.
  cnaPortProperties pp{};
  EXPECT_EQ(cnaGetPortProperties(h, &pp), 0u);
  EXPECT_EQ(std::memcmp(pp.permanentAddr.addr, a_.ports[0].mac.data(), 6), 0);
  EXPECT_EQ(pp.jumboFramesConfig.rxMaxFrameSize, 1514u);
  // 0xF has the bits 1, 2, 4 and 8 set. The giant send mask is a field of its own with two bits,
  // 0x1 and 0x2.
  EXPECT_EQ(pp.largeSendMask, 0xFu);
  EXPECT_EQ(pp.giantSendMask, 0x3u);
  EXPECT_EQ(pp.priorityFlowControl, 5u);
  EXPECT_EQ(pp.flowControl, 1u);
  EXPECT_EQ(pp.checksumOffloadConfig.checksumOffload, 5u);
}

TEST_F(DraventExports, ARebindIsSeenThroughEveryExport) {
  // The handle must be opened before the instances move, because the test is about a record whose
  // stored instance number has gone stale.
  const uint32_t h = open(1);
  shiftInstances(kSerialA, 20);
  // The second adapter moves down onto the number that port 1 has just left. A lookup by the old
  // instance number would therefore find a device, but the wrong one, and the serial is what tells
  // them apart.
  shiftInstances(kSerialB, -10);
  uint8_t cos = 0;
  ASSERT_EQ(cnaGetFCTrafficCOS(h, &cos), 0u);
  // A plain getter is enough to bring the record up to date: the port was at instance 1, moved by
  // 20, and the record now says 21.
  EXPECT_EQ(record(h)->deviceInstance, 21u);
  sim::update([](sim::Node& root) {
    root.ensure("dravent").removeIf([](const sim::Node& n) { return n.name == "adapter" && n.get("serial") == kSerialA; });
  });
  // An empty instance cannot even give its flash: that read's status.
  uint32_t vlan = 0;
  EXPECT_EQ(cnaGetPortVLANIDV2(h, &vlan, 1), CNA_STATUS_SYSTEM_CALL_FAILED);
  // Another adapter's device there: no device has the serial any more.
  shiftInstances(kSerialB, 20);
  EXPECT_EQ(cnaGetPortVLANIDV2(h, &vlan, 1), CNA_STATUS_INVALID_HANDLE);
  // The close gives the same status as the read before it, so a caller whose device has gone
  // cannot count on a close returning 0.
  EXPECT_EQ(cnaClosePort(h), CNA_STATUS_INVALID_HANDLE);
}

// ---- demo ports --------------------------------------------------------------------------

constexpr char kDemoFile[] =
    "host.demomode=1\n"
    "host.cna.ethernet.hba.count=1\n"
    "host.cna.ethernet.hba.0.port.count=2\n"
    "host.cna.ethernet.hba.0.port.0.serial=DEMO0001\n"
    "host.cna.ethernet.hba.0.port.0.mac.address=025a1d000010\n"
    "host.cna.fc.hba.0.port.0.wwpn=2001025a1d000010\n"
    "host.cna.fc.hba.0.port.0.wwnn=2000025a1d000010\n"
    "host.cna.ethernet.hba.0.port.0.phyportvlan.id=7\n"
    "host.cna.ethernet.hba.0.port.0.jumbo.rxMaxSize=9014\n"
    "host.cna.ethernet.hba.0.port.0.jumbo.txMaxSize=9014\n"
    "host.cna.ethernet.hba.0.port.0.jumbo.rxEnabled=true\n"
    "host.cna.ethernet.hba.0.port.0.jumbo.txEnabled=false\n"
    "host.cna.ethernet.hba.0.port.0.flowControl=2\n"
    "host.cna.ethernet.hba.0.port.0.flowControlEnabled=2\n"
    "host.cna.ethernet.hba.0.port.0.wol.enabled=1\n"
    "host.cna.ethernet.hba.0.port.0.wol.wakeupEvents=3\n"
    "host.cna.ethernet.hba.0.port.0.assigned.mac.address=025a1d0000a0\n"
    "host.cna.ethernet.hba.0.port.0.Status=1\n"
    "host.cna.ethernet.hba.0.port.1.serial=DEMO0001\n"
    "host.cna.ethernet.hba.0.port.1.mac.address=025a1d000011\n"
    "host.cna.fc.hba.0.port.1.wwnn=2000025a1d000011\n";

// Here the property file takes the place of the hardware: one hba with two ports that share a
// serial. Port 0 has both a wwpn and a wwnn, port 1 just a wwnn, and the tests for opening ports
// depend on that difference.
class DemoPorts : public DraventPortTest {
 protected:
  // The file is written in this hook and not in the test bodies, because demo mode is itself a key
  // in the file and must be there when the front end loads.
  void beforeLoad() override { writeProperties(kDemoFile); }
  // The demo addresses differ in their last byte alone: 0x10 is port 0, 0x11 is port 1 and 0xa0 is
  // the assigned address of port 0.
  static MACADDR mac(uint8_t last) { return MACADDR{{0x02, 0x5a, 0x1d, 0x00, 0x00, last}, {}}; }
};

TEST_F(DemoPorts, OpensAnswerFromTheFile) {
  // This is an ASSERT because the answers below come from the property file, and none of them
  // would make sense in live mode.
  ASSERT_EQ(gDemoMode, 1u);
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(mac(0x10), &h), 0u);
  portData* pd = record(h);
  EXPECT_EQ(pd->portBackEnd, CNA_BACKEND_DEMO);
  EXPECT_STREQ(pd->serialNumber, "DEMO0001");
  EXPECT_EQ(pd->portWWN[0], 0x20);
  // The second byte tells which key was used: the wwpn starts with 2001 and the wwnn with 2000, so
  // 0x01 means the wwpn.
  EXPECT_EQ(pd->portWWN[1], 0x01);
  EXPECT_EQ(pd->deviceID, mvDraventPortDeviceID());
  // Port 1 has no wwpn: the open by MAC passes it over.
  EXPECT_EQ(cnaOpenPortByPhysMACAddr(mac(0x11), &h), CNA_STATUS_NOT_FOUND);
  // These are the bytes of port 1's wwnn key. The open by WWN accepts them, so a port without a
  // wwpn can still be reached this way.
  WWN wwn{{0x20, 0x00, 0x02, 0x5a, 0x1d, 0x00, 0x00, 0x11}};
  uint32_t byWwn = 0;
  ASSERT_EQ(cnaOpenPortByPortWWN(wwn, &byWwn), 0u);
  uint32_t n = 9;
  ASSERT_EQ(cnaGetPortNo(byWwn, &n), 0u);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(cnaClosePort(byWwn), 0u);
}

TEST_F(DemoPorts, SettingsReadAndWriteTheirKeys) {
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(mac(0x10), &h), 0u);
  uint32_t vlan = 0;
  ASSERT_EQ(cnaGetPortVLANID(h, &vlan), 0u);
  EXPECT_EQ(vlan, 7u);
  ASSERT_EQ(cnaSetPortVLANID(h, 42), 0u);
  // The file text is checked directly, since a getter could also answer from a value kept in
  // memory.
  EXPECT_NE(properties().find("host.cna.ethernet.hba.0.port.0.phyportvlan.id=42"), std::string::npos);
  cnaJumboFramesConfig j{};
  ASSERT_EQ(cnaGetJumboFramesConfig(h, &j), 0u);
  EXPECT_EQ(j.rxMaxFrameSize, 9014u);
  // The jumbo keys are spelled true and false in the file and come back as 1 and 0. The valid flag
  // has no key at all and is set by the getter.
  EXPECT_EQ(j.rxEnabled, 1);
  EXPECT_EQ(j.txEnabled, 0);
  EXPECT_EQ(j.valid, 1);
  uint32_t fc = 0, second = 0;
  ASSERT_EQ(cnaGetFlowControl(h, &fc, &second), 0u);
  EXPECT_EQ(fc, 2u);
  // The first output is the file's 2 as it stands, while the second reports it as 5. The second
  // record of the checksum getter treats a 2 in the same way.
  EXPECT_EQ(second, 5u);
  ASSERT_EQ(cnaSetFlowControl(h, 1), 0u);  // writes flowControlEnabled, the getter reads flowControl
  ASSERT_EQ(cnaGetFlowControl(h, &fc, nullptr), 0u);
  EXPECT_EQ(fc, 2u);
  cnaWOLConfig wol{};
  ASSERT_EQ(cnaGetWOLConfig(h, &wol), 0u);
  EXPECT_EQ(wol.enabled, 1);
  EXPECT_EQ(wol.wakeUpOptions, 3u);
  MACADDR cur{};
  ASSERT_EQ(cnaGetPortCurrentAddr(h, &cur, 1), 0u);
  // The current address is read from assigned.mac.address, which ends in a0, and not from
  // mac.address, which ends in 10.
  EXPECT_EQ(cur.addr[5], 0xa0);
  uint32_t mbits = 0;
  ASSERT_EQ(cnaGetPortBandwidth(h, &mbits), 0u);
  // The demo file of this fixture has no link.speed key, so 10000 is answered without one.
  EXPECT_EQ(mbits, 10000u);
}

// A demo port is enabled and disabled through its Status key (1 up, 2 down).
TEST_F(DemoPorts, PortEnabledReadsAndWritesTheStatusKey) {
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(mac(0x10), &h), 0u);
  uint8_t on = 9;
  ASSERT_EQ(cnaGetPortEnabled(h, &on), 0u);
  EXPECT_EQ(on, 1);
  ASSERT_EQ(cnaSetPortEnabled(h, 0), 0u);
  // Disabling stores 2 and not the 0 that was passed in. A stored 0 would make the getter fail, as
  // StatusValuesOfThePortEnabledKey shows.
  EXPECT_NE(properties().find("host.cna.ethernet.hba.0.port.0.Status=2"), std::string::npos);
  ASSERT_EQ(cnaGetPortEnabled(h, &on), 0u);
  EXPECT_EQ(on, 0);
}

TEST_F(DemoPorts, AMissingKeyThatMustExistAnswers25AndWritesNothing) {
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(mac(0x10), &h), 0u);
  cnaPortProperties pp{};
  ASSERT_EQ(cnaGetPortProperties(h, &pp), 0u);  // places the port first
  // The copy is taken after the call that places the port, because placing it can change the file.
  // Taken earlier, it could differ from the later text although the refused calls wrote nothing.
  const std::string before = properties();
  EXPECT_EQ(cnaSetRSSModeEnabled(h, 1), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  // 0xA asks for bits 0x2 and 0x8, the ones that do have keys, so the refusal is due to the keys
  // missing from this file and not to the mask.
  EXPECT_EQ(cnaSetLargeSendOffloadEnabled(h, 0xA), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  uint8_t b = 0;
  EXPECT_EQ(cnaGetRSSModeEnabled(h, &b), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  EXPECT_EQ(properties(), before);
  char alias[32];
  EXPECT_EQ(cnaGetPortAlias(h, alias, sizeof alias), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  // The alias is the exception among the setters of this test: it adds its key when there is none,
  // and the same read that failed a moment ago then succeeds.
  ASSERT_EQ(cnaSetPortAlias(h, "demo port"), 0u);  // the alias key is created
  ASSERT_EQ(cnaGetPortAlias(h, alias, sizeof alias), 0u);
  EXPECT_STREQ(alias, "demo port");
}

TEST_F(DemoPorts, AWriteWaitsForTheAccessMutexOfAnotherProcess) {
  uint32_t h = 0;
  ASSERT_EQ(cnaOpenPortByPhysMACAddr(mac(0x10), &h), 0u);
  // The mutex is held by another process because a Windows mutex lets the thread that owns it in
  // again. Holding it from this thread or a private lock would not show that processes exclude
  // each other.
  kerneltest::HelperProcess holder({"hold", "NPARMutexKey"});
  ASSERT_TRUE(holder.started());
  // The writer may start only after the helper has reported "held". Otherwise it could take the
  // mutex first and finish its write.
  ASSERT_EQ(holder.readLine(), "held");
  std::atomic<bool> done{false};
  std::thread writer([&] {
    EXPECT_EQ(cnaSetPortVLANID(h, 99), 0u);
    done = true;
  });
  // The pause gives the writer time to reach the mutex. Without it, done could be false merely
  // because the thread had not started yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // From the start of the thread to the join the checks are EXPECT. A failed ASSERT would leave
  // the function with the thread still joinable, and its destructor would then end the whole
  // process.
  EXPECT_FALSE(done.load());
  EXPECT_EQ(properties().find("phyportvlan.id=99"), std::string::npos);
  // The release has to come before the join, since the writer cannot finish while the helper holds
  // the mutex.
  holder.writeLine("release");
  writer.join();
  EXPECT_EQ(holder.wait(), 0);
  EXPECT_NE(properties().find("host.cna.ethernet.hba.0.port.0.phyportvlan.id=99"), std::string::npos);
}


// A port whose multi-key values are all in the file: the mappings of the
// LSO mask, the checksum modes, the statistics counters and the link record.
class DemoMappings : public DemoPorts {
 protected:
  // The text starts from kDemoFile because this override replaces the parent's, and port 0 still
  // needs its identity keys to be opened. Each added line ends in a newline, which has and
  // replaceLine rely on.
  void beforeLoad() override {
    std::string text = kDemoFile;
    const char* prefix = "host.cna.ethernet.hba.0.port.0.";
    for (const char* leaf : {"ipv4.lsoEnabled=0", "ipv4.v2.lsoEnabled=0", "ipv6.v2.lsoEnabled=0",
                             "tcp.ipv4.checksumOptions=1", "tcp.ipv6.checksumOptions=2",
                             "udp.ipv4.checksumOptions=3", "udp.ipv6.checksumOptions=4", "link.speed=25000",
                             "link.status=1", "link.duplex=3", "link.flowControlEnabled=true", "beacon=0"})
      text += std::string(prefix) + leaf + "\n";
    // Counter i gets the value 1000 + i, so txPkts is 1000 and rxOctets, at index 16, is 1016.
    // With no two values alike, a swapped pair of counters shows up.
    for (size_t i = 0; i < std::size(kCounters); ++i)
      text += std::string(prefix) + "stats.gmac." + kCounters[i] + "=" + std::to_string(1000 + i) + "\n";
    writeProperties(text);
  }
  uint32_t openPort0() {
    uint32_t h = 0;
    EXPECT_EQ(cnaOpenPortByPhysMACAddr(mac(0x10), &h), 0u);
    return h;
  }
  // The added newline ends the match at the value, so a search for "=1" does not accept "=10". The
  // start is not tied to a line, so callers pass the full key.
  bool has(const std::string& line) const { return properties().find(line + "\n") != std::string::npos; }
  // Changes the first match, and removes a whole line when from ends in a newline and to is empty.
  // The file changes while the port stays open, so the tests also show that the getters read it
  // anew. A failed ASSERT leaves just this helper, and the test goes on.
  void replaceLine(const std::string& from, const std::string& to) {
    std::string text = properties();
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    writeProperties(text);
  }

  // The order is part of the check: position i names both the key and the 8-byte slot of
  // cnaXGMACStatistics that must receive it. The bound is fixed at 42, so a name dropped from the
  // list would leave a null pointer at the end, which beforeLoad would then append to a string.
  static constexpr const char* kCounters[42] = {
      "txPkts", "txOctets", "txMulticastPkts", "txBroadcastPkts", "txUnicastPkts", "txControlPkts", "txPausePkts",
      "txPkts64Octets", "txPkts65to127Octets", "txPkts128to255Octets", "txPkts256to511Octets",
      "txPkts512to1023Octets", "txPkts1024to1518Octets", "txPkts1519toMaxOctets", "txUndersizePkts",
      "txOversizePkts", "rxOctets", "rxOctetsOK", "rxPkts", "rxPktsOK", "rxBroadcastPkts", "rxMulticastPkts",
      "rxUnicastPkts", "rxUndersizePkts", "rxOversizePkts", "rxJabberPkts", "rxUndersizeFCSerrorPkts",
      "rxDropEvents", "rxFCSerrorPkts", "rxAlignError", "rxLengthError", "rxSymbolError", "rxInternalMACError",
      "rxPkts64Octets", "rxPkts65to127Octets", "rxPkts128to255Octets", "rxPkts256to511Octets",
      "rxPkts512to1023Octets", "rxPkts1024to1518Octets", "rxPkts1519toMaxOctets", "rxControlPkts", "rxPausePkts"};
};

// Bit 0x2 is both IPv4 keys, 0x8 the IPv6 key; 0x4 has no key and reads back clear.
TEST_F(DemoMappings, TheLsoMaskWritesItsKeysAndReadsBackWithoutBit4) {
  const uint32_t h = openPort0();
  struct Case {
    uint32_t mask;
    const char *v4, *v6;
    uint32_t back;
  };
  // 0xE is 8 + 4 + 2: all three keys become 1, and 8 + 2 = 0xA comes back. The 0x8 case must stay
  // last, because the step after the loop looks for the line ipv6.v2.lsoEnabled=1 that it leaves
  // in the file.
  const Case cases[] = {{0xE, "1", "1", 0xA}, {0x2, "1", "0", 0x2}, {0x4, "0", "0", 0x0}, {0x8, "0", "1", 0x8}};
  const std::string prefix = "host.cna.ethernet.hba.0.port.0.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ASSERT_EQ(cnaSetLargeSendOffloadEnabled(h, c.mask), 0u);
    EXPECT_TRUE(has(prefix + "ipv4.lsoEnabled=" + c.v4));
    EXPECT_TRUE(has(prefix + "ipv4.v2.lsoEnabled=" + c.v4));
    EXPECT_TRUE(has(prefix + "ipv6.v2.lsoEnabled=" + c.v6));
    uint32_t mask = 0xFF;
    ASSERT_EQ(cnaGetLargeSendOffloadEnabled(h, &mask), 0u);
    EXPECT_EQ(mask, c.back);
  }
  // The getter's second key missing: the mask stays cleared.
  replaceLine(prefix + "ipv6.v2.lsoEnabled=1\n", "");
  uint32_t mask = 0xFF;
  EXPECT_EQ(cnaGetLargeSendOffloadEnabled(h, &mask), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  // The last case left the IPv4 keys at 0, so the read before the missing key adds no bit. The 0
  // therefore shows that the getter clears the caller's 0xFF first, even when it goes on to fail.
  EXPECT_EQ(mask, 0u);
}

TEST_F(DemoMappings, ChecksumModesGoToTheirFourKeysAndTheSecondRecordReports2As5) {
  const uint32_t h = openPort0();
  cnaChecksumOffloadConfig in{};
  in.checksumOffload = 4;
  in.IPv4Offload = 4;  // neither has a key
  // The file starts with 1, 2, 3 and 4 in these four keys, and each value written here differs
  // from the one it replaces. A setter that skipped a key would be caught.
  in.TCPv4Offload = 2;
  in.TCPv6Offload = 3;
  in.UDPv4Offload = 1;
  in.UDPv6Offload = 2;
  ASSERT_EQ(cnaSetChecksumOffloadConfig(h, &in), 0u);
  const std::string prefix = "host.cna.ethernet.hba.0.port.0.";
  EXPECT_TRUE(has(prefix + "tcp.ipv4.checksumOptions=2"));
  EXPECT_TRUE(has(prefix + "tcp.ipv6.checksumOptions=3"));
  EXPECT_TRUE(has(prefix + "udp.ipv4.checksumOptions=1"));
  EXPECT_TRUE(has(prefix + "udp.ipv6.checksumOptions=2"));
  cnaChecksumOffloadConfig out{}, second{};
  ASSERT_EQ(cnaGetChecksumOffloadConfig(h, &out, &second), 0u);
  EXPECT_EQ(out.checksumOffload, 0u);
  EXPECT_EQ(out.IPv4Offload, 0u);
  EXPECT_EQ(out.TCPv4Offload, 2u);
  EXPECT_EQ(out.TCPv6Offload, 3u);
  EXPECT_EQ(out.UDPv4Offload, 1u);
  EXPECT_EQ(out.UDPv6Offload, 2u);
  // In the second record a 2 becomes 5, for TCPv4 and UDPv6, while the 3 and the 1 are copied
  // unchanged.
  EXPECT_EQ(second.TCPv4Offload, 5u);
  EXPECT_EQ(second.TCPv6Offload, 3u);
  EXPECT_EQ(second.UDPv4Offload, 1u);
  EXPECT_EQ(second.UDPv6Offload, 5u);
  // A missing third key stops the reads there; the second record still copies what was read.
  replaceLine(prefix + "udp.ipv4.checksumOptions=1\n", "");
  cnaChecksumOffloadConfig part{}, partSecond{};
  EXPECT_EQ(cnaGetChecksumOffloadConfig(h, &part, &partSecond), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  EXPECT_EQ(part.TCPv6Offload, 3u);
  // The UDPv6 key is still in the file with a 2. It reads 0 here because the reads go TCPv4,
  // TCPv6, UDPv4, UDPv6 and stop at the third.
  EXPECT_EQ(part.UDPv6Offload, 0u);
  EXPECT_EQ(partSecond.TCPv4Offload, 5u);
}

TEST_F(DemoMappings, StatisticsFillTheFirst42CountersInOrderAndStopAtAMissingOne) {
  const uint32_t h = openPort0();
  cnaXGMACStatistics stats{};
  ASSERT_EQ(cnaGetXGMACStatistics(h, &stats), 0u);
  // Reading the record as an array needs its counters to be 8-byte values that follow each other
  // without gaps, at least up to index 42.
  const auto* counters = reinterpret_cast<const uint64_t*>(&stats);
  for (size_t i = 0; i < 42; ++i) EXPECT_EQ(counters[i], 1000 + i) << kCounters[i];
  EXPECT_EQ(counters[42], 0u);
  // One changed letter makes the key rxOctets disappear. The "=1016" in the search text keeps it
  // from matching rxOctetsOK.
  replaceLine("stats.gmac.rxOctets=1016\n", "stats.gmac.rxOctetz=1016\n");
  cnaXGMACStatistics part{};
  EXPECT_EQ(cnaGetXGMACStatistics(h, &part), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  const auto* read = reinterpret_cast<const uint64_t*>(&part);
  EXPECT_EQ(read[15], 1015u);  // the counters before it keep their values
  // rxOctetsOK still has its key with 1017, so the 0 shows that reading stopped at index 16 and
  // did not skip just the one counter.
  EXPECT_EQ(read[17], 0u);
}

TEST_F(DemoMappings, LinkPropertiesFillTheirFourFieldsAndKeepTheRest) {
  const uint32_t h = openPort0();
  cnaLinkProperties link{};
  ASSERT_EQ(cnaGetLinkProperties(h, &link), 0u);
  EXPECT_EQ(link.linkSpeed, 25000u);
  EXPECT_EQ(link.linkStatus, 1u);
  EXPECT_EQ(link.duplex, 3u);
  EXPECT_EQ(link.flowControlEnabled, 1);
  // None of the keys written by this fixture supplies byte40, so 0xE0 does not come from the file.
  EXPECT_EQ(link.byte40, 0xE0);
  replaceLine("link.duplex=3\n", "");
  cnaLinkProperties part{};
  EXPECT_EQ(cnaGetLinkProperties(h, &part), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  EXPECT_EQ(part.linkStatus, 1u);
  // The flow control key still says true. The 0 shows that it is read after the duplex key, whose
  // absence ended the reads, while the status was read before it.
  EXPECT_EQ(part.flowControlEnabled, 0);
}

// 1 is enabled, 2 and 3 disabled, any other value (or none) 25.
TEST_F(DemoMappings, StatusValuesOfThePortEnabledKey) {
  const uint32_t h = openPort0();
  struct Case {
    const char* line;
    CNA_STATUS status;
    uint8_t enabled;
  };
  // A 9 in the last column means that the output was not touched, since on starts as 9 for each
  // case.
  const Case cases[] = {{"Status=1\n", 0, 1},
                        {"Status=2\n", 0, 0},
                        {"Status=3\n", 0, 0},
                        {"Status=0\n", CNA_STATUS_DEMO_PROPERTY_NOT_FOUND, 9},
                        {"Status=4\n", CNA_STATUS_DEMO_PROPERTY_NOT_FOUND, 9}};
  const std::string prefix = "host.cna.ethernet.hba.0.port.0.";
  std::string current = "Status=1\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The current line is tracked because replaceLine must find the exact text that the case
    // before left in the file. It starts as the Status=1 line of kDemoFile.
    replaceLine(prefix + current, prefix + c.line);
    current = c.line;
    uint8_t on = 9;
    EXPECT_EQ(cnaGetPortEnabled(h, &on), c.status);
    EXPECT_EQ(on, c.enabled);
  }
  replaceLine(prefix + current, "");
  uint8_t on = 9;
  EXPECT_EQ(cnaGetPortEnabled(h, &on), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  EXPECT_EQ(on, 9);
}

// Every port of an hba shows its port 0's beacon; a missing key is 25.
TEST_F(DemoMappings, TheBeaconOfEveryPortIsItsHbasPort0Key) {
  const uint32_t p0 = openPort0();
  // Port 1 has no wwpn and cannot be opened by its MAC address, so its wwnn is used.
  WWN wwn{{0x20, 0x00, 0x02, 0x5a, 0x1d, 0x00, 0x00, 0x11}};
  uint32_t p1 = 0;
  ASSERT_EQ(cnaOpenPortByPortWWN(wwn, &p1), 0u);
  uint32_t state = 0;
  for (uint32_t h : {p0, p1}) {
    ASSERT_EQ(cnaGetPortBeaconStatus(h, &state), 0u);
    // The key's 0 is reported as state 2, and the 7 written below as state 1, so the raw value is
    // not passed through.
    EXPECT_EQ(state, 2u);
  }
  replaceLine("port.0.beacon=0\n", "port.0.beacon=7\n");
  for (uint32_t h : {p0, p1}) {
    ASSERT_EQ(cnaGetPortBeaconStatus(h, &state), 0u);
    EXPECT_EQ(state, 1u);
  }
  EXPECT_EQ(cnaSetPortBeaconStatus(p1, 2), CNA_STATUS_NOT_SUPPORTED);
  replaceLine("host.cna.ethernet.hba.0.port.0.beacon=7\n", "");
  // The loop left 1 in state. It is set to 0 so that the check after the failed read can tell
  // whether the getter wrote to it.
  state = 0;
  EXPECT_EQ(cnaGetPortBeaconStatus(p1, &state), CNA_STATUS_DEMO_PROPERTY_NOT_FOUND);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(cnaClosePort(p1), 0u);
}

}  // namespace
