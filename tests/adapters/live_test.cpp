// Adapters found live: scans of the device-management library's instances
// over Dravent adapters of the simulated host.
#include "AdapterFixture.h"
#include "FreshProcess.h"
#include "cnaAdapters.h"
#include "cnaMVAdapters.h"
#include "cnaWZMIVO.h"
#include "sim/dravent.h"
#include "wzhw.h"

#include <cstring>

namespace {

// Two adapters with a gap in the instance numbers between them, and a chip
// of another function in the gap.
class LiveAdaptersBase : public AdapterFixture {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    a_ = sim::makeDraventAdapter("DRVA0001", 2);  // instances 0 and 1
    h.addDraventAdapter(a_);
    other_ = sim::makeDraventAdapter("OLDC0003", 1);
    other_.deviceId = 0x0705;
    other_.firstInstance = 3;
    h.addDraventAdapter(other_);
    b_ = sim::makeDraventAdapter("DRVB0002", 1);
    b_.firstInstance = 5;
    h.addDraventAdapter(b_);
    return h;
  }

  uint32_t openIndex(uint32_t index) {
    uint32_t h = 0;
    EXPECT_EQ(cnaOpenAdapter(index, &h), 0u) << "index " << index;
    return h;
  }

  sim::DraventAdapterSpec a_, b_, other_;
};
// Adapter numbers by serial are kept for the process: each case starts without any.
using LiveAdapters = FreshProcess<LiveAdaptersBase>;

TEST_F(LiveAdapters, CountsOneAdapterPerSerialAndSkipsOtherFunctions) {
  if (ranInFreshProcess()) return;
  uint32_t count = 99;
  ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(logged("cnaGetNumberOfAdapters::mvGetNodeSerialNo() Returns Same S/N as Last Device=DRVA0001"));
  EXPECT_TRUE(logged("cnaGetNumberOfAdapters::  Number of Adapters Found=2"));
}

TEST_F(LiveAdapters, OpensByIndexInInstanceOrderAcrossInstanceGaps) {
  if (ranInFreshProcess()) return;
  const uint32_t h0 = openIndex(0);
  const uint32_t h1 = openIndex(1);
  ASSERT_NE(h0, h1);
  const adapterData* r0 = record(h0);
  const adapterData* r1 = record(h1);
  ASSERT_NE(r0, nullptr);
  ASSERT_NE(r1, nullptr);
  EXPECT_STREQ(r0->serialNumber, "DRVA0001");
  EXPECT_EQ(r0->deviceInstance, 0u);
  EXPECT_EQ(r0->backEnd, 2);
  EXPECT_EQ(r0->deviceID, wzhw::kDraventAdapterId);
  EXPECT_NE(r0->deviceHandle, 0u);
  // The second adapter lies past empty instances 2 and 4.
  EXPECT_STREQ(r1->serialNumber, "DRVB0002");
  EXPECT_EQ(r1->deviceInstance, 5u);

  uint32_t h = 0xABCD;
  EXPECT_EQ(cnaOpenAdapter(2, &h), 9u);
  EXPECT_EQ(h, 0xABCDu);

  EXPECT_EQ(cnaCloseAdapter(h0), 0u);
  EXPECT_EQ(cnaCloseAdapter(h0), 10u);
  EXPECT_EQ(cnaCloseAdapter(h1), 0u);
}

TEST_F(LiveAdapters, OpensByEveryPortMacWithItsPortIndex) {
  if (ranInFreshProcess()) return;
  struct Case {
    sim::Mac mac;
    const char* serial;
    uint32_t instance;
    uint32_t portIndex;
  };
  const Case cases[] = {
      {a_.ports[0].mac, "DRVA0001", 0, 0},
      {a_.ports[1].mac, "DRVA0001", 1, 1},
      {b_.ports[0].mac, "DRVB0002", 5, 0},
  };
  for (const Case& c : cases) {
    uint32_t h = 0, port = 77;
    ASSERT_EQ(cnaOpenAdapterByMACAddr(macOf(c.mac), &h, &port), 0u) << c.serial;
    const adapterData* r = record(h);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->serialNumber, c.serial);
    EXPECT_EQ(r->deviceInstance, c.instance);
    EXPECT_EQ(r->backEnd, 2);
    EXPECT_EQ(port, c.portIndex) << c.serial << " instance " << c.instance;
    EXPECT_EQ(cnaCloseAdapter(h), 0u);
  }
  // The port index is optional.
  uint32_t h = 0;
  EXPECT_EQ(cnaOpenAdapterByMACAddr(macOf(b_.ports[0].mac), &h, nullptr), 0u);
}

TEST_F(LiveAdapters, UnknownAndAllZeroMacFindNothing) {
  if (ranInFreshProcess()) return;
  for (const sim::Mac& m : {sim::Mac{}, sim::Mac{0x02, 0x99, 0x99, 0x99, 0x99, 0x99}}) {
    uint32_t h = 0xABCD, port = 77;
    EXPECT_EQ(cnaOpenAdapterByMACAddr(macOf(m), &h, &port), 5u);
    EXPECT_EQ(h, 0xABCDu);
    EXPECT_EQ(port, 77u);
  }
}

