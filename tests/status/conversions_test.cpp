// Status texts, the WZ status mapping and the text conversions.
#include "cnaConversions.h"
#include "netMIVOAPI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One status code with the exact text expected for it.
struct StatusText {
  uint32_t code;
  const char* text;
};

// Runs from 0 to 77 without a gap, then takes two codes far beyond. Codes 69, 70 and 77 share
// their text with the unknown ones. Texts are compared character by character, so a change of
// wording has to be made here too. Code 50 is not 0 although its text starts with "No Error".
const StatusText kStatusTexts[] = {
    {0, "No Error"},
    {1, "Function parameter check failed, ie: null target pointer"},
    {2, "Data is too large to fit into supplied buffer."},
    {3, "Function is not supported by the Operation System"},
    {4, "Function not available for a non-tarvex port"},
    {5, "The requested object was not found"},
    {6, "Multiple objects match a request for a single object"},
    {7, "Function does not apply to the specified interface"},
    {8, "Function does not apply to the type of the specified ethernet port."},
    {9, "Function parameter is out of specified range"},
    {10, "No open object found with matching handle"},
    {11, "Library must be Loaded before any other functions are called"},
    {12, "User or process does not have rights to open file, or invalid path"},
    {13, "Memory Allocation Error"},
    {14, "System call failed"},
    {15, "Link must be UP for operation to succeed"},
    {16, "Atomic operation may not be interrupted prior to completion or failure"},
    {17, "Device or Component is performing a mutually exclusive operation at this time"},
    {18, "Out of system or API resources such as file or adapter handles"},
    {19, "Object is not available for retrieval at this time"},
    {20, "Parameters in a configuration structure conflict with each other"},
    {21, "Error gaining or releasing mutex"},
    {22, "Windows COM error"},
    {23, "Error connecting to WMI or CIM based mgmt interface"},
    {24, "Error retrieving WMI or CIM attribute from system"},
    {25, "DEMO Mode: property not found in DEMO file"},
    {26, "Error reading from flash on device"},
    {27, "Error writing to flash on device"},
    {28, "Invalid or unexpected data found in flash"},
    {29, "Function is not supported by this hardware/driver/api stack"},
    {30, "GetAdapterPorts returned partial results"},
    {31, "Required driver is not installed on system"},
    {32, "The flash update image does not match the adapter"},
    {33, "The flash update image is corrupt"},
    {34, "No current TLV configuration found, DCBX disabled"},
    {35, "Unable to find and execute file wznic.exe"},
    {36, "Unable to read a wznic -wparam value"},
    {37, "Unable to write a wznic -wparam value"},
    {38, "Error retrieving FCoE Data"},
    {39, "Error Finding/Reading a Windows Registry Key"},
    {40, "PCI error"},
    {41, "WZTools library returned an error"},
    {42, "wzvtapi library returned an error"},
    {43, "Transceiver(SFP) is not installed on this port or unable to communicate to this transceiver."},
    {44, "Subsystem timeout (Driver/FW/HW)"},
    {45, "NPAR Mgmt port not found"},
    {46, "Chip Reset (or chip reset recovery) failed"},
    {47, "Error parsing PCI Vital Product Data"},
    {48, "Invalid MAC Address"},
    {49, "Generic FlashLoad failure - see logs"},
    {50, "No Error - but reboot required to complete"},
    {51, "Unknown Adapter ChipID, operation cancelled"},
    {52, "The flash update image ILT Signature does not match the adapter"},
    {53, "The flash update image BIOS data signature is corrupt"},
    {54, "The flash update image Card Type List is missing"},
    {55, "Error writing to lumtune flash on device"},
    {56, "Adapter flash updated, but not activated"},
    {57, "BLANK_VPD"},
    {58, "VPD Code not found in Vital Product Data"},
    {59, "VPD Region checksum error"},
    {60, "Error reading Flash Layout Table from device"},
    {61, "Error writing to boot code flash region on device"},
    {62, "Error writing to crb init flash region on device"},
    {63, "Error writing to nic boot code flash region on device"},
    {64, "Error writing to iscsi boot code flash region on device"},
    {65, "Error writing to fcoe boot code flash region on device"},
    {66, "Error writing to firmware flash region on device"},
    {67, "The flash update image ILT is corrupt or not recognized"},
    {68, "The adapter chip version does not match the flash update image"},
    {69, "Undefined error"},
    {70, "Undefined error"},
    {71, "Reboot the system and re-attempt the same command to complete"},
    {72, "Error writing to minidump template flash region on device"},
    {73, "Error writing to reset sequence region on device"},
    {74, "Validation of Adapter ROM against Flash Image File failed"},
    {75, "Failure Reading Adapter Flash Region"},
    {76, "Invalid preferred primary adapter selected"},
    {77, "Undefined error"},
    {1000, "Undefined error"},
    {0xFFFFFFFFu, "Undefined error"},
};

