// The teaming library's status texts: every code has its fixed text, and
// every code outside the table answers "Unknown Error".
#include <gtest/gtest.h>

#include "cnaTeams.h"
#include "wzvtapi.h"

#include <string>

namespace {

// Pairs a status code with the UTF-16 text expected for it. The codes are written as plain numbers
// and not as the header's constants, so a constant that is renumbered there does not carry its row
// along and the two sides can disagree.
struct Row {
  WZVT_STATUS code;
  const char16_t* text;
};

// The rows run without a gap from 50000 to 50123, in order of code. Each text is compared
// character for character, trailing blanks included: those of 50064 and 50065 end in one. A change
// of wording in the library therefore has to be made here too, and a new code needs a row as well
// as a higher count in the test below.
constexpr Row kRows[] = {
      {50000, u"Success"},
      {50001, u"Memory Allocation Failed"},
      {50002, u"Memory Free Failed"},
      {50003, u"Failed to obtain list of adapters"},
      {50004, u"Invalid team type"},
      {50005, u"Invalid failback type"},
      {50006, u"Invalid distribution type"},
      {50007, u"At least one Tarvex Adapters (Direct Bind) is required in the team"},
      {50008, u"Invalid Primary adapter. Primary adapter must be Tarvex adapter"},
      {50009, u"Failed to obtain list of teams"},
      {50010, u"Provided team name already exists"},
      {50011, u"Invalid MAC address"},
      {50012, u"Failed getting team properties"},
      {50013, u"Error while creating team"},
      {50014, u"COM Initialization failed"},
      {50015, u"Invalid team id provided"},
      {50016, u"Add or remove adapter operation failed"},
      {50017, u"Adapter already exists in the team"},
      {50018, u"Adapter not present in the team"},
      {50019, u"OID query failed"},
      {50020, u"Virtual not present in the team"},
      {50021, u"Add or remove virtual operation failed"},
      {50022, u"Invalid VLAN id provided"},
      {50023, u"VLAN is not supported on this adapter"},
      {50024, u"VLAN id provided is already present"},
      {50025, u"VLAN name provided is already present"},
      {50026, u"untagged VLAN is already present"},
      {50027, u"Modify Team properties failed"},
      {50028, u"Error while modifying team"},
      {50029, u"Error while enumerating devices"},
      {50030, u"Error while enabling or disabling team"},
      {50031, u"Maximum number of Vlans reached"},
      {50032, u"Error while saving team configuration"},
      {50033, u"Error while restoring team configuration"},
      {50034, u"Error while performing file operation"},
      {50035, u"Provided file is corrupted"},
      {50036, u"Error while deleting team"},
      {50037, u"Invalid property id provided"},
      {50038, u"Dravent not supported for this version"},
      {50039, u"Network configuration lock is not available"},
      {50040, u"Library is busy on other operation"},
      {50041, u"Library is not initialized"},
      {50042, u"Library is already initialized"},
      {50043, u"Teaming component is not installed or corrupted"},
      {50044, u"System reboot is required to complete the operation"},
      {50045, u"Invalid LACP mode"},
      {50046, u"One of the adapter is CNA enabled. LACP team type is not supported for CNA"},
      {50047, u"NIC partitions from same physical NIC found"},
      {50048, u"Invalid failback delay"},
      {50049, u"NIC is in management mode"},
      {50050, u"Adapter is a NIC partition"},
      {50051, u"NPAR is not supported on this adapter"},
      {50052, u"Error reading from flash"},
      {50053, u"Error writing to flash"},
      {50054, u"Error querying eswitch stats"},
      {50055, u"Adapter is privileged"},
      {50056, u"Opening device handle failed"},
      {50057, u"Maximum possible adapters in a team is reached"},
      {50058, u"Invalid configuration prameters provided"},
      {50059, u"Invalid character in a MAC address"},
      {50060, u"Invalid MAC: Multicast address not allowed"},
      {50061, u"Invalid MAC: Broadcast address not allowed"},
      {50062, u"Error while getting or setting custom settings"},
      {50063, u"802.3ad team already exists. Global setting cannot be changed"},
      {50064, u"Flash read failed "},
      {50065, u"Flash write failed "},
      {50066, u"Command is not supported"},
      {50067, u"Not a NIC function"},
      {50068, u"This custom mask is not supported"},
      {50069, u"Dump is not available at this time"},
      {50070, u"Failed to erase flash"},
      {50071, u"Failed to aquire rom lock"},
      {50072, u"Adapter is operational"},
      {50073, u"Adapter failed to join team"},
      {50074, u"Adapter failed to join team due to low resources"},
      {50075, u"Adapter failed to join team due to registry configuration error"},
      {50076, u"Adapter failed to join team due to MTU mismatch"},
      {50077, u"Adapter failed to join team due to MAC options mismatch"},
      {50078, u"Adapter failed to join team due to packet filter mismatch"},
      {50079, u"Adapter failed to join team due to multicast support mismatch"},
      {50080, u"Adapter failed to join team due to offload support mismatch"},
      {50081, u"Adapter failed to join team due to RSS support mismatch"},
      {50082, u"Adapter failed to join team due to TOE support mismatch"},
      {50083, u"Adapter failed to join team as sync with team failed"},
      {50084, u"Adapter failed to join team as adding MMA failed"},
      {50085, u"Adapter failed to join team as adding to lacp team failed"},
      {50086, u"Adapter is in failed state"},
      {50087, u"Adapter failed to join team due to Ndis version mismatch"},
      {50088, u"Adapter failed to join team. IPv4 transmit checksum encapsultaion is disabled on adapter"},
      {50089, u"Adapter failed to join team. IPv4 receive checksum encapsultaion is disabled on adapter"},
      {50090, u"Adapter failed to join team. IPv6 transmit checksum encapsultaion is disabled on adapter"},
      {50091, u"Adapter failed to join team. IPv6 receive checksum encapsultaion is disabled on adapter"},
      {50092, u"Adapter failed to join team. LsoV1 IPv4 encapsultaion is disabled on adapter"},
      {50093, u"Adapter failed to join team. LsoV2 IPv6 encapsultaion is disabled on adapter"},
      {50094, u"Adapter failed to join team. IP Options for IPv4 transmit checksum offload is not supported on adapter"},
      {50095, u"Adapter failed to join team. TCP Options for IPv4 transmit checksum offload is not supported on adapter"},
      {50096, u"Adapter failed to join team. TCP checksum for IPv4 transmit checksum offload is not supported on adapter"},
      {50097, u"Adapter failed to join team. UDP checksum for IPv4 transmit checksum offload is not supported on adapter"},
      {50098, u"Adapter failed to join team. IP checksum for IPv4 transmit checksum offload is not supported on adapter"},
      {50099, u"Adapter failed to join team. IP Options for IPv4 receive checksum offload is not supported on adapter"},
      {50100, u"Adapter failed to join team. TCP Options for IPv4 receive checksum offload is not supported on adapter"},
      {50101, u"Adapter failed to join team. TCP checksum for IPv4 receive checksum offload is not supported on adapter"},
      {50102, u"Adapter failed to join team. UDP checksum for IPv4 receive checksum offload is not supported on adapter"},
      {50103, u"Adapter failed to join team. IP checksum for IPv4 receive checksum offload is not supported on adapter"},
      {50104, u"Adapter failed to join team. IP Options for IPv6 transmit checksum offload is not supported on adapter"},
      {50105, u"Adapter failed to join team. TCP Options for IPv6 transmit checksum offload is not supported on adapter"},
      {50106, u"Adapter failed to join team. TCP checksum for IPv6 transmit checksum offload is not supported on adapter"},
      {50107, u"Adapter failed to join team. UDP checksum for IPv6 transmit checksum offload is not supported on adapter"},
      {50108, u"Adapter failed to join team. IP Options for IPv6 receive checksum offload is not supported on adapter"},
      {50109, u"Adapter failed to join team. TCP Options for IPv6 receive checksum offload is not supported on adapter"},
      {50110, u"Adapter failed to join team. TCP checksum for IPv6 receive checksum offload is not supported on adapter"},
      {50111, u"Adapter failed to join team. UDP checksum for IPv6 receive checksum offload is not supported on adapter"},
      {50112, u"Adapter failed to join team. LSOv1 IPv4 maximum offload size of adapter mismatched with team settings"},
      {50113, u"Adapter failed to join team. LSOv1 IPv4 minimum segment size of adapter mismatched with team settings"},
      {50114, u"Adapter failed to join team. TCP Options for LSOv1 IPv4 of adapter mismatched with team settings"},
      {50115, u"Adapter failed to join team. IP Options for LSOv1 IPv4 of adapter mismatched with team settings"},
      {50116, u"Adapter failed to join team. LSOv2 IPv6 maximum offload size of adapter mismatched with team settings"},
      {50117, u"Adapter failed to join team. LSOv2 IPv6 minimum segment size of adapter mismatched with team settings"},
      {50118, u"Adapter failed to join team. TCP Options for LSOv2 IPv6 of adapter mismatched with team settings"},
      {50119, u"Adapter failed to join team. IP Options for LSOv2 IPv6 of adapter mismatched with team settings"},
      {50120, u"Adapter failed to join team. TOE capacity of adapter mismatched with team TOE capacity"},
      {50121, u"Adapter failed to join team. Failed to apply TCP offload parameters on adapter"},
      {50122, u"Adapter failed to join team. Failed to apply RSS parameters on adapter"},
      {50123, u"Adapter failed to join team. Failed to apply offload encapsulation on adapter"},
};

// Takes every row through both lookup functions: the library's own answer is compared with the
// row, and the wrapper's answer with the library's. A wrong text thus shows up in the first check,
// and a wrapper that strays from the library in the second.
TEST(WzvtStatus, EveryCodeHasItsTextWordForWord) {
  // kRows is an array in this scope, so dividing the sizes gives the number of rows: 50123 - 50000
  // + 1 = 124. The loop only checks rows that exist and would not notice one that was dropped;
  // this count does. It is an ASSERT, so a table of the wrong length stops the test before any
  // text is compared.
  ASSERT_EQ(sizeof kRows / sizeof kRows[0], 124u);
  // The checks inside are EXPECTs with the code streamed to them, so one run reports every row
  // that differs and names its code, where an ASSERT would stop at the first.
  for (const Row& r : kRows) {
    // The library returns a pointer to char16_t, and comparing two such pointers would compare
    // addresses. Building a std::u16string from one side makes the comparison run over the
    // characters up to the terminator.
    EXPECT_EQ(std::u16string(wzvt_get_error_string(r.code)), r.text) << r.code;
    // The wrapper reads the same table.
    EXPECT_EQ(cna_wzvt_get_error_string(r.code), wzvt_get_error_string(r.code)) << r.code;
  }
}

// The fallback text appears in no row of the table, so an unknown code can't be mistaken for a
// known status. The function still returns a readable text for such a code, which is why a string
// can be built from the result without a null check.
TEST(WzvtStatus, CodesOutsideTheTableAreUnknown) {
  // 49999 and 50124 are the direct neighbours of the table and catch a bound that is off by one. 0
  // and 1 lie far below: 0 - 50000 in 32-bit unsigned arithmetic wraps to 4294917296, so a lookup
  // by difference has to reject large values too. 0xFFFFFFFF is the largest code there is. The u
  // suffix gives all elements one type, which the braced list needs in a range-for.
  for (WZVT_STATUS code : {0u, 1u, 49999u, 50124u, 60000u, 0xFFFFFFFFu})
    EXPECT_EQ(std::u16string(wzvt_get_error_string(code)), u"Unknown Error") << code;
}

// A caller may keep the returned pointer without copying the text or freeing it. The three steps
// below check this by asking for one text, asking for another, and then looking at the first
// pointer again.
TEST(WzvtStatus, TextsAreConstantForTheProcess) {
  const char16_t* first = wzvt_get_error_string(50043);
  // The result is dropped on purpose. This lookup would overwrite the first text if the function
  // wrote its answers into one shared buffer.
  wzvt_get_error_string(50000);
  // Both sides are pointers, so this compares addresses: the same code must give the same storage
  // again.
  EXPECT_EQ(wzvt_get_error_string(50043), first);
  // Equal addresses alone would also come from a shared buffer that is refilled on every call.
  // Reading through the old pointer after the other lookups shows that the characters are still
  // those of 50043.
  EXPECT_EQ(std::u16string(first), u"Teaming component is not installed or corrupted");
}

}  // namespace
