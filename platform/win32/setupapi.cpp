// Device installation services: SetupAPI device lists and driver lists, the
// Configuration Manager's device IDs, properties and resource lists. A
// platform device list is the device instances present when it was taken;
// every Windows list and handle made for a call is freed before it returns.
#include "plat/setupapi.h"
#include "wtext.h"

#include <objbase.h>
#include <cfgmgr32.h>
#include <setupapi.h>

#include <cstring>
#include <memory>
#include <vector>

namespace plat {
namespace {

bool parseGuid(const std::string& text, GUID* out) {
  std::wstring w = win32::widen(text);
  return CLSIDFromString(w.c_str(), out) == NOERROR;
}

// A SetupAPI list that is destroyed on every path.
class DevList {
 public:
  explicit DevList(HDEVINFO h) : h_(h) {}
  ~DevList() {
    if (h_ != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(h_);
  }
  DevList(const DevList&) = delete;
  DevList& operator=(const DevList&) = delete;
  HDEVINFO get() const { return h_; }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HDEVINFO h_;
};

std::wstring instanceIdOf(DevInst dev) {
  ULONG len = 0;
  if (CM_Get_Device_ID_Size(&len, dev, 0) != CR_SUCCESS) return std::wstring();
  std::vector<wchar_t> buffer(len + 1);
  if (CM_Get_Device_IDW(dev, buffer.data(), static_cast<ULONG>(buffer.size()), 0) != CR_SUCCESS)
    return std::wstring();
  return win32::boundedWide(buffer.data(), buffer.size());
}

// A list holding just the device, for its driver list.
bool openOne(DevInst dev, DevList** list, SP_DEVINFO_DATA* data) {
  std::wstring id = instanceIdOf(dev);
  if (id.empty()) return false;
  *list = new DevList(SetupDiCreateDeviceInfoList(nullptr, nullptr));
  if (!(*list)->ok()) return false;
  data->cbSize = sizeof(*data);
  return SetupDiOpenDeviceInfoW((*list)->get(), id.c_str(), nullptr, 0, data) != FALSE;
}

}  // namespace

bool setupDiGetClassDevs(const std::string& classGuid, uint32_t flags, DevInfoSet* out, uint32_t* error) {
  return setupDiGetClassDevs(classGuid, std::string(), flags, out, error);
}

bool setupDiGetClassDevs(const std::string& classGuid, const std::string& enumerator, uint32_t flags,
                         DevInfoSet* out, uint32_t* error) {
  GUID guid;
  if (out == nullptr || !parseGuid(classGuid, &guid)) {
    if (error) *error = kErrorInvalidParameter;
    return false;
  }
  const std::wstring wideEnumerator = win32::widen(enumerator);
  DevList list(SetupDiGetClassDevsW(&guid, enumerator.empty() ? nullptr : wideEnumerator.c_str(), nullptr, flags));
  if (!list.ok()) {
    if (error) *error = GetLastError();
    return false;
  }
  out->classGuid = classGuid;
  out->devices.clear();
  SP_DEVINFO_DATA data{};
  data.cbSize = sizeof(data);
  for (DWORD i = 0; SetupDiEnumDeviceInfo(list.get(), i, &data); ++i) out->devices.push_back(data.DevInst);
  return true;
}

bool setupDiEnumDeviceInfo(const DevInfoSet& set, uint32_t index, DevInfoData* out) {
  if (index >= set.devices.size() || out == nullptr) return false;
  out->classGuid = set.classGuid;
  out->devInst = set.devices[index];
  return true;
}

uint32_t setupDiGetDeviceRegistryProperty(const DevInfoSet&, const DevInfoData& data, uint32_t property,
                                          uint32_t* regType, uint8_t* buffer, uint32_t size, uint32_t* required) {
  // Read wide, handed out as the library's 8-bit texts (its callers read
  // them so); values of other types pass as they are.
  ULONG type = 0, len = 0;
  CONFIGRET cr = CM_Get_DevNode_Registry_PropertyW(data.devInst, property + 1, &type, nullptr, &len, 0);
  if (cr == CR_NO_SUCH_VALUE || cr == CR_INVALID_PROPERTY) return kErrorInvalidData;
  if (cr == CR_NO_SUCH_DEVNODE || cr == CR_INVALID_DEVNODE) return kErrorNoSuchDevinst;
  if (cr != CR_BUFFER_SMALL && cr != CR_SUCCESS) return kErrorInvalidData;
  std::vector<unsigned char> raw(len);
  ULONG room = len;
  cr = CM_Get_DevNode_Registry_PropertyW(data.devInst, property + 1, &type, raw.data(), &room, 0);
  if (cr != CR_SUCCESS) return cr == CR_BUFFER_SMALL ? kErrorInsufficientBuffer : kErrorInvalidData;
  raw.resize(room);
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
    // Every string keeps its terminator: narrowed as one run of characters.
    std::wstring wide(raw.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), raw.data(), wide.size() * sizeof(wchar_t));
    std::string text = win32::narrow(wide);
    raw.assign(text.begin(), text.end());
  }
  if (regType) *regType = type;
  if (required) *required = static_cast<uint32_t>(raw.size());
  if (buffer == nullptr || size < raw.size()) return kErrorInsufficientBuffer;
  std::memcpy(buffer, raw.data(), raw.size());
  return kErrorSuccess;
}

