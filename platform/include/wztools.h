/* The maker's NIC library (WZtools) for the R4V, Corla and Brisa families, as
 * the library calls it. Every entry point answers a WZ_STATUS (0 success);
 * outputs are valid only after 0. Usable from C and C++. */
#ifndef WZTOOLS_H
#define WZTOOLS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define WZ_API __declspec(dllimport)
#else
#define WZ_API __attribute__((visibility("default")))
#endif

typedef uint32_t WZ_STATUS;

/* An open device (one NIC function), opened by its port name. */
typedef struct wz_device* WZ_HANDLE;

/* Status values. 1 to 38 share their meaning (and number) with the
 * interface's status codes; the rest are the library's own. */
#define WZ_STATUS_SUCCESS 0u
#define WZ_STATUS_INVALID_PARAMETER 1u
#define WZ_STATUS_BUFFER_TOO_SMALL 2u
#define WZ_STATUS_NOT_FOUND 5u
#define WZ_STATUS_OUT_OF_RANGE 9u
#define WZ_STATUS_INVALID_HANDLE 10u
#define WZ_STATUS_NO_MEMORY 13u
#define WZ_STATUS_SYSTEM_ERROR 14u
#define WZ_STATUS_LINK_DOWN 15u
#define WZ_STATUS_BUSY 17u
#define WZ_STATUS_NO_RESOURCES 18u
#define WZ_STATUS_FLASH_READ_ERROR 26u
#define WZ_STATUS_FLASH_WRITE_ERROR 27u
#define WZ_STATUS_FLASH_DATA_ERROR 28u
#define WZ_STATUS_NOT_SUPPORTED 29u
#define WZ_STATUS_DRIVER_NOT_INSTALLED 31u
#define WZ_STATUS_NO_DCBX_CONFIG 34u
#define WZ_STATUS_LAST_SHARED 38u
#define WZ_STATUS_PCI_ERROR 39u
/* 40 to 45 and 47 to 50: failures inside the library. */
#define WZ_STATUS_LIBRARY_ERROR_FIRST 40u
#define WZ_STATUS_LIBRARY_ERROR 40u
#define WZ_STATUS_DRIVER_IOCTL_ERROR 41u
#define WZ_STATUS_DRIVER_TIMEOUT 42u
#define WZ_STATUS_FIRMWARE_ERROR 43u
#define WZ_STATUS_PARAMETER_UNKNOWN 44u
#define WZ_STATUS_PARAMETER_INVALID 45u
#define WZ_STATUS_INTERNAL_ERROR 46u
#define WZ_STATUS_LIBRARY_ERROR_LAST 50u
/* 51 to 59: further failures without a counterpart. */
#define WZ_STATUS_UNKNOWN_DEVICE 51u
#define WZ_STATUS_RESPONSE_TOO_SMALL 60u

/* Sizes of the areas the entry points fill. */
#define WZ_MAX_PORTS 128
#define WZ_PORT_NAME_LEN 64
#define WZ_TEXT_LEN 64             /* serial, model, driver and firmware texts */
#define WZ_PARAM_TEXT_LEN 256      /* wz_read_nic_param answer */
#define WZ_CURRENT_MAC_AREA 30
#define WZ_PERMANENT_MAC_AREA 120
#define WZ_CAMRAM_ENTRIES 16       /* 6-byte MAC addresses: 96 bytes */
#define WZ_STATISTICS_SIZE 1088    /* 136 u64 counters */
#define WZ_DCBX_TLV_SIZE 1960
#define WZ_EEPROM_INFO_LEN 256
#define WZ_SRIOV_VPORT_INFO_SIZE 120
#define WZ_SRIOV_VF_INFO_SIZE 1104
#define WZ_SRIOV_PF_INFO_SIZE 104

/* A MAC address in an 8-byte slot, passed by value. */
typedef struct wz_mac_slot {
  uint8_t bytes[8];
} WZ_MAC_SLOT;

/* ---- handles ---------------------------------------------------------- */
/* options, reserved1, reserved2: 0 (the library's callers always pass 0). */
WZ_API WZ_STATUS wz_open_handle(const char* deviceName, WZ_HANDLE* handle, uint32_t options,
                                uint32_t reserved1, uint32_t reserved2);
WZ_API WZ_STATUS wz_close_handle(WZ_HANDLE handle);

