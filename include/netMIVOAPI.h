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
/* Interface properties of team and VLAN interfaces. Interface types 2 and 3
 * carry the team interface properties; type 1 (the interface of a NIC-driver
 * port) carries none. */
#define CNA_IF_TYPE_PORT 1u
#define CNA_IF_TYPE_TEAM 2u
#define CNA_IF_TYPE_VLAN 3u

#define CNA_IF_PROP_VALUE_NUMERIC 2u
#define CNA_IF_PROP_VALUE_OPTION  3u

#define CNA_IF_PROPERTY_MAX 32
#define CNA_IF_PROPERTY_OPTIONS_MAX 16

typedef struct CNA_IF_PROPERTY {
  uint32_t PropId;
  uint32_t Reserved;
  uint32_t PropValueType; /* CNA_IF_PROP_VALUE_NUMERIC or CNA_IF_PROP_VALUE_OPTION */
  uint32_t PropValue;
  char PropValueStr[32];
  uint8_t PropOptionValues[CNA_IF_PROPERTY_OPTIONS_MAX];
  uint8_t PropOptionCount;
  uint8_t Reserved2[3];
  uint32_t PropMinValue;
  uint32_t PropMaxValue;
  uint8_t Reserved3[4];
} CNA_IF_PROPERTY;
CNA_STATIC_ASSERT(sizeof(CNA_IF_PROPERTY) == 80, "CNA_IF_PROPERTY is 80 bytes");

typedef struct CNA_IF_PROPERTY_LIST {
  CNA_IF_PROPERTY Properties[CNA_IF_PROPERTY_MAX];
  uint32_t Count;
  uint32_t IfType; /* CNA_IF_TYPE_* */
} CNA_IF_PROPERTY_LIST;
CNA_STATIC_ASSERT(sizeof(CNA_IF_PROPERTY_LIST) == 2568, "CNA_IF_PROPERTY_LIST is 2568 bytes");
CNA_STATIC_ASSERT(offsetof(CNA_IF_PROPERTY_LIST, Count) == 2560, "CNA_IF_PROPERTY_LIST.Count");
CNA_STATIC_ASSERT(offsetof(CNA_IF_PROPERTY_LIST, IfType) == 2564, "CNA_IF_PROPERTY_LIST.IfType");

/* The default team interface properties: 29 for type 1, 9 for a type other
 * than 1 to 3; for types 2 and 3 the list's type is set even on failure. */
CNA_API CNA_STATUS cnaGetDefaultIfPropertyList(uint32_t ifType, CNA_IF_PROPERTY_LIST* list);
/* Fixed texts; "Unrecognized Interface Type" for types other than 2 and 3. */
CNA_API const char* cnaGetIfPropertyDescription(uint32_t ifType, uint32_t propId);
CNA_API const char* cnaGetIfPropertyOptionDescription(uint32_t ifType, uint32_t propId, uint8_t option);
/* The interface properties of a team or VLAN interface, by its GUID name;
 * 29 (and type 1) for the interface of a NIC-driver port. */
CNA_API CNA_STATUS cnaGetIfPropertyList(const char* ifName, CNA_IF_PROPERTY_LIST* list);
CNA_API CNA_STATUS cnaSetIfPropertyList(const char* ifName, const CNA_IF_PROPERTY_LIST* list);
/* The full path of one of the maker's utilities ("wznic.exe", "wzvt.exe"):
 * the host executable's folder first, then the system directory. 0; 2 when
 * it does not fit size; 5 when it is in neither. Needs no loaded library. */
CNA_API CNA_STATUS cnaGetDriverUtilPath(const char* toolName, char* path, uint32_t size);
/* @end access */

/* ---- adapters, cache, host interfaces ------------------------------------ */
/* @section adapters */
/* adapters */
/* An adapter is the set of ports that share one serial number. Adapter
 * handles come from the opens and are released with cnaCloseAdapter. */
CNA_API CNA_STATUS cnaGetNumberOfAdapters(uint32_t* count);
/* 9 when the index is not below the number of adapters. */
CNA_API CNA_STATUS cnaOpenAdapter(uint32_t adapterIndex, CNA_HANDLE* adapterHandle);
/* The adapter that owns a port with this MAC; portIndex (may be NULL)
 * receives the port's index on the adapter. An all-zero MAC finds nothing. */
CNA_API CNA_STATUS cnaOpenAdapterByMACAddr(MACADDR mac, CNA_HANDLE* adapterHandle, uint32_t* portIndex);
/* The adapter whose node WWN (or, from the cache, a port WWN) is this WWN. */
CNA_API CNA_STATUS cnaOpenAdapterByWWN(WWN wwn, CNA_HANDLE* adapterHandle);
CNA_API CNA_STATUS cnaCloseAdapter(CNA_HANDLE adapterHandle);
/* Aliases of at most 31 characters, without line breaks, kept in the
 * property file. */
CNA_API CNA_STATUS cnaSetAdapterAlias(CNA_HANDLE adapterHandle, const char* alias);
CNA_API CNA_STATUS cnaGetAdapterAlias(CNA_HANDLE adapterHandle, char* alias, int64_t size);
/* Chip families of an adapter: the Get form answers a status and writes
 * 1 or 0; the Is form answers the byte itself, 0 when the test fails. */
CNA_API CNA_STATUS cnaGetIsR4VGenerationAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
CNA_API CNA_STATUS cnaGetIsR4VAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
CNA_API CNA_STATUS cnaGetIsBrisaAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
CNA_API CNA_STATUS cnaGetIsCorlaAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
CNA_API CNA_STATUS cnaGetIsDraventAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
CNA_API CNA_BOOL cnaIsR4VGenerationAdapter(CNA_HANDLE adapterHandle);
CNA_API CNA_BOOL cnaIsR4VAdapter(CNA_HANDLE adapterHandle);
CNA_API CNA_BOOL cnaIsBrisaAdapter(CNA_HANDLE adapterHandle);
CNA_API CNA_BOOL cnaIsCorlaAdapter(CNA_HANDLE adapterHandle);
CNA_API CNA_BOOL cnaIsDraventAdapter(CNA_HANDLE adapterHandle);
/* Always answers 0 in *supported. */
CNA_API CNA_STATUS cnaIsChipResetSupported(CNA_HANDLE adapterHandle, CNA_BOOL* supported);
/* Carries the board's boot-code defaults from the old flash image into the
 * new one (changed in place); 28 when that fails. */
CNA_API CNA_STATUS cnawzfuPreserveKTPDefaults(const uint8_t* oldImage, uint8_t* newImage, uint32_t length);
/* adapter properties */
/* One adapter described: identity, versions, PCI identity, driver and port
 * counts. Texts are NUL-terminated; the record is zeroed before it is filled. */
typedef struct adapterProperties {
  uint8_t nodeWWN[8];
  char manufacturer[64];
  char model[32];
  char serialNumber[32];
  char driverDescription[128];
  char driverName[32];
  char driverVersion[32];      /* empty: no driver */
  char mpiFirmwareVersion[32]; /* "%d.%d.%d" or "NA" */
  char pxeVersion[32];         /* NIC boot-code versions, "N/A" when unreadable */
  char fcodeVersion[32];
  char efiVersion[32];
  char optionRomVersion[32];
  char firmwareVersion[32];
  char deviceIDText[32];       /* "%X" of the PCI device ID */
  char chipRevisionText[32];
  uint32_t PhysicalPortIDCount;
  uint32_t portCount;
  uint32_t adapterNumber;
  uint16_t chipRevisionCode;
  uint16_t vendorID;
  uint16_t deviceID;
  uint16_t subsysVendorID;
  uint16_t subsysID;
  char nodeFirmwareVersion[32];
  char nodeVersion[32];
  char libraryVersion[32];
  char teamingDriverVersion[32];
  char teamingDriverName[32];
  char teamingDriverDate[32];
  char vpdFN[32];
  char flashVersion[32];       /* "%d.%d.%2.2d" */
  uint8_t reserved[64];
} adapterProperties;
CNA_STATIC_ASSERT(sizeof(adapterProperties) == 928, "adapterProperties is 928 bytes");
CNA_STATIC_ASSERT(offsetof(adapterProperties, nodeWWN) == 0, "adapterProperties.nodeWWN");
CNA_STATIC_ASSERT(offsetof(adapterProperties, manufacturer) == 8, "adapterProperties.manufacturer");
CNA_STATIC_ASSERT(offsetof(adapterProperties, model) == 72, "adapterProperties.model");
CNA_STATIC_ASSERT(offsetof(adapterProperties, serialNumber) == 104, "adapterProperties.serialNumber");
CNA_STATIC_ASSERT(offsetof(adapterProperties, driverDescription) == 136, "adapterProperties.driverDescription");
CNA_STATIC_ASSERT(offsetof(adapterProperties, driverName) == 264, "adapterProperties.driverName");
CNA_STATIC_ASSERT(offsetof(adapterProperties, driverVersion) == 296, "adapterProperties.driverVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, mpiFirmwareVersion) == 328, "adapterProperties.mpiFirmwareVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, pxeVersion) == 360, "adapterProperties.pxeVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, fcodeVersion) == 392, "adapterProperties.fcodeVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, efiVersion) == 424, "adapterProperties.efiVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, optionRomVersion) == 456, "adapterProperties.optionRomVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, firmwareVersion) == 488, "adapterProperties.firmwareVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, deviceIDText) == 520, "adapterProperties.deviceIDText");
CNA_STATIC_ASSERT(offsetof(adapterProperties, chipRevisionText) == 552, "adapterProperties.chipRevisionText");
CNA_STATIC_ASSERT(offsetof(adapterProperties, PhysicalPortIDCount) == 584, "adapterProperties.PhysicalPortIDCount");
CNA_STATIC_ASSERT(offsetof(adapterProperties, portCount) == 588, "adapterProperties.portCount");
CNA_STATIC_ASSERT(offsetof(adapterProperties, adapterNumber) == 592, "adapterProperties.adapterNumber");
CNA_STATIC_ASSERT(offsetof(adapterProperties, chipRevisionCode) == 596, "adapterProperties.chipRevisionCode");
CNA_STATIC_ASSERT(offsetof(adapterProperties, vendorID) == 598, "adapterProperties.vendorID");
CNA_STATIC_ASSERT(offsetof(adapterProperties, deviceID) == 600, "adapterProperties.deviceID");
CNA_STATIC_ASSERT(offsetof(adapterProperties, subsysVendorID) == 602, "adapterProperties.subsysVendorID");
CNA_STATIC_ASSERT(offsetof(adapterProperties, subsysID) == 604, "adapterProperties.subsysID");
CNA_STATIC_ASSERT(offsetof(adapterProperties, nodeFirmwareVersion) == 606, "adapterProperties.nodeFirmwareVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, nodeVersion) == 638, "adapterProperties.nodeVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, libraryVersion) == 670, "adapterProperties.libraryVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, teamingDriverVersion) == 702, "adapterProperties.teamingDriverVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, teamingDriverName) == 734, "adapterProperties.teamingDriverName");
CNA_STATIC_ASSERT(offsetof(adapterProperties, teamingDriverDate) == 766, "adapterProperties.teamingDriverDate");
CNA_STATIC_ASSERT(offsetof(adapterProperties, vpdFN) == 798, "adapterProperties.vpdFN");
CNA_STATIC_ASSERT(offsetof(adapterProperties, flashVersion) == 830, "adapterProperties.flashVersion");
CNA_STATIC_ASSERT(offsetof(adapterProperties, reserved) == 862, "adapterProperties.reserved");