uint32_t setupDiGetDeviceInstanceId(const DevInfoSet&, const DevInfoData& data, char* buffer, uint32_t size,
                                    uint32_t* required) {
  std::string id = win32::narrow(instanceIdOf(data.devInst));
  if (id.empty()) return kErrorNoSuchDevinst;
  if (required) *required = static_cast<uint32_t>(id.size() + 1);
  if (buffer == nullptr || size < id.size() + 1) return kErrorInsufficientBuffer;
  std::memcpy(buffer, id.c_str(), id.size() + 1);
  return kErrorSuccess;
}

// The request is kept with the set; it reaches Windows with the call of the
// class installer, on a list holding just that device.
bool setupDiSetClassInstallParams(DevInfoSet* set, const DevInfoData& data, const PropChangeParams& params,
                                  uint32_t* error) {
  if (set == nullptr) {
    if (error) *error = kErrorInvalidParameter;
    return false;
  }
  set->classInstallParams[data.devInst] = params;
  return true;
}

bool setupDiCallClassInstaller(uint32_t installFunction, DevInfoSet* set, const DevInfoData& data, uint32_t* error) {
  auto fail = [error](uint32_t code) {
    if (error) *error = code;
    return false;
  };
  if (set == nullptr) return fail(kErrorInvalidParameter);
  auto it = set->classInstallParams.find(data.devInst);
  if (it == set->classInstallParams.end()) return fail(kErrorInvalidParameter);
  DevList* raw = nullptr;
  SP_DEVINFO_DATA dev{};
  bool ok = openOne(data.devInst, &raw, &dev);
  std::unique_ptr<DevList> list(raw);
  if (!ok) return fail(kErrorNoSuchDevinst);
  SP_PROPCHANGE_PARAMS pcp{};
  pcp.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
  pcp.ClassInstallHeader.InstallFunction = it->second.installFunction;
  pcp.StateChange = it->second.stateChange;
  pcp.Scope = it->second.scope;
  pcp.HwProfile = it->second.hwProfile;
  if (!SetupDiSetClassInstallParamsW(list->get(), &dev, &pcp.ClassInstallHeader, sizeof pcp))
    return fail(GetLastError());
  if (!SetupDiCallClassInstaller(installFunction, list->get(), &dev)) return fail(GetLastError());
  SP_DEVINSTALL_PARAMS_W params{};
  params.cbSize = sizeof params;
  if (SetupDiGetDeviceInstallParamsW(list->get(), &dev, &params)) set->installFlags[data.devInst] = params.Flags;
  return true;
}

bool setupDiGetDeviceInstallParams(const DevInfoSet& set, const DevInfoData& data, uint32_t* flags, uint32_t* error) {
  if (flags == nullptr) {
    if (error) *error = kErrorInvalidParameter;
    return false;
  }
  auto it = set.installFlags.find(data.devInst);
  if (it != set.installFlags.end()) {
    *flags = it->second;
    return true;
  }
  DevList* raw = nullptr;
  SP_DEVINFO_DATA dev{};
  bool ok = openOne(data.devInst, &raw, &dev);
  std::unique_ptr<DevList> list(raw);
  SP_DEVINSTALL_PARAMS_W params{};
  params.cbSize = sizeof params;
  if (!ok || !SetupDiGetDeviceInstallParamsW(list->get(), &dev, &params)) {
    if (error) *error = ok ? GetLastError() : kErrorNoSuchDevinst;
    return false;
  }
  *flags = params.Flags;
  return true;
}