/* ---- enumeration and identity ----------------------------------------- */
WZ_API WZ_STATUS wz_get_adapter_ports(char names[][WZ_PORT_NAME_LEN], uint32_t* count);
WZ_API WZ_STATUS wz_get_port_number(WZ_HANDLE handle, uint32_t* portNumber);
WZ_API WZ_STATUS wz_get_serial_id(WZ_HANDLE handle, char serial[WZ_TEXT_LEN]);
WZ_API WZ_STATUS wz_get_functn_id(WZ_HANDLE handle, uint32_t* functionId);
WZ_API WZ_STATUS wz_get_chip_model(WZ_HANDLE handle, uint32_t* pciDeviceId);
WZ_API WZ_STATUS wz_get_chip_revision_bin(WZ_HANDLE handle, uint32_t* revision);
WZ_API WZ_STATUS wz_get_adapter_model(WZ_HANDLE handle, char model[WZ_TEXT_LEN]);
WZ_API WZ_STATUS wz_get_driver_version(WZ_HANDLE handle, char version[WZ_TEXT_LEN]);
WZ_API WZ_STATUS wz_get_active_fw_version(WZ_HANDLE handle, char version[WZ_TEXT_LEN]);
WZ_API WZ_STATUS wz_get_fw_flash_version(WZ_HANDLE handle, char version[WZ_TEXT_LEN]);
WZ_API WZ_STATUS wz_IsWindows5xDriverActive(WZ_HANDLE handle, uint32_t* active);

/* ---- MAC addresses ---------------------------------------------------- */
WZ_API WZ_STATUS wz_get_current_mac(WZ_HANDLE handle, uint8_t* area, uint32_t size);
WZ_API WZ_STATUS wz_get_permanent_mac(WZ_HANDLE handle, uint8_t* area, uint32_t size);
/* list: WZ_CAMRAM_ENTRIES addresses of 6 bytes, entry n for PCI function n. */
WZ_API WZ_STATUS wz_get_camram_macaddr(WZ_HANDLE handle, uint8_t list[WZ_CAMRAM_ENTRIES][6]);

/* ---- driver parameters, by device name -------------------------------- */
/* text: WZ_PARAM_TEXT_LEN bytes; the value stands between '[' and ']'. */
WZ_API WZ_STATUS wz_read_nic_param(const char* deviceName, const char* parameter, char* text);
/* reset: "Reset" applies at once, "NoReset" defers to the next reset. */
WZ_API WZ_STATUS wz_write_nic_param(const char* deviceName, const char* parameter, const char* value,
                                    const char* reset);

/* ---- device features --------------------------------------------------- */
WZ_API WZ_STATUS wz_change_parity_control_field(WZ_HANDLE handle, uint32_t value);
WZ_API WZ_STATUS wz_check_parity_control_field(WZ_HANDLE handle, uint32_t* setting, uint32_t* second);
WZ_API WZ_STATUS wz_change_pxe_status(WZ_HANDLE handle, uint32_t enable);
WZ_API WZ_STATUS wz_check_pxe_status(WZ_HANDLE handle, uint32_t* enabled);
WZ_API WZ_STATUS wz_change_wol_status(WZ_HANDLE handle, uint32_t enable);
WZ_API WZ_STATUS wz_check_wol_status(WZ_HANDLE handle, uint32_t* enabled);
/* length: in the buffer's size, out the bytes filled. */
WZ_API WZ_STATUS wz_get_dcbx_tlv_v2(WZ_HANDLE handle, void* buffer, uint32_t* length, uint64_t flags);

/* ---- link and statistics ---------------------------------------------- */
WZ_API WZ_STATUS wz_get_link_status(WZ_HANDLE handle, uint32_t* status);  /* 0 up */
WZ_API WZ_STATUS wz_get_link_speed(WZ_HANDLE handle, uint32_t* speed);    /* Mbit/s x 10000 */
WZ_API WZ_STATUS wz_get_duplex_settings(WZ_HANDLE handle, uint32_t* fullDuplex);
WZ_API WZ_STATUS wz_statistics_info(WZ_HANDLE handle, uint64_t counters[WZ_STATISTICS_SIZE / 8]);
WZ_API WZ_STATUS wz_get_temperature(WZ_HANDLE handle, uint32_t* celsius, uint64_t value);

/* ---- VMQ and SR-IOV (records in the library's own layouts) ------------ */
WZ_API WZ_STATUS wz_get_vmq_info(WZ_HANDLE handle, void* buffer, uint64_t size);
WZ_API WZ_STATUS wz_get_vmq_status(WZ_HANDLE handle, void* buffer, uint64_t size);
WZ_API WZ_STATUS wz_get_sriov_vport_info(WZ_HANDLE handle, void* record, uint64_t value);
WZ_API WZ_STATUS wz_set_sriov_vf_bw(WZ_HANDLE handle, uint32_t function, uint32_t first, uint32_t second,
                                    uint64_t value);
WZ_API WZ_STATUS wz_set_sriov_vf_anti_mac_spoof_chk(WZ_HANDLE handle, uint32_t function, uint32_t on,
                                                    uint64_t value);
WZ_API WZ_STATUS wz_set_sriov_vf_port_vlan_id(WZ_HANDLE handle, uint32_t function, uint32_t vlanId,
                                              uint64_t value);