/* VPD keywords of an adapter: the identifier string first (keyword "00"),
 * then one record per keyword found, at most CNA_VPD_MAX_KEYWORDS. */
#define CNA_VPD_MAX_KEYWORDS 30
typedef struct vpdKeywordRecord {
  char keyword[4];
  char data[128];
  char description[81];
} vpdKeywordRecord;
typedef struct vpdKeywordList {
  uint32_t count;
  vpdKeywordRecord records[CNA_VPD_MAX_KEYWORDS];
} vpdKeywordList;
CNA_STATIC_ASSERT(sizeof(vpdKeywordRecord) == 213, "vpdKeywordRecord is 213 bytes");
CNA_STATIC_ASSERT(offsetof(vpdKeywordRecord, data) == 4, "vpdKeywordRecord.data");
CNA_STATIC_ASSERT(offsetof(vpdKeywordRecord, description) == 132, "vpdKeywordRecord.description");
CNA_STATIC_ASSERT(offsetof(vpdKeywordList, records) == 4, "vpdKeywordList.records");
CNA_STATIC_ASSERT(sizeof(vpdKeywordList) == 6396, "vpdKeywordList is 6396 bytes");

/* The port-properties record (880 bytes) comes with the port functions. */
struct cnaPortProperties;

/* 31 when the maker's NIC driver is not installed: the record then says
 * "Not Installed". */
CNA_API CNA_STATUS cnaGetAdapterProperties(CNA_HANDLE adapterHandle, adapterProperties* properties);
/* The port properties of every physical port in a new array (release it
 * with cnaFreeMem); 30 when only some ports answered, their records first. */
CNA_API CNA_STATUS cnaGetAdapterPorts(CNA_HANDLE adapterHandle, struct cnaPortProperties** ports, uint32_t* count);
CNA_API CNA_STATUS cnaGetAdapterVPDInfo(CNA_HANDLE adapterHandle, vpdKeywordList* info);

/* One host network interface. Fields a road does not fill are zero. */
typedef struct cnaInterface {
  MACADDR currentMAC;        /* the interface's current address */
  MACADDR permanentMAC;      /* the burnt-in address */
  char name[128];            /* the interface GUID text, "{...}" */
  char description[256];     /* the adapter description; the sort key */
  char alias[32];            /* the connection's friendly name */
  uint32_t ifIndex;          /* IP Helper interface index; 0 when not listed */
  uint32_t status;           /* 1 up, 2 down, 3 testing */
  uint32_t ifType;           /* IANA interface type */
  uint32_t portNumber;       /* physical port of the maker's adapter */
  uint8_t isTarvex;          /* one of the maker's devices or teaming components */
  uint8_t isTeam;
  uint8_t isVLAN;
  uint8_t isSlave;           /* a team member, or not an interface of its own */
  uint32_t MTU;              /* largest frame, Ethernet header included */
  uint16_t vlanId;
  uint16_t operStatus;       /* IP Helper's operational status, low 16 bits */
  uint32_t osFlags;          /* IP Helper's adapter flags */
  uint8_t cnaEnabled;        /* the teaming software reports CNA enabled */
  uint8_t reserved[27];
} cnaInterface;
CNA_STATIC_ASSERT(sizeof(cnaInterface) == 492, "cnaInterface is 492 bytes");
CNA_STATIC_ASSERT(offsetof(cnaInterface, currentMAC) == 0, "cnaInterface.currentMAC");
CNA_STATIC_ASSERT(offsetof(cnaInterface, permanentMAC) == 8, "cnaInterface.permanentMAC");
CNA_STATIC_ASSERT(offsetof(cnaInterface, name) == 16, "cnaInterface.name");
CNA_STATIC_ASSERT(offsetof(cnaInterface, description) == 144, "cnaInterface.description");
CNA_STATIC_ASSERT(offsetof(cnaInterface, alias) == 400, "cnaInterface.alias");
CNA_STATIC_ASSERT(offsetof(cnaInterface, ifIndex) == 432, "cnaInterface.ifIndex");
CNA_STATIC_ASSERT(offsetof(cnaInterface, status) == 436, "cnaInterface.status");
CNA_STATIC_ASSERT(offsetof(cnaInterface, ifType) == 440, "cnaInterface.ifType");
CNA_STATIC_ASSERT(offsetof(cnaInterface, portNumber) == 444, "cnaInterface.portNumber");
CNA_STATIC_ASSERT(offsetof(cnaInterface, isTarvex) == 448, "cnaInterface.isTarvex");
CNA_STATIC_ASSERT(offsetof(cnaInterface, isTeam) == 449, "cnaInterface.isTeam");
CNA_STATIC_ASSERT(offsetof(cnaInterface, isVLAN) == 450, "cnaInterface.isVLAN");
CNA_STATIC_ASSERT(offsetof(cnaInterface, isSlave) == 451, "cnaInterface.isSlave");
CNA_STATIC_ASSERT(offsetof(cnaInterface, MTU) == 452, "cnaInterface.MTU");
CNA_STATIC_ASSERT(offsetof(cnaInterface, vlanId) == 456, "cnaInterface.vlanId");
CNA_STATIC_ASSERT(offsetof(cnaInterface, operStatus) == 458, "cnaInterface.operStatus");
CNA_STATIC_ASSERT(offsetof(cnaInterface, osFlags) == 460, "cnaInterface.osFlags");
CNA_STATIC_ASSERT(offsetof(cnaInterface, cnaEnabled) == 464, "cnaInterface.cnaEnabled");
CNA_STATIC_ASSERT(offsetof(cnaInterface, reserved) == 465, "cnaInterface.reserved");

/* The host's interfaces in a new array; release it with cnaFreeMem. */
CNA_API CNA_STATUS cnaGetInterfaces(cnaInterface** interfaces, uint32_t* count);
/* The interface whose name equals name exactly; 5 when there is none. */
CNA_API CNA_STATUS cnaGetInterface(const char* name, cnaInterface* out);
CNA_API CNA_STATUS cnaGetInterfaceV2(const char* name, cnaInterface* out, uint8_t refresh);
/* The interface of the maker's physical port behind a port handle. */
CNA_API CNA_STATUS cnaGetPortInterface(CNA_HANDLE port, cnaInterface* out);
/* interface IP properties, resources and drivers */
/* IP configuration of one interface: a header followed by the IPv6-address,
 * DHCP-server and DNS-server arrays, in one block allocated by the library
 * and released with cnaFreeMem. The three pointers point into the block. */
