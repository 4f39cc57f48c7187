// Decoding of SFF-8472 pages with known values, internally and externally
// calibrated, the text helpers, pages too short to decode, and the exports on
// ports whose back-end reads no pages.
#include "../vkports/VkPortFixture.h"
#include "cnaTransceiver.h"
#include "netMIVOAPI.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Pages under construction: A0h at 0, A2h at 256, big-endian numbers.
struct Pages {
  std::vector<uint8_t> b = std::vector<uint8_t>(512, 0);
  Pages& text(uint32_t at, const char* t, uint32_t width) {
    std::memset(&b[at], ' ', width);
    std::memcpy(&b[at], t, std::strlen(t));
    return *this;
  }
  Pages& u16(uint32_t a2, uint16_t v) {
    b[256 + a2] = uint8_t(v >> 8);
    b[256 + a2 + 1] = uint8_t(v);
    return *this;
  }
  Pages& f32(uint32_t a2, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) b[256 + a2 + i] = uint8_t(bits >> (24 - 8 * i));
    return *this;
  }
  // Thresholds of one sensor: high alarm, low alarm, high warning, low warning.
  Pages& limits(uint32_t a2, uint16_t ha, uint16_t la, uint16_t hw, uint16_t lw) {
    return u16(a2, ha).u16(a2 + 2, la).u16(a2 + 4, hw).u16(a2 + 6, lw);
  }
};

// A module with known values; internal selects internal calibration.
Pages module(bool internal) {
  Pages p;
  p.b[3] = 0x30;  // SR and LR: the first match stands
  p.text(20, "ACME OPTICS", 16).text(40, "SFP-10G-SR", 16).text(56, "A1", 4).text(68, "SN 0042", 16);
  p.b[37] = 0x00;
  p.b[38] = 0x90;
  p.b[39] = 0x65;
  p.b[92] = internal ? 0x60 : 0x40;
  std::memcpy(&p.b[96], "Tarvex", 6);
  p.limits(0, 0x5000, 0xFB00, 0x4B00, 0x0000)  // 80, -5, 75, 0 degrees
      .limits(8, 36000, 29000, 35000, 30000)     // 3.6, 2.9, 3.5, 3.0 V
      .limits(16, 6000, 500, 5000, 1000)         // 12, 1, 10, 2 mA
      .limits(24, 10000, 1000, 8000, 2000)       // 1.0, 0.1, 0.8, 0.2 mW
      .limits(32, 10000, 100, 8000, 200);        // 1.0, 0.01, 0.8, 0.02 mW
  p.u16(96, 0xFF80)    // -0.5 degrees (internal)
      .u16(98, 10000)  // 1 V: below the low alarm
      .u16(100, 3000)  // 6 mA
      .u16(102, 5000)  // 0.5 mW
      .u16(104, 8000); // 0.8 mW: equal to the high warning
  return p;
}

void expectNear(float got, float want, const char* what) { EXPECT_NEAR(got, want, 1e-4 * (1 + std::fabs(want))) << what; }

TEST(TransceiverDecode, MediaTexts) {
  Pages p = module(true);
  TransceiverDMIMedia m;
  std::memset(&m, 0xAA, sizeof m);
  ASSERT_EQ(cnaDecodeTransceiverPages(p.b.data(), p.b.size(), &m, nullptr), 0u);
  EXPECT_STREQ(m.Vendor, "ACME OPTICS");  // inner blank kept
  EXPECT_STREQ(m.PartNumber, "SFP-10G-SR");
  EXPECT_STREQ(m.Revision, "A1");
  EXPECT_STREQ(m.SerialNumber, "SN 0042");
  EXPECT_EQ(m.VendorOUI[1], 0x90);
  EXPECT_STREQ(m.MediaType, "10G Base-SR");
  EXPECT_EQ(m.Speed, 10000u);
  EXPECT_EQ(m.IsTarvexSFP, 1);
  EXPECT_EQ(m.Vendor[63], 0);  // zeroed before filling
  // Blank vendor, an unknown compliance byte, another vendor-specific area.
  p.text(20, "", 16);
  p.b[3] = 0x80;
  p.b[96] = 'X';
  ASSERT_EQ(cnaDecodeTransceiverPages(p.b.data(), p.b.size(), &m, nullptr), 0u);
  EXPECT_STREQ(m.Vendor, "");
  EXPECT_STREQ(m.MediaType, "");
  EXPECT_EQ(m.Speed, 0u);
  EXPECT_EQ(m.IsTarvexSFP, 0);
}