TEST(StatusDescription, EveryCodeHasItsText) {
  for (const StatusText& row : kStatusTexts)
    EXPECT_STREQ(cnaGetStatusDescription(row.code), row.text) << "status " << row.code;
}

// Ties names to the numbers used in the table above; renumbering a constant would silently give it
// another code's text.
TEST(StatusDescription, NamedConstantsMatchTheirCodes) {
  EXPECT_EQ(CNA_STATUS_NOT_SUPPORTED, 29u);
  EXPECT_EQ(CNA_STATUS_BUFFER_TOO_SMALL, 2u);
  EXPECT_EQ(CNA_STATUS_FILE_ACCESS, 12u);
  EXPECT_EQ(CNA_STATUS_MUTEX_ERROR, 21u);
  EXPECT_EQ(CNA_STATUS_INVALID_PREFERRED_PRIMARY, 76u);
}

// The two sets of codes are numbered differently, so a status must be mapped before it is
// described: 39 becomes 40, and 60 becomes 70, which reads "Undefined error". Codes 40, 45, 47 and
// 50 end as 41, the general WZTools error. A value that is no known code, such as 0xFFFFFFFF, ends
// as 14, "System call failed".
TEST(MapWZToolsStatus, Table) {
  struct Row {
    uint32_t wz;
    uint32_t cna;
  };
  const Row rows[] = {{0, 0},   {1, 1},   {14, 14}, {38, 38}, {39, 40}, {40, 41},  {45, 41},   {46, 14},
                      {47, 41}, {50, 41}, {51, 14}, {59, 14}, {60, 70}, {61, 14}, {0xFFFFFFFFu, 14}};
  for (const Row& r : rows) EXPECT_EQ(cnaMapWZToolsStatus(r.wz), r.cna) << "WZ_STATUS " << r.wz;
}

// The return value tells whether the text was understood, not what it means: "0" returns 1 and
// writes 0. The whole text has to match apart from case, so "10", "true " and "truex" are refused.
TEST(StrToBool, UnderstoodTexts) {
  struct Row {
    const char* text;
    uint32_t understood;
    uint8_t value;  // expected out byte (starts at 7)
  };
  const Row rows[] = {{"true", 1, 1},  {"TRUE", 1, 1},  {"TrUe", 1, 1}, {"1", 1, 1},     {"False", 1, 0},
                      {"FALSE", 1, 0}, {"0", 1, 0},     {"yes", 0, 7},  {"", 0, 7},      {"10", 0, 7},
                      {"true ", 0, 7}, {"truex", 0, 7}};
  for (const Row& r : rows) {
    // 7 is neither result, so a refused text shows that the out byte was left alone.
    uint8_t value = 7;
    EXPECT_EQ(cnaStrToBool(r.text, &value), r.understood) << r.text;
    EXPECT_EQ(value, r.value) << r.text;
  }
  uint8_t value = 7;
  EXPECT_EQ(cnaStrToBool(nullptr, &value), 0u);
  EXPECT_EQ(value, 7);
  // Without a place for the result even a good text counts as not understood.
  EXPECT_EQ(cnaStrToBool("true", nullptr), 0u);
}