typedef struct ipProperties {
  uint32_t size;              /* 328 + 24 x (the three counts) */
  uint8_t dhcpEnabled;
  uint8_t reserved0[3];
  cnaIPAddr ipv4Address;      /* first manual or DHCP IPv4 address */
  cnaIPAddr ipv4SubnetMask;
  cnaIPAddr ipv4Gateway;
  cnaIPAddr ipv6Gateway;
  uint32_t ipv6Count;
  uint32_t dhcpServerCount;
  uint32_t dnsServerCount;
  char ipv6Zone[36];          /* zone index of the interface scope, decimal */
  cnaIPAddr* ipv6Addresses;
  cnaIPAddr* dhcpServers;
  cnaIPAddr* dnsServers;
  uint8_t reserved1[8];
  char name[128];             /* the interface GUID text; empty: not found */
  uint32_t ipv4Count;         /* IPv4 unicast addresses of any origin */
  uint32_t reserved2;
  uint8_t reserved3[8];
} ipProperties;
CNA_STATIC_ASSERT(sizeof(ipProperties) == 328, "ipProperties header is 328 bytes");
CNA_STATIC_ASSERT(offsetof(ipProperties, dhcpEnabled) == 4, "ipProperties.dhcpEnabled");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv4Address) == 8, "ipProperties.ipv4Address");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv4SubnetMask) == 32, "ipProperties.ipv4SubnetMask");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv4Gateway) == 56, "ipProperties.ipv4Gateway");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv6Gateway) == 80, "ipProperties.ipv6Gateway");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv6Count) == 104, "ipProperties.ipv6Count");
CNA_STATIC_ASSERT(offsetof(ipProperties, dhcpServerCount) == 108, "ipProperties.dhcpServerCount");
CNA_STATIC_ASSERT(offsetof(ipProperties, dnsServerCount) == 112, "ipProperties.dnsServerCount");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv6Zone) == 116, "ipProperties.ipv6Zone");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv6Addresses) == 152, "ipProperties.ipv6Addresses");
CNA_STATIC_ASSERT(offsetof(ipProperties, dhcpServers) == 160, "ipProperties.dhcpServers");
CNA_STATIC_ASSERT(offsetof(ipProperties, dnsServers) == 168, "ipProperties.dnsServers");
CNA_STATIC_ASSERT(offsetof(ipProperties, reserved1) == 176, "ipProperties.reserved1");
CNA_STATIC_ASSERT(offsetof(ipProperties, name) == 184, "ipProperties.name");
CNA_STATIC_ASSERT(offsetof(ipProperties, ipv4Count) == 312, "ipProperties.ipv4Count");
CNA_STATIC_ASSERT(offsetof(ipProperties, reserved3) == 320, "ipProperties.reserved3");

/* Hardware resources of an interface's device. */
typedef struct cnaIfResources {
  uint64_t memoryStart;
  uint64_t memoryEnd;
  uint32_t irq;
  uint32_t busNumber;
  uint32_t deviceNumber;
  uint32_t functionNumber;
} cnaIfResources;
CNA_STATIC_ASSERT(sizeof(cnaIfResources) == 32, "cnaIfResources is 32 bytes");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, memoryEnd) == 8, "cnaIfResources.memoryEnd");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, irq) == 16, "cnaIfResources.irq");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, busNumber) == 20, "cnaIfResources.busNumber");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, deviceNumber) == 24, "cnaIfResources.deviceNumber");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, functionNumber) == 28, "cnaIfResources.functionNumber");

/* The driver of an interface. */
typedef struct cnaIfDriverInfo {
  char provider[32];
  char description[256];
  char fileName[256];
  char version[32];
  char date[32];
  uint8_t demo;               /* 1 when the record came from demo data */
  uint8_t reserved[7];
} cnaIfDriverInfo;
CNA_STATIC_ASSERT(sizeof(cnaIfDriverInfo) == 616, "cnaIfDriverInfo is 616 bytes");
CNA_STATIC_ASSERT(offsetof(cnaIfDriverInfo, description) == 32, "cnaIfDriverInfo.description");
CNA_STATIC_ASSERT(offsetof(cnaIfDriverInfo, fileName) == 288, "cnaIfDriverInfo.fileName");
CNA_STATIC_ASSERT(offsetof(cnaIfDriverInfo, version) == 544, "cnaIfDriverInfo.version");
CNA_STATIC_ASSERT(offsetof(cnaIfDriverInfo, date) == 576, "cnaIfDriverInfo.date");
CNA_STATIC_ASSERT(offsetof(cnaIfDriverInfo, demo) == 608, "cnaIfDriverInfo.demo");

/* The teaming and VLAN driver as its tool reports it, and the NIC driver of
 * the first NIC-driver port seen while teaming is available. */
typedef struct cnaVTDriverInfo {
  char driverVersion[32];
  char driverName[32];
  char driverDate[32];
  char toolPath[1024];
  char nicDriverVersion[32];
  char nicDriverName[32];
  char nicDriverDate[32];
  uint8_t valid;
  uint8_t teamingAvailable;
  uint8_t draventSupported;
  uint8_t reserved[57];
} cnaVTDriverInfo;
CNA_STATIC_ASSERT(sizeof(cnaVTDriverInfo) == 1276, "cnaVTDriverInfo is 1276 bytes");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, driverName) == 32, "cnaVTDriverInfo.driverName");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, driverDate) == 64, "cnaVTDriverInfo.driverDate");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, toolPath) == 96, "cnaVTDriverInfo.toolPath");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, nicDriverVersion) == 1120, "cnaVTDriverInfo.nicDriverVersion");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, nicDriverName) == 1152, "cnaVTDriverInfo.nicDriverName");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, nicDriverDate) == 1184, "cnaVTDriverInfo.nicDriverDate");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, valid) == 1216, "cnaVTDriverInfo.valid");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, teamingAvailable) == 1217, "cnaVTDriverInfo.teamingAvailable");
CNA_STATIC_ASSERT(offsetof(cnaVTDriverInfo, draventSupported) == 1218, "cnaVTDriverInfo.draventSupported");

/* The block of the interface named by its GUID text (a new block, released
 * with cnaFreeMem). force 1 reads the host even in cache-data mode. An
 * interface that the host does not list gives 0 and an empty header. */
CNA_API CNA_STATUS cnaGetIPPropertiesV2(const char* ifName, ipProperties** properties, uint8_t force);
CNA_API CNA_STATUS cnaGetIPProperties(const char* ifName, ipProperties** properties);
CNA_API CNA_STATUS cnaGetIfResources(const char* ifName, cnaIfResources* resources);
CNA_API CNA_STATUS cnaGetIfDriver(const char* ifName, cnaIfDriverInfo* driver);
/* refresh 0 in cache-data mode answers the record of the last refresh. */
CNA_API CNA_STATUS cnaGetVTDriverInfo(cnaVTDriverInfo* info, uint8_t refresh);
/* cache of CNA ports */
/* Cache-data mode: opens and getters answer from the cache that
 * cnaRefreshCacheData builds. The switch needs no loaded library. */
CNA_API CNA_STATUS cnaSetCacheDataMode(uint8_t on);
CNA_API uint8_t cnaIsCacheDataMode(void);
/* 0 outside cache-data mode (nothing touched), else the OR of the build
 * steps' statuses. */
CNA_API CNA_STATUS cnaRefreshCacheData(void);
CNA_API CNA_STATUS cnaRefreshCacheIfIpInfo(void);
/* 20 outside cache-data mode (only the cached interface list is released). */
CNA_API CNA_STATUS cnaDeleteCacheData(void);
/* A copy of the cached host-interface list (release with cnaFreeMem);
 * refresh 1, or no cache-data mode, takes the list again. */
CNA_API CNA_STATUS cnaGetInterfacesV2(cnaInterface** interfaces, uint32_t* count, uint8_t refresh);
/* @end adapters */

/* ---- ports and per-port settings ----------------------------------------- */
/* @section ports */
/* Flow-control and checksum-offload values. */
#define CNA_TOE_DISABLE       1u
#define CNA_TOE_RX_ENABLE     3u
#define CNA_TOE_TX_ENABLE     4u
#define CNA_TOE_RX_TX_ENABLE  5u
/* Priority flow control. */
#define CNA_PFC_DISABLE       1u
#define CNA_PFC_ENABLE        5u
/* Large-send-offload mask. */
#define CNA_LSO_ENABLED       0x1u
#define CNA_LSO_V1_IPV4       0x2u
#define CNA_LSO_V2_IPV4       0x4u
#define CNA_LSO_V2_IPV6       0x8u

/* Capabilities of one setting: kind 1 a list of values, 2 a range, 3 a list
 * of bit values. */
#define CNA_CAPS_LIST  1u
#define CNA_CAPS_RANGE 2u
#define CNA_CAPS_BITS  3u
typedef struct cnaCapsRecord {
  uint32_t kind;
  uint32_t minimum;   /* kind 2 */
  uint32_t maximum;   /* kind 2 */
  uint32_t count;     /* kinds 1 and 3 */
  uint32_t values[32];
} cnaCapsRecord;
CNA_STATIC_ASSERT(sizeof(cnaCapsRecord) == 144, "cnaCapsRecord is 144 bytes");
CNA_STATIC_ASSERT(offsetof(cnaCapsRecord, minimum) == 4, "cnaCapsRecord.minimum");
CNA_STATIC_ASSERT(offsetof(cnaCapsRecord, maximum) == 8, "cnaCapsRecord.maximum");
CNA_STATIC_ASSERT(offsetof(cnaCapsRecord, count) == 12, "cnaCapsRecord.count");
CNA_STATIC_ASSERT(offsetof(cnaCapsRecord, values) == 16, "cnaCapsRecord.values");

typedef struct cnaValueListBlock {
  uint32_t values[31];
  uint32_t count;
} cnaValueListBlock;
CNA_STATIC_ASSERT(sizeof(cnaValueListBlock) == 128, "cnaValueListBlock is 128 bytes");
CNA_STATIC_ASSERT(offsetof(cnaValueListBlock, count) == 124, "cnaValueListBlock.count");

typedef struct cnaFlowControlCapabilities {
  cnaValueListBlock flowControl;
  cnaValueListBlock priorityFlowControl;
  uint32_t reserved;
} cnaFlowControlCapabilities;
CNA_STATIC_ASSERT(sizeof(cnaFlowControlCapabilities) == 260, "cnaFlowControlCapabilities is 260 bytes");
CNA_STATIC_ASSERT(offsetof(cnaFlowControlCapabilities, priorityFlowControl) == 128, "cnaFlowControlCapabilities.pfc");

