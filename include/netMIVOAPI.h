/*
 * netMIVOAPI: management interface of converged network adapters.
 *
 * Plain C functions; every function answers a CNA_STATUS (0 success), results
 * come back through pointer arguments. Compiles as C11 and as C++.
 * Records that cross the interface keep their byte layout; sizes and offsets
 * are checked at compile time.
 */
#ifndef NETMIVOAPI_H
#define NETMIVOAPI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define CNA_EXTERN_C extern "C"
#define CNA_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define CNA_EXTERN_C
#define CNA_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#if defined(_WIN32)
#define CNA_API CNA_EXTERN_C __declspec(dllexport)
#else
#define CNA_API CNA_EXTERN_C __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#include <uchar.h>
typedef char16_t CNA_WCHAR;
#else
#include <uchar.h>
typedef char16_t CNA_WCHAR; /* UTF-16 text in records */
#endif

typedef uint32_t CNA_STATUS;
typedef uint32_t CNA_HANDLE;
typedef uint8_t CNA_BOOL;

/* ---- status codes ---------------------------------------------------- */
/* @section status */
#define CNA_STATUS_SUCCESS                     0u
#define CNA_STATUS_INVALID_PARAMETER           1u
#define CNA_STATUS_BUFFER_TOO_SMALL            2u
#define CNA_STATUS_NOT_SUPPORTED_BY_OS         3u
#define CNA_STATUS_NOT_TARVEX_PORT             4u
#define CNA_STATUS_NOT_FOUND                   5u
#define CNA_STATUS_MULTIPLE_MATCHES            6u
#define CNA_STATUS_NOT_FOR_INTERFACE           7u
#define CNA_STATUS_NOT_FOR_PORT_TYPE           8u
#define CNA_STATUS_OUT_OF_RANGE                9u
#define CNA_STATUS_INVALID_HANDLE              10u
#define CNA_STATUS_LIBRARY_NOT_LOADED          11u
#define CNA_STATUS_FILE_ACCESS                 12u
#define CNA_STATUS_MEMORY_ALLOCATION           13u
#define CNA_STATUS_SYSTEM_CALL_FAILED          14u
#define CNA_STATUS_LINK_DOWN                   15u
#define CNA_STATUS_ATOMIC_OPERATION            16u
#define CNA_STATUS_BUSY                        17u
#define CNA_STATUS_OUT_OF_RESOURCES            18u
#define CNA_STATUS_NOT_AVAILABLE               19u
#define CNA_STATUS_CONFIG_CONFLICT             20u
#define CNA_STATUS_MUTEX_ERROR                 21u
#define CNA_STATUS_COM_ERROR                   22u
#define CNA_STATUS_WMI_CONNECT                 23u
#define CNA_STATUS_WMI_ATTRIBUTE               24u
#define CNA_STATUS_DEMO_PROPERTY_NOT_FOUND     25u
#define CNA_STATUS_FLASH_READ                  26u
#define CNA_STATUS_FLASH_WRITE                 27u
#define CNA_STATUS_FLASH_DATA_INVALID          28u
#define CNA_STATUS_NOT_SUPPORTED               29u
#define CNA_STATUS_PARTIAL_RESULTS             30u
#define CNA_STATUS_DRIVER_NOT_INSTALLED        31u
#define CNA_STATUS_IMAGE_MISMATCH              32u
#define CNA_STATUS_IMAGE_CORRUPT               33u
#define CNA_STATUS_NO_TLV_CONFIG               34u
#define CNA_STATUS_WZNIC_NOT_FOUND             35u
#define CNA_STATUS_WZNIC_READ_PARAM            36u
#define CNA_STATUS_WZNIC_WRITE_PARAM           37u
#define CNA_STATUS_FCOE_DATA                   38u
#define CNA_STATUS_REGISTRY                    39u
#define CNA_STATUS_PCI_ERROR                   40u
#define CNA_STATUS_WZTOOLS_ERROR               41u
#define CNA_STATUS_WZVTAPI_ERROR               42u
#define CNA_STATUS_TRANSCEIVER                 43u
#define CNA_STATUS_TIMEOUT                     44u
#define CNA_STATUS_NPAR_MGMT_NOT_FOUND         45u
#define CNA_STATUS_CHIP_RESET_FAILED           46u
#define CNA_STATUS_VPD_PARSE                   47u
#define CNA_STATUS_INVALID_MAC                 48u
#define CNA_STATUS_FLASH_LOAD_FAILED           49u
#define CNA_STATUS_REBOOT_REQUIRED             50u
#define CNA_STATUS_UNKNOWN_CHIP_ID             51u
#define CNA_STATUS_IMAGE_ILT_SIGNATURE         52u
#define CNA_STATUS_IMAGE_BIOS_SIGNATURE        53u
#define CNA_STATUS_IMAGE_NO_CARD_TYPE_LIST     54u
#define CNA_STATUS_LUMTUNE_WRITE               55u
#define CNA_STATUS_FLASH_NOT_ACTIVATED         56u
#define CNA_STATUS_BLANK_VPD                   57u
#define CNA_STATUS_VPD_CODE_NOT_FOUND          58u
#define CNA_STATUS_VPD_CHECKSUM                59u
#define CNA_STATUS_FLT_READ                    60u
#define CNA_STATUS_BOOT_CODE_WRITE             61u
#define CNA_STATUS_CRB_INIT_WRITE              62u
#define CNA_STATUS_NIC_BOOT_CODE_WRITE         63u
#define CNA_STATUS_ISCSI_BOOT_CODE_WRITE       64u
#define CNA_STATUS_FCOE_BOOT_CODE_WRITE        65u
#define CNA_STATUS_FIRMWARE_WRITE              66u
#define CNA_STATUS_IMAGE_ILT_CORRUPT           67u
#define CNA_STATUS_CHIP_VERSION_MISMATCH       68u
/* 69 and 70 carry no meaning of their own ("Undefined error"). */
#define CNA_STATUS_REBOOT_AND_RETRY            71u
#define CNA_STATUS_MINIDUMP_TEMPLATE_WRITE     72u
#define CNA_STATUS_RESET_SEQUENCE_WRITE        73u
#define CNA_STATUS_ROM_VALIDATION_FAILED       74u
#define CNA_STATUS_FLASH_REGION_READ           75u
#define CNA_STATUS_INVALID_PREFERRED_PRIMARY   76u
#define CNA_STATUS_LAST                        76u
/* @end status */

