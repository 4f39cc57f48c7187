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
/* @end ports */

/* ---- flash images ---------------------------------------------------------- */
/* @section flash */
/* @end flash */

#endif /* NETMIVOAPI_H */