/* List i holds the values allowed in field i of cnaChecksumOffloadConfig. */
typedef struct cnaChecksumOffloadCapabilities {
  cnaValueListBlock lists[6];
} cnaChecksumOffloadCapabilities;
CNA_STATIC_ASSERT(sizeof(cnaChecksumOffloadCapabilities) == 768, "cnaChecksumOffloadCapabilities is 768 bytes");

typedef struct cnaJumboFramesConfig {
  uint32_t rxMaxFrameSize;
  uint32_t txMaxFrameSize;
  uint8_t rxEnabled;
  uint8_t txEnabled;
  uint8_t valid;
  uint8_t reserved[29];
} cnaJumboFramesConfig;
CNA_STATIC_ASSERT(sizeof(cnaJumboFramesConfig) == 40, "cnaJumboFramesConfig is 40 bytes");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, txMaxFrameSize) == 4, "cnaJumboFramesConfig.txMaxFrameSize");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, rxEnabled) == 8, "cnaJumboFramesConfig.rxEnabled");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, txEnabled) == 9, "cnaJumboFramesConfig.txEnabled");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, valid) == 10, "cnaJumboFramesConfig.valid");

/* Checksum offload per protocol; 0 in a setter's field keeps the current value. */
typedef struct cnaChecksumOffloadConfig {
  uint32_t checksumOffload; /* [0] overall */
  uint32_t IPv4Offload;     /* [1] IPv4 header */
  uint32_t TCPv4Offload;    /* [2] */
  uint32_t TCPv6Offload;    /* [3] */
  uint32_t UDPv4Offload;    /* [4] */
  uint32_t UDPv6Offload;    /* [5] */
  uint32_t reserved[8];
} cnaChecksumOffloadConfig;
CNA_STATIC_ASSERT(sizeof(cnaChecksumOffloadConfig) == 56, "cnaChecksumOffloadConfig is 56 bytes");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, IPv4Offload) == 4, "cnaChecksumOffloadConfig.IPv4Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, TCPv4Offload) == 8, "cnaChecksumOffloadConfig.TCPv4Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, TCPv6Offload) == 12, "cnaChecksumOffloadConfig.TCPv6Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, UDPv4Offload) == 16, "cnaChecksumOffloadConfig.UDPv4Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, UDPv6Offload) == 20, "cnaChecksumOffloadConfig.UDPv6Offload");

typedef struct cnaWOLConfig {
  uint8_t enabled;
  uint8_t reserved0[7];
  uint64_t wakeUpOptions;
  uint8_t reserved[256];
} cnaWOLConfig;
CNA_STATIC_ASSERT(sizeof(cnaWOLConfig) == 272, "cnaWOLConfig is 272 bytes");
CNA_STATIC_ASSERT(offsetof(cnaWOLConfig, wakeUpOptions) == 8, "cnaWOLConfig.wakeUpOptions");

/* DCB bandwidth of a port. */
typedef struct cnaBandwidthConfig {
  uint8_t groupFlag;                 /* 0 */
  uint8_t FCoEPriority;              /* 1 */
  uint8_t firstGroupID;              /* 2 */
  uint8_t FCoEBandwidthPercent;      /* 3 */
  uint8_t flag4;                     /* 4 */
  uint8_t flag5;                     /* 5 */
  uint8_t reserved6[2];
  char firstGroupPriorities[24];     /* 8 */
  uint8_t secondGroupID;             /* 32 */
  uint8_t secondGroupBandwidthPercent; /* 33 */
  uint8_t flag34;                    /* 34 */
  uint8_t reserved35[5];
  char secondGroupPriorities[24];    /* 40 */
  uint8_t reserved64[32];
} cnaBandwidthConfig;
CNA_STATIC_ASSERT(sizeof(cnaBandwidthConfig) == 96, "cnaBandwidthConfig is 96 bytes");
CNA_STATIC_ASSERT(offsetof(cnaBandwidthConfig, FCoEBandwidthPercent) == 3, "cnaBandwidthConfig.FCoEBandwidthPercent");
CNA_STATIC_ASSERT(offsetof(cnaBandwidthConfig, flag4) == 4, "cnaBandwidthConfig.flag4");
CNA_STATIC_ASSERT(offsetof(cnaBandwidthConfig, firstGroupPriorities) == 8, "cnaBandwidthConfig.firstGroupPriorities");
CNA_STATIC_ASSERT(offsetof(cnaBandwidthConfig, secondGroupID) == 32, "cnaBandwidthConfig.secondGroupID");
CNA_STATIC_ASSERT(offsetof(cnaBandwidthConfig, secondGroupBandwidthPercent) == 33, "cnaBandwidthConfig.secondGroupBandwidthPercent");
CNA_STATIC_ASSERT(offsetof(cnaBandwidthConfig, flag34) == 34, "cnaBandwidthConfig.flag34");
CNA_STATIC_ASSERT(offsetof(cnaBandwidthConfig, secondGroupPriorities) == 40, "cnaBandwidthConfig.secondGroupPriorities");

/* DCBX configuration of a NIC-driver port (kept in the adapter's flash). */
typedef struct cnaDCBXConfig {
  uint8_t enabled;                  /* 0 */
  uint8_t flagA;                    /* 1 */
  uint8_t reserved2[6];
  uint32_t mode;                    /* 8: two bits */
  uint32_t constant;                /* 12: read as 3 */
  uint32_t shareL;                  /* 16: percent, 100 - shareF when read */
  uint32_t shareF;                  /* 20: FCoE bandwidth percent */
  uint8_t flagB;                    /* 24 */
  uint8_t flagC;                    /* 25 */
  uint8_t reserved26[6];
  uint8_t groupPercent[8];          /* 32: priority groups 0 to 7 */
  uint32_t priority;                /* 40: its group gives share F */
  uint32_t flagD;                   /* 44 */
  uint8_t flagE[4];                 /* 48: Brisa */
  uint8_t reserved52[4];
} cnaDCBXConfig;
CNA_STATIC_ASSERT(sizeof(cnaDCBXConfig) == 56, "cnaDCBXConfig is 56 bytes");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, flagA) == 1, "cnaDCBXConfig.flagA");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, mode) == 8, "cnaDCBXConfig.mode");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, constant) == 12, "cnaDCBXConfig.constant");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, shareL) == 16, "cnaDCBXConfig.shareL");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, shareF) == 20, "cnaDCBXConfig.shareF");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, flagB) == 24, "cnaDCBXConfig.flagB");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, flagC) == 25, "cnaDCBXConfig.flagC");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, groupPercent) == 32, "cnaDCBXConfig.groupPercent");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, priority) == 40, "cnaDCBXConfig.priority");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, flagD) == 44, "cnaDCBXConfig.flagD");
CNA_STATIC_ASSERT(offsetof(cnaDCBXConfig, flagE) == 48, "cnaDCBXConfig.flagE");

/* One DCBX TLV parameter set (operational, remote or local). */
typedef struct cnaDCBXPriorityEntry {
  uint8_t priority;
  uint8_t group;
  uint8_t flag;
  uint8_t reserved[5];
} cnaDCBXPriorityEntry;
typedef struct cnaDCBXGroupEntry {
  uint8_t group;
  uint8_t bandwidthPercent;
  uint8_t priorityMap;   /* bit p: priority p is in the group */
  uint8_t value;
  uint8_t reserved[4];
} cnaDCBXGroupEntry;
typedef struct cnaDCBXAppEntry {
  uint8_t reserved0;
  uint8_t userPriority;  /* 802.1Q */
  uint8_t reserved2[2];
  uint16_t protocolID;
  uint8_t selector;
  uint8_t reserved7[3];
} cnaDCBXAppEntry;
CNA_STATIC_ASSERT(sizeof(cnaDCBXPriorityEntry) == 8, "cnaDCBXPriorityEntry is 8 bytes");
CNA_STATIC_ASSERT(sizeof(cnaDCBXGroupEntry) == 8, "cnaDCBXGroupEntry is 8 bytes");
CNA_STATIC_ASSERT(sizeof(cnaDCBXAppEntry) == 10, "cnaDCBXAppEntry is 10 bytes");
CNA_STATIC_ASSERT(offsetof(cnaDCBXAppEntry, protocolID) == 4, "cnaDCBXAppEntry.protocolID");
CNA_STATIC_ASSERT(offsetof(cnaDCBXAppEntry, selector) == 6, "cnaDCBXAppEntry.selector");
typedef struct cnaDCBXTLVParamSet {
  cnaDCBXPriorityEntry priorities[8]; /* 0 */
  cnaDCBXGroupEntry groups[8];        /* 64 */
  cnaDCBXAppEntry apps[8];            /* 128 */
  uint8_t reserved208[32];
  uint32_t setFlag;                   /* 240 */
  uint8_t reserved244[8];
} cnaDCBXTLVParamSet;
CNA_STATIC_ASSERT(sizeof(cnaDCBXTLVParamSet) == 252, "cnaDCBXTLVParamSet is 252 bytes");
CNA_STATIC_ASSERT(offsetof(cnaDCBXTLVParamSet, groups) == 64, "cnaDCBXTLVParamSet.groups");
CNA_STATIC_ASSERT(offsetof(cnaDCBXTLVParamSet, apps) == 128, "cnaDCBXTLVParamSet.apps");
CNA_STATIC_ASSERT(offsetof(cnaDCBXTLVParamSet, setFlag) == 240, "cnaDCBXTLVParamSet.setFlag");
typedef struct cnaDCBXTLVParams {
  cnaDCBXTLVParamSet operational; /* 0 */
  cnaDCBXTLVParamSet remote;      /* 252 */
  cnaDCBXTLVParamSet local;       /* 504 */
} cnaDCBXTLVParams;
CNA_STATIC_ASSERT(sizeof(cnaDCBXTLVParams) == 756, "cnaDCBXTLVParams is 756 bytes");
CNA_STATIC_ASSERT(offsetof(cnaDCBXTLVParams, remote) == 252, "cnaDCBXTLVParams.remote");
CNA_STATIC_ASSERT(offsetof(cnaDCBXTLVParams, local) == 504, "cnaDCBXTLVParams.local");

