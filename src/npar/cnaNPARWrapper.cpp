// Every call into the NIC-partitioning library runs under the cross-process
// access mutex, so NPAR changes, cache refreshes and flash updates of all
// processes are serialised.
#include "cnaNPARWrapper.h"

#include "cnaCommon.h"
#include "wzLock.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#define CNA_LOG_UNIT "cnaNPARWrapper"
#include "cnaLog.h"

CNA_STATUS cnaMapNparStatus(uint32_t status) {
  switch (status) {
    case 0:
      return CNA_STATUS_SUCCESS;
    case 1:
    case 206:
    case 207:
      return CNA_STATUS_INVALID_PARAMETER;
    case 2:
    case 3:
    case 4:
    case 26:
    case 27:
    case 31:
      return status;
    case 29:
    case 202:
      return CNA_STATUS_NOT_SUPPORTED;
    case 203:
      return CNA_STATUS_TIMEOUT;
    case 205:
      return CNA_STATUS_OUT_OF_RANGE;
    case 208:
      return CNA_STATUS_NPAR_MGMT_NOT_FOUND;
    default:
      return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
}

namespace {

// One library call under the access mutex; call is "export: import" as the
// failure line names it.
template <class... Params, class... Args>
CNA_STATUS nparCall(const char* call, uint32_t (*import)(const char*, Params...), const char* name, Args... args) {
  wzAccessMutexGuard access;
  const uint32_t status = import(name, args...);
  if (status != 0) LOG_ERROR("%s( %s ) failed with WZ_STATUS: %u", call, name ? name : "", status);
  return cnaMapNparStatus(status);
}

}  // namespace

#define CNA_NPAR_WRAPPER(exportName, call, import, ...)                      \
  CNA_EXPORT CNA_STATUS exportName(const char* name, __VA_ARGS__ a) {        \
    return nparCall(call, import, name, a);                                  \
  }
#define CNA_NPAR_WRAPPER_V2(exportName, call, import, Buffer)                                        \
  CNA_EXPORT CNA_STATUS exportName(const char* name, uint32_t index, uint32_t size, Buffer buffer) { \
    return nparCall(call, import, name, index, size, buffer);                                        \
  }

CNA_NPAR_WRAPPER(cnaNparGetESwitchConfig, "cnaNparGetESwitchConfig: wz_get_eswitch_config", wz_get_eswitch_config,
                 cnaNparESwitchConfig*)
CNA_NPAR_WRAPPER(cnaNparSetESwitchConfig, "cnaNparSetESwitchConfig: wz_set_eswitch_config", wz_set_eswitch_config,
                 const cnaNparESwitchConfig*)
CNA_NPAR_WRAPPER(cnaNparGetESwitchGLBStats, "cnaNparGetESwitchGLBStats: wz_get_eswitch_glb_stats",
                 wz_get_eswitch_glb_stats, cnaNparESwitchStats*)
CNA_NPAR_WRAPPER(cnaNparGetESwitchVPortStats, "cnaNparGetESwitchVPortStats: wz_get_eswitch_vport_stats",
                 wz_get_eswitch_vport_stats, cnaNparESwitchStats*)
CNA_NPAR_WRAPPER(cnaNparGetNparConfig, "cnaNparGetNparConfig: wz_get_npar_config", wz_get_npar_config,
                 cnaNparConfig*)
CNA_NPAR_WRAPPER(cnaNparSetNparConfig, "cnaNparSetNparConfig: wz_set_npar_config", wz_set_npar_config,
                 const cnaNparConfig*)
CNA_NPAR_WRAPPER(cnaNparGetPCIFunctionConfig, "cnaNparGetPCIFunctionConfig: wz_get_pci_function_config",
                 wz_get_pci_function_config, cnaNparPCIFunctionConfig*)
CNA_NPAR_WRAPPER(cnaNparGetPortMirrorConfig, "cnaNparGetPortMirrorConfig: wz_get_port_mirror_config",
                 wz_get_port_mirror_config, cnaNparPortMirrorConfig*)
CNA_NPAR_WRAPPER(cnaNparSetPortMirrorConfig, "cnaNparSetPortMirrorConfig: wz_set_port_mirror_config",
                 wz_set_port_mirror_config, const cnaNparPortMirrorConfig*)
CNA_NPAR_WRAPPER(cnaNparGetCamRamMacAddr, "cnaNparGetCamRamMacAddr: wz_npar_get_camram_macaddr",
                 wz_npar_get_camram_macaddr, cnaNparCamRamMacList*)
CNA_NPAR_WRAPPER(cnaNparGetFeatureMask, "cnaNparGetFeatureMask: wz_npar_get_feature_mask", wz_npar_get_feature_mask,
                 uint32_t*)
CNA_NPAR_WRAPPER(cnaNparGetFeatureExclusivityMask,
                 "cnaNparGetFeatureExclusivityMask: wz_npar_get_feature_exclusivity_mask",
                 wz_npar_get_feature_exclusivity_mask, uint32_t*)
CNA_NPAR_WRAPPER(cnaNparGetSerialID, "cnaNparGetSerialID: wz_napr_get_serial_id", wz_napr_get_serial_id, char*)
CNA_NPAR_WRAPPER(cnaNparGetPCIBusID, "cnaNparGetPCIBusID: wz_npar_get_pci_busid", wz_npar_get_pci_busid, uint32_t*)
CNA_NPAR_WRAPPER(cnaNparGetInterfaceVersion, "cnaNparGetInterfaceVersion: wz_get_interface_version",
                 wz_get_interface_version, uint32_t*)

// The eSwitch configuration lines of the _V2 calls have no blank after the
// colon; the NPAR configuration and active-region lines write "_v2".
CNA_NPAR_WRAPPER_V2(cnaNparGetESwitchConfig_V2, "cnaNparGetESwitchConfig_V2:wz_get_eswitch_config_v2",
                    wz_get_eswitch_config_v2, void*)
CNA_NPAR_WRAPPER_V2(cnaNparSetESwitchConfig_V2, "cnaNparSetESwitchConfig_V2:wz_set_eswitch_config_v2",
                    wz_set_eswitch_config_v2, const void*)
CNA_NPAR_WRAPPER_V2(cnaNparGetESwitchGLBStats_V2, "cnaNparGetESwitchGLBStats_V2: wz_get_eswitch_glb_stats_v2",
                    wz_get_eswitch_glb_stats_v2, void*)
CNA_NPAR_WRAPPER_V2(cnaNparGetESwitchVPortStats_V2,
                    "cnaNparGetESwitchVPortStats_V2: wz_get_eswitch_vport_stats_v2", wz_get_eswitch_vport_stats_v2,
                    void*)
CNA_NPAR_WRAPPER_V2(cnaNparGetNparConfig_V2, "cnaNparGetNparConfig_v2: wz_get_npar_config_v2", wz_get_npar_config_v2,
                    void*)
CNA_NPAR_WRAPPER_V2(cnaNparSetNparConfig_V2, "cnaNparSetNparConfig_v2: wz_set_npar_config_v2", wz_set_npar_config_v2,
                    const void*)
CNA_NPAR_WRAPPER_V2(cnaNparGetPCIFunctionConfig_V2,
                    "cnaNparGetPCIFunctionConfig_V2: wz_get_pci_function_config_v2", wz_get_pci_function_config_v2,
                    void*)
CNA_NPAR_WRAPPER_V2(cnaNparR4VReadActiveNparRegion_V2,
                    "cnaNparR4VReadActiveNparRegion_v2: wz_r4v_read_active_npar_region_v2",
                    wz_r4v_read_active_npar_region_v2, void*)
CNA_NPAR_WRAPPER_V2(cnaNparR4VWriteActiveNparRegion_V2,
                    "cnaNparR4VWriteActiveNparRegion_v2: wz_r4v_write_active_npar_region_v2",
                    wz_r4v_write_active_npar_region_v2, const void*)

#undef CNA_NPAR_WRAPPER
#undef CNA_NPAR_WRAPPER_V2

CNA_EXPORT CNA_STATUS cnaNparR4VReadActiveNparRegion(const char* name, uint32_t size, void* buffer) {
  return nparCall("cnaNparR4VReadActiveNparRegion: wz_r4v_read_active_npar_region", wz_r4v_read_active_npar_region,
                  name, size, buffer);
}

CNA_EXPORT CNA_STATUS cnaNparR4VWriteActiveNparRegion(const char* name, uint32_t size, const void* buffer) {
  return nparCall("cnaNparR4VWriteActiveNparRegion: wz_r4v_write_active_npar_region",
                  wz_r4v_write_active_npar_region, name, size, buffer);
}

CNA_EXPORT CNA_STATUS cnaNparGetBoardInfo(const char* name, uint32_t size, void* info) {
  return nparCall("cnaNparGetBoardInfo: wz_npar_get_board_info", wz_npar_get_board_info, name, size, info);
}

CNA_EXPORT CNA_STATUS cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count) {
  wzAccessMutexGuard access;
  uint32_t status = wz_npar_get_mgmt_func(reinterpret_cast<wzNparMgmtFuncName*>(names), port, count);
  if (status == 0) {
    LOG_TRACE("cnaNparGetMgmtFunc: returned port=%d count=%u", static_cast<int>(*port), *count);
    for (uint32_t i = 0; i < *count && i < 256; ++i) {
      char name[sizeof names[i].name + 1] = {};
      std::memcpy(name, names[i].name, sizeof names[i].name);
      LOG_TRACE("cnaNparGetMgmtFunc: found %s", name);
    }
  } else {
    LOG_ERROR("cnaNparGetMgmtFunc: wz_npar_get_mgmt_func() failed with WZ_STATUS: %u", status);
  }
  return cnaMapNparStatus(status);
}