TEST(TransceiverDecode, InternallyCalibratedSensors) {
  Pages p = module(true);
  TransceiverDMISensors s;
  std::memset(&s, 0xAA, sizeof s);
  ASSERT_EQ(cnaDecodeTransceiverPages(p.b.data(), p.b.size(), nullptr, &s), 0u);
  expectNear(s.Temp.value, -0.5f, "temp");
  expectNear(s.Temp.highAlarm, 80, "temp high alarm");
  expectNear(s.Temp.lowAlarm, -5, "temp low alarm");
  expectNear(s.Voltage.value, 1.0f, "voltage");
  expectNear(s.Voltage.highWarning, 3.5f, "voltage high warning");
  expectNear(s.TxBias.value, 6.0f, "bias");
  expectNear(s.TxBias.lowWarning, 2.0f, "bias low warning");
  expectNear(s.TxPower.value, 0.5f, "tx power");
  expectNear(s.RxPower.value, 0.8f, "rx power");
  expectNear(s.RxPower.lowAlarm, 0.01f, "rx low alarm");
  // Status by comparison.
  EXPECT_EQ(s.Temp.status, 4);     // -0.5 is at or below the low warning of 0
  EXPECT_EQ(s.Voltage.status, 5);  // below the low alarm
  EXPECT_EQ(s.TxBias.status, 3);
  EXPECT_EQ(s.TxPower.status, 3);
  EXPECT_EQ(s.RxPower.status, 2);  // equal to the high warning
  for (const TransceiverDMISensor* e : {&s.Temp, &s.Voltage, &s.TxBias, &s.TxPower, &s.RxPower}) {
    EXPECT_EQ(e->valid, 1);
    EXPECT_EQ(e->reserved[0], 0);
  }
  // A value equal to its high alarm.
  p.u16(100, 6000);
  ASSERT_EQ(cnaDecodeTransceiverPages(p.b.data(), p.b.size(), nullptr, &s), 0u);
  EXPECT_EQ(s.TxBias.status, 1);
}

TEST(TransceiverDecode, ExternallyCalibratedSensors) {
  Pages p = module(false);
  p.u16(84, 512).u16(86, 0xFF00)     // temperature: slope 2, offset -256
      .u16(88, 256).u16(90, 100)     // voltage: slope 1, offset 100
      .u16(76, 128).u16(78, 0)       // bias: slope 0.5
      .u16(80, 256).u16(82, 0);      // tx power: slope 1
  // Rx_PWR(4)..(0): 0, 0, 0, 2, 10 -> (2r + 10) / 10000
  p.f32(56, 0).f32(60, 0).f32(64, 0).f32(68, 2.0f).f32(72, 10.0f);
  TransceiverDMISensors s;
  ASSERT_EQ(cnaDecodeTransceiverPages(p.b.data(), p.b.size(), nullptr, &s), 0u);
  expectNear(s.Temp.value, (-128 * 2.0f - 256) / 256, "temp");
  expectNear(s.Temp.highAlarm, (0x5000 * 2.0f - 256) / 256, "temp high alarm");
  expectNear(s.Voltage.value, (10000 + 100) / 10000.0f, "voltage");
  expectNear(s.TxBias.value, 3000 * 0.5f / 500, "bias");
  expectNear(s.TxPower.value, 0.5f, "tx power");
  expectNear(s.RxPower.value, (2 * 8000 + 10) / 10000.0f, "rx power");
  expectNear(s.RxPower.highAlarm, (2 * 10000 + 10) / 10000.0f, "rx high alarm");
}

TEST(TransceiverDecode, FlagsDecideTheStatusWhenImplemented) {
  Pages p = module(true);
  p.b[93] = 0x80;
  p.b[256 + 112] = 0x80 | 0x04;  // temperature high alarm, bias low alarm
  p.b[256 + 116] = 0x40 | 0x20;  // temperature low warning, voltage high warning
  p.b[256 + 117] = 0x40;         // receive power low warning
  TransceiverDMISensors s;
  ASSERT_EQ(cnaDecodeTransceiverPages(p.b.data(), p.b.size(), nullptr, &s), 0u);
  EXPECT_EQ(s.Temp.status, 1);
  EXPECT_EQ(s.Voltage.status, 2);
  EXPECT_EQ(s.TxBias.status, 5);
  EXPECT_EQ(s.TxPower.status, 3);
  EXPECT_EQ(s.RxPower.status, 4);
}