/* Ten DCBX capability flags, each 0 or 1. */
typedef struct cnaDCBXCapabilities {
  uint8_t flags[10];
} cnaDCBXCapabilities;
CNA_STATIC_ASSERT(sizeof(cnaDCBXCapabilities) == 10, "cnaDCBXCapabilities is 10 bytes");

typedef struct cnaParityInfo {
  uint32_t setting;  /* 0 to 3 */
  uint32_t second;
  uint8_t reserved[48];
} cnaParityInfo;
CNA_STATIC_ASSERT(sizeof(cnaParityInfo) == 56, "cnaParityInfo is 56 bytes");
CNA_STATIC_ASSERT(offsetof(cnaParityInfo, second) == 4, "cnaParityInfo.second");

/* XGMAC counters; 42 to 119 are further driver counters. */
typedef struct cnaXGMACStatistics {
  uint64_t txPkts, txOctets, txMulticastPkts, txBroadcastPkts, txUnicastPkts, txControlPkts, txPausePkts,
      txPkts64Octets, txPkts65to127Octets, txPkts128to255Octets, txPkts256to511Octets, txPkts512to1023Octets,
      txPkts1024to1518Octets, txPkts1519toMaxOctets, txUndersizePkts, txOversizePkts, rxOctets, rxOctetsOK, rxPkts,
      rxPktsOK, rxBroadcastPkts, rxMulticastPkts, rxUnicastPkts, rxUndersizePkts, rxOversizePkts, rxJabberPkts,
      rxUndersizeFCSerrorPkts, rxDropEvents, rxFCSerrorPkts, rxAlignError, rxLengthError, rxSymbolError,
      rxInternalMACError, rxPkts64Octets, rxPkts65to127Octets, rxPkts128to255Octets, rxPkts256to511Octets,
      rxPkts512to1023Octets, rxPkts1024to1518Octets, rxPkts1519toMaxOctets, rxControlPkts, rxPausePkts;
  uint64_t counters[78]; /* counters 42 to 119 */
} cnaXGMACStatistics;
CNA_STATIC_ASSERT(sizeof(cnaXGMACStatistics) == 960, "cnaXGMACStatistics is 960 bytes");
CNA_STATIC_ASSERT(offsetof(cnaXGMACStatistics, rxPkts) == 18 * 8, "cnaXGMACStatistics.rxPkts");
CNA_STATIC_ASSERT(offsetof(cnaXGMACStatistics, rxPausePkts) == 41 * 8, "cnaXGMACStatistics.rxPausePkts");
CNA_STATIC_ASSERT(offsetof(cnaXGMACStatistics, counters) == 42 * 8, "cnaXGMACStatistics.counters");

typedef struct cnaNICStatistics {
  uint64_t slots[136];
} cnaNICStatistics;
CNA_STATIC_ASSERT(sizeof(cnaNICStatistics) == 1088, "cnaNICStatistics is 1088 bytes");

/* Link state of a port: speed in Mbit/s, status 1 up or 2 down, duplex 1 none,
 * 2 half or 3 full, flow control enabled, error counters. */
typedef struct cnaLinkProperties {
  uint64_t linkSpeed;
  uint32_t linkStatus;
  uint32_t duplex;
  uint8_t flowControlEnabled;
  uint8_t reserved1[7];
  uint64_t receiveErrors;
  uint64_t transmitErrors;
  uint8_t byte40; /* preset to 224 by cnaGetLinkProperties; no back-end changes it */
  uint8_t reserved2[135];
} cnaLinkProperties;
CNA_STATIC_ASSERT(sizeof(cnaLinkProperties) == 176, "cnaLinkProperties is 176 bytes");
CNA_STATIC_ASSERT(offsetof(cnaLinkProperties, linkSpeed) == 0, "cnaLinkProperties.linkSpeed");
CNA_STATIC_ASSERT(offsetof(cnaLinkProperties, linkStatus) == 8, "cnaLinkProperties.linkStatus");
CNA_STATIC_ASSERT(offsetof(cnaLinkProperties, duplex) == 12, "cnaLinkProperties.duplex");
CNA_STATIC_ASSERT(offsetof(cnaLinkProperties, flowControlEnabled) == 16, "cnaLinkProperties.flowControlEnabled");
CNA_STATIC_ASSERT(offsetof(cnaLinkProperties, receiveErrors) == 24, "cnaLinkProperties.receiveErrors");
CNA_STATIC_ASSERT(offsetof(cnaLinkProperties, transmitErrors) == 32, "cnaLinkProperties.transmitErrors");
CNA_STATIC_ASSERT(offsetof(cnaLinkProperties, byte40) == 40, "cnaLinkProperties.byte40");

/* The port-properties record of cnaGetPortProperties and cnaGetAdapterPorts,
 * kept by the cache for every port. */
typedef struct cnaPortProperties {
  MACADDR PhysicalAddr;          /* the address the port uses now */
  MACADDR permanentAddr;
  MACADDR localAddr;             /* configured locally administered address */
  char alias[32];
  char interfaceName[128];       /* interface GUID text or NIC driver instance name */
  uint32_t portOrdinal;
  uint32_t portIndex;
  uint32_t portNumber;
  uint32_t pciFunction;
  cnaLinkProperties linkProperties;
  cnaJumboFramesConfig jumboFramesConfig;
  uint32_t largeSendMask;        /* CNA_LSO_* */
  uint32_t giantSendMask;        /* 0x1 IPv4, 0x2 IPv6 */
  cnaChecksumOffloadConfig checksumOffloadConfig;
  uint8_t tcpOffloadEnabled;
  uint8_t reserved0[3];
  uint8_t rssEnabled;
  uint8_t headerDataSplitEnabled;
  uint8_t interruptModerationEnabled;
  uint8_t vlanTaggingEnabled;
  uint8_t largeReceiveOffloadEnabled;
  uint8_t reconstructedPort;
  uint8_t healthMonitoringEnabled;
  uint8_t pxeEnabled;
  uint8_t reserved1[4];
  uint32_t flowControl;          /* CNA_TOE_* */
  uint32_t priorityFlowControl;  /* CNA_PFC_* */
  uint32_t portVLANID;
  uint32_t reserved2;
  uint32_t rxCompletionQueueSize;
  uint32_t rssRingCount;
  cnaWOLConfig wolConfig;
  uint32_t chimneyMode;
  uint32_t maxJumboBuffers;
  uint32_t reserved3;
  uint32_t rxBufferCount;
  uint32_t txBufferCount;
  uint32_t optimizationMode;
  MACADDR DefaultPhysicalAddr;   /* factory MAC of an NPAR function */
  uint8_t reserved4[56];
} cnaPortProperties;
CNA_STATIC_ASSERT(sizeof(cnaPortProperties) == 880, "cnaPortProperties is 880 bytes");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, permanentAddr) == 8, "cnaPortProperties.permanentAddr");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, localAddr) == 16, "cnaPortProperties.localAddr");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, alias) == 24, "cnaPortProperties.alias");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, interfaceName) == 56, "cnaPortProperties.interfaceName");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, portOrdinal) == 184, "cnaPortProperties.portOrdinal");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, portIndex) == 188, "cnaPortProperties.portIndex");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, portNumber) == 192, "cnaPortProperties.portNumber");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, pciFunction) == 196, "cnaPortProperties.pciFunction");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, linkProperties) == 200, "cnaPortProperties.linkProperties");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, jumboFramesConfig) == 376, "cnaPortProperties.jumboFramesConfig");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, largeSendMask) == 416, "cnaPortProperties.largeSendMask");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, giantSendMask) == 420, "cnaPortProperties.giantSendMask");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, checksumOffloadConfig) == 424, "cnaPortProperties.checksumOffloadConfig");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, tcpOffloadEnabled) == 480, "cnaPortProperties.tcpOffloadEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, rssEnabled) == 484, "cnaPortProperties.rssEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, headerDataSplitEnabled) == 485, "cnaPortProperties.headerDataSplitEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, interruptModerationEnabled) == 486, "cnaPortProperties.interruptModerationEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, vlanTaggingEnabled) == 487, "cnaPortProperties.vlanTaggingEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, largeReceiveOffloadEnabled) == 488, "cnaPortProperties.largeReceiveOffloadEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, reconstructedPort) == 489, "cnaPortProperties.reconstructedPort");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, healthMonitoringEnabled) == 490, "cnaPortProperties.healthMonitoringEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, pxeEnabled) == 491, "cnaPortProperties.pxeEnabled");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, flowControl) == 496, "cnaPortProperties.flowControl");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, priorityFlowControl) == 500, "cnaPortProperties.priorityFlowControl");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, portVLANID) == 504, "cnaPortProperties.portVLANID");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, rxCompletionQueueSize) == 512, "cnaPortProperties.rxCompletionQueueSize");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, rssRingCount) == 516, "cnaPortProperties.rssRingCount");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, wolConfig) == 520, "cnaPortProperties.wolConfig");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, chimneyMode) == 792, "cnaPortProperties.chimneyMode");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, maxJumboBuffers) == 796, "cnaPortProperties.maxJumboBuffers");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, rxBufferCount) == 804, "cnaPortProperties.rxBufferCount");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, txBufferCount) == 808, "cnaPortProperties.txBufferCount");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, optimizationMode) == 812, "cnaPortProperties.optimizationMode");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, DefaultPhysicalAddr) == 816, "cnaPortProperties.DefaultPhysicalAddr");
CNA_STATIC_ASSERT(offsetof(cnaPortProperties, reserved4) == 824, "cnaPortProperties.reserved4");

