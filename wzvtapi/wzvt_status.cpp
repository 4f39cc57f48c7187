// The teaming client library's status texts, indexed by code minus 50000,
// and the texts of team property values.
#include "wzvtapi.h"

#include <cstdio>

namespace {

constexpr const char16_t* kTexts[] = {
    u"Success",
    u"Memory Allocation Failed",
    u"Memory Free Failed",
    u"Failed to obtain list of adapters",
    u"Invalid team type",
    u"Invalid failback type",
    u"Invalid distribution type",
    u"At least one Tarvex Adapters (Direct Bind) is required in the team",
    u"Invalid Primary adapter. Primary adapter must be Tarvex adapter",
    u"Failed to obtain list of teams",
    u"Provided team name already exists",
    u"Invalid MAC address",
    u"Failed getting team properties",
    u"Error while creating team",
    u"COM Initialization failed",
    u"Invalid team id provided",
    u"Add or remove adapter operation failed",
    u"Adapter already exists in the team",
    u"Adapter not present in the team",
    u"OID query failed",
    u"Virtual not present in the team",
    u"Add or remove virtual operation failed",
    u"Invalid VLAN id provided",
    u"VLAN is not supported on this adapter",
    u"VLAN id provided is already present",
    u"VLAN name provided is already present",
    u"untagged VLAN is already present",
    u"Modify Team properties failed",
    u"Error while modifying team",
    u"Error while enumerating devices",
    u"Error while enabling or disabling team",
    u"Maximum number of Vlans reached",
    u"Error while saving team configuration",
    u"Error while restoring team configuration",
    u"Error while performing file operation",
    u"Provided file is corrupted",
    u"Error while deleting team",
    u"Invalid property id provided",
    u"Dravent not supported for this version",
    u"Network configuration lock is not available",
    u"Library is busy on other operation",
    u"Library is not initialized",
    u"Library is already initialized",
    u"Teaming component is not installed or corrupted",
    u"System reboot is required to complete the operation",
    u"Invalid LACP mode",
    u"One of the adapter is CNA enabled. LACP team type is not supported for CNA",
    u"NIC partitions from same physical NIC found",
    u"Invalid failback delay",
    u"NIC is in management mode",
    u"Adapter is a NIC partition",
    u"NPAR is not supported on this adapter",
    u"Error reading from flash",
    u"Error writing to flash",
    u"Error querying eswitch stats",
    u"Adapter is privileged",
    u"Opening device handle failed",
    u"Maximum possible adapters in a team is reached",
    u"Invalid configuration prameters provided",
    u"Invalid character in a MAC address",
    u"Invalid MAC: Multicast address not allowed",
    u"Invalid MAC: Broadcast address not allowed",
    u"Error while getting or setting custom settings",
    u"802.3ad team already exists. Global setting cannot be changed",
    u"Flash read failed ",
    u"Flash write failed ",
    u"Command is not supported",
    u"Not a NIC function",
    u"This custom mask is not supported",
    u"Dump is not available at this time",
    u"Failed to erase flash",
    u"Failed to aquire rom lock",
    u"Adapter is operational",
    u"Adapter failed to join team",
    u"Adapter failed to join team due to low resources",
    u"Adapter failed to join team due to registry configuration error",
    u"Adapter failed to join team due to MTU mismatch",
    u"Adapter failed to join team due to MAC options mismatch",
    u"Adapter failed to join team due to packet filter mismatch",
    u"Adapter failed to join team due to multicast support mismatch",
    u"Adapter failed to join team due to offload support mismatch",
    u"Adapter failed to join team due to RSS support mismatch",
    u"Adapter failed to join team due to TOE support mismatch",
    u"Adapter failed to join team as sync with team failed",
    u"Adapter failed to join team as adding MMA failed",
    u"Adapter failed to join team as adding to lacp team failed",
    u"Adapter is in failed state",
    u"Adapter failed to join team due to Ndis version mismatch",
    u"Adapter failed to join team. IPv4 transmit checksum encapsultaion is disabled on adapter",
    u"Adapter failed to join team. IPv4 receive checksum encapsultaion is disabled on adapter",
    u"Adapter failed to join team. IPv6 transmit checksum encapsultaion is disabled on adapter",
    u"Adapter failed to join team. IPv6 receive checksum encapsultaion is disabled on adapter",
    u"Adapter failed to join team. LsoV1 IPv4 encapsultaion is disabled on adapter",
    u"Adapter failed to join team. LsoV2 IPv6 encapsultaion is disabled on adapter",
    u"Adapter failed to join team. IP Options for IPv4 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP Options for IPv4 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP checksum for IPv4 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. UDP checksum for IPv4 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. IP checksum for IPv4 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. IP Options for IPv4 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP Options for IPv4 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP checksum for IPv4 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. UDP checksum for IPv4 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. IP checksum for IPv4 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. IP Options for IPv6 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP Options for IPv6 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP checksum for IPv6 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. UDP checksum for IPv6 transmit checksum offload is not supported on adapter",
    u"Adapter failed to join team. IP Options for IPv6 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP Options for IPv6 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. TCP checksum for IPv6 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. UDP checksum for IPv6 receive checksum offload is not supported on adapter",
    u"Adapter failed to join team. LSOv1 IPv4 maximum offload size of adapter mismatched with team settings",
    u"Adapter failed to join team. LSOv1 IPv4 minimum segment size of adapter mismatched with team settings",
    u"Adapter failed to join team. TCP Options for LSOv1 IPv4 of adapter mismatched with team settings",
    u"Adapter failed to join team. IP Options for LSOv1 IPv4 of adapter mismatched with team settings",
    u"Adapter failed to join team. LSOv2 IPv6 maximum offload size of adapter mismatched with team settings",
    u"Adapter failed to join team. LSOv2 IPv6 minimum segment size of adapter mismatched with team settings",
    u"Adapter failed to join team. TCP Options for LSOv2 IPv6 of adapter mismatched with team settings",
    u"Adapter failed to join team. IP Options for LSOv2 IPv6 of adapter mismatched with team settings",
    u"Adapter failed to join team. TOE capacity of adapter mismatched with team TOE capacity",
    u"Adapter failed to join team. Failed to apply TCP offload parameters on adapter",
    u"Adapter failed to join team. Failed to apply RSS parameters on adapter",
    u"Adapter failed to join team. Failed to apply offload encapsulation on adapter",
};
static_assert(sizeof kTexts / sizeof kTexts[0] == WZVT_STATUS_LAST - WZVT_STATUS_SUCCESS + 1);

}  // namespace

