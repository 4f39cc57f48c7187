// Status codes of the flash-update library. 0 is success; the interface glue
// turns every other code into an interface status (cnaMapWZFUStatus).
#pragma once

#include <cstdint>

typedef uint32_t WZFU_STATUS;

enum WZFU_STATUS_CODE : WZFU_STATUS {
  WZFU_STATUS_SUCCESS = 0,
  WZFU_STATUS_FAILURE = 1,                     // null argument or callback failure
  WZFU_STATUS_UNSUPPORTED_DEVICE = 2,          // device ID not in the table or family not handled
  WZFU_STATUS_UNSUPPORTED_CHIP_REVISION = 3,
  WZFU_STATUS_MEMORY_ALLOC_FAILURE = 4,
  WZFU_STATUS_IMAGE_MISMATCH = 5,              // image does not match the adapter
  WZFU_STATUS_ILT_SIGNATURE_MISMATCH = 6,
  WZFU_STATUS_BIOS_SIGNATURE_CORRUPT = 7,
  WZFU_STATUS_IMAGE_COMBINE_FAILURE = 8,       // not every component could be merged
  WZFU_STATUS_CARD_TYPE_LIST_MISSING = 9,      // also a fault in a board-configuration text
  WZFU_STATUS_BOOT_CODE_WRITE_FAILURE = 10,
  WZFU_STATUS_LUMTUNE_WRITE_FAILURE = 11,
  WZFU_STATUS_NOT_ACTIVATED = 12,
  WZFU_STATUS_VPD_PARSE_ERROR = 13,
  WZFU_STATUS_BLANK_VPD = 14,
  WZFU_STATUS_VPD_FORMAT_ERROR = 15,
  WZFU_STATUS_VPD_CODE_NOT_FOUND = 16,
  WZFU_STATUS_VPD_CHECKSUM_ERROR = 17,
  WZFU_STATUS_FLT_READ_FAILURE = 18,           // flash layout table or VPD region missing
  WZFU_STATUS_BOOT_LOADER_WRITE_FAILURE = 19,
  WZFU_STATUS_CRBINIT_WRITE_FAILURE = 20,
  WZFU_STATUS_NIC_BOOT_CODE_WRITE_FAILURE = 21,
  WZFU_STATUS_ISCSI_BOOT_CODE_WRITE_FAILURE = 22,
  WZFU_STATUS_FCOE_BOOT_CODE_WRITE_FAILURE = 23,
  WZFU_STATUS_FIRMWARE_WRITE_FAILURE = 24,
  WZFU_STATUS_ILT_CORRUPT = 25,                // unrecognised ILT header
  WZFU_STATUS_CHIP_VERSION_MISMATCH = 26,      // no firmware for the chip revision
  WZFU_STATUS_NULL_POINTER = 27,               // null out pointer
  WZFU_STATUS_REGION_NOT_FOUND = 28,           // region not in the flash layout
  WZFU_STATUS_MINIDUMP_TEMPLATE_WRITE_FAILURE = 34,
  WZFU_STATUS_RESET_SEQUENCE_WRITE_FAILURE = 35,
  WZFU_STATUS_POST_VALIDATION_FAILURE = 36,    // adapter ROM differs from the image
  WZFU_STATUS_FLASH_READ_FAILURE = 37,         // also: no valid region in the layout
  WZFU_STATUS_VPD_UPDATE_FAILURE = 39,
};