WZ_API WZ_STATUS wz_set_sriov_vf_mac_address(WZ_HANDLE handle, uint32_t function, WZ_MAC_SLOT mac,
                                             uint64_t value);
WZ_API WZ_STATUS wz_sriov_create_vfs(WZ_HANDLE handle, uint32_t count, uint64_t value);
WZ_API WZ_STATUS wz_get_sriov_vf_info(WZ_HANDLE handle, uint32_t function, void* record, uint64_t value);
WZ_API WZ_STATUS wz_get_sriov_pf_info(WZ_HANDLE handle, void* record, uint64_t value);
WZ_API WZ_STATUS wz_change_sriov_status(WZ_HANDLE handle, uint32_t* first, uint32_t* second, uint32_t* third,
                                        uint64_t value);
WZ_API WZ_STATUS wz_get_sriov_status(WZ_HANDLE handle, uint32_t* first, uint32_t* second, uint32_t* third,
                                     uint32_t* fourth);

/* ---- flash ------------------------------------------------------------ */
/* table: the flash layout table, owned by the library; give it back with
 * wz_r4v_freemem. length: its size in bytes. */
WZ_API WZ_STATUS wz_r4v_get_flt(WZ_HANDLE handle, void** table, uint32_t* length);
WZ_API WZ_STATUS wz_r4v_freemem(void* table);
/* 0 means the buffer holds (or was written as) the whole region. */
WZ_API WZ_STATUS wz_r4v_read_flash_region(WZ_HANDLE handle, uint32_t region, uint32_t size, void* buffer);
WZ_API WZ_STATUS wz_r4v_write_flash_region(WZ_HANDLE handle, uint32_t region, uint32_t size, const void* buffer);

/* ---- firmware dumps ---------------------------------------------------- */
/* size: the buffer's size; written: bytes of the dump; options: 0. */
WZ_API WZ_STATUS wz_get_fw_mini_dump(WZ_HANDLE handle, void* buffer, uint32_t size, uint32_t* written,
                                     uint32_t options);
WZ_API WZ_STATUS wz_get_fw_mini_dump_capture_mask(WZ_HANDLE handle, uint32_t* mask);
WZ_API WZ_STATUS wz_set_fw_mini_dump_capture_mask(WZ_HANDLE handle, uint32_t mask);

/* ---- tests and beacon -------------------------------------------------- */
WZ_API WZ_STATUS wz_hw_test(WZ_HANDLE handle, uint32_t* result);
WZ_API WZ_STATUS wz_cr_test(WZ_HANDLE handle, uint32_t* result);
/* info: infoSize (in/out, WZ_EEPROM_INFO_LEN) bytes of text. */
WZ_API WZ_STATUS wz_eeprom_test(WZ_HANDLE handle, uint32_t* result, char* info, uint32_t* infoSize);
WZ_API WZ_STATUS wz_int_test(WZ_HANDLE handle, uint32_t* result);
WZ_API WZ_STATUS wz_link_test(WZ_HANDLE handle, uint32_t* result);
WZ_API WZ_STATUS wz_led_test(WZ_HANDLE handle, uint32_t* result);
WZ_API WZ_STATUS wz_elb_test(WZ_HANDLE handle, uint32_t* result);
WZ_API WZ_STATUS wz_ilb_test(WZ_HANDLE handle, uint32_t* result);
WZ_API WZ_STATUS wz_beacon_test(WZ_HANDLE handle, uint32_t on);
WZ_API WZ_STATUS wz_get_beacon_state(WZ_HANDLE handle, uint32_t* on);

/* ---- life cycle -------------------------------------------------------- */
WZ_API WZ_STATUS wz_nic_set_api_features(uint32_t features);
WZ_API WZ_STATUS wz_nic_get_api_features(uint32_t* features);
WZ_API WZ_STATUS wz_module_cleanup(void);

/* The short open: no options. */
static inline WZ_STATUS wz_open_handle_by_name(const char* deviceName, WZ_HANDLE* handle) {
  return wz_open_handle(deviceName, handle, 0, 0, 0);
}

#ifdef __cplusplus
}  /* extern "C" */

/* C++ callers may use the two-argument forms under the entry points' names. */
inline WZ_STATUS wz_open_handle(const char* deviceName, WZ_HANDLE* handle) {
  return wz_open_handle(deviceName, handle, 0, 0, 0);
}
/* Asks by device name: opens the device, asks, closes it. */
inline WZ_STATUS wz_IsWindows5xDriverActive(const char* deviceName, uint32_t* active) {
  WZ_HANDLE h = nullptr;
  WZ_STATUS st = wz_open_handle(deviceName, &h, 0, 0, 0);
  if (st != WZ_STATUS_SUCCESS) return st;
  st = wz_IsWindows5xDriverActive(h, active);
  wz_close_handle(h);
  return st;
}
#endif

#endif /* WZTOOLS_H */