uint32_t cmGetDeviceIdEx(DevInst dev, char* buffer, uint32_t size, uint32_t) {
  if (buffer == nullptr) return kCrInvalidPointer;
  std::wstring wid = instanceIdOf(dev);
  if (wid.empty()) return kCrNoSuchDevnode;
  std::string id = win32::narrow(wid);
  if (size < id.size() + 1) return kCrBufferSmall;
  std::memcpy(buffer, id.c_str(), id.size() + 1);
  return kCrSuccess;
}

uint32_t cmGetFirstLogConf(DevInst dev, uint32_t kind, LogConf* out) {
  LOG_CONF conf = 0;
  CONFIGRET cr = CM_Get_First_Log_Conf(&conf, dev, kind);
  if (cr != CR_SUCCESS) return cr;
  CM_Free_Log_Conf_Handle(conf);
  if (out) *out = LogConf{dev, kind};
  return kCrSuccess;
}

namespace {

// The index-th descriptor of the type in the configuration: walked from the
// start each time, so no Windows handle outlives a call. body, when given,
// receives the descriptor's data.
uint32_t nthResDes(const LogConf& conf, uint32_t type, uint32_t index, ResData* body) {
  LOG_CONF lc = 0;
  CONFIGRET cr = CM_Get_First_Log_Conf(&lc, conf.dev, conf.kind);
  if (cr != CR_SUCCESS) return cr;
  RES_DES current = 0;
  bool haveCurrent = false;
  uint32_t result = kCrNoMoreResDes;
  for (uint32_t seen = 0;;) {
    RES_DES next = 0;
    RESOURCEID id = 0;
    // Memory comes as ResType_Mem and, for ranges above 4 GB, as
    // ResType_MemLarge: both are walked as memory.
    const RESOURCEID asked = type == kResTypeMem ? ResType_All : type;
    cr = haveCurrent ? CM_Get_Next_Res_Des(&next, current, asked, &id, 0)
                     : CM_Get_Next_Res_Des(&next, lc, asked, &id, 0);
    if (haveCurrent) CM_Free_Res_Des_Handle(current);
    haveCurrent = false;
    if (cr != CR_SUCCESS) break;
    current = next;
    haveCurrent = true;
    if (type == kResTypeMem && id != ResType_Mem && id != ResType_MemLarge) continue;
    if (seen++ < index) continue;
    result = kCrSuccess;
    if (body) {
      ULONG size = 0;
      std::vector<unsigned char> data;
      if (CM_Get_Res_Des_Data_Size(&size, current, 0) == CR_SUCCESS && size > 0) {
        data.resize(size);
        if (CM_Get_Res_Des_Data(current, data.data(), size, 0) != CR_SUCCESS) data.clear();
      }
      *body = ResData{};
      body->type = type;
      if (type == kResTypeMem && id == ResType_MemLarge && data.size() >= sizeof(MEM_LARGE_DES)) {
        const auto* d = reinterpret_cast<const MEM_LARGE_DES*>(data.data());
        body->base = d->MLD_Alloc_Base;
        body->end = d->MLD_Alloc_End;
      } else if (type == kResTypeMem && data.size() >= sizeof(MEM_DES)) {
        const auto* d = reinterpret_cast<const MEM_DES*>(data.data());
        body->base = d->MD_Alloc_Base;
        body->end = d->MD_Alloc_End;
      } else if (type == kResTypeIo && data.size() >= sizeof(IO_DES)) {
        const auto* d = reinterpret_cast<const IO_DES*>(data.data());
        body->base = d->IOD_Alloc_Base;
        body->end = d->IOD_Alloc_End;
      } else if (type == kResTypeIrq && data.size() >= sizeof(IRQ_DES)) {
        body->irq = reinterpret_cast<const IRQ_DES*>(data.data())->IRQD_Alloc_Num;
      } else {
        result = kCrInvalidPointer;
      }
    }
    break;
  }
  if (haveCurrent) CM_Free_Res_Des_Handle(current);
  CM_Free_Log_Conf_Handle(lc);
  return result;
}

}  // namespace