/* ---- value types: MAC, WWN, FC address, IP address, GUID -------------- */
/* @section types */
/* MAC address in transmission order. Passed by value in one 8-byte slot and
 * kept in 8-byte slots inside records; the last two bytes carry nothing and
 * are cleared by every function that fills one. */
typedef struct MACADDR {
  uint8_t addr[6];
  uint8_t reserved[2];
} MACADDR;
CNA_STATIC_ASSERT(sizeof(MACADDR) == 8, "MACADDR is one 8-byte slot");
CNA_STATIC_ASSERT(offsetof(MACADDR, addr) == 0, "MACADDR.addr");

/* World-wide name; byte 0 is printed first. */
typedef struct WWN {
  uint8_t bytes[8];
} WWN;
CNA_STATIC_ASSERT(sizeof(WWN) == 8, "WWN is 8 bytes");

/* Fibre Channel address; byte 0 is printed first. */
typedef struct FCADDR {
  uint8_t bytes[3];
} FCADDR;
CNA_STATIC_ASSERT(sizeof(FCADDR) == 3, "FCADDR is 3 bytes");

#define CNA_IPADDR_NONE 0u
#define CNA_IPADDR_IPV4 1u
#define CNA_IPADDR_IPV6 2u

/* IP address: an IPv4 address sits in the first 4 bytes, network order. */
typedef struct cnaIPAddr {
  uint8_t address[16];
  uint8_t kind;         /* CNA_IPADDR_NONE, _IPV4 or _IPV6 */
  uint8_t prefixLength; /* 0 none */
  uint32_t scopeId;     /* 0 none */
} cnaIPAddr;
CNA_STATIC_ASSERT(sizeof(cnaIPAddr) == 24, "cnaIPAddr is 24 bytes");
CNA_STATIC_ASSERT(offsetof(cnaIPAddr, address) == 0, "cnaIPAddr.address");
CNA_STATIC_ASSERT(offsetof(cnaIPAddr, kind) == 16, "cnaIPAddr.kind");
CNA_STATIC_ASSERT(offsetof(cnaIPAddr, prefixLength) == 17, "cnaIPAddr.prefixLength");
CNA_STATIC_ASSERT(offsetof(cnaIPAddr, scopeId) == 20, "cnaIPAddr.scopeId");

/* The Windows 16-byte GUID; the guard lets a caller include the system's own. */
#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;
#endif
CNA_STATIC_ASSERT(sizeof(GUID) == 16, "GUID is 16 bytes");
CNA_STATIC_ASSERT(offsetof(GUID, Data2) == 4, "GUID.Data2");
CNA_STATIC_ASSERT(offsetof(GUID, Data3) == 6, "GUID.Data3");
CNA_STATIC_ASSERT(offsetof(GUID, Data4) == 8, "GUID.Data4");
/* @end types */