/* ---- opening, closing and identity of ports ---- */
CNA_API CNA_STATUS cnaOpenPortByAdapter(CNA_HANDLE adapter, uint32_t portIndex, CNA_HANDLE* port);
CNA_API CNA_STATUS cnaOpenPortByPhysMACAddr(MACADDR mac, CNA_HANDLE* port);
CNA_API CNA_STATUS cnaOpenPortByPortWWN(WWN portWWN, CNA_HANDLE* port);
/* ifName: the interface GUID text. */
CNA_API CNA_STATUS cnaOpenPortByIfName(const char* ifName, CNA_HANDLE* port);
CNA_API CNA_STATUS cnaClosePort(CNA_HANDLE port);
/* mac: 6 bytes. */
CNA_API CNA_STATUS cnaGetPhysicalMACAddress(CNA_HANDLE port, uint8_t* mac);
CNA_API CNA_STATUS cnaGetPortAlias(CNA_HANDLE port, char* alias, int64_t size);
/* alias: at most 31 characters. */
CNA_API CNA_STATUS cnaSetPortAlias(CNA_HANDLE port, const char* alias);
CNA_API CNA_STATUS cnaGetPortProperties(CNA_HANDLE port, cnaPortProperties* properties);

/* ---- per-port settings ----
 * A V2 getter's live byte 1 asks the port; 0 answers from the cache in
 * cache-data mode. A _V2 setter's reset byte 1 applies the value at once, 0
 * defers it to the next reset write or cnaActivateConfigParameters. */