uint32_t cmGetNextResDes(const LogConf& conf, uint32_t type, ResDes* out) {
  uint32_t cr = nthResDes(conf, type, 0, nullptr);
  if (cr == kCrSuccess && out) *out = ResDes{conf, type, 0};
  return cr;
}

uint32_t cmGetNextResDes(const ResDes& current, uint32_t type, ResDes* out) {
  uint32_t index = current.type == type ? current.index + 1 : 0;
  uint32_t cr = nthResDes(current.conf, type, index, nullptr);
  if (cr == kCrSuccess && out) *out = ResDes{current.conf, type, index};
  return cr;
}

uint32_t cmGetResDesData(const ResDes& des, ResData* out) {
  if (out == nullptr) return kCrInvalidPointer;
  return nthResDes(des.conf, des.type, des.index, out);
}

namespace {

// The driver installed for the device (not the first compatible one, which
// need not be it): the list built with DI_FLAGSEX_INSTALLEDDRIVER holds just
// that one, and needs no scan of the driver store.
uint32_t installedDrivers(DevInst devInst, std::vector<DriverInfo>& out) {
  DevList* raw = nullptr;
  SP_DEVINFO_DATA dev{};
  bool ok = openOne(devInst, &raw, &dev);
  std::unique_ptr<DevList> list(raw);
  if (!ok) return kErrorNoSuchDevinst;
  SP_DEVINSTALL_PARAMS_W params{};
  params.cbSize = sizeof(params);
  if (!SetupDiGetDeviceInstallParamsW(list->get(), &dev, &params)) return GetLastError();
  params.FlagsEx |= DI_FLAGSEX_INSTALLEDDRIVER | DI_FLAGSEX_ALLOWEXCLUDEDDRVS;
  if (!SetupDiSetDeviceInstallParamsW(list->get(), &dev, &params)) return GetLastError();
  if (!SetupDiBuildDriverInfoList(list->get(), &dev, SPDIT_CLASSDRIVER)) return GetLastError();
  uint32_t result = kErrorSuccess;
  for (DWORD index = 0;; ++index) {
    SP_DRVINFO_DATA_W info{};
    info.cbSize = sizeof(info);
    if (!SetupDiEnumDriverInfoW(list->get(), &dev, SPDIT_CLASSDRIVER, index, &info)) {
      DWORD error = GetLastError();
      if (error != ERROR_NO_MORE_ITEMS) result = error;
      break;
    }
    DriverInfo d;
    d.description = win32::narrow(win32::boundedWide(info.Description, LINE_LEN));
    d.provider = win32::narrow(win32::boundedWide(info.ProviderName, LINE_LEN));
    SYSTEMTIME st{};
    FileTimeToSystemTime(&info.DriverDate, &st);
    d.year = st.wYear;
    d.month = st.wMonth;
    d.day = st.wDay;
    d.version = info.DriverVersion;
    out.push_back(std::move(d));
  }
  SetupDiDestroyDriverInfoList(list->get(), &dev, SPDIT_CLASSDRIVER);
  return result;
}

}  // namespace

uint32_t setupDiBuildDriverInfoList(const DevInfoSet& set, const DevInfoData& data) {
  std::vector<DriverInfo> drivers;
  uint32_t result = installedDrivers(data.devInst, drivers);
  if (result == kErrorSuccess) set.driverLists[data.devInst] = std::move(drivers);
  return result;
}

uint32_t setupDiEnumDriverInfo(const DevInfoSet& set, const DevInfoData& data, uint32_t index, DriverInfo* out) {
  auto it = set.driverLists.find(data.devInst);
  if (it == set.driverLists.end()) {
    // Not built yet for this set: built now, and kept.
    if (uint32_t e = setupDiBuildDriverInfoList(set, data); e != kErrorSuccess) return e;
    it = set.driverLists.find(data.devInst);
  }
  if (index >= it->second.size()) return kErrorNoMoreItems;
  if (out) *out = it->second[index];
  return kErrorSuccess;
}

}  // namespace plat
