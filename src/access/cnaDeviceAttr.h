// The device records behind one host interface: the attribute record and its
// lookup by interface GUID, the SetupAPI record, and the registry and device
// lookups behind them.
#pragma once

#include "netMIVOAPI.h"
#include "plat/iphlp.h"
#include "plat/setupapi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct deviceAttr {
  uint32_t isTarvex;     // one of the maker's devices or teaming components
  uint32_t isVirtual;    // a teaming driver's virtual adapter (team or VLAN)
  uint32_t isVLAN;
  uint32_t vlanId;
  uint32_t teamId;
  uint32_t teamMode;
  uint32_t memberCount;
  char members[32][128];  // interface GUID texts
  char teamName[128];
  char vlanName[128];
};
static_assert(sizeof(deviceAttr) == 4380, "deviceAttr is 4380 bytes");
static_assert(offsetof(deviceAttr, members) == 28);
static_assert(offsetof(deviceAttr, teamName) == 4124);
static_assert(offsetof(deviceAttr, vlanName) == 4252);

// 1 when a pointer is NULL; else fills the zeroed record.
uint32_t getDeviceAttrFromGUID(const char* guid, deviceAttr* out);

// The SetupAPI record of one interface's device.
struct nicInfo {
  plat::DevInfoData devInfo;
  std::optional<std::string> description;   // SPDRP_DEVICEDESC
  std::optional<std::string> friendlyName;  // SPDRP_FRIENDLYNAME
  std::optional<std::string> driverKey;     // SPDRP_DRIVER: class GUID \ instance
  std::optional<std::string> guid;          // NetCfgInstanceId of the driver key
  std::optional<std::string> location;      // SPDRP_LOCATION_INFORMATION
  std::optional<std::string> deviceInstanceId;  // at most 200 characters
  int32_t configFlags = 0;
  char busNo[8] = {};
  char deviceNo[8] = {};
  char functionNo[8] = {};
  char vendorId[5] = {};
  char deviceId[5] = {};
  char subsysId[5] = {};
  char subsysVendorId[5] = {};
};

void freeNicInfo(nicInfo* info);
struct nicInfoDeleter {
  void operator()(nicInfo* info) const { freeNicInfo(info); }
};
using nicInfoPtr = std::unique_ptr<nicInfo, nicInfoDeleter>;

// One entry of the legacy teaming driver's adapter team-ID list (140 bytes).
struct cnaTeamAdapterEntry {
  char guid[128];
  uint32_t reserved1;
  uint32_t teamId;
  uint32_t reserved2;
};
static_assert(sizeof(cnaTeamAdapterEntry) == 140, "cnaTeamAdapterEntry is 140 bytes");

// ---- identity helpers ---------------------------------------------------------
bool isTarvexPnpId(const char* pnpId);
bool isTeamingVirtualPnpId(const char* pnpId);
std::optional<std::string> getDeviceStringProperty(const plat::DevInfoSet& set, const plat::DevInfoData& data,
                                                   uint32_t property);
// The full path of the interface's network-class driver key (an open key).
uint32_t openNetClassKeyByGUID(const char* guid, std::string* key);
uint32_t findHWIDFromAdapterName(const char* guid, char* out, uint32_t size);

// ---- lookups --------------------------------------------------------------------

uint32_t cnaGetSetupAPIInfo(const char* guid, nicInfo** out);
std::optional<std::string> getRegistryKey(const char* driverKey, const char* valueName);
uint32_t cnaFindGroupsOfDigits(const char* location, nicInfo* info);
uint16_t getPciFunctionFromLocation(const char* location);
uint32_t getDeviceAttrFromRegistry(const std::string& classKey, const char* guid, deviceAttr* out);
uint32_t cnaGetTeamVLANAdapterRegistryList(cnaTeamAdapterEntry* entries, uint32_t* count);
uint32_t getVTInterfaceBindings(const char* guid, char* buffer, uint32_t size, uint32_t* count);
uint32_t getVirtualMiniportDescription(const char* instance, char* out, uint32_t size);
uint32_t getEnetAdapterAddresses(std::vector<plat::AdapterAddresses>* out);

// Registry paths of the network class and the legacy teaming driver.
constexpr char kNetClassKeyPath[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002bE10318}";
constexpr char kNetworkKeyPath[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002bE10318}";
constexpr char kVtAdaptersKeyPath[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\WZVTIDP\\Parameters\\Adapters";
constexpr char kVtTeamsKeyPath[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\WZVTIDP\\Parameters\\Teams";