CNA_EXPORT CNA_STATUS cnaNparGetPCIFunctionCapabilityMasks(const char* name, uint32_t* masks, uint32_t* count) {
  wzAccessMutexGuard access;
  if (!count || (!masks && *count != 0)) {
    LOG_ERROR("cnaNparGetPCIFunctionCapabilityMasks: invalid param\n");
    return CNA_STATUS_INVALID_PARAMETER;
  }
  const uint32_t status = wz_npar_get_func_cap_mask_array(name, count, masks);
  if (status != 0)
    LOG_ERROR("cnaNparGetPCIFunctionCapabilityMasks: wz_npar_get_func_cap_mask_array( %s ) failed with WZ_STATUS: %u",
              name ? name : "", status);
  return cnaMapNparStatus(status);
}

CNA_EXPORT CNA_STATUS cnaNparGetAdapterCapabilities(const char* name, cnaNparAdapterCapabilities* caps) {
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(caps, 0, sizeof *caps);
  cnaNparAdapterCapabilities local{};
  const CNA_STATUS status =
      nparCall("cnaNparGetAdapterCapabilities: wz_get_adapter_capabilities", wz_get_adapter_capabilities, name, &local);
  if (status != CNA_STATUS_SUCCESS) return status;
  caps->flag0 = local.flag0 != 0;
  caps->flag1 = local.flag1 != 0;
  caps->value4 = local.value4;
  caps->value8 = local.value8;
  caps->value16 = local.value16;
  caps->flag24 = local.flag24 != 0;
  caps->flag25 = local.flag25 != 0;
  caps->flag26 = local.flag26 != 0;
  caps->value28 = local.value28;
  caps->value32 = local.value32;
  caps->value40 = local.value40;
  return status;
}