TEST(TeamModeToStr, AllModes) {
  // The position in this array is the mode number, so the order matters.
  const char* texts[] = {"BALANCE_RR",    "ACTIVE_BACKUP (FailOver)", "BALANCE_XOR",
                         "BROADCAST",     "DYNAMIC_802_3",            "BALANCE_TLB",
                         "BALANCE_ALB",   "STATIC_802_3",             "LOAD_BALANCE"};
  for (uint32_t m = 0; m < 9; ++m) EXPECT_STREQ(cnaTeamModeToStr(m), texts[m]);
  // 9 is the first number past the last mode. Unknown modes give a text, not a null pointer.
  EXPECT_STREQ(cnaTeamModeToStr(9), "ERROR");
  EXPECT_STREQ(cnaTeamModeToStr(0xFFFFFFFFu), "ERROR");
}

TEST(ByteToStr, PairsJoinedByColons) {
  const uint8_t bytes[] = {0x00, 0xAB, 0x0F};
  EXPECT_STREQ(cnaByteToStr(bytes, 3), "00:ab:0f");
  // Three pairs and two colons: 3 * 2 + 2 = 8, with no colon at the end.
  EXPECT_EQ(std::strlen(cnaByteToStr(bytes, 3)), 8u);
  EXPECT_STREQ(cnaByteToStr(bytes, 1), "00");
  EXPECT_STREQ(cnaByteToStr(bytes, 0), "");
  // A null pointer gives the empty text whatever count comes with it.
  EXPECT_STREQ(cnaByteToStr(nullptr, 5), "");
}