TEST(TransceiverDecode, NoDiagnosticsLeavesTheSensorsZero) {
  Pages p = module(true);
  p.b[92] = 0;
  TransceiverDMISensors s;
  std::memset(&s, 0xAA, sizeof s);
  ASSERT_EQ(cnaDecodeTransceiverPages(p.b.data(), p.b.size(), nullptr, &s), 0u);
  const TransceiverDMISensors zero{};
  EXPECT_EQ(std::memcmp(&s, &zero, sizeof s), 0);
}

TEST(TransceiverDecode, PagesTooShortAreRefused) {
  Pages p = module(true);
  TransceiverDMIMedia m;
  TransceiverDMISensors s;
  // Heap copies of exactly the given length: a read past them is caught.
  for (uint64_t n : {0ull, 84ull, 101ull}) {
    std::vector<uint8_t> cut(p.b.begin(), p.b.begin() + n);
    EXPECT_EQ(cnaDecodeTransceiverPages(cut.data(), n, &m, nullptr), CNA_STATUS_TRANSCEIVER) << n;
  }
  for (uint64_t n : {93ull, 256ull, 373ull}) {
    std::vector<uint8_t> cut(p.b.begin(), p.b.begin() + n);
    EXPECT_EQ(cnaDecodeTransceiverPages(cut.data(), n, nullptr, &s), CNA_STATUS_TRANSCEIVER) << n;
  }
  std::vector<uint8_t> media(p.b.begin(), p.b.begin() + 102);
  EXPECT_EQ(cnaDecodeTransceiverPages(media.data(), 102, &m, nullptr), 0u);
  std::vector<uint8_t> both(p.b.begin(), p.b.begin() + 374);
  EXPECT_EQ(cnaDecodeTransceiverPages(both.data(), 374, &m, &s), 0u);
}

TEST(TransceiverText, TrimAndMaskLookups) {
  char d[8];
  trimTrailingBlanksCopy(d, "AB C   ", sizeof d, 7);
  EXPECT_STREQ(d, "AB C");
  trimTrailingBlanksCopy(d, "ABCDEFGHIJ", sizeof d, 10);
  EXPECT_STREQ(d, "ABCDEFG");
  trimTrailingBlanksCopy(d, nullptr, sizeof d, 3);
  EXPECT_STREQ(d, "");
  d[0] = 'x';
  trimTrailingBlanksCopy(d, "AB", 0, 2);
  EXPECT_EQ(d[0], 'x');
  const cnaMaskText table[] = {{0x1, "one"}, {0x6, "two or four"}, {0xFFFF, nullptr}};
  EXPECT_TRUE(findMaskText(d, sizeof d, 0x4, table));
  EXPECT_STREQ(d, "two or");  // cut to fit, then trimmed
  EXPECT_FALSE(findMaskText(d, sizeof d, 0x8, table));
  EXPECT_STREQ(d, "");
  const uint8_t be[4] = {0x40, 0x49, 0x0F, 0xDB};
  EXPECT_NEAR(dmiGetFloat(be), 3.14159f, 1e-5);
  EXPECT_EQ(dmiGetS16(be + 2), int16_t(0x0FDB));
}

using TransceiverPortTest = LoadedVkPortTest;

TEST_F(TransceiverPortTest, PortsWithoutPageAccessAnswer29) {
  uint8_t buf[512];
  uint64_t len = sizeof buf;
  EXPECT_EQ(cnaGetTransceiverDMIData(openPort(R4V), &len, buf), CNA_STATUS_NOT_SUPPORTED);
  TransceiverDMIMedia m;
  EXPECT_EQ(cnaGetParsedTransceiverDMIData(openPort(R4V), &m, nullptr), CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(cnaGetParsedTransceiverDMIData(openPort(R4V, 0, CNA_BACKEND_DEMO), &m, nullptr),
            CNA_STATUS_NOT_SUPPORTED);
  EXPECT_EQ(cnaGetTransceiverDMIData(openPort(R4V), nullptr, buf), CNA_STATUS_INVALID_PARAMETER);
  EXPECT_EQ(cnaGetTransceiverDMIData(0xABCDEF, &len, buf), CNA_STATUS_INVALID_HANDLE);
  EXPECT_EQ(cnaGetParsedTransceiverDMIData(0xABCDEF, nullptr, nullptr), CNA_STATUS_INVALID_HANDLE);
}

}  // namespace
