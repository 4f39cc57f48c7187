/* The maker's NIC-partitioning library (wz_r4v_npar.dll): the calls the
 * library makes of it. Statuses are WZ_STATUS values (0 success). Every
 * function but the two feature-word calls takes as its first argument the name
 * of an NPAR management function, as wz_npar_get_mgmt_func lists them. */
#ifndef WZNPAR_H
#define WZNPAR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses of the library that its callers tell apart. */
#define WZ_NPAR_STATUS_INVALID_PARAMETER 1u
#define WZ_NPAR_STATUS_BUFFER_TOO_SMALL 2u
#define WZ_NPAR_STATUS_NOT_SUPPORTED 29u
#define WZ_NPAR_STATUS_OUT_OF_RANGE 205u
#define WZ_NPAR_STATUS_MGMT_NOT_FOUND 208u

/* One management-function name in a 64-byte entry. */
typedef struct {
  char name[64];
} wzNparMgmtFuncName;

/* Sizes of the library's records. Only the fields named below are read by the
 * library's callers; everything else is passed through. */
#define WZ_NPAR_FUNCTIONS 8u
#define WZ_NPAR_PCI_FUNCTION_CONFIG_SIZE 48u /* per function: u32 type at 8, u32 PhysicalPortNo at 32 */
#define WZ_NPAR_ADAPTER_CAPS_SIZE 48u
#define WZ_NPAR_ESWITCH_CONFIG_SIZE 64u
#define WZ_NPAR_ESWITCH_STATS_SIZE 128u
#define WZ_NPAR_CONFIG_SIZE 256u
#define WZ_NPAR_PORT_MIRROR_CONFIG_SIZE 32u
#define WZ_NPAR_CAMRAM_MAC_LIST_SIZE 64u /* one 8-byte MAC slot per function */
#define WZ_NPAR_SERIAL_ID_SIZE 64u       /* room of a serial-number text */
#define WZ_NPAR_ACTIVE_REGION_SIZE 65536u /* 256-byte entries, one per function slot */

/* Fills up to the caller's room (256 entries in every caller) with the names
 * of the NPAR management functions, the port they sit on and their count. */
uint32_t wz_npar_get_mgmt_func(wzNparMgmtFuncName* names, uint32_t* port, uint32_t* count);

/* Board information of the adapter of the NPAR function `name`, into a block
 * of `size` bytes; from byte 2048 one 8-byte entry per PCI function 0 to 7:
 * u32 MAC bytes 2..5 (most significant first), u32 MAC bytes 0..1 in bits
 * 15..0. */
uint32_t wz_npar_get_board_info(const char* name, uint32_t size, void* info);

/* Records of one size each. */
uint32_t wz_get_eswitch_config(const char* name, void* config);
uint32_t wz_set_eswitch_config(const char* name, const void* config);
uint32_t wz_get_eswitch_glb_stats(const char* name, void* stats);
uint32_t wz_get_eswitch_vport_stats(const char* name, void* stats);
uint32_t wz_get_npar_config(const char* name, void* config);
uint32_t wz_set_npar_config(const char* name, const void* config);
uint32_t wz_get_port_mirror_config(const char* name, void* config);
uint32_t wz_set_port_mirror_config(const char* name, const void* config);
/* WZ_NPAR_FUNCTIONS entries of WZ_NPAR_PCI_FUNCTION_CONFIG_SIZE bytes. */
uint32_t wz_get_pci_function_config(const char* name, void* configs);
uint32_t wz_get_adapter_capabilities(const char* name, void* caps);

/* The _v2 calls address one record of a function or virtual port (index) and
 * take the caller's buffer size: 2 when it is below the record's size. */
uint32_t wz_get_eswitch_config_v2(const char* name, uint32_t index, uint32_t size, void* config);
uint32_t wz_set_eswitch_config_v2(const char* name, uint32_t index, uint32_t size, const void* config);
uint32_t wz_get_eswitch_glb_stats_v2(const char* name, uint32_t index, uint32_t size, void* stats);
uint32_t wz_get_eswitch_vport_stats_v2(const char* name, uint32_t index, uint32_t size, void* stats);
uint32_t wz_get_npar_config_v2(const char* name, uint32_t index, uint32_t size, void* config);
uint32_t wz_set_npar_config_v2(const char* name, uint32_t index, uint32_t size, const void* config);
uint32_t wz_get_pci_function_config_v2(const char* name, uint32_t index, uint32_t size, void* configs);
uint32_t wz_r4v_read_active_npar_region_v2(const char* name, uint32_t index, uint32_t size, void* buffer);
uint32_t wz_r4v_write_active_npar_region_v2(const char* name, uint32_t index, uint32_t size, const void* buffer);

/* The active NPAR region: entry k (256 bytes at 256k) holds the u16 maximum
 * bandwidth percent at 16 and the u16 minimum at 18 of function k. */
uint32_t wz_r4v_read_active_npar_region(const char* name, uint32_t size, void* buffer);
uint32_t wz_r4v_write_active_npar_region(const char* name, uint32_t size, const void* buffer);

uint32_t wz_npar_get_camram_macaddr(const char* name, void* macs);
uint32_t wz_npar_get_feature_mask(const char* name, uint32_t* mask);
uint32_t wz_npar_get_feature_exclusivity_mask(const char* name, uint32_t* mask);
/* The adapter's serial number, NUL-terminated, into WZ_NPAR_SERIAL_ID_SIZE bytes. */
uint32_t wz_napr_get_serial_id(const char* name, char* serial);
uint32_t wz_npar_get_pci_busid(const char* name, uint32_t* busId);
uint32_t wz_get_interface_version(const char* name, uint32_t* version);
/* One capability mask per PCI function. *count is the room on entry and the
 * number of functions on return; a NULL array only asks for the count. */
uint32_t wz_npar_get_func_cap_mask_array(const char* name, uint32_t* count, uint32_t* masks);
uint32_t wz_check_sriov_status(const char* name, uint32_t* status, uint32_t flags);

/* The library's own feature word. */
uint32_t npar_nic_set_api_features(uint32_t features);
uint32_t npar_nic_get_api_features(uint32_t* features);

#ifdef __cplusplus
}
#endif

#endif