CNA_API CNA_STATUS cnaGetJumboFramesConfigV2(CNA_HANDLE port, cnaJumboFramesConfig* config, uint8_t live);
CNA_API CNA_STATUS cnaGetJumboFramesConfig(CNA_HANDLE port, cnaJumboFramesConfig* config);
CNA_API CNA_STATUS cnaSetJumboFramesConfig_V2(CNA_HANDLE port, const cnaJumboFramesConfig* config, uint8_t reset);
CNA_API CNA_STATUS cnaSetJumboFramesConfig(CNA_HANDLE port, const cnaJumboFramesConfig* config);
CNA_API CNA_STATUS cnaSetMTU(CNA_HANDLE port, uint32_t mtu, uint8_t reset);
CNA_API CNA_STATUS cnaGetLargeSendOffloadEnabledV2(CNA_HANDLE port, uint32_t* mask, uint8_t live);
CNA_API CNA_STATUS cnaGetLargeSendOffloadEnabled(CNA_HANDLE port, uint32_t* mask);
CNA_API CNA_STATUS cnaSetLargeSendOffloadEnabled_V2(CNA_HANDLE port, uint32_t mask, uint8_t reset);
CNA_API CNA_STATUS cnaSetLargeSendOffloadEnabled(CNA_HANDLE port, uint32_t mask);
CNA_API CNA_STATUS cnaGetGiantSendOffloadEnabledV2(CNA_HANDLE port, uint32_t* mask, uint8_t live);
CNA_API CNA_STATUS cnaGetGiantSendOffloadEnabled(CNA_HANDLE port, uint32_t* mask);
CNA_API CNA_STATUS cnaSetGiantSendOffloadEnabled(CNA_HANDLE port, uint32_t mask);
CNA_API CNA_STATUS cnaGetHeaderDataSplitEnabledV2(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
CNA_API CNA_STATUS cnaGetHeaderDataSplitEnabled(CNA_HANDLE port, uint8_t* enabled);
CNA_API CNA_STATUS cnaSetHeaderDataSplitEnabled(CNA_HANDLE port, uint8_t enabled);
/* second: optional. */
CNA_API CNA_STATUS cnaGetChecksumOffloadConfigV2(CNA_HANDLE port, cnaChecksumOffloadConfig* config,
                                                 cnaChecksumOffloadConfig* second, uint8_t live);
CNA_API CNA_STATUS cnaGetChecksumOffloadConfig(CNA_HANDLE port, cnaChecksumOffloadConfig* config,
                                               cnaChecksumOffloadConfig* second);
/* Fields that are 0 keep their current values, written back into config. */
CNA_API CNA_STATUS cnaSetChecksumOffloadConfig_V2(CNA_HANDLE port, cnaChecksumOffloadConfig* config, uint8_t reset);
/* Works on a copy: config is not changed. */
CNA_API CNA_STATUS cnaSetChecksumOffloadConfig(CNA_HANDLE port, const cnaChecksumOffloadConfig* config);
CNA_API CNA_STATUS cnaGetRSSModeEnabledV2(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
CNA_API CNA_STATUS cnaGetRSSModeEnabled(CNA_HANDLE port, uint8_t* enabled);
CNA_API CNA_STATUS cnaSetRSSModeEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
CNA_API CNA_STATUS cnaSetRSSModeEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetRSSRingCount(CNA_HANDLE port, uint32_t* rings, uint8_t live);
CNA_API CNA_STATUS cnaSetRSSRingCount_V2(CNA_HANDLE port, uint32_t rings, uint8_t reset);
CNA_API CNA_STATUS cnaSetRSSRingCount(CNA_HANDLE port, uint32_t rings);
CNA_API CNA_STATUS cnaGetPortVLANIDV2(CNA_HANDLE port, uint32_t* vlanId, uint8_t live);
CNA_API CNA_STATUS cnaGetPortVLANID(CNA_HANDLE port, uint32_t* vlanId);
CNA_API CNA_STATUS cnaSetPortVLANID_V2(CNA_HANDLE port, uint32_t vlanId, uint8_t reset);
CNA_API CNA_STATUS cnaSetPortVLANID(CNA_HANDLE port, uint32_t vlanId);
CNA_API CNA_STATUS cnaGetWOLConfigV2(CNA_HANDLE port, cnaWOLConfig* config, uint8_t live);
CNA_API CNA_STATUS cnaGetWOLConfig(CNA_HANDLE port, cnaWOLConfig* config);
CNA_API CNA_STATUS cnaSetWOLConfig(CNA_HANDLE port, const cnaWOLConfig* config);
CNA_API CNA_STATUS cnaGetConfigLocalAdminAddress(CNA_HANDLE port, MACADDR* mac, uint8_t live);
/* A group address (bit 0 of the first byte) answers 48. */
CNA_API CNA_STATUS cnaSetConfigLocalAdminAddress_V2(CNA_HANDLE port, MACADDR mac, uint8_t reset);
CNA_API CNA_STATUS cnaSetConfigLocalAdminAddress(CNA_HANDLE port, MACADDR mac);
/* CNA_TOE_* values; second: optional. */
CNA_API CNA_STATUS cnaGetFlowControl(CNA_HANDLE port, uint32_t* flowControl, uint32_t* second);
CNA_API CNA_STATUS cnaSetFlowControl_V2(CNA_HANDLE port, uint32_t flowControl, uint8_t reset);
CNA_API CNA_STATUS cnaSetFlowControl(CNA_HANDLE port, uint32_t flowControl);
/* CNA_PFC_* values; second: optional. */
CNA_API CNA_STATUS cnaGetPriorityFlowControl(CNA_HANDLE port, uint32_t* priorityFlowControl, uint32_t* second);
CNA_API CNA_STATUS cnaSetPriorityFlowControl_V2(CNA_HANDLE port, uint32_t priorityFlowControl, uint8_t reset);
CNA_API CNA_STATUS cnaSetPriorityFlowControl(CNA_HANDLE port, uint32_t priorityFlowControl);
CNA_API CNA_STATUS cnaGetInterruptModerationEnabled(CNA_HANDLE port, uint8_t* enabled);
CNA_API CNA_STATUS cnaSetInterruptModerationEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
CNA_API CNA_STATUS cnaSetInterruptModerationEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetRxCompletionQueueSize(CNA_HANDLE port, uint32_t* size);
CNA_API CNA_STATUS cnaSetRxCompletionQueueSize_V2(CNA_HANDLE port, uint32_t size, uint8_t reset);
CNA_API CNA_STATUS cnaSetRxCompletionQueueSize(CNA_HANDLE port, uint32_t size);
CNA_API CNA_STATUS cnaGetTxWorkQueueSize(CNA_HANDLE port, uint32_t* size);
CNA_API CNA_STATUS cnaSetTxWorkQueueSize(CNA_HANDLE port, uint32_t size);
CNA_API CNA_STATUS cnaGetPromiscuousModeEnabled(CNA_HANDLE port, uint8_t* enabled);
CNA_API CNA_STATUS cnaSetPromiscuousModeEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetRateControlEnabled(CNA_HANDLE port, uint8_t* enabled);
CNA_API CNA_STATUS cnaSetRateControlEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetPXEEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
CNA_API CNA_STATUS cnaSetPXEEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetPortOptimizationMode(CNA_HANDLE port, uint32_t* mode, uint8_t live);
CNA_API CNA_STATUS cnaSetPortOptimizationMode_V2(CNA_HANDLE port, uint32_t mode, uint8_t reset);
CNA_API CNA_STATUS cnaSetPortOptimizationMode(CNA_HANDLE port, uint32_t mode);
CNA_API CNA_STATUS cnaGetTransmitBufferCount(CNA_HANDLE port, uint32_t* count, uint8_t live);
CNA_API CNA_STATUS cnaSetTransmitBufferCount_V2(CNA_HANDLE port, uint32_t count, uint8_t reset);
CNA_API CNA_STATUS cnaSetTransmitBufferCount(CNA_HANDLE port, uint32_t count);
CNA_API CNA_STATUS cnaGetReceiveBufferCount(CNA_HANDLE port, uint32_t* count, uint8_t live);
CNA_API CNA_STATUS cnaSetReceiveBufferCount_V2(CNA_HANDLE port, uint32_t count, uint8_t reset);
CNA_API CNA_STATUS cnaSetReceiveBufferCount(CNA_HANDLE port, uint32_t count);
CNA_API CNA_STATUS cnaGetMaxJumboBuffers(CNA_HANDLE port, uint32_t* count, uint8_t live);
CNA_API CNA_STATUS cnaSetMaxJumboBuffers_V2(CNA_HANDLE port, uint32_t count, uint8_t reset);
CNA_API CNA_STATUS cnaSetMaxJumboBuffers(CNA_HANDLE port, uint32_t count);
CNA_API CNA_STATUS cnaGetHealthMonitoringEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
CNA_API CNA_STATUS cnaSetHealthMonitoringEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
CNA_API CNA_STATUS cnaSetHealthMonitoringEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetChimneyMode(CNA_HANDLE port, uint32_t* mode, uint8_t live);
CNA_API CNA_STATUS cnaSetChimneyMode_V2(CNA_HANDLE port, uint32_t mode, uint8_t reset);
CNA_API CNA_STATUS cnaSetChimneyMode(CNA_HANDLE port, uint32_t mode);
CNA_API CNA_STATUS cnaGetVLANTaggingEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
CNA_API CNA_STATUS cnaSetVLANTaggingEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
CNA_API CNA_STATUS cnaSetVLANTaggingEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetTCPConnectionOffloadIPv4Enabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
CNA_API CNA_STATUS cnaSetTCPConnectionOffloadIPv4Enabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
CNA_API CNA_STATUS cnaSetTCPConnectionOffloadIPv4Enabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetLargeReceiveOffloadEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
CNA_API CNA_STATUS cnaSetLargeReceiveOffloadEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
CNA_API CNA_STATUS cnaSetLargeReceiveOffloadEnabled(CNA_HANDLE port, uint8_t enabled);
CNA_API CNA_STATUS cnaGetMaxOffloadConnections(CNA_HANDLE port, uint32_t* count, uint8_t live);
CNA_API CNA_STATUS cnaSetMaxOffloadConnections(CNA_HANDLE port, uint32_t count);
CNA_API CNA_STATUS cnaActivateConfigParameters(CNA_HANDLE port);

/* ---- capabilities ---- */
CNA_API CNA_STATUS cnaGetTransmitBufferCountCaps(CNA_HANDLE port, cnaCapsRecord* caps);
CNA_API CNA_STATUS cnaGetReceiveBufferCountCaps(CNA_HANDLE port, cnaCapsRecord* caps);
CNA_API CNA_STATUS cnaGetMaxJumboBufferCaps(CNA_HANDLE port, cnaCapsRecord* caps);
CNA_API CNA_STATUS cnaGetRSSRingCountCaps(CNA_HANDLE port, cnaCapsRecord* caps);
CNA_API CNA_STATUS cnaGetLargeSendOffloadCaps(CNA_HANDLE port, cnaCapsRecord* caps);
CNA_API CNA_STATUS cnaGetFlowControlCapabilities(CNA_HANDLE port, cnaFlowControlCapabilities* caps);
CNA_API CNA_STATUS cnaGetChecksumOffloadCapabilities(CNA_HANDLE port, cnaChecksumOffloadCapabilities* caps);

/* ---- statistics, link and data-centre bridging ---- */
CNA_API CNA_STATUS cnaGetNICStatistics(CNA_HANDLE port, cnaNICStatistics* statistics);
CNA_API CNA_STATUS cnaGetXGMACStatistics(CNA_HANDLE port, cnaXGMACStatistics* statistics);
CNA_API CNA_STATUS cnaGetLinkProperties(CNA_HANDLE port, cnaLinkProperties* link);
CNA_API CNA_STATUS cnaGetPortBandwidth(CNA_HANDLE port, uint32_t* mbits);
CNA_API CNA_STATUS cnaGetOperBandwidthConfig(CNA_HANDLE port, cnaBandwidthConfig* config);
/* records: a new array of 88-byte FCoE linkage records, released with cnaFreeMem. */
CNA_API CNA_STATUS cnaGetFCoELinkage(CNA_HANDLE port, void** records, uint32_t* count);
/* words: four u32 masks. */
CNA_API CNA_STATUS cnaGetCNAParamSupportInfo(CNA_HANDLE port, uint32_t* words);
CNA_API CNA_STATUS cnaGetDCBXCapabilities(CNA_HANDLE port, cnaDCBXCapabilities* caps);
/* value: 0 to 3. */
CNA_API CNA_STATUS cnaSetParityControl(CNA_HANDLE port, uint32_t value);
CNA_API CNA_STATUS cnaGetParityInfo(CNA_HANDLE port, cnaParityInfo* info);
CNA_API CNA_STATUS cnaSetDCBXConfig(CNA_HANDLE port, const cnaDCBXConfig* config);
CNA_API CNA_STATUS cnaGetDCBXConfig(CNA_HANDLE port, cnaDCBXConfig* config);
/* The three values go unchanged to the NIC driver: the address of the
 * buffer, the address of a uint32_t that holds the buffer's size in bytes
 * and receives the length filled, and flags (0). */
CNA_API CNA_STATUS cnaGetRawDCBXTLVParams(CNA_HANDLE port, uint64_t bufferAddress, uint64_t lengthAddress,
                                          uint64_t flags);

/* ---- chip families of a port ---- */
CNA_API CNA_STATUS cnaGetIsBrisaPort(CNA_HANDLE port, uint8_t* answer);
CNA_API CNA_STATUS cnaGetIsCorlaPort(CNA_HANDLE port, uint8_t* answer);
CNA_API CNA_STATUS cnaGetIsR4VPort(CNA_HANDLE port, uint8_t* answer);
CNA_API CNA_STATUS cnaGetIsR4VGenerationPort(CNA_HANDLE port, uint8_t* answer);
CNA_API CNA_STATUS cnaGetIsDraventPort(CNA_HANDLE port, uint8_t* answer);
CNA_API uint8_t cnaIsBrisaPort(CNA_HANDLE port);
CNA_API uint8_t cnaIsCorlaPort(CNA_HANDLE port);
CNA_API uint8_t cnaIsR4VPort(CNA_HANDLE port);
CNA_API uint8_t cnaIsR4VGenerationPort(CNA_HANDLE port);
CNA_API uint8_t cnaIsDraventPort(CNA_HANDLE port);

/* SR-IOV, VMQ and mini-dump records of NIC-driver ports. */
typedef struct cnaSRIOVCaps {
  uint8_t capable[2];
  uint8_t reserved2[6];
  uint32_t numVirtualFunctions; /* 8 */
  uint8_t reserved12[28];
} cnaSRIOVCaps;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVCaps) == 40, "cnaSRIOVCaps is 40 bytes");
CNA_STATIC_ASSERT(offsetof(cnaSRIOVCaps, numVirtualFunctions) == 8, "cnaSRIOVCaps.numVirtualFunctions");

typedef struct cnaSriovPhase2Caps {
  uint8_t bytes[18];
} cnaSriovPhase2Caps;
CNA_STATIC_ASSERT(sizeof(cnaSriovPhase2Caps) == 18, "cnaSriovPhase2Caps is 18 bytes");
typedef struct cnaMiniDumpPhase2Caps {
  uint8_t bytes[8];
} cnaMiniDumpPhase2Caps;
CNA_STATIC_ASSERT(sizeof(cnaMiniDumpPhase2Caps) == 8, "cnaMiniDumpPhase2Caps is 8 bytes");

typedef struct cnaDMIDiagTestCaps {
  uint32_t transceiverData; /* 1: transceiver diagnostic data can be read */
  uint8_t reserved[12];
} cnaDMIDiagTestCaps;
CNA_STATIC_ASSERT(sizeof(cnaDMIDiagTestCaps) == 16, "cnaDMIDiagTestCaps is 16 bytes");

/* The NIC library's own layouts, passed through. */
typedef struct cnaSRIOVVPortInfo {
  uint8_t reserved0[16];
  uint32_t vport; /* 16: the one input */
  uint8_t data[100];
} cnaSRIOVVPortInfo;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVVPortInfo) == 120, "cnaSRIOVVPortInfo is 120 bytes");
CNA_STATIC_ASSERT(offsetof(cnaSRIOVVPortInfo, vport) == 16, "cnaSRIOVVPortInfo.vport");
typedef struct cnaSRIOVVfInfo {
  uint8_t data[1104];
} cnaSRIOVVfInfo;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVVfInfo) == 1104, "cnaSRIOVVfInfo is 1104 bytes");
typedef struct cnaSRIOVPfInfo {
  uint8_t data[104];
} cnaSRIOVPfInfo;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVPfInfo) == 104, "cnaSRIOVPfInfo is 104 bytes");