TEST_F(LiveAdapters, OpensByNodeWwn) {
  if (ranInFreshProcess()) return;
  for (const auto* desc : {&a_, &b_}) {
    uint32_t h = 0;
    ASSERT_EQ(cnaOpenAdapterByWWN(wwnOf(desc->nodeWwn), &h), 0u) << desc->serial;
    const adapterData* r = record(h);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->serialNumber), desc->serial);
    EXPECT_EQ(r->backEnd, 2);
  }
  for (const sim::Wwn& w : {sim::Wwn{}, sim::Wwn{0x20, 1, 2, 3, 4, 5, 6, 7}}) {
    uint32_t h = 0xABCD;
    EXPECT_EQ(cnaOpenAdapterByWWN(wwnOf(w), &h), 5u);
    EXPECT_EQ(h, 0xABCDu);
  }
}

TEST_F(LiveAdapters, ADraventAdapterAnswersOnlyTheDraventTest) {
  if (ranInFreshProcess()) return;
  const uint32_t h = openIndex(0);
  struct Case {
    CNA_STATUS (*get)(CNA_HANDLE, CNA_BOOL*);
    CNA_BOOL (*is)(CNA_HANDLE);
    CNA_BOOL expected;
  };
  const Case cases[] = {
      {cnaGetIsR4VGenerationAdapter, cnaIsR4VGenerationAdapter, 0}, {cnaGetIsR4VAdapter, cnaIsR4VAdapter, 0},
      {cnaGetIsBrisaAdapter, cnaIsBrisaAdapter, 0},                 {cnaGetIsCorlaAdapter, cnaIsCorlaAdapter, 0},
      {cnaGetIsDraventAdapter, cnaIsDraventAdapter, 1},
  };
  for (const Case& c : cases) {
    CNA_BOOL answer = 0xEE;
    EXPECT_EQ(c.get(h, &answer), 0u);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(c.is(h), c.expected);
  }
}

TEST_F(LiveAdapters, ARecordWhoseDeviceWentAwayIsBoundToTheDeviceWithItsSerial) {
  if (ranInFreshProcess()) return;
  const uint32_t h = openIndex(1);
  adapterData* r = record(h);
  ASSERT_NE(r, nullptr);
  const uint32_t stale = r->deviceHandle;
  ASSERT_EQ(mvMVCloseDevice(stale), MV_STATUS_SUCCESS);
  EXPECT_EQ(validateAdapterHandle(h, nullptr), 0u);
  EXPECT_NE(r->deviceHandle, stale);
  EXPECT_EQ(r->deviceInstance, 5u);
  uint32_t device = 0;
  EXPECT_EQ(mvGetAdapterDeviceHandle(h, &device), 0u);
  EXPECT_EQ(device, r->deviceHandle);
}

TEST_F(LiveAdapters, ARecordWhoseSerialNoDeviceCarriesIsRefused) {
  if (ranInFreshProcess()) return;
  const uint32_t h = openIndex(0);
  adapterData* r = record(h);
  ASSERT_NE(r, nullptr);
  std::strcpy(r->serialNumber, "GONE0009");
  CNA_BOOL answer = 0xEE;
  EXPECT_EQ(cnaGetIsDraventAdapter(h, &answer), 10u);
  EXPECT_EQ(answer, 0xEE);
  EXPECT_EQ(cnaIsDraventAdapter(h), 0);
  EXPECT_TRUE(logged("mvGetAdapterDeviceHandle() failed with error 10:"));
  EXPECT_TRUE(logged("cnaGetIsDraventAdapter() invalid port handle - error 10:"));
}

TEST_F(LiveAdapters, SerialsAreNumberedInScanOrderOnceForTheProcess) {
  if (ranInFreshProcess()) return;
  uint32_t count = 0;
  ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DRVA0001"), 0u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DRVB0002"), 1u);
  EXPECT_EQ(cnaGetAdapterNumberForName("NEWX0004"), 2u);
  // A host whose adapters come in the other order keeps the numbers.
  sim::SimHost h = sim::SimHost::create(hostDir());
  sim::DraventAdapterSpec b = b_, a = a_;
  b.firstInstance = 0;
  a.firstInstance = 4;
  h.addDraventAdapter(b).addDraventAdapter(a).setTimeScale(0);
  reinstall(h);
  ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DRVB0002"), 1u);
  EXPECT_EQ(cnaGetAdapterNumberForName("DRVA0001"), 0u);
}

// A third device with the first serial after another adapter.
class DuplicateSerial : public AdapterFixture {
 protected:
  sim::SimHost buildHost(const std::string& folder) override {
    sim::SimHost h = sim::SimHost::create(folder);
    sim::DraventAdapterSpec a = sim::makeDraventAdapter("DRVA0001", 1);
    h.addDraventAdapter(a);
    h.addDraventAdapter(sim::makeDraventAdapter("DRVB0002", 1));
    a.firstInstance = 2;
    a.ports[0].portNumber = 1;
    a.ports[0].mac[5] ^= 0x01;
    h.addDraventAdapter(a);
    return h;
  }
};

TEST_F(DuplicateSerial, IsLoggedAndNotCounted) {
  uint32_t count = 0;
  ASSERT_EQ(cnaGetNumberOfAdapters(&count), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(logged("Duplicate Adapter(thisDevIndex=2, matchDevIndex=0) serialNo = \"DRVA0001\""));
  uint32_t h = 0;
  EXPECT_EQ(cnaOpenAdapter(2, &h), 9u);
  // The duplicate's device stands for the adapter's second port.
  sim::Mac second = sim::makeDraventAdapter("DRVA0001", 1).ports[0].mac;
  second[5] ^= 0x01;
  uint32_t port = 77;
  ASSERT_EQ(cnaOpenAdapterByMACAddr(macOf(second), &h, &port), 0u);
  EXPECT_EQ(port, 1u);
  EXPECT_EQ(record(h)->deviceInstance, 2u);
}

}  // namespace