CNA_EXPORT CNA_STATUS cnaNparSetAPIFeatures(uint32_t features) {
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  const uint32_t status = npar_nic_set_api_features(features);
  if (status != 0) LOG_ERROR("cnaNparSetAPIFeatures: npar_nic_set_api_features() failed with WZ_STATUS: %u", status);
  return cnaMapNparStatus(status);
}

CNA_EXPORT CNA_STATUS cnaNparGetAPIFeatures(uint32_t* features) {
  if (!features) return CNA_STATUS_INVALID_PARAMETER;
  *features = 0;
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  uint32_t local = 0;
  const uint32_t status = npar_nic_get_api_features(&local);
  if (status != 0)
    LOG_ERROR("cnaNparGetAPIFeatures: npar_nic_get_api_features() failed with WZ_STATUS: %u", status);
  else
    *features = local;
  return cnaMapNparStatus(status);
}

// Without the access mutex: the status query touches no NPAR setting.
CNA_EXPORT CNA_STATUS cnaGetSRIOVStatus(const char* name, uint32_t* status, uint32_t flags) {
  const uint32_t st = wz_check_sriov_status(name, status, flags);
  if (st == 0)
    LOG_TRACE("wz_check_sriov_status SRIOV status %u", *status);
  else
    LOG_ERROR("wz_check_sriov_status failed with WZ_STATUS: %u", st);
  return cnaMapNparStatus(st);
}

