/* The maker's NIC-partitioning library on a host without the maker's
 * adapters: no management functions, and no NPAR function of any name to
 * tell of. */
#include <stdint.h>

#include "features.h"

#define WZ_API_EXPORT __declspec(dllexport)
#define WZ_STATUS_SUCCESS 0u
#define WZ_STATUS_INVALID_PARAMETER 1u
#define WZ_STATUS_NOT_FOUND 5u

WZ_API_EXPORT uint32_t wz_npar_get_mgmt_func(void* names, uint32_t* port, uint32_t* count) {
  if (!names || !port || !count) return WZ_STATUS_INVALID_PARAMETER;
  *port = 0;
  *count = 0;
  return WZ_STATUS_SUCCESS;
}

STANDIN_FEATURE_WORD(npar_nic_set_api_features, npar_nic_get_api_features)

/* Every other entry point names an NPAR function first; none exists. The
 * further arguments are the caller's to clean up (x64 calling convention). */
#define WZ_PER_FUNCTION(name)                                  \
  WZ_API_EXPORT uint32_t name(const char* function) {          \
    return function ? WZ_STATUS_NOT_FOUND : WZ_STATUS_INVALID_PARAMETER; \
  }
WZ_PER_FUNCTION(wz_npar_get_board_info)
WZ_PER_FUNCTION(wz_get_eswitch_config)
WZ_PER_FUNCTION(wz_set_eswitch_config)
WZ_PER_FUNCTION(wz_get_eswitch_glb_stats)
WZ_PER_FUNCTION(wz_get_eswitch_vport_stats)
WZ_PER_FUNCTION(wz_get_npar_config)
WZ_PER_FUNCTION(wz_set_npar_config)
WZ_PER_FUNCTION(wz_get_port_mirror_config)
WZ_PER_FUNCTION(wz_set_port_mirror_config)
WZ_PER_FUNCTION(wz_get_pci_function_config)
WZ_PER_FUNCTION(wz_get_adapter_capabilities)
WZ_PER_FUNCTION(wz_get_eswitch_config_v2)
WZ_PER_FUNCTION(wz_set_eswitch_config_v2)
WZ_PER_FUNCTION(wz_get_eswitch_glb_stats_v2)
WZ_PER_FUNCTION(wz_get_eswitch_vport_stats_v2)
WZ_PER_FUNCTION(wz_get_npar_config_v2)
WZ_PER_FUNCTION(wz_set_npar_config_v2)
WZ_PER_FUNCTION(wz_get_pci_function_config_v2)
WZ_PER_FUNCTION(wz_r4v_read_active_npar_region_v2)
WZ_PER_FUNCTION(wz_r4v_write_active_npar_region_v2)
WZ_PER_FUNCTION(wz_r4v_read_active_npar_region)
WZ_PER_FUNCTION(wz_r4v_write_active_npar_region)
WZ_PER_FUNCTION(wz_npar_get_camram_macaddr)
WZ_PER_FUNCTION(wz_npar_get_feature_mask)
WZ_PER_FUNCTION(wz_npar_get_feature_exclusivity_mask)
WZ_PER_FUNCTION(wz_napr_get_serial_id)
WZ_PER_FUNCTION(wz_npar_get_pci_busid)
WZ_PER_FUNCTION(wz_get_interface_version)
WZ_PER_FUNCTION(wz_npar_get_func_cap_mask_array)
WZ_PER_FUNCTION(wz_check_sriov_status)
