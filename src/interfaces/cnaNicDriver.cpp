// The NIC-driver presence test and the driver-version lookup of one
// interface. Both read the registry as the host's Windows keeps it.
#include "cnaNicDriver.h"

#include "cnaInterfaces.h"
#include "cnaUtil.h"
#include "plat/host.h"
#include "wzhw.h"

#define CNA_LOG_UNIT "cnaInterfacesWindows"
#include "cnaLog.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kNicServiceKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\WZGENet";
constexpr char kPciEnumKey[] = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\PCI";
constexpr char kNetClassKey[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002bE10318}";
// The PCI function the maker's NIC driver serves on converged adapters.
constexpr uint16_t kConvergedNicDeviceId = wzhw::kDraventAdapterId;

// A string value, at most size - 1 characters; nothing for another type.
bool regString(const std::string& key, const char* name, char* out, size_t size) {
  auto v = plat::regGetValue(key, name);
  if (!v || (v->type != plat::RegType::String && v->type != plat::RegType::ExpandString)) return false;
  safeStrCopy(out, v->str.c_str(), size);
  return true;
}

}  // namespace

bool isTarvexMatchingDeviceId(const std::string& id) {
  char upper[16], lower[16];
  std::snprintf(upper, sizeof upper, "VEN_%04X", wzhw::kVendorId);
  std::snprintf(lower, sizeof lower, "ven_%04x", wzhw::kVendorId);
  return id.find(upper) != std::string::npos || id.find(lower) != std::string::npos;
}

bool isTarvexNetInterface(const char* guid) {
  std::string key;
  if (!guid || openNetClassKeyByGUID(guid, &key) != CNA_STATUS_SUCCESS) return false;
  char id[256] = {};
  return regString(key, "MatchingDeviceID", id, sizeof id) && isTarvexMatchingDeviceId(id);
}

uint32_t isNicDriverDevicePresent() {
  if (!plat::regKeyExists(kNicServiceKey)) return 0;
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "VEN_%04X&DEV_%04X", wzhw::kVendorId, kConvergedNicDeviceId);
  for (const std::string& device : plat::regSubkeys(kPciEnumKey)) {
    if (device.compare(0, std::strlen(prefix), prefix) != 0) continue;
    const std::string deviceKey = std::string(kPciEnumKey) + "\\" + device;
    for (const std::string& instance : plat::regSubkeys(deviceKey)) {
      char cls[64] = {};
      if (regString(deviceKey + "\\" + instance, "Class", cls, sizeof cls) && std::strncmp(cls, "Net", 3) == 0)
        return 1;
    }
  }
  return 0;
}

CNA_STATUS findNicDriverVersionFromPortName(const char* guid, char* version, uint32_t size) {
  if (!guid || !version) {
    LOG_ERROR("findNicDriverVersionFromPortName(): Bad Parameter Either adapterName_GUID=%s or "
              "driverVersionString=%s",
              guid ? guid : "(null)", version ? "set" : "(null)");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  if (size == 0) return CNA_STATUS_BUFFER_TOO_SMALL;
  std::memset(version, 0, size);
  LOG_TRACE("findNicDriverVersionFromPortName(): Searching Registry for Port GUID/Name=(%s) in (%s)", guid,
            kNetClassKey);
  if (!plat::regKeyExists(kNetClassKey)) {
    LOG_ERROR("findNicDriverVersionFromPortName(): RegOpenKeyEx(%s) failed", kNetClassKey);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  int record = 0;
  for (const std::string& sub : plat::regSubkeys(kNetClassKey)) {
    const std::string key = std::string(kNetClassKey) + "\\" + sub;
    char id[128] = {}, component[256] = {};
    ++record;
    if (!regString(key, "NetCfgInstanceId", id, sizeof id) || std::strcmp(id, guid) != 0) continue;
    if (!regString(key, "ComponentID", component, sizeof component)) continue;
    char driverVersion[256] = {};
    if (regString(key, "DriverVersion", driverVersion, sizeof driverVersion))
      safeStrCopy(version, driverVersion, size);
    char provider[256] = {}, inf[256] = {}, desc[256] = {}, date[256] = {};
    if (regString(key, "ProviderName", provider, sizeof provider) && regString(key, "InfPath", inf, sizeof inf) &&
        regString(key, "DriverDesc", desc, sizeof desc) && regString(key, "DriverDate", date, sizeof date)) {
      LOG_TRACE("findNicDriverVersionFromPortName(): Found Match in record=%d NetCfgInstanceId=(%s)\n"
                "ComponentID=%s\nDriverVersion=%s\nProviderName=%s\nInfPath=%s\nDriverDesc=%s\nDriverDate=%s",
                record - 1, id, component, driverVersion, provider, inf, desc, date);
      break;
    }
  }
  if (version[0] == '\0') safeStrCopy(version, "NA", size);
  return CNA_STATUS_SUCCESS;
}