/* ---- library life cycle, feature words, version, memory ---------------- */
/* @section lifecycle */
/* Starts the host's use of the library; always 0. */
CNA_API CNA_STATUS cnaLoadLibrary(void);
/* Ends the host's use of the library; always 0. */
CNA_API CNA_STATUS cnaFreeLibrary(void);
/* "02.00.25"; 2 with a cut text when size is not larger than its length. */
CNA_API CNA_STATUS cnaGetVersion(char* buffer, size_t size);
/* The API feature word (default 2). */
CNA_API CNA_STATUS cnaGetAPIFeatures(uint32_t* features);
CNA_API CNA_STATUS cnaSetAPIFeatures(uint32_t features);
/* The NIC library's own feature word, passed through. */
CNA_API CNA_STATUS cnaWZToolsSetAPIFeatures(uint32_t features);
CNA_API CNA_STATUS cnaWZToolsGetAPIFeatures(uint32_t* features);
/* Releases memory the library allocated for the caller; 1 for NULL. */
CNA_API CNA_STATUS cnaFreeMem(void* p);
/* Bit 0x1: leave the Corla family out of the cache. */
#define CNA_API_FEATURE_BM1_SUPPRESS_CORLA 0x1u

/* NPAR management functions: up to 256 names of 64 bytes each. */
typedef struct {
  char name[64];
} cnaNparMgmtFuncEntry;
CNA_STATIC_ASSERT(sizeof(cnaNparMgmtFuncEntry) == 64, "cnaNparMgmtFuncEntry is 64 bytes");
CNA_API CNA_STATUS cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count);
/* @end lifecycle */

/* ---- event log ---------------------------------------------------------- */
/* @section eventlog */
/* The event-log file: "stderr" selects standard error. Names of 128
 * characters or more are refused (2); a file that cannot be written gives 12. */
CNA_API CNA_STATUS cnaSetEventLogFile(const char* name);
CNA_API CNA_STATUS cnaGetEventLogFileName(char* buffer, size_t size);
/* Messages of a level below the filter are dropped: 0 trace, 1 information,
 * 2 warning, 3 error; 4 or more writes nothing (the initial filter is 5). */
CNA_API CNA_STATUS cnaSetEventLogFilter(uint32_t filter);
CNA_API CNA_STATUS cnaGetEventLogFilter(uint32_t* filter);
/* @end eventlog */

/* ---- status texts and conversions --------------------------------------- */
/* @section conversions */
/* Texts without a caller buffer live in a static buffer of each function,
 * valid until its next call and shared by all threads. The status texts and
 * team-mode texts are fixed. */
CNA_API const char* cnaGetStatusDescription(CNA_STATUS status);
CNA_API uint32_t cnaStrToBool(const char* text, uint8_t* value);
CNA_API const char* cnaTeamModeToStr(uint32_t mode);
CNA_API const char* cnaByteToStr(const uint8_t* bytes, uint32_t count);
CNA_API const char* cnaMACAddrToStr(MACADDR mac);
CNA_API const char* cnaFCADDRToStr(FCADDR address);
CNA_API char* cnaWWNToPropertyStr(WWN wwn, char* buffer, size_t size);
CNA_API const char* cnaWWNToStr(WWN wwn);
CNA_API uint32_t cnaIPAddrEqual(const cnaIPAddr* a, const cnaIPAddr* b);
CNA_API uint8_t cnaSubNetMaskToPrefixLen(const cnaIPAddr* mask);
CNA_API cnaIPAddr* cnaPrefixLenToIPv4SubNetMask(uint8_t prefixLength, cnaIPAddr* mask);
CNA_API const char* cnaIPAddrToStr(const cnaIPAddr* address);
/* @end conversions */

/* ---- handles, access mutex ---------------------------------------------- */
/* @section handles */
/* Releases every adapter, port and port-test handle of the process. */
CNA_API CNA_STATUS cnaDeleteCacheHandles(void);

/* The cross-process access mutex: a named kernel mutex that any account may
 * open. Lock answers 0 when it was taken within timeoutMs (0xFFFFFFFF: no
 * limit), else 21. */
CNA_API void* cnaCreateNetMIVOAccessMutex(const char* key, uint32_t keyLength);
CNA_API CNA_STATUS cnaDestroyNetMIVOAccessMutex(void* mutexHandle);
CNA_API CNA_STATUS cnaLockNetMIVOAccessMutex(void* mutexHandle, uint32_t timeoutMs);
CNA_API CNA_STATUS cnaUnlockNetMIVOAccessMutex(void* mutexHandle);
/* @end handles */

/* ---- utilities ----------------------------------------------------------- */
/* @section util */
/* @end util */

/* ---- access layers: interface properties, host version ------------------ */
/* @section access */
/* @end access */

/* ---- adapters, cache, host interfaces ------------------------------------ */
/* @section adapters */
/* @end adapters */

/* ---- ports and per-port settings ----------------------------------------- */
/* @section ports */
/* @end ports */

/* ---- flash images ---------------------------------------------------------- */
/* @section flash */
/* @end flash */

#endif /* NETMIVOAPI_H */