CNA_EXPORT CNA_STATUS cnaGetNPARCount(const cnaNparPCIFunctionConfig* configs, uint32_t* count) {
  if (!configs || !count) return CNA_STATUS_INVALID_PARAMETER;
  wzAccessMutexGuard access;
  uint32_t n = 0;
  for (uint32_t i = 0; i < CNA_NPAR_FUNCTIONS; ++i)
    if (configs[i].functionType == 1) ++n;
  *count = n;
  return CNA_STATUS_SUCCESS;
}

CNA_EXPORT CNA_STATUS cnaNparGetPCIFunctionConfigBySerialID(const char* serial, cnaNparPCIFunctionConfig* configs) {
  if (!serial) return CNA_STATUS_INVALID_PARAMETER;
  std::vector<cnaNparMgmtFuncEntry> names(256);
  uint32_t port = 0, count = 0;
  if (CNA_STATUS st = cnaNparGetMgmtFunc(names.data(), &port, &count)) return st;
  for (uint32_t i = 0; i < count && i < names.size(); ++i) {
    char found[CNA_NPAR_SERIAL_ID_SIZE] = {};
    if (CNA_STATUS st = cnaNparGetSerialID(names[i].name, found)) {
      LOG_ERROR("cnaNparGetPCIFunctionConfigBySerialID: cnaNparGetSerialID( %s ) failed with CNA_STATUS: %u",
                names[i].name, st);
      continue;
    }
    found[sizeof found - 1] = '\0';
    if (std::strcmp(found, serial) == 0) return cnaNparGetPCIFunctionConfig(names[i].name, configs);
  }
  return CNA_STATUS_NOT_FOUND;
}

uint16_t cnaNparEntryChecksum(const uint8_t* words, uint32_t length) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < (length - 2) / 2; ++i) sum += uint32_t(words[2 * i]) | uint32_t(words[2 * i + 1]) << 8;
  return static_cast<uint16_t>(0u - sum);
}

uint32_t cnaNparFunctionEntryBase(uint32_t function) {
  static constexpr uint32_t kBase[8] = {0, 0, 2, 2, 4, 4, 6, 6};
  return function < 8 ? kBase[function] : 0;
}

namespace {

void putU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaSaveNparSettings(const char* name, const cnaNparBandwidthSettings* settings) {
  if (!settings) return CNA_STATUS_INVALID_PARAMETER;
  wzAccessMutexGuard access;
  std::unique_ptr<uint8_t[]> region(new (std::nothrow) uint8_t[CNA_NPAR_ACTIVE_REGION_SIZE]());
  if (!region) return CNA_STATUS_MEMORY_ALLOCATION;
  const char* shown = name ? name : "";
  uint32_t status = wz_r4v_read_active_npar_region(name, CNA_NPAR_ACTIVE_REGION_SIZE, region.get());
  if (status != 0) {
    LOG_ERROR("cnaSaveNparSettings: wz_r4v_read_active_npar_region( %s ) failed with WZ_STATUS: %u", shown, status);
    return cnaMapNparStatus(status);
  }
  const uint32_t mask = settings->entry[0].selectionMask;
  // Bits 4k to 4k+3 select function k; bits 29 to 31 are not looked at.
  for (uint32_t bit = 0; bit <= 28; ++bit) {
    if ((mask & (1u << bit)) == 0) continue;
    const uint32_t k = bit / 4;
    uint8_t* entry = region.get() + kNparEntrySize * k;
    putU16(entry + kNparMaxBandwidthAt, settings->entry[k].maxBandwidth);
    putU16(entry + kNparMinBandwidthAt, settings->entry[k].minBandwidth);
    std::printf("Saving in netmivo k=%d,min,max=%d,%d\n", static_cast<int>(k), settings->entry[k].minBandwidth,
                settings->entry[k].maxBandwidth);
  }
  status = wz_r4v_write_active_npar_region(name, CNA_NPAR_ACTIVE_REGION_SIZE, region.get());
  if (status != 0)
    LOG_ERROR("cnaSaveNparSettings: wz_r4v_write_active_npar_region( %s ) failed with WZ_STATUS: %u", shown, status);
  return cnaMapNparStatus(status);
}