const char16_t* wzvt_get_error_string(WZVT_STATUS status) {
  if (status < WZVT_STATUS_SUCCESS || status > WZVT_STATUS_LAST) return u"Unknown Error";
  return kTexts[status - WZVT_STATUS_SUCCESS];
}

WZVT_STATUS wzvt_get_property_option_text(uint32_t propertyId, uint32_t value, char16_t* text, size_t size) {
  static constexpr const char16_t* kOnOff[] = {u"Disabled", u"Enabled"};
  static constexpr const char16_t* kChecksum[] = {u"Disabled", u"TX Enabled", u"RX Enabled", u"RX and TX Enabled"};
  if (!text || size == 0) return WZVT_STATUS_INVALID_PROPERTY;
  text[0] = 0;
  auto put = [&](const char16_t* s) {
    size_t n = 0;
    for (; s[n] && n + 1 < size; ++n) text[n] = s[n];
    text[n] = 0;
  };
  switch (propertyId) {
    case 0: case 10: case 11: case 26: case 34: put(value < 2 ? kOnOff[value] : u"Invalid"); break;
    case 6: case 7: case 8: case 12: case 13: put(value < 4 ? kChecksum[value] : u"Invalid"); break;
    case 5: {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%u", value);
      char16_t wide[16] = {};
      for (size_t i = 0; digits[i]; ++i) wide[i] = static_cast<unsigned char>(digits[i]);
      put(wide);
      break;
    }
    default: return WZVT_STATUS_INVALID_PROPERTY;
  }
  return WZVT_STATUS_SUCCESS;
}
