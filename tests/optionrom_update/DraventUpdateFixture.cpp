#include "DraventUpdateFixture.h"

#include "OptionRomFixtures.h"
#include "wzfuFirmware.h"
#include "wzhw.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace drvfix {

namespace {

Bytes chainWithLocator(uint16_t function, uint8_t major, uint8_t minor) {
  Bytes c = romfix::Chain()
                .x86(function, 2, major, minor)
                .fcode(function, 1, major, uint8_t(minor + 1))
                .efi(function, 2, major, uint8_t(minor + 2))
                .build();
  const Bytes l = romfix::fltLocator(0x370000);
  c.insert(c.end(), l.begin(), l.end());
  return c;
}

}  // namespace

Bytes draventImage(const ImageParts& s) {
  using namespace fixtures;
  const uint8_t M = s.major, m = s.minor, u = s.subMinor;
  ImageBuilder b;
  b.cardList(0, {{makerVendor(), wzhw::kDraventConvergedId}})
      .cardList(1, {{makerVendor(), wzhw::kDraventConvergedId, 0xFFFF, s.listSsdid}});
  b.signature(s.signature).imageVersion(M, m, u);
  auto add = [&](uint16_t type, Bytes data, uint8_t a = 0, uint8_t c = 0, uint8_t d = 0) {
    b.region({type, std::move(data), a, c, d, s.cardTypeMask});
  };
  add(0x2E, chainWithLocator(wzhw::kDraventAdapterId, 1, 1));
  add(0x07, chainWithLocator(wzhw::kDraventConvergedId, s.bootMajor, s.bootMinor));
  add(0x41, mpiConfigComponent(M, m, u));
  // The MPI, EDC and FC firmware regions announce the versions their headers carry.
  add(0x40, mpiFirmwareComponent(2, 3, 4), 2, 3, 4);
  add(0x45, edcFirmwareComponent(6, 7, 8), 6, 7, 8);
  add(0x01, fcFirmwareComponent(s.fcMajor, s.fcMinor, s.fcSubMinor, kFcAttrDravent, 512), uint8_t(s.fcMajor),
      uint8_t(s.fcMinor), uint8_t(s.fcSubMinor));
  return b.build();
}

size_t componentAt(const Bytes& image, size_t index) {
  return fixtures::get32(image, fixtures::regionRecordAt(index) + 6);
}
size_t componentSize(const Bytes& image, size_t index) {
  return fixtures::get32(image, fixtures::regionRecordAt(index) + 10);
}

Bytes fcVpd(bool withV1, bool withRm) {
  romfix::Vpd v;
  v.id("Dravent FCoE Function").ro("PN", "DRV-2000").ro("SN", kSerial);
  if (withV1) v.ro("V1", "00.00");
  v.ro("V3", "000.000.000").ro("V4", "00.00").ro("V5", "00.00");
  if (withRm) v.ro("RM", "000000");
  return v.padTo(kVpdRoom, 0xFF).build();
}

Bytes nicVpd() {
  return romfix::Vpd().id("Dravent NIC Function").ro("PN", "DRV-2000").ro("RM", "000000").padTo(kVpdRoom, 0xFF).build();
}

std::string keywordText(const Bytes& vpd, const char* kw) {
  size_t at = 0;
  try {
    at = romfix::vpdKeywordAt(vpd, kw);
  } catch (const std::exception&) {
    return "<none>";
  }
  return std::string(reinterpret_cast<const char*>(vpd.data() + at + 3), vpd[at + 2]);
}

sim::SimHost DraventUpdateTest::buildHost(const std::string& folder) {
  sim::SimHost h = sim::SimHost::create(folder);
  h.setTimeScale(0);
  spec_ = sim::makeDraventAdapter(kSerial, 2);
  spec_.firstInstance = 0;
  for (uint32_t code : kComponentRegions) spec_.regions[code] = Bytes(kRegionRoom, 0xFF);
  spec_.regions[0x14] = spec_.regions[0x16] = fcVpd();
  spec_.regions[0x2C] = spec_.regions[0x2D] = nicVpd();
  customize(spec_);
  h.addDraventAdapter(spec_);
  more(h);
  return h;
}

void DraventUpdateTest::SetUp() {
  TestHost::SetUp();
  if (HasFatalFailure()) return;
  ASSERT_EQ(cnaLoadLibrary(), 0u);
  log_ = std::make_unique<EventLogCapture>();
  adapter_ = openAdapter();
  ASSERT_NE(adapter_, 0u);
}

uint32_t DraventUpdateTest::openAdapter() {
  uint32_t h = 0;
  EXPECT_EQ(cnaOpenAdapter(0, &h), 0u);
  return h;
}

uint32_t DraventUpdateTest::adapterAt(uint32_t instance) {
  adapterData rec{};
  std::snprintf(rec.serialNumber, sizeof rec.serialNumber, "%s", kSerial);
  rec.deviceInstance = instance;
  rec.backEnd = CNA_BACKEND_MVLIB;
  rec.deviceID = wzhw::kDraventAdapterId;
  EXPECT_EQ(mvMVOpenDevice(instance, &rec.deviceHandle), 0u);
  uint32_t h = 0;
  EXPECT_EQ(cnaCreateAdapterHandle(&h, &rec), 0u);
  return h;
}

void DraventUpdateTest::TearDown() {
  if (adapter_ != 0) cnaCloseAdapter(adapter_);
  log_.reset();
  cnaFreeLibrary();
  TestHost::TearDown();
}

void DraventUpdateTest::failNow(const std::string& entry, uint32_t status) {
  sim::update([&](sim::Node& root) { sim::setFault(root, entry, status, kSerial); });
}

Bytes DraventUpdateTest::region(uint32_t code) {
  return sim::currentDraventFlashRegion(kSerial, code).value_or(Bytes{});
}

std::vector<uint32_t> DraventUpdateTest::writtenRegions() {
  std::vector<uint32_t> out;
  for (const auto& w : sim::currentDraventOptionRomWrites(kSerial))
    if (w.status == 0) out.push_back(w.region);
  return out;
}

}  // namespace drvfix