// All 200 bytes would need 599 characters. An 86th pair would bring the text to 257, more than the
// buffer holds.
TEST(ByteToStr, LongInputIsCutToTheStaticBuffer) {
  std::vector<uint8_t> bytes(200, 0x5A);
  const char* text = cnaByteToStr(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // 85 pairs fit the 256-character buffer: 85 * 3 - 1 characters.
  EXPECT_EQ(std::strlen(text), 254u);
  EXPECT_EQ(std::string(text).substr(0, 6), "5a:5a:");
  // The last two of the 254 characters are a whole pair, so the cut leaves neither half a pair nor
  // a trailing colon.
  EXPECT_EQ(std::string(text).substr(252), "5a");
}

// The result points into a buffer owned by the function, so a caller that needs two texts at once
// must copy the first before the next call.
TEST(StaticBuffers, TextIsOverwrittenByTheNextCallOfTheSameFunction) {
  MACADDR a{{0x02, 0x5a, 0x1d, 0xaa, 0xbb, 0xcc}, {}};
  MACADDR b{{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, {}};
  const char* first = cnaMACAddrToStr(a);
  EXPECT_STREQ(first, "02:5a:1d:aa:bb:cc");
  const char* second = cnaMACAddrToStr(b);
  // Compares the pointers, not the texts: both calls return the same buffer, which is why first
  // reads as the second address below.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "11:22:33:44:55:66");
  // Another function keeps its own buffer.
  WWN w{{1, 2, 3, 4, 5, 6, 7, 8}};
  const char* wwn = cnaWWNToStr(w);
  // Again a comparison of pointers. With separate buffers a MAC text and a WWN text can be used
  // side by side.
  EXPECT_NE(wwn, second);
  EXPECT_STREQ(second, "11:22:33:44:55:66");
}

TEST(MACAddrToStr, IgnoresThePadBytes) {
  // The pad bytes are set to 0xff so that they would show up if they were read into the text.
  MACADDR mac{{0xde, 0xad, 0xbe, 0xef, 0x00, 0x01}, {0xff, 0xff}};
  EXPECT_STREQ(cnaMACAddrToStr(mac), "de:ad:be:ef:00:01");
}

TEST(FCADDRToStr, SixUpperCaseDigits) {
  // Unlike the MAC and WWN texts this one has no separators and uses capitals; the leading zero of
  // 0x0a is kept.
  EXPECT_STREQ(cnaFCADDRToStr(FCADDR{{0x0a, 0xbc, 0x01}}), "0ABC01");
}

TEST(WWNToStr, EightLowerCasePairs) {
  EXPECT_STREQ(cnaWWNToStr(WWN{{0x20, 0x00, 0x02, 0x5a, 0x1d, 0xaa, 0xbb, 0xcc}}), "20:00:02:5a:1d:aa:bb:cc");
}

// Whole pairs are written as long as they and the terminating zero fit. Eight pairs need 8 * 2 + 7
// + 1 = 24 bytes. Size 5 stops after "20", since "20-01" needs 6, and size 2 has no room for even
// one pair with its terminator.
TEST(WWNToPropertyStr, WritesWhatFitsTheBuffer) {
  const WWN wwn{{0x20, 0x01, 0xab, 0xcd, 0xef, 0x10, 0x32, 0x54}};
  struct Row {
    size_t size;
    const char* text;
  };
  const Row rows[] = {{24, "20-01-AB-CD-EF-10-32-54"}, {100, "20-01-AB-CD-EF-10-32-54"}, {12, "20-01-AB-CD"},
                      {3, "20"},                       {5, "20"},                        {2, ""}};
  for (const Row& r : rows) {
    // The eight extra bytes of 'X' behind the stated size make a write past it visible.
    std::vector<char> buffer(r.size + 8, 'X');
    EXPECT_EQ(cnaWWNToPropertyStr(wwn, buffer.data(), r.size), buffer.data());
    EXPECT_STREQ(buffer.data(), r.text) << "size " << r.size;
    // Nothing written past the size the caller gave.
    for (size_t i = r.size; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 'X') << "size " << r.size;
  }
  char one = 'X';
  // With size 0 not even the terminating zero may be written.
  cnaWWNToPropertyStr(wwn, &one, 0);
  EXPECT_EQ(one, 'X');
  // A null buffer gives null back; there is no static buffer to fall back on, as
  // cnaMACAddrToPropertyStr has.
  EXPECT_EQ(cnaWWNToPropertyStr(wwn, nullptr, 24), nullptr);
}

// Builds an address with the first octet at index 0. The bytes behind the four octets and the
// scope stay zero.
cnaIPAddr ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t prefix = 0) {
  cnaIPAddr r{};
  r.address[0] = a;
  r.address[1] = b;
  r.address[2] = c;
  r.address[3] = d;
  r.kind = CNA_IPADDR_IPV4;
  r.prefixLength = prefix;
  return r;
}

// Takes at most eight groups, as each fills two of the 16 address bytes. Fewer groups leave the
// rest zero.
cnaIPAddr ipv6(std::initializer_list<uint16_t> groups, uint32_t scope = 0, uint8_t prefix = 0) {
  cnaIPAddr r{};
  int i = 0;
  for (uint16_t g : groups) {
    // High byte first: 0xfe80 is stored as 0xfe, 0x80.
    r.address[2 * i] = static_cast<uint8_t>(g >> 8);
    r.address[2 * i + 1] = static_cast<uint8_t>(g);
    ++i;
  }
  r.kind = CNA_IPADDR_IPV6;
  r.scopeId = scope;
  r.prefixLength = prefix;
  return r;
}

TEST(IPAddrToStr, Texts) {
  struct Row {
    cnaIPAddr addr;
    const char* text;
  };
  const Row rows[] = {
      {ipv4(192, 168, 1, 20), "192.168.1.20"},
      {ipv4(10, 0, 0, 1, 24), "10.0.0.1"},
      {ipv6({0, 0, 0, 0, 0, 0, 0, 0}), "::"},
      {ipv6({0, 0, 0, 0, 0, 0, 0, 1}), "::1"},
      {ipv6({0xfe80, 0, 0, 0, 0, 0, 0, 1}), "fe80::1"},
      {ipv6({1, 0, 0, 0, 0, 0, 0, 0}), "1::"},
      {ipv6({0x2001, 0xdb8, 0, 1, 0, 0, 0, 1}), "2001:db8::1:0:0:0:1"},
      {ipv6({0xfe80, 0, 0, 0, 0, 0, 0, 1}, 4, 64), "fe80::1%4/64"},
      {ipv6({0x2001, 0xdb8, 1, 2, 3, 4, 5, 6}), "2001:db8:1:2:3:4:5:6"},
      {ipv6({0, 1, 0, 0, 0, 0, 0, 0}), "::1:0:0:0:0:0:0"},
      {ipv6({0xABCD, 0, 0, 0, 0, 0, 0, 0}, 0, 16), "abcd::/16"},
  };
  for (const Row& r : rows) EXPECT_STREQ(cnaIPAddrToStr(&r.addr), r.text);
  // A zeroed address has kind 0, which is neither IPv4 nor IPv6 and gives the empty text.
  cnaIPAddr none{};
  EXPECT_STREQ(cnaIPAddrToStr(&none), "");
  EXPECT_STREQ(cnaIPAddrToStr(nullptr), "");
}

// For IPv4 the four octets decide; prefix length, scope and the bytes behind them may differ.
TEST(IPAddrEqual, ComparesByKind) {
  cnaIPAddr a = ipv4(10, 1, 2, 3, 8);
  cnaIPAddr b = ipv4(10, 1, 2, 3, 24);
  b.address[10] = 0x55;  // beyond the IPv4 bytes
  b.scopeId = 9;
  EXPECT_EQ(cnaIPAddrEqual(&a, &b), 1u);
  b.address[3] = 4;
  EXPECT_EQ(cnaIPAddrEqual(&a, &b), 0u);

  cnaIPAddr c = ipv6({0xfe80, 0, 0, 0, 0, 0, 0, 1});
  cnaIPAddr d = c;
  EXPECT_EQ(cnaIPAddrEqual(&c, &d), 1u);
  // Changes the last of the 16 bytes, which an IPv6 comparison must still reach.
  d.address[15] = 2;
  EXPECT_EQ(cnaIPAddrEqual(&c, &d), 0u);

  // Both addresses are all zeros, so the kind is what sets them apart.
  cnaIPAddr v4 = ipv4(0, 0, 0, 0);
  cnaIPAddr v6 = ipv6({0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(cnaIPAddrEqual(&v4, &v6), 0u);

  cnaIPAddr x{}, y{};
  // With two equal kinds that are neither IPv4 nor IPv6 the address bytes are not compared: the
  // addresses count as equal although the first byte differs.
  x.kind = y.kind = 7;
  x.address[0] = 1;
  EXPECT_EQ(cnaIPAddrEqual(&x, &y), 1u);
  EXPECT_EQ(cnaIPAddrEqual(&x, nullptr), 0u);
}

TEST(SubNetMaskToPrefixLen, CountsLeadingOnes) {
  struct Row {
    cnaIPAddr mask;
    uint8_t prefix;
  };
  cnaIPAddr v6mask = ipv6({0xffff, 0xffff, 0xffff, 0xffff, 0, 0, 0, 0});
  cnaIPAddr v6full = ipv6({0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff});
  cnaIPAddr other = ipv4(255, 255, 255, 255);
  // All four octets are ones, but without a known kind the result is 0.
  other.kind = 0;
  const Row rows[] = {{ipv4(255, 255, 255, 0), 24}, {ipv4(255, 255, 0, 255), 16}, {ipv4(255, 255, 255, 255), 32},
                      {ipv4(0, 255, 255, 255), 0},  {ipv4(255, 128, 0, 0), 9},    {v6mask, 64},
                      {v6full, 128},                {other, 0}};
  for (const Row& r : rows) EXPECT_EQ(cnaSubNetMaskToPrefixLen(&r.mask), r.prefix) << cnaIPAddrToStr(&r.mask);
  EXPECT_EQ(cnaSubNetMaskToPrefixLen(nullptr), 0);
}

// Lengths 1 to 32 give a mask, as 9 gives one full octet and one bit, 255.128.0.0. Lengths 0 and
// 33 give an address of kind 0, which prints as the empty text.
TEST(PrefixLenToIPv4SubNetMask, MasksAndKinds) {
  struct Row {
    uint8_t prefix;
    uint8_t kind;
    const char* text;
  };
  const Row rows[] = {{24, 1, "255.255.255.0"}, {1, 1, "128.0.0.0"}, {32, 1, "255.255.255.255"},
                      {9, 1, "255.128.0.0"},    {0, 0, ""},          {33, 0, ""}};
  for (const Row& r : rows) {
    cnaIPAddr out;
    // The fill shows that the function sets the whole address and doesn't rely on the caller
    // clearing it.
    std::memset(&out, 0xEE, sizeof out);
    EXPECT_EQ(cnaPrefixLenToIPv4SubNetMask(r.prefix, &out), &out);
    EXPECT_EQ(out.kind, r.kind) << int(r.prefix);
    // The length asked for is not stored in the mask; the field stays 0.
    EXPECT_EQ(out.prefixLength, 0);
    EXPECT_EQ(out.scopeId, 0u);
    EXPECT_STREQ(cnaIPAddrToStr(&out), r.text);
    for (int i = 4; i < 16; ++i) EXPECT_EQ(out.address[i], 0);
  }
  cnaIPAddr* own = cnaPrefixLenToIPv4SubNetMask(16, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_STREQ(cnaIPAddrToStr(own), "255.255.0.0");
  // Without an out pointer both calls return the same object, so a mask obtained this way should
  // be copied before the next such call.
  EXPECT_EQ(cnaPrefixLenToIPv4SubNetMask(8, nullptr), own);
}

TEST(MACAddrToPropertyStr, CallerBufferOrStaticOne) {
  MACADDR mac{{0x02, 0x5A, 0x1D, 0xAA, 0xBB, 0xCC}, {}};
  // Twelve digits and the terminating zero.
  char buffer[13];
  EXPECT_EQ(cnaMACAddrToPropertyStr(mac, buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, "025a1daabbcc");
  char small[12] = "untouched";
  // One byte too small, so the text goes to the static buffer and the caller's stays as it was.
  // Callers must therefore use the returned pointer, not the buffer they passed.
  const char* text = cnaMACAddrToPropertyStr(mac, small, sizeof small);
  EXPECT_NE(text, small);
  EXPECT_STREQ(text, "025a1daabbcc");
  EXPECT_STREQ(small, "untouched");
  EXPECT_STREQ(cnaMACAddrToPropertyStr(mac, nullptr, 100), "025a1daabbcc");
}

// Accepts twelve hex digits, plain or in pairs parted by '-', ':' or a space, even mixed; a dot, a
// trailing separator or a missing digit is refused. "Not Exist" succeeds with the zero address, in
// exactly this spelling. Since a refused text leaves zeros too, the return value is what tells
// them apart.
TEST(StrToMACAddr, Texts) {
  struct Row {
    const char* text;
    uint32_t ok;
    uint8_t mac[6];
  };
  const Row rows[] = {
      {"02-5a:1d AA:bb:cc", 1, {0x02, 0x5a, 0x1d, 0xaa, 0xbb, 0xcc}},
      {"025A1Daabbcc", 1, {0x02, 0x5a, 0x1d, 0xaa, 0xbb, 0xcc}},
      {"Not Exist", 1, {}},
      {"02.5a.1d.aa.bb.cc", 0, {}},
      {"02:5a:1d:aa:bb:cg", 0, {}},
      {"025a1daabbcg", 0, {}},
      {"025a1daabb", 0, {}},
      {"02:5a:1d:aa:bb:cc:", 0, {}},
      {"", 0, {}},
      {"not exist", 0, {}},
  };
  for (const Row& r : rows) {
    MACADDR out;
    // Fills address and pad bytes, so the zeros checked below must come from the call, on failure
    // as well.
    std::memset(&out, 0xEE, sizeof out);
    EXPECT_EQ(cnaStrToMACAddr(r.text, &out), r.ok) << r.text;
    EXPECT_EQ(std::memcmp(out.addr, r.mac, 6), 0) << r.text;
    EXPECT_EQ(out.reserved[0], 0) << r.text;
    EXPECT_EQ(out.reserved[1], 0) << r.text;
  }
  MACADDR out;
  std::memset(&out, 0xEE, sizeof out);
  EXPECT_EQ(cnaStrToMACAddr(nullptr, &out), 0u);
  // A null text still clears the address.
  EXPECT_EQ(out.addr[0], 0);
  EXPECT_EQ(cnaStrToMACAddr("025a1daabbcc", nullptr), 0u);
}

TEST(GUIDText, RoundTrip) {
  const char* text = "{6B29FC40-CA47-1067-B31D-00DD010662DA}";
  GUID g;
  std::memset(&g, 0xEE, sizeof g);
  EXPECT_EQ(cnaStrToGUID(text, &g), &g);
  EXPECT_EQ(g.Data1, 0x6B29FC40u);
  EXPECT_EQ(g.Data2, 0xCA47);
  EXPECT_EQ(g.Data3, 0x1067);
  // The last two groups are kept as single bytes in text order: B31D starts Data4 with 0xB3, and
  // the final DA is Data4[7].
  EXPECT_EQ(g.Data4[0], 0xB3);
  EXPECT_EQ(g.Data4[7], 0xDA);
  EXPECT_STREQ(cnaGUIDToStr(&g), text);
  // Lower-case digits parse too; the text comes back upper case.
  cnaStrToGUID("{6b29fc40-ca47-1067-b31d-00dd010662da}", &g);
  EXPECT_STREQ(cnaGUIDToStr(&g), text);
}

TEST(GUIDText, BadTextsLeaveTheNilGUID) {
  // In order: no braces, a digit short, a character too many, a wrong separator, a digit that is
  // not hex, an empty text and null.
  const char* bad[] = {"6B29FC40-CA47-1067-B31D-00DD010662DA",   "{6B29FC40-CA47-1067-B31D-00DD010662D}",
                       "{6B29FC40-CA47-1067-B31D-00DD010662DAX}", "{6B29FC40+CA47-1067-B31D-00DD010662DA}",
                       "{6B29FC4G-CA47-1067-B31D-00DD010662DA}",  "", nullptr};
  for (const char* text : bad) {
    GUID g;
    std::memset(&g, 0xEE, sizeof g);
    cnaStrToGUID(text, &g);
    GUID nil{};
    // Streaming a null char pointer is undefined, so the null case gets a text of its own.
    EXPECT_EQ(std::memcmp(&g, &nil, sizeof g), 0) << (text ? text : "(null)");
    // The nil GUID prints as the empty text, not as a row of zeros.
    EXPECT_STREQ(cnaGUIDToStr(&g), "");
  }
  // Without an out pointer the function returns a GUID of its own.
  GUID* own = cnaStrToGUID("{00000000-0000-0000-0000-000000000001}", nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Data4[7], 1);
  EXPECT_STREQ(cnaGUIDToStr(nullptr), "");
}

TEST(WStrToStr, ConvertsAndCuts) {
  EXPECT_STREQ(cnaWStrToStr(u"Local Area Connection"), "Local Area Connection");
  // 8-bit text is UTF-8 here.
  EXPECT_STREQ(cnaWStrToStr(u"caf\u00e9 \u4e2d"), "caf\xc3\xa9 \xe4\xb8\xad");
  // The character is a surrogate pair in UTF-16 and becomes one four-byte UTF-8 sequence. The
  // literal is split before "b" because b is a hex digit and would be read as part of the \x80
  // escape.
  EXPECT_STREQ(cnaWStrToStr(u"a\U0001F600b"), "a\xf0\x9f\x98\x80""b");
  EXPECT_STREQ(cnaWStrToStr(nullptr), "");
  std::u16string longText(400, u'w');
  const char* text = cnaWStrToStr(longText.c_str());
  // 400 characters are cut to 255, which leaves room for the terminating zero in 256 bytes.
  EXPECT_EQ(std::strlen(text), 255u);
}

}  // namespace