/* Firmware mini-dump capture masks. */
#define CNA_MINIDUMP_MASK_ALL 65535u

CNA_API CNA_STATUS cnaGetVMQInfo(CNA_HANDLE port, void* buffer, uint64_t size);
CNA_API CNA_STATUS cnaGetVMQStatus(CNA_HANDLE port, void* buffer, uint64_t size);
CNA_API CNA_STATUS cnaGetFwMiniDumpState(CNA_HANDLE port, uint32_t* state);
CNA_API CNA_STATUS cnaSetFwMiniDumpState(CNA_HANDLE port, uint32_t state);
CNA_API CNA_STATUS cnaGetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t* mask);
/* mask: 3, 7, 15, 31, 63, 127, 255 or 65535. */
CNA_API CNA_STATUS cnaSetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t mask);
CNA_API CNA_STATUS cnaGetMiniDumpPhase2Caps(CNA_HANDLE port, cnaMiniDumpPhase2Caps* caps);
CNA_API CNA_STATUS cnaGetSriovPhase2Caps(CNA_HANDLE port, cnaSriovPhase2Caps* caps);
CNA_API CNA_STATUS cnaSRIOVGetVPortInfo(CNA_HANDLE port, cnaSRIOVVPortInfo* info, uint64_t value);
CNA_API CNA_STATUS cnaSRIOVSetVfBandwidth(CNA_HANDLE port, uint32_t function, uint32_t first, uint32_t second,
                                          uint64_t value);
CNA_API CNA_STATUS cnaSRIOVSetVfAntiMacSpoofChk(CNA_HANDLE port, uint32_t function, uint32_t on, uint64_t value);
CNA_API CNA_STATUS cnaSRIOVSetVfPortVlanId(CNA_HANDLE port, uint32_t function, uint32_t vlanId, uint64_t value);
CNA_API CNA_STATUS cnaSRIOVSetVfMacAddress(CNA_HANDLE port, uint32_t function, MACADDR mac, uint64_t value);
CNA_API CNA_STATUS cnaSRIOVCreateVfs(CNA_HANDLE port, uint32_t count, uint64_t value);
CNA_API CNA_STATUS cnaSRIOVGetVfInfo(CNA_HANDLE port, uint32_t function, cnaSRIOVVfInfo* info, uint64_t value);
CNA_API CNA_STATUS cnaSRIOVGetPfInfo(CNA_HANDLE port, cnaSRIOVPfInfo* info, uint64_t value);
CNA_API CNA_STATUS cnaSetSRIOVStatus(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                     uint64_t value);
CNA_API CNA_STATUS cnaGetSRIOVStatus_v2(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                        uint64_t unused);
CNA_API CNA_STATUS cnaGetBoardTemperature(CNA_HANDLE port, uint32_t* temperature, uint64_t value);
CNA_API CNA_STATUS cnaGetSRIOVCapabilities(CNA_HANDLE port, cnaSRIOVCaps* first, cnaSRIOVCaps* second);
CNA_API CNA_STATUS cnaGetDMIDiagTestCaps(CNA_HANDLE port, cnaDMIDiagTestCaps* caps);
CNA_API CNA_STATUS cnaGetMTUCaps(CNA_HANDLE port, cnaCapsRecord* caps);
/* Board information of the adapter of an NPAR management function (or NIC
 * device name) into a caller block of size bytes; from byte 2048 one 8-byte
 * MAC entry per PCI function 0 to 7. */
CNA_API CNA_STATUS cnaNparGetBoardInfo(const char* name, uint32_t size, void* info);
/* @end ports */

/* ---- flash images ---------------------------------------------------------- */
/* @section flash */
/* One whole flash region of a NIC-driver port's adapter, read into or written
 * from buffer (size bytes): 0; 1 a null buffer; 10 not a port handle; 11 not
 * loaded; 28 the region read or write failed; 29 not a NIC-driver port. */
CNA_API CNA_STATUS cnaMVGetOptionRomRegion(CNA_HANDLE port, uint32_t region, uint32_t size, uint8_t* buffer);
CNA_API CNA_STATUS cnaMVSetOptionRomRegion(CNA_HANDLE port, uint32_t region, uint32_t size, uint8_t* buffer);
/* @end flash */

/* ---- teams and VLANs -------------------------------------------------------- */
/* @section teaming */
/* Team modes (the numbering of cnaTeamModeToStr); teams use 1, 4, 7 and 8. */
#define CNA_TEAM_ACTIVE_BACKUP 1u
#define CNA_TEAM_LINKAGGREGATION 4u
#define CNA_TEAM_BALANCE_TLB 5u
#define CNA_TEAM_STATIC_802_3 7u
#define CNA_TEAM_LOAD_BALANCE 8u
typedef uint32_t CNA_TEAM_MODE;

/* A team: its mode, up to eight member interface names (GUID texts) and a
 * part whose layout follows the mode. */
typedef struct CNA_TEAM_ACTIVE_BACKUP_CONFIG {
  char Primary[128];
  uint32_t MIIMonInterval; /* ms; the failback delay in whole seconds */
  uint32_t ArpInterval_ms;
  cnaIPAddr ArpTarget1;
  cnaIPAddr ArpTarget2;
  char UName[128];
  uint8_t MACAddress[8];
  uint32_t FailbackMode; /* 1, 2 or 3 */
  uint8_t unused[52];
} CNA_TEAM_ACTIVE_BACKUP_CONFIG;

typedef struct CNA_TEAM_LINKAGGREGATION_CONFIG {
  char Primary[128];
  uint8_t ActiveLACPDU;
  uint8_t FastLACPDU;
  uint8_t reserved[6];
  uint32_t MIIMonInterval;
  char UName[128];
  uint8_t MACAddress[8];
  uint32_t DistributionType; /* 1, 2 or 3 */
  uint8_t unused[96];
} CNA_TEAM_LINKAGGREGATION_CONFIG;

typedef struct CNA_TEAM_LOADBALANCE_CONFIG {
  uint32_t MIIMonInterval;
  uint32_t ArpInterval_ms;
  cnaIPAddr ArpTarget1;
  cnaIPAddr ArpTarget2;
  char UName[128];
  uint8_t MACAddress[8];
  char Primary[128];
  uint32_t DistributionType; /* 1 or 2 */
  uint8_t unused[52];
} CNA_TEAM_LOADBALANCE_CONFIG;

typedef struct CNA_TEAM_CONFIG {
  CNA_TEAM_MODE Mode;
  uint32_t MemberCount;
  char Members[8][128];
  union {
    CNA_TEAM_ACTIVE_BACKUP_CONFIG activeBackup;
    CNA_TEAM_LINKAGGREGATION_CONFIG linkAggregation;
    CNA_TEAM_LOADBALANCE_CONFIG loadBalance;
  } u;
} CNA_TEAM_CONFIG;
CNA_STATIC_ASSERT(sizeof(CNA_TEAM_CONFIG) == 1408, "CNA_TEAM_CONFIG is 1408 bytes");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u) == 1032, "CNA_TEAM_CONFIG mode part");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.activeBackup.MIIMonInterval) == 1160, "activeBackup.MIIMonInterval");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.activeBackup.UName) == 1216, "activeBackup.UName");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.activeBackup.MACAddress) == 1344, "activeBackup.MACAddress");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.activeBackup.FailbackMode) == 1352, "activeBackup.FailbackMode");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.linkAggregation.ActiveLACPDU) == 1160, "linkAggregation.ActiveLACPDU");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.linkAggregation.MIIMonInterval) == 1168, "linkAggregation.MIIMon");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.linkAggregation.UName) == 1172, "linkAggregation.UName");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.linkAggregation.MACAddress) == 1300, "linkAggregation.MACAddress");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.linkAggregation.DistributionType) == 1308, "linkAggregation.Dist");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.loadBalance.ArpTarget1) == 1040, "loadBalance.ArpTarget1");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.loadBalance.UName) == 1088, "loadBalance.UName");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.loadBalance.MACAddress) == 1216, "loadBalance.MACAddress");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.loadBalance.Primary) == 1224, "loadBalance.Primary");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_CONFIG, u.loadBalance.DistributionType) == 1352, "loadBalance.DistributionType");

/* The teaming service's settings: seconds to wait for the network
 * configuration's write lock, and whether 802.3ad teams may hold CNA-enabled
 * adapters. */
typedef struct CNA_TEAMING_SETTINGS {
  uint32_t NetConfLockWait;
  uint8_t b8023adOverCNA;
} CNA_TEAMING_SETTINGS;

/* Both answer without the library loaded: 0; 20 (set) an 802.3ad team with a
 * CNA-enabled member stands while the flag is to be cleared; 1 (get) a null
 * pointer; 29 the teaming service cannot be reached or refused. */
CNA_API CNA_STATUS cnaSetTeamingSettings(CNA_TEAMING_SETTINGS settings);
CNA_API CNA_STATUS cnaGetTeamingSettings(CNA_TEAMING_SETTINGS* settings);
/* The defaults of a team mode (1, 4, 7, 8), and a record rewritten for
 * another mode: 0; 1 a null record; 9 a mode that teams do not use; 29 no
 * teaming library. Neither needs the library loaded. */
CNA_API CNA_STATUS cnaGetDefaultTeamConfig(CNA_TEAM_MODE mode, CNA_TEAM_CONFIG* config);
CNA_API CNA_STATUS cnaChangeTeamConfigMode(CNA_TEAM_CONFIG* config, CNA_TEAM_MODE mode);
/* @end teaming */

#endif /* NETMIVOAPI_H */
