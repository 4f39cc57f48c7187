/* The maker's NIC library as a Windows host without any of the maker's
 * adapters answers it: no ports, no device to open by name, and so no handle
 * that any per-device entry point could be given. */
#include <stddef.h>
#include <stdint.h>

#include "features.h"
#include <string.h>

#define WZ_API_EXPORT __declspec(dllexport)
#define WZ_STATUS_SUCCESS 0u
#define WZ_STATUS_INVALID_PARAMETER 1u
#define WZ_STATUS_NOT_FOUND 5u
#define WZ_STATUS_INVALID_HANDLE 10u

WZ_API_EXPORT uint32_t wz_get_adapter_ports(char (*names)[64], uint32_t* count) {
  if (!names || !count) return WZ_STATUS_INVALID_PARAMETER;
  *count = 0;
  return WZ_STATUS_SUCCESS;
}

WZ_API_EXPORT uint32_t wz_open_handle(const char* deviceName, void** handle, uint32_t options, uint32_t reserved1,
                                      uint32_t reserved2) {
  (void)options, (void)reserved1, (void)reserved2;
  if (!deviceName || !handle) return WZ_STATUS_INVALID_PARAMETER;
  *handle = NULL;
  return WZ_STATUS_NOT_FOUND;
}

WZ_API_EXPORT uint32_t wz_read_nic_param(const char* deviceName, const char* parameter, char* text) {
  if (!deviceName || !parameter || !text) return WZ_STATUS_INVALID_PARAMETER;
  return WZ_STATUS_NOT_FOUND;
}

WZ_API_EXPORT uint32_t wz_write_nic_param(const char* deviceName, const char* parameter, const char* value,
                                          const char* reset) {
  if (!deviceName || !parameter || !value || !reset) return WZ_STATUS_INVALID_PARAMETER;
  return WZ_STATUS_NOT_FOUND;
}

WZ_API_EXPORT uint32_t wz_r4v_freemem(void* table) {
  (void)table;
  return WZ_STATUS_SUCCESS;
}

STANDIN_FEATURE_WORD(wz_nic_set_api_features, wz_nic_get_api_features)

WZ_API_EXPORT uint32_t wz_module_cleanup(void) { return WZ_STATUS_SUCCESS; }

/* Every other entry point takes an open device first; none can exist. The
 * further arguments are the caller's to clean up (x64 calling convention). */
#define WZ_PER_DEVICE(name) \
  WZ_API_EXPORT uint32_t name(void* handle) { (void)handle; return WZ_STATUS_INVALID_HANDLE; }
WZ_PER_DEVICE(wz_close_handle)
WZ_PER_DEVICE(wz_get_port_number)
WZ_PER_DEVICE(wz_get_serial_id)
WZ_PER_DEVICE(wz_get_functn_id)
WZ_PER_DEVICE(wz_get_chip_model)
WZ_PER_DEVICE(wz_get_chip_revision_bin)
WZ_PER_DEVICE(wz_get_adapter_model)
WZ_PER_DEVICE(wz_get_driver_version)
WZ_PER_DEVICE(wz_get_active_fw_version)
WZ_PER_DEVICE(wz_get_fw_flash_version)
WZ_PER_DEVICE(wz_IsWindows5xDriverActive)
WZ_PER_DEVICE(wz_get_current_mac)
WZ_PER_DEVICE(wz_get_permanent_mac)
WZ_PER_DEVICE(wz_get_camram_macaddr)
WZ_PER_DEVICE(wz_change_parity_control_field)
WZ_PER_DEVICE(wz_check_parity_control_field)
WZ_PER_DEVICE(wz_change_pxe_status)
WZ_PER_DEVICE(wz_check_pxe_status)
WZ_PER_DEVICE(wz_change_wol_status)
WZ_PER_DEVICE(wz_check_wol_status)
WZ_PER_DEVICE(wz_get_dcbx_tlv_v2)
WZ_PER_DEVICE(wz_get_link_status)
WZ_PER_DEVICE(wz_get_link_speed)
WZ_PER_DEVICE(wz_get_duplex_settings)
WZ_PER_DEVICE(wz_statistics_info)
WZ_PER_DEVICE(wz_get_temperature)
WZ_PER_DEVICE(wz_get_vmq_info)
WZ_PER_DEVICE(wz_get_vmq_status)
WZ_PER_DEVICE(wz_get_sriov_vport_info)
WZ_PER_DEVICE(wz_set_sriov_vf_bw)
WZ_PER_DEVICE(wz_set_sriov_vf_anti_mac_spoof_chk)
WZ_PER_DEVICE(wz_set_sriov_vf_port_vlan_id)
WZ_PER_DEVICE(wz_set_sriov_vf_mac_address)
WZ_PER_DEVICE(wz_sriov_create_vfs)
WZ_PER_DEVICE(wz_get_sriov_vf_info)
WZ_PER_DEVICE(wz_get_sriov_pf_info)
WZ_PER_DEVICE(wz_change_sriov_status)
WZ_PER_DEVICE(wz_get_sriov_status)
WZ_PER_DEVICE(wz_r4v_get_flt)
WZ_PER_DEVICE(wz_r4v_read_flash_region)
WZ_PER_DEVICE(wz_r4v_write_flash_region)
WZ_PER_DEVICE(wz_get_fw_mini_dump)
WZ_PER_DEVICE(wz_get_fw_mini_dump_capture_mask)
WZ_PER_DEVICE(wz_set_fw_mini_dump_capture_mask)
WZ_PER_DEVICE(wz_hw_test)
WZ_PER_DEVICE(wz_cr_test)
WZ_PER_DEVICE(wz_eeprom_test)
WZ_PER_DEVICE(wz_int_test)
WZ_PER_DEVICE(wz_link_test)
WZ_PER_DEVICE(wz_led_test)
WZ_PER_DEVICE(wz_elb_test)
WZ_PER_DEVICE(wz_ilb_test)
WZ_PER_DEVICE(wz_beacon_test)
WZ_PER_DEVICE(wz_get_beacon_state)
