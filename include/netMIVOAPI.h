/**
 * @file netMIVOAPI.h
 * @brief Management interface of converged network adapters: plain C functions, compiled as C11
 * and as C++.
 *
 * Every function answers a CNA_STATUS (0 success, cnaGetStatusDescription gives the text);
 * results come back through pointer arguments. Records that cross the interface keep their byte
 * layout; sizes and offsets are checked at compile time. Texts in records are NUL-terminated
 * bytes unless a field says UTF-16 (CNA_WCHAR).
 *
 * @par Life cycle
 * cnaLoadLibrary first, cnaFreeLibrary last. The functions of the library frame (version,
 * feature words, memory, event log, status texts, conversions, access mutex, the cache-data
 * switch) work without it; every function that reaches adapters, ports or teams answers 11
 * (CNA_STATUS_LIBRARY_NOT_LOADED) before it.
 *
 * @par Modes
 * - live (the default): adapters are found through the device-management library (the Dravent
 *   family); the NIC-driver families (R4V, Corla, Brisa) are opened from the cache.
 * - cache-data: cnaSetCacheDataMode(1), then cnaRefreshCacheData takes a snapshot of every port
 *   of both back-ends; opens and the getters with live byte 0 answer from it.
 * - demo: "host.demomode=1" in the agent.properties of the current directory when cnaLoadLibrary
 *   runs; adapters and ports then come from the shared property file (below), not from the host.
 *
 * @par This version
 * Both back-ends of real adapters are built and answer: the device-management library's ports
 * (Dravent) and the NIC driver's ports (R4V, Corla, Brisa), and so do demo ports. On Linux the
 * library manages the adapters of a simulated Windows host (a folder named by NETMIVO_SIM_HOST, or
 * a default host made by the first call); the Windows DLL runs over the system's own services, but
 * cannot save or restore the team file there (cnaSaveConfigToFile and cnaRestoreConfigFromFile
 * answer 29).
 *
 * @par The shared property file
 * Aliases (cnaSetAdapterAlias, cnaSetPortAlias, cnaSetAliasByMACAddr and their getters), demo data
 * and default port settings live in the shared property file: "agent.properties" in the folder of
 * the program's executable; outside demo mode, when the host registers the management agent's
 * service (ImagePath of HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\VEVozideroruVerorOvud
 * naming wzremote.exe), the agent.properties beside that service's executable instead. The file
 * must exist: the library opens it for update and never creates it, so until it does every alias
 * function answers 12 (CNA_STATUS_FILE_ACCESS). An empty file will do; a key is added on its first
 * write. The file is not part of the host: two programs in different folders keep separate
 * aliases even when they share one host folder, unless the host registers the agent's service.
 * The demo switch alone is read from the agent.properties of the current directory.
 *
 * @par Handles and memory
 * A CNA_HANDLE names an open adapter or port; it comes from an open function and stays valid
 * until the matching close function or cnaDeleteCacheHandles. Buffers are the caller's; the few
 * arrays the library allocates are released with cnaFreeMem. A text returned as const char* lives
 * in a buffer of the library kept per thread, valid until the same thread's next call of the same
 * function; another thread's calls do not overwrite it.
 *
 * @par Port functions
 * Each function taking a port handle checks, in this order: the library is loaded (else 11),
 * the required pointers are given (else 1), the handle names an open port (else 10; 21 when the
 * process lock cannot be taken; the device's own status when it no longer answers). It then asks
 * the back-end of the port: demo ports, device-management ports (Dravent) or NIC-driver ports
 * (R4V, Corla, Brisa). "Served by" names the back-ends that serve a function; any other port
 * answers 29 (CNA_STATUS_NOT_SUPPORTED). A back-end's failure is mapped to an interface status
 * (for example 36 or 37 reading or writing a driver parameter, 41 the NIC library). All three
 * back-ends are built and answer: a function answers 29 only on the ports its "Served by" leaves out.
 *
 * @par Getters and setters
 * A V2 getter's last byte (live) 1 reads the port; 0 answers from the cache in cache-data mode.
 * The getter without suffix is its V2 twin with live 0. A _V2 setter's last byte (reset) 1
 * applies the value at once, 0 defers it to the next write with reset 1 or to
 * cnaActivateConfigParameters; the setter without suffix passes 1, except cnaSetRSSRingCount,
 * cnaSetLargeReceiveOffloadEnabled, cnaSetRSSModeEnabled and cnaSetChecksumOffloadConfig, which
 * pass 0. Setters write through to the driver: refresh the cache before reading a changed value
 * from it.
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
  uint8_t addr[6]; /* the six address bytes, first transmitted first */
  uint8_t reserved[2]; /* zero */
} MACADDR;
CNA_STATIC_ASSERT(sizeof(MACADDR) == 8, "MACADDR is one 8-byte slot");
CNA_STATIC_ASSERT(offsetof(MACADDR, addr) == 0, "MACADDR.addr");

/* World-wide name; byte 0 is printed first. */
typedef struct WWN {
  uint8_t bytes[8]; /* the name, byte 0 first */
} WWN;
CNA_STATIC_ASSERT(sizeof(WWN) == 8, "WWN is 8 bytes");

/* Fibre Channel address; byte 0 is printed first. */
typedef struct FCADDR {
  uint8_t bytes[3]; /* the address, byte 0 first */
} FCADDR;
CNA_STATIC_ASSERT(sizeof(FCADDR) == 3, "FCADDR is 3 bytes");

#define CNA_IPADDR_NONE 0u
#define CNA_IPADDR_IPV4 1u
#define CNA_IPADDR_IPV6 2u

/* IP address: an IPv4 address sits in the first 4 bytes, network order. */
typedef struct cnaIPAddr {
  uint8_t address[16]; /* IPv4 in bytes 0..3, IPv6 in all 16, network order */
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
  uint32_t Data1; /* first group, as a number */
  uint16_t Data2; /* second group */
  uint16_t Data3; /* third group */
  uint8_t Data4[8]; /* the last two groups, bytes in text order */
} GUID;
#endif
CNA_STATIC_ASSERT(sizeof(GUID) == 16, "GUID is 16 bytes");
CNA_STATIC_ASSERT(offsetof(GUID, Data2) == 4, "GUID.Data2");
CNA_STATIC_ASSERT(offsetof(GUID, Data3) == 6, "GUID.Data3");
CNA_STATIC_ASSERT(offsetof(GUID, Data4) == 8, "GUID.Data4");
/* @end types */

/* ---- library life cycle, feature words, version, memory ---------------- */
/* @section lifecycle */
/**
 * @brief Starts the caller's use of the library; call it before any adapter, port or team function.
 * On its first call (and again after cnaFreeLibrary) it records the system, Windows and executable
 * folders, starts the teaming client, looks for an NPAR management function, reads the demo switch
 * ("host.demomode=1" in ./agent.properties) and opens the device-management library when the API
 * feature word allows it. Further calls do nothing.
 * @return Always 0.
 * @note Modes: any; it chooses demo mode.
 */
CNA_API CNA_STATUS cnaLoadLibrary(void);
/**
 * @brief Ends the caller's use of the library: releases the maker's libraries and the teaming client.
 * A later cnaLoadLibrary starts again and reads the demo switch again.
 * @return Always 0 (also when the library was not loaded).
 */
CNA_API CNA_STATUS cnaFreeLibrary(void);
/**
 * @brief The library's version text, "02.00.25".
 * @param[out] buffer  Caller's buffer for the NUL-terminated text.
 * @param[in]  size    Size of buffer in bytes.
 * @return 0; 1 for a NULL buffer; 2 when size is not larger than the text (the text is cut to fit).
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaGetVersion(char* buffer, size_t size);
/**
 * @brief The API feature word (default 2).
 * Bits: 0x1 leave the Corla family out of the cache (CNA_API_FEATURE_BM1_SUPPRESS_CORLA), 0x2 use the
 * device-management library, 0x4 only placeholders in the driver inventory, 0x8, 0x10 and 0x20 skip
 * the NIC, FC and iSCSI driver enumeration, 0x40 allow teaming on Windows 2012 and later.
 * @param[out] features  Receives the word.
 * @return 0; 1 for NULL.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaGetAPIFeatures(uint32_t* features);
/**
 * @brief Sets the API feature word (see cnaGetAPIFeatures); set it before cnaLoadLibrary for the bits
 * that cnaLoadLibrary reads.
 * @param[in] features  The new word.
 * @return 0.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaSetAPIFeatures(uint32_t features);
/**
 * @brief Passes a feature word to the maker's NIC library unchanged.
 * @param[in] features  The NIC library's feature word.
 * @return 0, or the NIC library's failure mapped to a status (41 and others).
 */
CNA_API CNA_STATUS cnaWZToolsSetAPIFeatures(uint32_t features);
/**
 * @brief Reads the maker's NIC library's own feature word.
 * @param[out] features  Receives the word.
 * @return 0; 1 for NULL; the NIC library's failure mapped to a status.
 */
CNA_API CNA_STATUS cnaWZToolsGetAPIFeatures(uint32_t* features);
/**
 * @brief Releases memory the library allocated for the caller (the arrays of cnaGetInterfaces,
 * cnaGetAdapterPorts, cnaGetIPProperties, cnaGetFCoELinkage and the like).
 * @param[in] p  The pointer the library returned; ownership ends here.
 * @return 0; 1 for NULL.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaFreeMem(void* p);
/* Bit 0x1: leave the Corla family out of the cache. */
#define CNA_API_FEATURE_BM1_SUPPRESS_CORLA 0x1u

/* NPAR management functions: up to 256 names of 64 bytes each. */
typedef struct {
  char name[64]; /* NIC driver instance name of the management function */
} cnaNparMgmtFuncEntry;
CNA_STATIC_ASSERT(sizeof(cnaNparMgmtFuncEntry) == 64, "cnaNparMgmtFuncEntry is 64 bytes");
/**
 * @brief The NIC-partitioning management functions of the host as the maker's NPAR library lists them.
 * @param[out] names  Caller's array of 256 entries of 64-byte names.
 * @param[out] port   Receives the port number the library reports with the list.
 * @param[out] count  Receives the number of names written.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Modes: live; runs under the cross-process access mutex. cnaLoadLibrary calls it to learn
 * whether NPAR management is present.
 */
CNA_API CNA_STATUS cnaNparGetMgmtFunc(cnaNparMgmtFuncEntry* names, uint32_t* port, uint32_t* count);
/* @end lifecycle */

/* ---- event log ---------------------------------------------------------- */
/* @section eventlog */
/**
 * @brief Names the event-log file; every later message at or above the filter is appended to it
 * (the file is opened and closed again for each line).
 * @param[in] name  File name (NUL-terminated, under 128 characters); "stderr" selects standard error.
 * @return 0; 1 for NULL; 2 for a name of 128 characters or more; 12 when the file cannot be written;
 * 21 when the process lock cannot be taken.
 * @note Needs no cnaLoadLibrary. Nothing is written until cnaSetEventLogFilter lowers the filter.
 */
CNA_API CNA_STATUS cnaSetEventLogFile(const char* name);
/**
 * @brief The event-log file's name as set by cnaSetEventLogFile (empty when none).
 * @param[out] buffer  Caller's buffer for the NUL-terminated name; a longer name is cut to fit.
 * @param[in]  size    Size of buffer in bytes.
 * @return 0; 1 for a NULL buffer or size 0; 21 when the process lock cannot be taken.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaGetEventLogFileName(char* buffer, size_t size);
/**
 * @brief Sets the lowest level that is written: 0 trace, 1 information, 2 warning, 3 error; 4 or
 * more writes nothing. The filter starts at 5.
 * @param[in] filter  The level, 0 to 5.
 * @return 0; 9 for a filter above 5 (the filter is not changed); 21.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaSetEventLogFilter(uint32_t filter);
/**
 * @brief The event-log filter (see cnaSetEventLogFilter).
 * @param[out] filter  Receives the level.
 * @return 0; 1 for NULL; 21 when the process lock cannot be taken.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaGetEventLogFilter(uint32_t* filter);
/* @end eventlog */

/* ---- status texts and conversions --------------------------------------- */
/* @section conversions */
/**
 * @brief The fixed English text of a status code.
 * @param[in] status  Any value; 69, 70 and values above 76 give "Undefined error".
 * @return The text; it is constant and owned by the library.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaGetStatusDescription(CNA_STATUS status);
/**
 * @brief Reads a truth text: "1" or "true", "0" or "false" (the words in any case).
 * @param[in]  text   The NUL-terminated text.
 * @param[out] value  Receives 1 or 0; unchanged when the text is not recognised.
 * @return 1 when the text was recognised, else 0 (also for a NULL argument). Not a CNA_STATUS.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API uint32_t cnaStrToBool(const char* text, uint8_t* value);
/**
 * @brief The name of a team mode number.
 * @param[in] mode  The team mode.
 * @return A constant text owned by the library; "ERROR" for an unknown mode.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaTeamModeToStr(uint32_t mode);
/**
 * @brief Bytes as lower-case hexadecimal pairs joined by ':' (at most 85 bytes; more are cut).
 * @param[in] bytes  The bytes (NULL gives an empty text).
 * @param[in] count  How many bytes.
 * @return Text in this thread's buffer of this function, valid until the thread's next call of it.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaByteToStr(const uint8_t* bytes, uint32_t count);
/**
 * @brief A MAC address as "xx:xx:xx:xx:xx:xx" (lower-case hexadecimal).
 * @param[in] mac  The address (by value).
 * @return Text in this thread's buffer of this function, valid until the thread's next call of it.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaMACAddrToStr(MACADDR mac);
/**
 * @brief A Fibre Channel address as six upper-case hexadecimal digits, byte 0 first.
 * @param[in] address  The address (by value).
 * @return Text in this thread's buffer of this function, valid until the thread's next call of it.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaFCADDRToStr(FCADDR address);
/**
 * @brief A world-wide name as the property file writes it: upper-case pairs joined by '-', byte 0
 * first ("20-00-00-...").
 * @param[in]  wwn     The name (by value).
 * @param[out] buffer  Caller's buffer for the NUL-terminated text.
 * @param[in]  size    Size of buffer in bytes: size / 3 pairs are written, 24 or more holds all eight.
 * @return buffer (NULL when buffer is NULL).
 * @note Needs no cnaLoadLibrary.
 */
CNA_API char* cnaWWNToPropertyStr(WWN wwn, char* buffer, size_t size);
/**
 * @brief A world-wide name as lower-case pairs joined by ':', byte 0 first.
 * @param[in] wwn  The name (by value).
 * @return Text in this thread's buffer of this function, valid until the thread's next call of it.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaWWNToStr(WWN wwn);
/**
 * @brief Compares two IP address records: the kinds, then the 4 (IPv4) or 16 (IPv6) address bytes.
 * @param[in] a  First record.
 * @param[in] b  Second record.
 * @return 1 when equal (two records of kind none are equal), else 0 (also when either is NULL).
 * @note Needs no cnaLoadLibrary.
 */
CNA_API uint32_t cnaIPAddrEqual(const cnaIPAddr* a, const cnaIPAddr* b);
/**
 * @brief The prefix length of a subnet mask: the count of its leading one bits (IPv4 or IPv6).
 * @param[in] mask  The mask record.
 * @return 0 to 32 (IPv4) or 0 to 128 (IPv6); 0 for NULL or a record of kind none.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API uint8_t cnaSubNetMaskToPrefixLen(const cnaIPAddr* mask);
/**
 * @brief Fills an IPv4 subnet-mask record from a prefix length; other lengths give a cleared record.
 * @param[in]  prefixLength  1 to 32.
 * @param[out] mask          The caller's record to fill, or NULL to use a static record of the library.
 * @return The filled record (mask, or the static one).
 * @note Needs no cnaLoadLibrary.
 */
CNA_API cnaIPAddr* cnaPrefixLenToIPv4SubNetMask(uint8_t prefixLength, cnaIPAddr* mask);
/**
 * @brief An IP address record as text: dotted decimal for IPv4, hexadecimal groups for IPv6 with the
 * first run of zero groups shortened to "::"; empty for NULL or a record of kind none.
 * @param[in] address  The record.
 * @return Text in this thread's buffer of this function, valid until the thread's next call of it.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaIPAddrToStr(const cnaIPAddr* address);
/* @end conversions */

/* ---- handles, access mutex ---------------------------------------------- */
/* @section handles */
/**
 * @brief Releases every adapter, port and port-test handle of the process at once.
 * @return 0; 21 when the process lock cannot be taken.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaDeleteCacheHandles(void);

/**
 * @brief Opens (or creates) a cross-process access mutex: a named kernel mutex, not initially owned,
 * that any account may open and that every process opening the same name shares.
 * @param[in] key        The mutex name (the library's own is "NPARMutexKey").
 * @param[in] keyLength  Length of key in characters (the name is read up to its NUL).
 * @return The mutex handle (owned by the caller; close it with cnaDestroyNetMIVOAccessMutex), or
 * NULL for a NULL key or on failure.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API void* cnaCreateNetMIVOAccessMutex(const char* key, uint32_t keyLength);
/**
 * @brief Closes a handle of cnaCreateNetMIVOAccessMutex.
 * @param[in] mutexHandle  The handle; it is invalid afterwards.
 * @return Always 0.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaDestroyNetMIVOAccessMutex(void* mutexHandle);
/**
 * @brief Takes an access mutex (also one whose holder ended without releasing it).
 * @param[in] mutexHandle  Handle of cnaCreateNetMIVOAccessMutex.
 * @param[in] timeoutMs    Longest wait in milliseconds; 0xFFFFFFFF waits without limit.
 * @return 0 when taken; 21 when it was not taken within timeoutMs or the handle is not a mutex.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaLockNetMIVOAccessMutex(void* mutexHandle, uint32_t timeoutMs);
/**
 * @brief Releases an access mutex this thread holds.
 * @param[in] mutexHandle  Handle of cnaCreateNetMIVOAccessMutex.
 * @return Always 0.
 * @note Needs no cnaLoadLibrary.
 */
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
  uint32_t PropId;        /* which property; cnaGetIfPropertyDescription names it */
  uint32_t Reserved;
  uint32_t PropValueType; /* CNA_IF_PROP_VALUE_NUMERIC or CNA_IF_PROP_VALUE_OPTION */
  uint32_t PropValue;     /* the value (numeric) or the chosen option */
  char PropValueStr[32];  /* the value as text */
  uint8_t PropOptionValues[CNA_IF_PROPERTY_OPTIONS_MAX]; /* the allowed options (option type) */
  uint8_t PropOptionCount;                               /* how many of them are used */
  uint8_t Reserved2[3];
  uint32_t PropMinValue;  /* smallest allowed value (numeric type) */
  uint32_t PropMaxValue;  /* largest allowed value (numeric type) */
  uint8_t Reserved3[4];
} CNA_IF_PROPERTY;
CNA_STATIC_ASSERT(sizeof(CNA_IF_PROPERTY) == 80, "CNA_IF_PROPERTY is 80 bytes");

typedef struct CNA_IF_PROPERTY_LIST {
  CNA_IF_PROPERTY Properties[CNA_IF_PROPERTY_MAX]; /* the properties, Count of them used */
  uint32_t Count;  /* properties used, from the first */
  uint32_t IfType; /* CNA_IF_TYPE_* */
} CNA_IF_PROPERTY_LIST;
CNA_STATIC_ASSERT(sizeof(CNA_IF_PROPERTY_LIST) == 2568, "CNA_IF_PROPERTY_LIST is 2568 bytes");
CNA_STATIC_ASSERT(offsetof(CNA_IF_PROPERTY_LIST, Count) == 2560, "CNA_IF_PROPERTY_LIST.Count");
CNA_STATIC_ASSERT(offsetof(CNA_IF_PROPERTY_LIST, IfType) == 2564, "CNA_IF_PROPERTY_LIST.IfType");

/**
 * @brief The default interface properties of a team (type 2) or VLAN (type 3) interface.
 * @param[in]  ifType  CNA_IF_TYPE_TEAM or CNA_IF_TYPE_VLAN.
 * @param[out] list    Caller's record; for types 2 and 3 its IfType is set even on failure.
 * @return 0; 29 for type 1 (port interfaces carry none); 9 for a type other than 1 to 3; 1 for NULL;
 * teaming failures mapped to a status.
 */
CNA_API CNA_STATUS cnaGetDefaultIfPropertyList(uint32_t ifType, CNA_IF_PROPERTY_LIST* list);
/**
 * @brief The fixed name of an interface property.
 * @param[in] ifType  CNA_IF_TYPE_TEAM or CNA_IF_TYPE_VLAN.
 * @param[in] propId  The property's PropId.
 * @return A constant text; "Unrecognized Interface Type" for other types.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaGetIfPropertyDescription(uint32_t ifType, uint32_t propId);
/**
 * @brief The fixed name of one option value of an interface property.
 * @param[in] ifType  CNA_IF_TYPE_TEAM or CNA_IF_TYPE_VLAN.
 * @param[in] propId  The property's PropId.
 * @param[in] option  One of its PropOptionValues.
 * @return A constant text; "Unrecognized Interface Type" for other types.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API const char* cnaGetIfPropertyOptionDescription(uint32_t ifType, uint32_t propId, uint8_t option);
/**
 * @brief The current interface properties of a team or VLAN interface.
 * @param[in]  ifName  The interface's GUID text, "{...}".
 * @param[out] list    Caller's record.
 * @return 0; 11 not loaded; 1 for NULL; 29 (list type 1) for the interface of a NIC-driver port;
 * teaming failures mapped to a status.
 * @note Modes: live.
 */
CNA_API CNA_STATUS cnaGetIfPropertyList(const char* ifName, CNA_IF_PROPERTY_LIST* list);
/**
 * @brief Writes the interface properties of a team or VLAN interface.
 * @param[in] ifName  The interface's GUID text, "{...}".
 * @param[in] list    The properties to write (not changed).
 * @return 0; 11 not loaded; 1 for NULL; 29 for the interface of a NIC-driver port; teaming failures
 * mapped to a status.
 * @note Modes: live.
 */
CNA_API CNA_STATUS cnaSetIfPropertyList(const char* ifName, const CNA_IF_PROPERTY_LIST* list);
/**
 * @brief The full Windows path of one of the maker's utilities: the host executable's folder first,
 * then the system directory.
 * @param[in]  toolName  "wznic.exe" or "wzvt.exe".
 * @param[out] path      Caller's buffer for the NUL-terminated path.
 * @param[in]  size      Size of path in bytes.
 * @return 0; 1 for NULL or size 0; 2 when the path does not fit; 5 when it is in neither folder.
 * In cache-data mode the path found first is kept and answered again.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaGetDriverUtilPath(const char* toolName, char* path, uint32_t size);
/* @end access */

/* ---- adapters, cache, host interfaces ------------------------------------ */
/* @section adapters */
/* adapters */
/**
 * @brief The number of adapters (sets of ports sharing one serial number) the library sees.
 * @param[out] count  Receives the number; 0 on failure.
 * @return 0; 11 not loaded; 1 for NULL; in demo mode the property file's status (12 no file, 25 no
 * "host.cna.ethernet.hba.count" key).
 * @note Modes: live counts the device-management library's (Dravent) adapters only; cache-data counts
 * every adapter of the last cnaRefreshCacheData; demo reads the shared property file.
 */
CNA_API CNA_STATUS cnaGetNumberOfAdapters(uint32_t* count);
/**
 * @brief Opens an adapter by its index, 0 to cnaGetNumberOfAdapters() - 1.
 * @param[in]  adapterIndex   The index, in the order of cnaGetNumberOfAdapters.
 * @param[out] adapterHandle  Receives the new handle; release it with cnaCloseAdapter.
 * @return 0; 11 not loaded; 1 for NULL; 9 index not below the number of adapters; 5 the cached adapter
 * has no device; 12 or 25 (demo) the property file is missing or lacks the adapter's keys.
 * @note Modes: live, cache-data, demo (the same source as cnaGetNumberOfAdapters).
 */
CNA_API CNA_STATUS cnaOpenAdapter(uint32_t adapterIndex, CNA_HANDLE* adapterHandle);
/**
 * @brief Opens the adapter that owns a port with this MAC address.
 * @param[in]  mac            The port's address (by value); all zeros finds nothing.
 * @param[out] adapterHandle  Receives the new handle; release it with cnaCloseAdapter.
 * @param[out] portIndex      Receives the port's index on the adapter; may be NULL.
 * @return 0; 11 not loaded; 1 for NULL adapterHandle; 5 no such port; 12 (demo) no property file.
 * @note Modes: live, cache-data, demo.
 */
CNA_API CNA_STATUS cnaOpenAdapterByMACAddr(MACADDR mac, CNA_HANDLE* adapterHandle, uint32_t* portIndex);
/**
 * @brief Opens the adapter whose node WWN (or, from the cache, a port WWN) is this WWN.
 * @param[in]  wwn            The world-wide name (by value); all zeros finds nothing.
 * @param[out] adapterHandle  Receives the new handle; release it with cnaCloseAdapter.
 * @return 0; 11 not loaded; 1 for NULL; 5 no such adapter; 12 (demo) no property file.
 * @note Modes: live, cache-data, demo.
 */
CNA_API CNA_STATUS cnaOpenAdapterByWWN(WWN wwn, CNA_HANDLE* adapterHandle);
/**
 * @brief Closes an adapter handle (and the device-management device behind it).
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @return 0; 11 not loaded; 10 not an open adapter handle; 21 when the process lock cannot be taken.
 */
CNA_API CNA_STATUS cnaCloseAdapter(CNA_HANDLE adapterHandle);
/**
 * @brief Stores an alias for the adapter in the shared property file (key
 * "host.cna.ethernet.hba.<n>.hba.alias").
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[in] alias  At most 31 characters, without line breaks.
 * @return 0; 11 not loaded; 1 for NULL or a line break; 9 for 32 characters or more; 10 bad handle;
 * 12 the property file cannot be opened. In demo mode an alias key that is not in the file is left
 * out (0).
 * @note Modes: any; where the shared property file is and that it must exist: see the top of this header.
 */
CNA_API CNA_STATUS cnaSetAdapterAlias(CNA_HANDLE adapterHandle, const char* alias);
/**
 * @brief The adapter's alias from the shared property file; empty when none is stored.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] alias  Caller's buffer for the NUL-terminated alias (a longer one is cut).
 * @param[in]  size   Size of alias in bytes.
 * @return 0; 11 not loaded; 1 for NULL or a negative size; 2 for size 0; 10 bad handle; 12 the
 * property file cannot be opened; 25 (demo) no alias key.
 * @note Modes: any; where the shared property file is and that it must exist: see the top of this header.
 */
CNA_API CNA_STATUS cnaGetAdapterAlias(CNA_HANDLE adapterHandle, char* alias, int64_t size);
/**
 * @brief Whether the adapter is of the R4V generation (the R4V and Corla device IDs), by its PCI device ID.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle; the cache's status when the device ID must be
 * read from the cache and is not there.
 * @note Modes: live, cache-data (demo adapters carry no device ID).
 */
CNA_API CNA_STATUS cnaGetIsR4VGenerationAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
/**
 * @brief Whether the adapter is of the R4V family, by its PCI device ID.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle; the cache's status when the device ID must be
 * read from the cache and is not there.
 * @note Modes: live, cache-data (demo adapters carry no device ID).
 */
CNA_API CNA_STATUS cnaGetIsR4VAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
/**
 * @brief Whether the adapter is of the Brisa family, by its PCI device ID.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle; the cache's status when the device ID must be
 * read from the cache and is not there.
 * @note Modes: live, cache-data (demo adapters carry no device ID).
 */
CNA_API CNA_STATUS cnaGetIsBrisaAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
/**
 * @brief Whether the adapter is of the Corla family, by its PCI device ID.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle; the cache's status when the device ID must be
 * read from the cache and is not there.
 * @note Modes: live, cache-data (demo adapters carry no device ID).
 */
CNA_API CNA_STATUS cnaGetIsCorlaAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
/**
 * @brief Whether the adapter is of the Dravent family, by its PCI device ID.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle; the cache's status when the device ID must be
 * read from the cache and is not there.
 * @note Modes: live, cache-data (demo adapters carry no device ID).
 */
CNA_API CNA_STATUS cnaGetIsDraventAdapter(CNA_HANDLE adapterHandle, CNA_BOOL* answer);
/**
 * @brief cnaGetIsR4VGenerationAdapter as a plain answer.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @return 1 when the adapter is of the R4V generation (the R4V and Corla device IDs); 0 when it is not or the test fails.
 */
CNA_API CNA_BOOL cnaIsR4VGenerationAdapter(CNA_HANDLE adapterHandle);
/**
 * @brief cnaGetIsR4VAdapter as a plain answer.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @return 1 when the adapter is of the R4V family; 0 when it is not or the test fails.
 */
CNA_API CNA_BOOL cnaIsR4VAdapter(CNA_HANDLE adapterHandle);
/**
 * @brief cnaGetIsBrisaAdapter as a plain answer.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @return 1 when the adapter is of the Brisa family; 0 when it is not or the test fails.
 */
CNA_API CNA_BOOL cnaIsBrisaAdapter(CNA_HANDLE adapterHandle);
/**
 * @brief cnaGetIsCorlaAdapter as a plain answer.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @return 1 when the adapter is of the Corla family; 0 when it is not or the test fails.
 */
CNA_API CNA_BOOL cnaIsCorlaAdapter(CNA_HANDLE adapterHandle);
/**
 * @brief cnaGetIsDraventAdapter as a plain answer.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @return 1 when the adapter is of the Dravent family; 0 when it is not or the test fails.
 */
CNA_API CNA_BOOL cnaIsDraventAdapter(CNA_HANDLE adapterHandle);
/**
 * @brief Whether the adapter's chip can be reset through the library: never on this version.
 * @param[in]  adapterHandle  Adapter handle (not checked).
 * @param[out] supported      Receives 0.
 * @return 0; 1 for NULL.
 */
CNA_API CNA_STATUS cnaIsChipResetSupported(CNA_HANDLE adapterHandle, CNA_BOOL* supported);
/**
 * @brief Carries the board's boot-code defaults from the adapter's current flash image into a new
 * image before it is written.
 * @param[in]     oldImage  The current image (length bytes).
 * @param[in,out] newImage  The new image, changed in place (length bytes).
 * @param[in]     length    Length of both images in bytes.
 * @return 0; 1 for NULL; 28 when the defaults cannot be found or carried over.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnawzfuPreserveKTPDefaults(const uint8_t* oldImage, uint8_t* newImage, uint32_t length);
/* adapter properties */
/* One adapter described: identity, versions, PCI identity, driver and port
 * counts. Texts are NUL-terminated; the record is zeroed before it is filled. */
typedef struct adapterProperties {
  uint8_t nodeWWN[8];          /* world-wide node name (FCoE); zeros when none */
  char manufacturer[64];
  char model[32];              /* model name */
  char serialNumber[32];       /* the key of an adapter: its ports share it */
  char driverDescription[128]; /* the NIC driver's description */
  char driverName[32];         /* the NIC driver's file name */
  char driverVersion[32];      /* empty: no driver */
  char mpiFirmwareVersion[32]; /* "%d.%d.%d" or "NA" */
  char pxeVersion[32];         /* NIC boot-code versions, "N/A" when unreadable: PXE (x86) */
  char fcodeVersion[32];       /* FCode boot code */
  char efiVersion[32];         /* EFI boot code */
  char optionRomVersion[32];   /* the option ROM as a whole */
  char firmwareVersion[32];    /* the adapter's firmware, "%u.%2.2u.%2.2u" */
  char deviceIDText[32];       /* "%X" of the PCI device ID */
  char chipRevisionText[32];   /* "A0", "A1", the NIC-driver revision, or empty */
  uint32_t PhysicalPortIDCount; /* physical ports found for the adapter */
  uint32_t portCount;          /* ports: cnaOpenPortByAdapter takes 0 to portCount - 1 */
  uint32_t adapterNumber;      /* the number the process gives the serial number (logs, property keys) */
  uint16_t chipRevisionCode;   /* 1 "A0", 2 "A1", else 0; the chip revision of NIC-driver adapters */
  uint16_t vendorID;           /* PCI identity of the adapter's first function */
  uint16_t deviceID; /* PCI device ID (the chip family) */
  uint16_t subsysVendorID; /* PCI subsystem vendor ID */
  uint16_t subsysID; /* PCI subsystem ID */
  char nodeFirmwareVersion[32]; /* the node's firmware (the active firmware on NIC-driver adapters); "N/A" */
  char nodeVersion[32];        /* the node's version text; "N/A" without a node */
  char libraryVersion[32];     /* the device-management library's version; "N/A" when not asked */
  char teamingDriverVersion[32]; /* the teaming driver (cnaVTDriverInfo) */
  char teamingDriverName[32]; /* the teaming driver's name */
  char teamingDriverDate[32]; /* the teaming driver's date */
  char vpdFN[32];              /* the VPD keyword "FN", at most 31 printable characters */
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
  char keyword[4];       /* two-letter VPD keyword ("00": the identifier string) */
  char data[128];        /* its value as text */
  char description[81];  /* what the keyword means */
} vpdKeywordRecord;
typedef struct vpdKeywordList {
  uint32_t count;        /* records used, from the first */
  vpdKeywordRecord records[CNA_VPD_MAX_KEYWORDS];
} vpdKeywordList;
CNA_STATIC_ASSERT(sizeof(vpdKeywordRecord) == 213, "vpdKeywordRecord is 213 bytes");
CNA_STATIC_ASSERT(offsetof(vpdKeywordRecord, data) == 4, "vpdKeywordRecord.data");
CNA_STATIC_ASSERT(offsetof(vpdKeywordRecord, description) == 132, "vpdKeywordRecord.description");
CNA_STATIC_ASSERT(offsetof(vpdKeywordList, records) == 4, "vpdKeywordList.records");
CNA_STATIC_ASSERT(sizeof(vpdKeywordList) == 6396, "vpdKeywordList is 6396 bytes");

/* The port-properties record (880 bytes) comes with the port functions. */
struct cnaPortProperties;

/**
 * @brief Describes an adapter: identity, versions, PCI identity, driver and port counts.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] properties  Caller's record, zeroed and then filled; texts are NUL-terminated.
 * @return 0; 11 not loaded; 1 for NULL; 10 bad handle; 31 when the maker's NIC driver is not
 * installed (the driver fields then say "Not Installed"); back-end failures mapped to a status.
 * @note Modes: live, cache-data (the record of the last refresh), demo (the property file).
 */
CNA_API CNA_STATUS cnaGetAdapterProperties(CNA_HANDLE adapterHandle, adapterProperties* properties);
/**
 * @brief The port properties of every physical port of the adapter, in a new array.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] ports  Receives the array (owned by the caller: release it with cnaFreeMem).
 * @param[out] count  Receives the number of records.
 * @return 0; 11 not loaded; 1 for NULL; 10 bad handle; 13 no memory; 30 when only some ports
 * answered (their records come first and count says how many).
 * @note Modes: live, cache-data, demo.
 */
CNA_API CNA_STATUS cnaGetAdapterPorts(CNA_HANDLE adapterHandle, struct cnaPortProperties** ports, uint32_t* count);
/**
 * @brief The adapter's VPD keywords: the identifier string first (keyword "00"), then one record per
 * keyword found, at most CNA_VPD_MAX_KEYWORDS.
 * @param[in] adapterHandle  Adapter handle from one of the cnaOpenAdapter functions.
 * @param[out] info  Caller's list.
 * @return 0; 11 not loaded; 1 for NULL; 10 bad handle; the back-end's failure to read or parse the
 * VPD mapped to a status; 29 when the adapter's back-end has no VPD (demo).
 * @note Modes: live, cache-data.
 */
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
  uint8_t isTeam;            /* a team's interface */
  uint8_t isVLAN;            /* a VLAN's interface */
  uint8_t isSlave;           /* a team member, or not an interface of its own */
  uint32_t MTU;              /* largest frame, Ethernet header included */
  uint16_t vlanId;           /* the VLAN of a VLAN interface */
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

/**
 * @brief The host's network interfaces (all makers) in a new array.
 * @param[out] interfaces  Receives the array (owned by the caller: release it with cnaFreeMem); NULL
 * when nothing was found.
 * @param[out] count       Receives the number of records.
 * @return 0; 1 for NULL; 11 not loaded; 13 no memory; otherwise the status of a source that failed
 * (the array then holds what the other sources found).
 * @note Modes: live; in demo mode the property file's interfaces.
 */
CNA_API CNA_STATUS cnaGetInterfaces(cnaInterface** interfaces, uint32_t* count);
/**
 * @brief One host interface by its GUID name (cnaGetInterfaceV2 with refresh 0).
 * @param[in]  name  The interface's GUID text, "{...}", compared exactly.
 * @param[out] out   Caller's record.
 * @return 0; 11 not loaded; 1 for NULL; 5 no interface of that name.
 */
CNA_API CNA_STATUS cnaGetInterface(const char* name, cnaInterface* out);
/**
 * @brief One host interface by its GUID name.
 * @param[in]  name     The interface's GUID text, "{...}", compared exactly.
 * @param[out] out      Caller's record.
 * @param[in]  refresh  1 takes the host's list again; 0 uses the cached list in cache-data mode.
 * @return 0; 11 not loaded; 1 for NULL; 5 no interface of that name.
 * @note Modes: live, cache-data.
 */
CNA_API CNA_STATUS cnaGetInterfaceV2(const char* name, cnaInterface* out, uint8_t refresh);
/**
 * @brief The host interface of the maker's physical port behind a port handle.
 * @param[in]  port  Port handle from one of the cnaOpenPort functions.
 * @param[out] out   Caller's record.
 * @return 0; 11 not loaded; 1 for NULL; 10 bad handle; 5 no interface carries the port's address.
 */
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
  cnaIPAddr ipv4SubnetMask; /* its subnet mask */
  cnaIPAddr ipv4Gateway; /* the first IPv4 default gateway */
  cnaIPAddr ipv6Gateway; /* the first IPv6 default gateway */
  uint32_t ipv6Count; /* entries of ipv6Addresses */
  uint32_t dhcpServerCount; /* entries of dhcpServers */
  uint32_t dnsServerCount; /* entries of dnsServers */
  char ipv6Zone[36];          /* zone index of the interface scope, decimal */
  cnaIPAddr* ipv6Addresses; /* IPv6 unicast addresses, into this block */
  cnaIPAddr* dhcpServers; /* DHCP servers, into this block */
  cnaIPAddr* dnsServers; /* DNS servers in search order, into this block */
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
  uint64_t memoryStart;    /* first byte of the device's memory range */
  uint64_t memoryEnd;      /* last byte of it */
  uint32_t irq;            /* interrupt line */
  uint32_t busNumber;      /* PCI location */
  uint32_t deviceNumber; /* PCI device number */
  uint32_t functionNumber; /* PCI function number */
} cnaIfResources;
CNA_STATIC_ASSERT(sizeof(cnaIfResources) == 32, "cnaIfResources is 32 bytes");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, memoryEnd) == 8, "cnaIfResources.memoryEnd");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, irq) == 16, "cnaIfResources.irq");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, busNumber) == 20, "cnaIfResources.busNumber");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, deviceNumber) == 24, "cnaIfResources.deviceNumber");
CNA_STATIC_ASSERT(offsetof(cnaIfResources, functionNumber) == 28, "cnaIfResources.functionNumber");

/* The driver of an interface. */
typedef struct cnaIfDriverInfo {
  char provider[32];          /* the driver's maker */
  char description[256]; /* the driver's description */
  char fileName[256];         /* the driver's file */
  char version[32]; /* the driver's version */
  char date[32]; /* the driver's date */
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
  char driverVersion[32];     /* the teaming and VLAN driver */
  char driverName[32]; /* its name */
  char driverDate[32]; /* its date */
  char toolPath[1024];        /* where wzvt.exe was found */
  char nicDriverVersion[32];  /* the NIC driver of the first NIC-driver port */
  char nicDriverName[32]; /* its name */
  char nicDriverDate[32]; /* its date */
  uint8_t valid;              /* set as teamingAvailable when handed out */
  uint8_t teamingAvailable;   /* 1 when teaming is available */
  uint8_t draventSupported;   /* 1 when the teaming library supports Dravent adapters */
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

/**
 * @brief The IP configuration of one interface, in one new block (header and its arrays).
 * @param[in]  ifName      The interface's GUID text, "{...}".
 * @param[out] properties  Receives the block (owned by the caller: release it with cnaFreeMem once;
 * the three array pointers point into it).
 * @param[in]  force       1 reads the host even in cache-data mode.
 * @return 0 (an interface the host does not list gives an empty header); 1 for NULL; 11 not loaded;
 * 13 no memory; 14 the host's address list cannot be read.
 * @note Modes: live, cache-data, demo.
 */
CNA_API CNA_STATUS cnaGetIPPropertiesV2(const char* ifName, ipProperties** properties, uint8_t force);
/**
 * @brief cnaGetIPPropertiesV2 with force 0.
 * @param[in]  ifName      The interface's GUID text.
 * @param[out] properties  Receives the block; release it with cnaFreeMem.
 * @return As cnaGetIPPropertiesV2.
 */
CNA_API CNA_STATUS cnaGetIPProperties(const char* ifName, ipProperties** properties);
/**
 * @brief The hardware resources (memory range, IRQ, PCI bus, device and function) of an interface's
 * device.
 * @param[in]  ifName     The interface's GUID text.
 * @param[out] resources  Caller's record.
 * @return 0; 11 not loaded; 1 for NULL; 14 the host's device list cannot be read; the status of the
 * device lookup that failed.
 * @note Modes: live, demo.
 */
CNA_API CNA_STATUS cnaGetIfResources(const char* ifName, cnaIfResources* resources);
/**
 * @brief The driver of an interface: provider, description, file, version and date.
 * @param[in]  ifName  The interface's GUID text.
 * @param[out] driver  Caller's record (its demo byte is 1 when it came from demo data).
 * @return 0; 11 not loaded; 1 for NULL; the status of the registry or device lookup that failed.
 * @note Modes: live, demo.
 */
CNA_API CNA_STATUS cnaGetIfDriver(const char* ifName, cnaIfDriverInfo* driver);
/**
 * @brief The teaming and VLAN driver as its tool reports it, and the NIC driver of the first
 * NIC-driver port seen while teaming is available.
 * @param[out] info     Caller's record.
 * @param[in]  refresh  0 in cache-data mode answers the record of the last refresh; 1 asks again.
 * @return 0; 11 not loaded; 1 for NULL.
 * @note Modes: live, cache-data.
 */
CNA_API CNA_STATUS cnaGetVTDriverInfo(cnaVTDriverInfo* info, uint8_t refresh);
/* IPv4 settings for cnaSetInterfaceIPSettings (400 bytes). Unlisted bytes are zero. */
typedef struct cnaIPSettings {
  cnaIPAddr ipv4Address;      /* primary static address; kind 0 none */
  cnaIPAddr ipv4SubnetMask;   /* its mask */
  cnaIPAddr defaultGateway;   /* gateway of the static settings */
  uint16_t gatewayCostMetric; /* 1 to 9999; another value is sent as 1 */
  uint8_t dhcpEnabled;        /* non-zero: switch the interface to DHCP */
  uint8_t reserved0[5];
  cnaIPAddr* dnsServers;      /* search order, first entry first */
  uint32_t dnsServerCount; /* entries of dnsServers */
  uint8_t reserved1[4];
  cnaIPAddr ipv6Gateway;      /* kept by the restore of saved VLANs; not applied */
  uint8_t reserved2[232];
  cnaIPAddr* ipv6Addresses;   /* kept by the restore of saved VLANs; not applied */
  uint32_t ipv6AddressCount; /* entries of ipv6Addresses */
  uint8_t ipv6Listed; /* 1 when the IPv6 fields were filled */
  uint8_t reserved3[19];
  cnaIPAddr* ipv4Addresses;   /* further addresses, each with its own prefix length */
  uint32_t ipv4AddressCount; /* entries of ipv4Addresses */
  uint8_t reserved4[4];
} cnaIPSettings;
CNA_STATIC_ASSERT(sizeof(cnaIPSettings) == 400, "cnaIPSettings is 400 bytes");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, ipv4SubnetMask) == 24, "cnaIPSettings.ipv4SubnetMask");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, defaultGateway) == 48, "cnaIPSettings.defaultGateway");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, gatewayCostMetric) == 72, "cnaIPSettings.gatewayCostMetric");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, dhcpEnabled) == 74, "cnaIPSettings.dhcpEnabled");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, dnsServers) == 80, "cnaIPSettings.dnsServers");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, dnsServerCount) == 88, "cnaIPSettings.dnsServerCount");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, ipv6Gateway) == 96, "cnaIPSettings.ipv6Gateway");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, ipv6Addresses) == 352, "cnaIPSettings.ipv6Addresses");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, ipv6AddressCount) == 360, "cnaIPSettings.ipv6AddressCount");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, ipv6Listed) == 364, "cnaIPSettings.ipv6Listed");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, ipv4Addresses) == 384, "cnaIPSettings.ipv4Addresses");
CNA_STATIC_ASSERT(offsetof(cnaIPSettings, ipv4AddressCount) == 392, "cnaIPSettings.ipv4AddressCount");
/**
 * @brief Gives a host interface new IPv4 settings through WMI: DHCP, or static addresses with their
 * masks and a default gateway; then the DNS server search order (the first two servers; none clears
 * the list and keeps the addressing).
 * @param[in] ifName    The interface's GUID text, as cnaGetInterfaces gives it.
 * @param[in] settings  The settings.
 * @return 0 (also when no WMI configuration carries the GUID: nothing changes); 11 not loaded; 1 for
 * NULL; 22 or 23 WMI cannot be reached; 24 a class, method or listing cannot be had, or Windows
 * refused a change (a method's ReturnValue other than 0); 14 a method call failed; 13 no memory.
 * The steps after a failing one do not run.
 * @note Modes: live.
 */
CNA_API CNA_STATUS cnaSetInterfaceIPSettings(const char* ifName, const cnaIPSettings* settings);
/**
 * @brief Whether the host runs Hyper-V (its WMI namespace root\virtualization can be connected).
 * @param[out] running  1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 22 or 23 when the namespace cannot be connected (running 0).
 * @note Modes: live.
 */
CNA_API CNA_STATUS cnaGetHyperVStatus(uint8_t* running);
/* The maker's drivers on the host (cnaGetTarvexDrivers). */
#define CNA_DRIVER_NIC 1u
#define CNA_DRIVER_FC 2u    /* Fibre Channel or FCoE */
#define CNA_DRIVER_ISCSI 3u
typedef struct cnaDriverEntry {
  uint8_t type;      /* CNA_DRIVER_NIC, _FC or _ISCSI */
  char name[32];     /* driver file name */
  char version[32]; /* the driver's version */
} cnaDriverEntry;
CNA_STATIC_ASSERT(sizeof(cnaDriverEntry) == 65, "cnaDriverEntry is 65 bytes");
/* The caller's buffer: the header and count packed entries; a buffer of
 * 17 + 65 x n bytes (never less than 212, this record's size) holds n. */
typedef struct cnaDriverInventory {
  uint8_t windows5xDriverActive; /* 1: the NIC driver runs its Windows 5.x model */
  uint8_t reserved[11];
  uint32_t count; /* entries that follow */
  cnaDriverEntry entries[3];     /* further entries follow in a larger buffer */
} cnaDriverInventory;
CNA_STATIC_ASSERT(sizeof(cnaDriverInventory) == 212, "cnaDriverInventory is 212 bytes");
CNA_STATIC_ASSERT(offsetof(cnaDriverInventory, count) == 12, "cnaDriverInventory.count");
CNA_STATIC_ASSERT(offsetof(cnaDriverInventory, entries) == 16, "cnaDriverInventory.entries");
/**
 * @brief Lists the maker's NIC, iSCSI and Fibre Channel or FCoE drivers on the host (the NIC
 * driver only when a network function of the maker is present), and whether the NIC driver runs its
 * Windows 5.x model. Feature bit 0x4 gives three placeholders; bits 0x8, 0x20 and 0x10 replace the
 * NIC, iSCSI or FC family by its placeholder.
 * @param[out]    inventory  Caller's buffer, zeroed over *size first.
 * @param[in,out] size       The buffer's size; receives the size needed when the answer is 2.
 * @return 0; 1 for NULL; 2 the buffer is too small (at least 212 bytes; *size set); the NIC library's
 * mapped status when the NIC driver could not be asked (the entries are still filled).
 * @note Modes: live.
 */
CNA_API CNA_STATUS cnaGetTarvexDrivers(cnaDriverInventory* inventory, uint64_t* size);
/**
 * @brief Prepares Windows for a flash update of the maker's adapters: marks every network function
 * of the maker with the driver-key value "LoadFirmware" = "3", stops the maker's storage functions and
 * restarts its network functions under that mark. A NIC that cannot be marked fails the call and the
 * marks already made are taken back.
 * @return 0; 71 a device asked for a restart or reboot; 5 the maker has no network function; 39 a
 * class key cannot be read or a NIC cannot be marked; 14 a device list, property or state change
 * failed (storage functions that cannot be stopped leave the network functions enabled); 1.
 * @note Modes: live; needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaIsolateTarvexNics(void);
/**
 * @brief Undoes cnaIsolateTarvexNics: removes "LoadFirmware" (NICs without it are passed over),
 * starts the maker's storage functions and restarts the network functions whose mark was removed.
 * @return 0; 50 a device asked for a restart or reboot; 5 the maker has no network function; 39; 14
 * a device list, property or state change failed; 1.
 * @note Modes: live; needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaRestoreTarvexNics(void);
/* cache of CNA ports */
/**
 * @brief Switches cache-data mode: opens and getters answer from the cache that cnaRefreshCacheData
 * builds (call it after switching on).
 * @param[in] on  1 on, 0 off.
 * @return 0.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaSetCacheDataMode(uint8_t on);
/**
 * @brief Whether cache-data mode is on.
 * @return 1 or 0.
 * @note Needs no cnaLoadLibrary.
 */
CNA_API uint8_t cnaIsCacheDataMode(void);
/**
 * @brief Builds the cache of CNA ports: every port of the NIC library and of the device-management
 * library, sorted by serial number, with their interfaces, IP data, aliases and driver parameters.
 * Takes the cross-process access mutex; loads the library when it is not loaded.
 * @return 0 outside cache-data mode (nothing touched); else 0 or the OR of the build steps' statuses
 * (a partial cache is kept); 21 when the access mutex cannot be taken.
 * @note Modes: cache-data.
 */
CNA_API CNA_STATUS cnaRefreshCacheData(void);
/**
 * @brief Reads the IP properties of every cached port's interface again.
 * @return 0.
 * @note Modes: cache-data.
 */
CNA_API CNA_STATUS cnaRefreshCacheIfIpInfo(void);
/**
 * @brief Frees the cache of CNA ports and the cached interface list.
 * @return 0; 20 outside cache-data mode (only the cached interface list is released).
 * @note Modes: cache-data.
 */
CNA_API CNA_STATUS cnaDeleteCacheData(void);
/**
 * @brief A copy of the cached host-interface list.
 * @param[out] interfaces  Receives the array (owned by the caller: release it with cnaFreeMem).
 * @param[out] count       Receives the number of records.
 * @param[in]  refresh     1, or cache-data mode off, takes the host's list again first.
 * @return 0 (an empty list gives a NULL array and count 0); 1 for NULL; 13 no memory.
 * @note Modes: live, cache-data.
 */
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
  uint32_t kind;      /* CNA_CAPS_LIST, CNA_CAPS_RANGE or CNA_CAPS_BITS */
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

/* A list of allowed values. */
typedef struct cnaValueListBlock {
  uint32_t values[31]; /* the values, count of them used */
  uint32_t count;     /* values used, from the first */
} cnaValueListBlock;
CNA_STATIC_ASSERT(sizeof(cnaValueListBlock) == 128, "cnaValueListBlock is 128 bytes");
CNA_STATIC_ASSERT(offsetof(cnaValueListBlock, count) == 124, "cnaValueListBlock.count");

typedef struct cnaFlowControlCapabilities {
  cnaValueListBlock flowControl;         /* CNA_TOE_* values */
  cnaValueListBlock priorityFlowControl; /* CNA_PFC_* values */
  uint32_t reserved;
} cnaFlowControlCapabilities;
CNA_STATIC_ASSERT(sizeof(cnaFlowControlCapabilities) == 260, "cnaFlowControlCapabilities is 260 bytes");
CNA_STATIC_ASSERT(offsetof(cnaFlowControlCapabilities, priorityFlowControl) == 128, "cnaFlowControlCapabilities.pfc");

/* List i holds the values allowed in field i of cnaChecksumOffloadConfig. */
typedef struct cnaChecksumOffloadCapabilities {
  cnaValueListBlock lists[6]; /* list i: field i of cnaChecksumOffloadConfig */
} cnaChecksumOffloadCapabilities;
CNA_STATIC_ASSERT(sizeof(cnaChecksumOffloadCapabilities) == 768, "cnaChecksumOffloadCapabilities is 768 bytes");

typedef struct cnaJumboFramesConfig {
  uint32_t rxMaxFrameSize; /* largest received frame in bytes, Ethernet header included */
  uint32_t txMaxFrameSize; /* largest sent frame in bytes */
  uint8_t rxEnabled;       /* 1: jumbo frames received */
  uint8_t txEnabled;       /* 1: jumbo frames sent */
  uint8_t valid;           /* 1 when the back-end filled the record */
  uint8_t reserved[29];
} cnaJumboFramesConfig;
CNA_STATIC_ASSERT(sizeof(cnaJumboFramesConfig) == 40, "cnaJumboFramesConfig is 40 bytes");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, txMaxFrameSize) == 4, "cnaJumboFramesConfig.txMaxFrameSize");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, rxEnabled) == 8, "cnaJumboFramesConfig.rxEnabled");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, txEnabled) == 9, "cnaJumboFramesConfig.txEnabled");
CNA_STATIC_ASSERT(offsetof(cnaJumboFramesConfig, valid) == 10, "cnaJumboFramesConfig.valid");

/* Checksum offload per protocol, each a CNA_TOE_* value; 0 in a setter's field keeps the
 * current value. */
typedef struct cnaChecksumOffloadConfig {
  uint32_t checksumOffload; /* [0] overall */
  uint32_t IPv4Offload;     /* [1] IPv4 header */
  uint32_t TCPv4Offload;    /* [2] TCP over IPv4 */
  uint32_t TCPv6Offload;    /* [3] TCP over IPv6 */
  uint32_t UDPv4Offload;    /* [4] UDP over IPv4 */
  uint32_t UDPv6Offload;    /* [5] UDP over IPv6 */
  uint32_t reserved[8];
} cnaChecksumOffloadConfig;
CNA_STATIC_ASSERT(sizeof(cnaChecksumOffloadConfig) == 56, "cnaChecksumOffloadConfig is 56 bytes");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, IPv4Offload) == 4, "cnaChecksumOffloadConfig.IPv4Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, TCPv4Offload) == 8, "cnaChecksumOffloadConfig.TCPv4Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, TCPv6Offload) == 12, "cnaChecksumOffloadConfig.TCPv6Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, UDPv4Offload) == 16, "cnaChecksumOffloadConfig.UDPv4Offload");
CNA_STATIC_ASSERT(offsetof(cnaChecksumOffloadConfig, UDPv6Offload) == 20, "cnaChecksumOffloadConfig.UDPv6Offload");

typedef struct cnaWOLConfig {
  uint8_t enabled;          /* 1: wake-on-LAN on */
  uint8_t reserved0[7];
  uint64_t wakeUpOptions;   /* the driver's wake-up option bits */
  uint8_t reserved[256];
} cnaWOLConfig;
CNA_STATIC_ASSERT(sizeof(cnaWOLConfig) == 272, "cnaWOLConfig is 272 bytes");
CNA_STATIC_ASSERT(offsetof(cnaWOLConfig, wakeUpOptions) == 8, "cnaWOLConfig.wakeUpOptions");

/* DCB bandwidth of a port. */
/* DCB bandwidth of a port: the FCoE traffic's priority group and the other group. Byte offsets
 * in the comments. On NIC-driver ports the flags mirror the DCBX configuration's flags. */
typedef struct cnaBandwidthConfig {
  uint8_t groupFlag;                 /* 0: 1 when DCBX flag D is set (NIC-driver ports) */
  uint8_t FCoEPriority;              /* 1: 802.1Q priority of FCoE traffic, 0 to 7 */
  uint8_t firstGroupID;              /* 2: priority group of FCoE traffic */
  uint8_t FCoEBandwidthPercent;      /* 3: its bandwidth share, 0 to 100 */
  uint8_t flag4;                     /* 4: DCBX flag B (NIC-driver ports) */
  uint8_t flag5;                     /* 5: 0 on NIC-driver ports */
  uint8_t reserved6[2];
  char firstGroupPriorities[24];     /* 8: text of the FCoE group's priorities; "None" when none */
  uint8_t secondGroupID;             /* 32: the other priority group */
  uint8_t secondGroupBandwidthPercent; /* 33: its bandwidth share, 0 to 100 */
  uint8_t flag34;                    /* 34: DCBX flag C (NIC-driver ports) */
  uint8_t reserved35[5];
  char secondGroupPriorities[24];    /* 40: text of the other group's priorities; "None" when none */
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

/* DCBX configuration of a NIC-driver port, kept bit by bit in a flash region of the adapter (one
 * region per port). Byte offsets in the comments. Flags A to E are single bits of that region
 * that the driver does not name; each is 0 or 1. */
typedef struct cnaDCBXConfig {
  uint8_t enabled;                  /* 0: DCBX on */
  uint8_t flagA;                    /* 1: region bit 0 of byte 78 (R4V) or 338 (Corla, Brisa) */
  uint8_t reserved2[6];
  uint32_t mode;                    /* 8: two-bit DCBX mode, 0 to 3 */
  uint32_t constant;                /* 12: always read as 3; not written */
  uint32_t shareL;                  /* 16: bandwidth share of LAN traffic in percent, 100 - shareF when read */
  uint32_t shareF;                  /* 20: bandwidth share of FCoE traffic in percent */
  uint8_t flagB;                    /* 24: region bit 1 of the flag byte */
  uint8_t flagC;                    /* 25: region bit 2 of the flag byte */
  uint8_t reserved26[6];
  uint8_t groupPercent[8];          /* 32: bandwidth percent of priority groups 0 to 7 (Corla, Brisa) */
  uint32_t priority;                /* 40: priority 0 to 7 whose group gives share F (Corla, Brisa) */
  uint32_t flagD;                   /* 44: region bit 3 of the flag byte (Corla, Brisa; 0 on R4V) */
  uint8_t flagE[4];                 /* 48: four region bits of byte 412 (Brisa only) */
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
  uint8_t priority;      /* p, 0 to 7 */
  uint8_t group;         /* its priority group */
  uint8_t flag;          /* the library's per-priority flag bit, 0 or 1 */
  uint8_t reserved[5];
} cnaDCBXPriorityEntry;
typedef struct cnaDCBXGroupEntry {
  uint8_t group;         /* g, 0 to 7 */
  uint8_t bandwidthPercent;
  uint8_t priorityMap;   /* bit p: priority p is in the group */
  uint8_t value;         /* the library's further per-group byte, passed through */
  uint8_t reserved[4];
} cnaDCBXGroupEntry;
typedef struct cnaDCBXAppEntry {
  uint8_t reserved0;
  uint8_t userPriority;  /* 802.1Q */
  uint8_t reserved2[2];
  uint16_t protocolID;   /* application protocol (an EtherType or port, by selector) */
  uint8_t selector;      /* what protocolID is */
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
  uint32_t setFlag;                   /* 240: 1 when the set holds data */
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

/* Ten DCBX capability flags, each 0 or 1, fixed per chip family; the driver does not name
 * them. */
typedef struct cnaDCBXCapabilities {
  uint8_t flags[10]; /* flag k: capability k, 0 or 1 */
} cnaDCBXCapabilities;
CNA_STATIC_ASSERT(sizeof(cnaDCBXCapabilities) == 10, "cnaDCBXCapabilities is 10 bytes");

typedef struct cnaParityInfo {
  uint32_t setting;  /* parity control, 0 to 3 */
  uint32_t second;   /* the NIC library's second answer, passed through */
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

/* The NIC library's statistics counters, in its order. */
typedef struct cnaNICStatistics {
  uint64_t slots[136]; /* counter k in slot k */
} cnaNICStatistics;
CNA_STATIC_ASSERT(sizeof(cnaNICStatistics) == 1088, "cnaNICStatistics is 1088 bytes");

/* Link state of a port: speed in Mbit/s, status 1 up or 2 down, duplex 1 none,
 * 2 half or 3 full, flow control enabled, error counters. */
typedef struct cnaLinkProperties {
  uint64_t linkSpeed;         /* Mbit/s */
  uint32_t linkStatus;        /* 1 up, 2 down */
  uint32_t duplex;            /* 1 none, 2 half, 3 full */
  uint8_t flowControlEnabled; /* 1: pause frames on */
  uint8_t reserved1[7];
  uint64_t receiveErrors;     /* frames received with errors */
  uint64_t transmitErrors;    /* frames that failed to go out */
  uint8_t byte40; /* preset to 224 (0xE0) by cnaGetLinkProperties; no back-end changes it, it carries nothing */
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
  MACADDR permanentAddr;         /* the burnt-in address */
  MACADDR localAddr;             /* configured locally administered address */
  char alias[32];                /* the port's alias from the property file */
  char interfaceName[128];       /* interface GUID text or NIC driver instance name */
  uint32_t portOrdinal;          /* the number the process gives the port (serial number and MAC) */
  uint32_t portIndex;            /* its index on the adapter (cnaOpenPortByAdapter) */
  uint32_t portNumber;           /* the physical port it belongs to */
  uint32_t pciFunction;          /* its PCI function */
  cnaLinkProperties linkProperties; /* link state */
  cnaJumboFramesConfig jumboFramesConfig; /* frame sizes */
  uint32_t largeSendMask;        /* CNA_LSO_* */
  uint32_t giantSendMask;        /* 0x1 IPv4, 0x2 IPv6 */
  cnaChecksumOffloadConfig checksumOffloadConfig; /* checksum offloads */
  uint8_t tcpOffloadEnabled;     /* the settings below, each 1 on or 0 off */
  uint8_t reserved0[3];
  uint8_t rssEnabled; /* receive-side scaling */
  uint8_t headerDataSplitEnabled; /* header-data split */
  uint8_t interruptModerationEnabled; /* interrupt moderation */
  uint8_t vlanTaggingEnabled; /* VLAN tagging */
  uint8_t largeReceiveOffloadEnabled; /* large receive offload */
  uint8_t reconstructedPort;     /* 1: the cache made this second FCoE port of a Dravent adapter itself */
  uint8_t healthMonitoringEnabled; /* health monitoring */
  uint8_t pxeEnabled; /* PXE boot */
  uint8_t reserved1[4];
  uint32_t flowControl;          /* CNA_TOE_* */
  uint32_t priorityFlowControl;  /* CNA_PFC_* */
  uint32_t portVLANID;           /* 0 untagged, else 1 to 4094 */
  uint32_t reserved2;
  uint32_t rxCompletionQueueSize; /* entries */
  uint32_t rssRingCount;         /* receive-side-scaling rings */
  cnaWOLConfig wolConfig;
  uint32_t chimneyMode;          /* the driver's TCP chimney mode value */
  uint32_t maxJumboBuffers;      /* buffers */
  uint32_t reserved3;
  uint32_t rxBufferCount;        /* buffers */
  uint32_t txBufferCount;        /* buffers */
  uint32_t optimizationMode;     /* the driver's port optimization mode value */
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
/**
 * @brief Opens a port of an adapter by its index on the adapter.
 * @param[in]  adapter    Adapter handle from one of the cnaOpenAdapter functions.
 * @param[in]  portIndex  0 to the adapter's portCount - 1 (adapterProperties).
 * @param[out] port       Receives the new handle; release it with cnaClosePort.
 * @return 0; 11 not loaded; 1 for NULL; else the status of the last back-end asked: in demo mode the
 * demo data alone (5 no such port, 25 a key missing from the property file); otherwise the NIC driver
 * first (its ports open from the cache only), then device management (5 no such port).
 * @note Modes: NIC-driver ports open from the cache, so they need cache-data mode.
 */
CNA_API CNA_STATUS cnaOpenPortByAdapter(CNA_HANDLE adapter, uint32_t portIndex, CNA_HANDLE* port);
/**
 * @brief Opens the port with this MAC address.
 * @param[in]  mac   The address (by value).
 * @param[out] port  Receives the new handle; release it with cnaClosePort.
 * @return 0; 11 not loaded; 1 for NULL; else the status of the last back-end asked: in demo mode the
 * demo data alone (5 no such port, 25 a key missing from the property file); otherwise the NIC driver
 * first (its ports open from the cache only), then device management (5 no such port).
 * @note Modes: as cnaOpenPortByAdapter.
 */
CNA_API CNA_STATUS cnaOpenPortByPhysMACAddr(MACADDR mac, CNA_HANDLE* port);
/**
 * @brief Opens the port with this port WWN (FCoE ports of the device-management back-end).
 * @param[in]  portWWN  The world-wide name (by value).
 * @param[out] port     Receives the new handle; release it with cnaClosePort.
 * @return 0; 11 not loaded; 1 for NULL; else the status of the back-end asked: the demo data in demo
 * mode (5 no such port, 25 a key missing from the property file), device management otherwise (5 no
 * such port); NIC-driver ports are not opened by WWN.
 */
CNA_API CNA_STATUS cnaOpenPortByPortWWN(WWN portWWN, CNA_HANDLE* port);
/**
 * @brief Opens the maker's port behind a host interface.
 * @param[in]  ifName  The interface's GUID text, "{...}".
 * @param[out] port    Receives the new handle; release it with cnaClosePort.
 * @return 0; 11 not loaded; 1 for NULL; 5 no such interface; 4 not one of the maker's interfaces;
 * 8 a team or VLAN interface; else the status of opening the port by its address.
 */
CNA_API CNA_STATUS cnaOpenPortByIfName(const char* ifName, CNA_HANDLE* port);
/**
 * @brief Closes a port handle (and the device-management device behind it).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @return 0; 11 not loaded; 10 bad handle; 29 for a port kind that cannot be closed.
 */
CNA_API CNA_STATUS cnaClosePort(CNA_HANDLE port);
/**
 * @brief The port's permanent (burnt-in) MAC address.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mac  Caller's 6 bytes.
 * @return 0; 11 not loaded; 1 for NULL; 10 bad handle; back-end failures mapped to a status.
 */
CNA_API CNA_STATUS cnaGetPhysicalMACAddress(CNA_HANDLE port, uint8_t* mac);
/**
 * @brief The port's alias from the shared property file; empty when none is stored.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] alias  Caller's buffer for the NUL-terminated alias.
 * @param[in]  size   Size of alias in bytes.
 * @return 0; 11 not loaded; 1 for NULL; 2 for a size of 0 or less; 10 bad handle; 12 the property
 * file cannot be opened; 29 while the port's place in the property file cannot be found.
 * @note Modes: any; where the shared property file is and that it must exist: see the top of this header.
 */
CNA_API CNA_STATUS cnaGetPortAlias(CNA_HANDLE port, char* alias, int64_t size);
/**
 * @brief Stores an alias for the port in the shared property file.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] alias  At most 31 characters, without line breaks.
 * @return 0; 11 not loaded; 1 for NULL; 9 for 32 characters or more; 10 bad handle; 12 the property
 * file cannot be opened; 29 while the port's place in the property file cannot be found.
 * @note Modes: any; where the shared property file is and that it must exist: see the top of this header.
 */
CNA_API CNA_STATUS cnaSetPortAlias(CNA_HANDLE port, const char* alias);
/**
 * @brief The port's properties: addresses, alias, interface, numbers, link and most settings in one
 * record (cnaPortProperties).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] properties  Caller's record.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Modes: cache-data answers the port's cached record; otherwise the port is read.
 */
CNA_API CNA_STATUS cnaGetPortProperties(CNA_HANDLE port, cnaPortProperties* properties);

/* ---- per-port settings ----
 * A V2 getter's live byte 1 asks the port; 0 answers from the cache in
 * cache-data mode. A _V2 setter's reset byte 1 applies the value at once, 0
 * defers it to the next reset write or cnaActivateConfigParameters. */
/**
 * @brief The port's jumbo-frame configuration (largest receive and transmit frame).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record: frame sizes in bytes (Ethernet header included), enabled flags.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetJumboFramesConfigV2(CNA_HANDLE port, cnaJumboFramesConfig* config, uint8_t live);
/**
 * @brief cnaGetJumboFramesConfigV2 with live 0: from the cache in cache-data mode, else from the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record: frame sizes in bytes (Ethernet header included), enabled flags.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetJumboFramesConfig(CNA_HANDLE port, cnaJumboFramesConfig* config);
/**
 * @brief Sets the port's jumbo-frame configuration.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] config  The configuration (not changed; each back-end gets a copy).
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetJumboFramesConfig_V2(CNA_HANDLE port, const cnaJumboFramesConfig* config, uint8_t reset);
/**
 * @brief cnaSetJumboFramesConfig_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] config  The configuration (not changed).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetJumboFramesConfig(CNA_HANDLE port, const cnaJumboFramesConfig* config);
/**
 * @brief Sets the port's MTU.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mtu  The MTU in bytes.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetMTU(CNA_HANDLE port, uint32_t mtu, uint8_t reset);
/**
 * @brief The port's large-send-offload mask.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mask  Receives a mask of CNA_LSO_* bits (0 when none).
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetLargeSendOffloadEnabledV2(CNA_HANDLE port, uint32_t* mask, uint8_t live);
/**
 * @brief cnaGetLargeSendOffloadEnabledV2 with live 0: from the cache in cache-data mode, else from the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mask  Receives a mask of CNA_LSO_* bits (0 when none).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetLargeSendOffloadEnabled(CNA_HANDLE port, uint32_t* mask);
/**
 * @brief Sets the port's large-send-offload mask.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mask  CNA_LSO_* bits.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetLargeSendOffloadEnabled_V2(CNA_HANDLE port, uint32_t mask, uint8_t reset);
/**
 * @brief cnaSetLargeSendOffloadEnabled_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mask  CNA_LSO_* bits.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetLargeSendOffloadEnabled(CNA_HANDLE port, uint32_t mask);
/**
 * @brief The port's giant-send-offload mask.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mask  Receives the giant-send mask: 0x1 IPv4, 0x2 IPv6.
 * @param[in]  live  Passed to the back-end; this value is not kept in the cache.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetGiantSendOffloadEnabledV2(CNA_HANDLE port, uint32_t* mask, uint8_t live);
/**
 * @brief cnaGetGiantSendOffloadEnabledV2 with live 0: from the cache in cache-data mode, else from the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mask  Receives the giant-send mask: 0x1 IPv4, 0x2 IPv6.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetGiantSendOffloadEnabled(CNA_HANDLE port, uint32_t* mask);
/**
 * @brief Sets the port's giant-send-offload mask.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mask  0x1 IPv4, 0x2 IPv6.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetGiantSendOffloadEnabled(CNA_HANDLE port, uint32_t mask);
/**
 * @brief Whether the port splits headers from data in receive buffers.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 when header-data split is on, else 0.
 * @param[in]  live  Passed to the back-end; this value is not kept in the cache.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetHeaderDataSplitEnabledV2(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
/**
 * @brief cnaGetHeaderDataSplitEnabledV2 with live 0: from the cache in cache-data mode, else from the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 when header-data split is on, else 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetHeaderDataSplitEnabled(CNA_HANDLE port, uint8_t* enabled);
/**
 * @brief Switches header-data split.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetHeaderDataSplitEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief The port's checksum offload per protocol (CNA_TOE_* values in each field).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record.
 * @param[out] second  Optional (NULL): a second record the back-end fills beside the first; the cache fills only config.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetChecksumOffloadConfigV2(CNA_HANDLE port, cnaChecksumOffloadConfig* config,
                                                 cnaChecksumOffloadConfig* second, uint8_t live);
/**
 * @brief cnaGetChecksumOffloadConfigV2 with live 0.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record.
 * @param[out] second  Optional (NULL).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetChecksumOffloadConfig(CNA_HANDLE port, cnaChecksumOffloadConfig* config,
                                               cnaChecksumOffloadConfig* second);
/**
 * @brief Sets the port's checksum offload; a field that is 0 keeps its current value, which is read
 * from the port and written back into config.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in,out] config  The configuration (CNA_TOE_* values); zero fields are filled in place.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetChecksumOffloadConfig_V2(CNA_HANDLE port, cnaChecksumOffloadConfig* config, uint8_t reset);
/**
 * @brief Puts a port's Ethernet settings back to the site's defaults: the keys
 * "host.cna.ethernet.default." + "win2k8." (a Windows server 6.0 to 6.3) or "win2k3." + a parameter
 * name in the shared property file, each missing key falling back to a built-in value, applied with
 * the setters of the port's back-end (a NIC-driver port gets them deferred and activated at once).
 * @param[in] portHandle  An open port.
 * @return 0; 11 not loaded; 10 not a port; 29 a demo port or a port of another kind; the first
 * failing setter's status (the other settings are applied all the same); 50 when a setter asked for a
 * reboot and none failed otherwise.
 * @note Modes: live.
 */
CNA_API CNA_STATUS cnaSetPortDefaultConfigParameters(CNA_HANDLE portHandle);
/**
 * @brief cnaSetChecksumOffloadConfig_V2 on a copy of config, deferred (reset 0).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] config  The configuration (not changed).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetChecksumOffloadConfig(CNA_HANDLE port, const cnaChecksumOffloadConfig* config);
/**
 * @brief Whether receive-side scaling is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 when receive-side scaling is on, else 0.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetRSSModeEnabledV2(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
/**
 * @brief cnaGetRSSModeEnabledV2 with live 0: from the cache in cache-data mode, else from the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 when receive-side scaling is on, else 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetRSSModeEnabled(CNA_HANDLE port, uint8_t* enabled);
/**
 * @brief Switches receive-side scaling.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetRSSModeEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
/**
 * @brief cnaSetRSSModeEnabled_V2, deferred (reset 0).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetRSSModeEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief The number of receive-side-scaling rings (queues).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] rings  Receives the count (see cnaGetRSSRingCountCaps).
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetRSSRingCount(CNA_HANDLE port, uint32_t* rings, uint8_t live);
/**
 * @brief Sets the number of receive-side-scaling rings.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] rings  One of the values of cnaGetRSSRingCountCaps (1, 2, 4, 8).
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetRSSRingCount_V2(CNA_HANDLE port, uint32_t rings, uint8_t reset);
/**
 * @brief cnaSetRSSRingCount_V2, deferred (reset 0).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] rings  The count.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetRSSRingCount(CNA_HANDLE port, uint32_t rings);
/**
 * @brief The port's VLAN ID (the VLAN the driver tags the port's traffic with).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] vlanId  Receives the port VLAN ID, 0 (untagged) to 4094.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetPortVLANIDV2(CNA_HANDLE port, uint32_t* vlanId, uint8_t live);
/**
 * @brief cnaGetPortVLANIDV2 with live 0: from the cache in cache-data mode, else from the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] vlanId  Receives the port VLAN ID, 0 (untagged) to 4094.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetPortVLANID(CNA_HANDLE port, uint32_t* vlanId);
/**
 * @brief Sets the port's VLAN ID.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] vlanId  0 (untagged) to 4094.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetPortVLANID_V2(CNA_HANDLE port, uint32_t vlanId, uint8_t reset);
/**
 * @brief cnaSetPortVLANID_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] vlanId  0 (untagged) to 4094.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetPortVLANID(CNA_HANDLE port, uint32_t vlanId);
/**
 * @brief The port's wake-on-LAN configuration.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record: enabled and the wake-up options.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetWOLConfigV2(CNA_HANDLE port, cnaWOLConfig* config, uint8_t live);
/**
 * @brief cnaGetWOLConfigV2 with live 0: from the cache in cache-data mode, else from the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record: enabled and the wake-up options.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetWOLConfig(CNA_HANDLE port, cnaWOLConfig* config);
/**
 * @brief Sets the port's wake-on-LAN configuration.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] config  The configuration (not changed).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetWOLConfig(CNA_HANDLE port, const cnaWOLConfig* config);
/**
 * @brief The port's configured locally administered MAC address (all zeros: none).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mac  Caller's 8-byte MAC slot.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetConfigLocalAdminAddress(CNA_HANDLE port, MACADDR* mac, uint8_t live);
/**
 * @brief Sets the port's locally administered MAC address.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mac  The address (by value); all zeros removes it.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header); 48 for a group address (bit 0 of the first byte), checked first.
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetConfigLocalAdminAddress_V2(CNA_HANDLE port, MACADDR mac, uint8_t reset);
/**
 * @brief cnaSetConfigLocalAdminAddress_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mac  The address (by value).
 * @return 0, or a port status (see "Port functions" at the top of this header); 48 for a group address.
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetConfigLocalAdminAddress(CNA_HANDLE port, MACADDR mac);
/**
 * @brief The port's flow control (pause frames).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] flowControl  Receives CNA_TOE_DISABLE, _RX_ENABLE, _TX_ENABLE or _RX_TX_ENABLE.
 * @param[out] second       Optional (NULL): receives the same value from the NIC driver.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 * @note Always reads the port (no cache).
 */
CNA_API CNA_STATUS cnaGetFlowControl(CNA_HANDLE port, uint32_t* flowControl, uint32_t* second);
/**
 * @brief Sets the port's flow control.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] flowControl  CNA_TOE_DISABLE, _RX_ENABLE, _TX_ENABLE or _RX_TX_ENABLE.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetFlowControl_V2(CNA_HANDLE port, uint32_t flowControl, uint8_t reset);
/**
 * @brief cnaSetFlowControl_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] flowControl  A CNA_TOE_* value.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetFlowControl(CNA_HANDLE port, uint32_t flowControl);
/**
 * @brief The port's priority flow control.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] priorityFlowControl  Receives CNA_PFC_DISABLE or CNA_PFC_ENABLE.
 * @param[out] second               Optional (NULL): for NIC-driver ports receives the same value.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 * @note Always reads the port (no cache).
 */
CNA_API CNA_STATUS cnaGetPriorityFlowControl(CNA_HANDLE port, uint32_t* priorityFlowControl, uint32_t* second);
/**
 * @brief Sets the port's priority flow control.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] priorityFlowControl  CNA_PFC_DISABLE or CNA_PFC_ENABLE.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetPriorityFlowControl_V2(CNA_HANDLE port, uint32_t priorityFlowControl, uint8_t reset);
/**
 * @brief cnaSetPriorityFlowControl_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] priorityFlowControl  A CNA_PFC_* value.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaSetPriorityFlowControl(CNA_HANDLE port, uint32_t priorityFlowControl);
/**
 * @brief Whether interrupt moderation is on (read from the port).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetInterruptModerationEnabled(CNA_HANDLE port, uint8_t* enabled);
/**
 * @brief Switches interrupt moderation.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetInterruptModerationEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
/**
 * @brief cnaSetInterruptModerationEnabled_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetInterruptModerationEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief The receive completion queue size in entries (read from the port).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] size  Receives the size.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetRxCompletionQueueSize(CNA_HANDLE port, uint32_t* size);
/**
 * @brief Sets the receive completion queue size.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] size  The size in entries.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetRxCompletionQueueSize_V2(CNA_HANDLE port, uint32_t size, uint8_t reset);
/**
 * @brief cnaSetRxCompletionQueueSize_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] size  The size in entries.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetRxCompletionQueueSize(CNA_HANDLE port, uint32_t size);
/**
 * @brief The transmit work queue size in entries.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] size  Receives the size.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetTxWorkQueueSize(CNA_HANDLE port, uint32_t* size);
/**
 * @brief Sets the transmit work queue size.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] size  The size in entries.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetTxWorkQueueSize(CNA_HANDLE port, uint32_t size);
/**
 * @brief Whether the port receives every frame (promiscuous mode).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetPromiscuousModeEnabled(CNA_HANDLE port, uint8_t* enabled);
/**
 * @brief Switches promiscuous mode.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetPromiscuousModeEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief Whether transmit rate control is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetRateControlEnabled(CNA_HANDLE port, uint8_t* enabled);
/**
 * @brief Switches transmit rate control.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetRateControlEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief Whether the port's PXE boot code is enabled.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetPXEEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
/**
 * @brief Enables or disables the port's PXE boot code (written to the adapter at once).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetPXEEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief The port's optimization mode (the driver's value).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mode  Receives the mode.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetPortOptimizationMode(CNA_HANDLE port, uint32_t* mode, uint8_t live);
/**
 * @brief Sets: the port's optimization mode (the driver's value).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mode  The driver's mode value.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetPortOptimizationMode_V2(CNA_HANDLE port, uint32_t mode, uint8_t reset);
/**
 * @brief cnaSetPortOptimizationMode_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mode  The driver's mode value.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetPortOptimizationMode(CNA_HANDLE port, uint32_t mode);
/**
 * @brief The number of transmit buffers.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] count  Receives the count.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetTransmitBufferCount(CNA_HANDLE port, uint32_t* count, uint8_t live);
/**
 * @brief Sets: the number of transmit buffers.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  One of the values of cnaGetTransmitBufferCountCaps.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetTransmitBufferCount_V2(CNA_HANDLE port, uint32_t count, uint8_t reset);
/**
 * @brief cnaSetTransmitBufferCount_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  One of the values of cnaGetTransmitBufferCountCaps.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetTransmitBufferCount(CNA_HANDLE port, uint32_t count);
/**
 * @brief The number of receive buffers.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] count  Receives the count.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetReceiveBufferCount(CNA_HANDLE port, uint32_t* count, uint8_t live);
/**
 * @brief Sets: the number of receive buffers.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  One of the values of cnaGetReceiveBufferCountCaps.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetReceiveBufferCount_V2(CNA_HANDLE port, uint32_t count, uint8_t reset);
/**
 * @brief cnaSetReceiveBufferCount_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  One of the values of cnaGetReceiveBufferCountCaps.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetReceiveBufferCount(CNA_HANDLE port, uint32_t count);
/**
 * @brief The largest number of jumbo receive buffers.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] count  Receives the count.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetMaxJumboBuffers(CNA_HANDLE port, uint32_t* count, uint8_t live);
/**
 * @brief Sets: the largest number of jumbo receive buffers.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  One of the values of cnaGetMaxJumboBufferCaps.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetMaxJumboBuffers_V2(CNA_HANDLE port, uint32_t count, uint8_t reset);
/**
 * @brief cnaSetMaxJumboBuffers_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  One of the values of cnaGetMaxJumboBufferCaps.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetMaxJumboBuffers(CNA_HANDLE port, uint32_t count);
/**
 * @brief Whether the driver's health monitoring is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetHealthMonitoringEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
/**
 * @brief Sets: whether the driver's health monitoring is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetHealthMonitoringEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
/**
 * @brief cnaSetHealthMonitoringEnabled_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetHealthMonitoringEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief The TCP chimney offload mode (the driver's value).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mode  Receives the mode.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetChimneyMode(CNA_HANDLE port, uint32_t* mode, uint8_t live);
/**
 * @brief Sets: the TCP chimney offload mode (the driver's value).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mode  The driver's mode value.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetChimneyMode_V2(CNA_HANDLE port, uint32_t mode, uint8_t reset);
/**
 * @brief cnaSetChimneyMode_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mode  The driver's mode value.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetChimneyMode(CNA_HANDLE port, uint32_t mode);
/**
 * @brief Whether the driver inserts and strips VLAN tags.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetVLANTaggingEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
/**
 * @brief Sets: whether the driver inserts and strips VLAN tags.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetVLANTaggingEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
/**
 * @brief cnaSetVLANTaggingEnabled_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetVLANTaggingEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief Whether TCP connection offload over IPv4 is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetTCPConnectionOffloadIPv4Enabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
/**
 * @brief Sets: whether TCP connection offload over IPv4 is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetTCPConnectionOffloadIPv4Enabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
/**
 * @brief cnaSetTCPConnectionOffloadIPv4Enabled_V2, applied at once (reset 1).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetTCPConnectionOffloadIPv4Enabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief Whether large-receive offload is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0.
 * @param[in]  live  1 reads the port; 0 answers from the cache in cache-data mode (and reads the port otherwise).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetLargeReceiveOffloadEnabled(CNA_HANDLE port, uint8_t* enabled, uint8_t live);
/**
 * @brief Sets: whether large-receive offload is on.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @param[in] reset  1 applies the value at once ("Reset"); 0 defers it to the next write with reset 1 or to cnaActivateConfigParameters.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetLargeReceiveOffloadEnabled_V2(CNA_HANDLE port, uint8_t enabled, uint8_t reset);
/**
 * @brief cnaSetLargeReceiveOffloadEnabled_V2, deferred (reset 0).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enabled  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetLargeReceiveOffloadEnabled(CNA_HANDLE port, uint8_t enabled);
/**
 * @brief The largest number of offloaded TCP connections: no back-end serves it.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] count  Not written.
 * @param[in] live  Not used.
 * @return 29 for every open port; 11, 1 or 10 as for every port function.
 */
CNA_API CNA_STATUS cnaGetMaxOffloadConnections(CNA_HANDLE port, uint32_t* count, uint8_t live);
/**
 * @brief Sets the largest number of offloaded TCP connections: no back-end serves it.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  Not used.
 * @return 29 for every open port; 11 or 10 as for every port function.
 */
CNA_API CNA_STATUS cnaSetMaxOffloadConnections(CNA_HANDLE port, uint32_t count);
/**
 * @brief Makes the NIC driver apply the settings written with reset 0.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaActivateConfigParameters(CNA_HANDLE port);

/* ---- capabilities ---- */
/**
 * @brief The allowed transmit buffer counts (NIC-driver ports: 1024, 2048, 4096).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record: kind CNA_CAPS_LIST, _RANGE or _BITS and the values.
 * @return 0, or a port status (see "Port functions" at the top of this header); other ports answer 0 with a cleared record.
 */
CNA_API CNA_STATUS cnaGetTransmitBufferCountCaps(CNA_HANDLE port, cnaCapsRecord* caps);
/**
 * @brief The allowed receive buffer counts (NIC-driver ports: 1024 to 32768, powers of two).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record: kind CNA_CAPS_LIST, _RANGE or _BITS and the values.
 * @return 0, or a port status (see "Port functions" at the top of this header); other ports answer 0 with a cleared record.
 */
CNA_API CNA_STATUS cnaGetReceiveBufferCountCaps(CNA_HANDLE port, cnaCapsRecord* caps);
/**
 * @brief The allowed jumbo buffer counts (NIC-driver ports: 1024, 2048, 4096, 8192).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record: kind CNA_CAPS_LIST, _RANGE or _BITS and the values.
 * @return 0, or a port status (see "Port functions" at the top of this header); other ports answer 0 with a cleared record.
 */
CNA_API CNA_STATUS cnaGetMaxJumboBufferCaps(CNA_HANDLE port, cnaCapsRecord* caps);
/**
 * @brief The allowed RSS ring counts (NIC-driver ports: 1, 2, 4, 8).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record: kind CNA_CAPS_LIST, _RANGE or _BITS and the values.
 * @return 0, or a port status (see "Port functions" at the top of this header); other ports answer 0 with a cleared record.
 */
CNA_API CNA_STATUS cnaGetRSSRingCountCaps(CNA_HANDLE port, cnaCapsRecord* caps);
/**
 * @brief The allowed large-send-offload bits (NIC-driver ports: a bit list 0, 2, 4, 8).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record: kind CNA_CAPS_LIST, _RANGE or _BITS and the values.
 * @return 0, or a port status (see "Port functions" at the top of this header); other ports answer 0 with a cleared record.
 */
CNA_API CNA_STATUS cnaGetLargeSendOffloadCaps(CNA_HANDLE port, cnaCapsRecord* caps);
/**
 * @brief The allowed flow-control and priority-flow-control values (NIC-driver ports: 1, 3, 4, 5 and 1, 5).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record, cleared first.
 * @return 0, or a port status (see "Port functions" at the top of this header); other ports answer 0 with a cleared record.
 */
CNA_API CNA_STATUS cnaGetFlowControlCapabilities(CNA_HANDLE port, cnaFlowControlCapabilities* caps);
/**
 * @brief The values allowed in each field of cnaChecksumOffloadConfig (list i for field i).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetChecksumOffloadCapabilities(CNA_HANDLE port, cnaChecksumOffloadCapabilities* caps);

/* ---- statistics, link and data-centre bridging ---- */
/**
 * @brief The NIC driver's statistics counters of the port (136 counters in the driver's order).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] statistics  Caller's record, zeroed first.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetNICStatistics(CNA_HANDLE port, cnaNICStatistics* statistics);
/**
 * @brief The port's MAC counters: packets and octets sent and received, by size and kind, errors.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] statistics  Caller's record, zeroed first.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetXGMACStatistics(CNA_HANDLE port, cnaXGMACStatistics* statistics);
/**
 * @brief The port's link: speed in Mbit/s, up or down, duplex, flow control, error counters.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] link  Caller's record, zeroed first (byte 40 preset to 224).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: demo, device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetLinkProperties(CNA_HANDLE port, cnaLinkProperties* link);
/**
 * @brief The port's bandwidth in Mbit/s (10000 on every port).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mbits  Receives the bandwidth.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 */
CNA_API CNA_STATUS cnaGetPortBandwidth(CNA_HANDLE port, uint32_t* mbits);
/**
 * @brief The operational DCB bandwidth of the port (FCoE priority and share, priority groups).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record, zeroed with both priority texts "None".
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetOperBandwidthConfig(CNA_HANDLE port, cnaBandwidthConfig* config);
/**
 * @brief The FCoE functions linked to the port, in a new array of 88-byte records.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] records  Receives the array (owned by the caller: release it with cnaFreeMem); NULL when none.
 * @param[out] count    Receives the number of records.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetFCoELinkage(CNA_HANDLE port, void** records, uint32_t* count);
/**
 * @brief Which settings the port supports: four 32-bit masks.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] words  Caller's four u32 words.
 * @return 0, or a port status (see "Port functions" at the top of this header) (the loaded check is left out).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetCNAParamSupportInfo(CNA_HANDLE port, uint32_t* words);
/**
 * @brief Ten DCBX capability flags of the port, by chip family (preset 1, 1, 1, 1, 1, 0, 0, 0, 0, 0 for other back-ends).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 */
CNA_API CNA_STATUS cnaGetDCBXCapabilities(CNA_HANDLE port, cnaDCBXCapabilities* caps);
/**
 * @brief Sets the adapter's parity-control setting.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] value  0 to 3.
 * @return 0, or a port status (see "Port functions" at the top of this header); 9 for a value above 3.
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetParityControl(CNA_HANDLE port, uint32_t value);
/**
 * @brief The adapter's parity-control setting.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] info  Caller's record, zeroed first.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetParityInfo(CNA_HANDLE port, cnaParityInfo* info);
/**
 * @brief Writes the port's DCBX configuration into the adapter's flash (only changed bits; R4V, Corla and Brisa).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] config  The configuration; on R4V shares L and F must add up to 100 (or both be 0).
 * @return 0, or a port status (see "Port functions" at the top of this header); 20 when the R4V shares do not add up.
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetDCBXConfig(CNA_HANDLE port, const cnaDCBXConfig* config);
/**
 * @brief The port's DCBX configuration as kept in the adapter's flash.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record, zeroed first.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetDCBXConfig(CNA_HANDLE port, cnaDCBXConfig* config);
/**
 * @brief The NIC library's raw DCBX TLV data of the port.
 * The three 64-bit values go to the NIC library unchanged.
 * @param[in] port a port handle.
 * @param[in] bufferAddress the address of the buffer that receives the data.
 * @param[in] lengthAddress the address of a uint32_t that holds the buffer's size in bytes and receives the
 *            length filled; must not be NULL (it is not a length).
 * @param[in] flags 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetRawDCBXTLVParams(CNA_HANDLE port, uint64_t bufferAddress, uint64_t lengthAddress,
                                          uint64_t flags);

/* ---- DCB settings kept in a Dravent port's flash ---- */
/**
 * @brief Sets the port's DCB bandwidth: FCoE priority and share, and three flags, in the adapter's flash.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] config  FCoEBandwidthPercent 0 to 100, FCoEPriority 0 to 7; bytes 0, 4 and 34 are flags.
 * @return 0; 9 for a percent above 100 or a priority above 7 (nothing written); or a port status
 *         (see "Port functions" at the top of this header).
 * @note Served by: device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetBandwidthConfig(CNA_HANDLE port, const cnaBandwidthConfig* config);
/**
 * @brief The port's DCB bandwidth as its flash keeps it.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] config  Caller's record, zeroed first.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver.
 */
CNA_API CNA_STATUS cnaGetBandwidthConfig(CNA_HANDLE port, cnaBandwidthConfig* config);
/**
 * @brief Sets the priority FCoE traffic uses (its FC class of service) in the adapter's flash.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] priority  0 to 7.
 * @return 0; 1 for a priority of 8 or more (nothing written); or a port status.
 * @note Served by: device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetFCTrafficCOS(CNA_HANDLE port, uint8_t priority);
/**
 * @brief The priority FCoE traffic uses: the lowest of the port's FCoE priorities, 0 when none is set.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] priority  Receives the priority.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetFCTrafficCOS(CNA_HANDLE port, uint8_t* priority);
/**
 * @brief Switches DCBX of the port on (non-zero) or off in the adapter's flash.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] enable  Non-zero: on.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetDCBXEnabled(CNA_HANDLE port, uint8_t enable);
/**
 * @brief Whether DCBX is configured on for the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 or 0 (0 on failure).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management (flash), NIC driver (DCBX configuration).
 */
CNA_API CNA_STATUS cnaGetDCBXEnabled(CNA_HANDLE port, uint8_t* enabled);
/**
 * @brief Whether DCBX is in operation on the port, as the adapter driver reports it.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] enabled  Receives 1 when both the priority groups and priority flow control are in use.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetOperDCBXEnabled(CNA_HANDLE port, uint8_t* enabled);
/**
 * @brief The DCBX TLV parameters the NIC driver reports for the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] params  Caller's record.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetDCBXTLVParams(CNA_HANDLE port, cnaDCBXTLVParams* params);

/* ---- chip families of a port ---- */
/**
 * @brief Whether the port is of the Brisa family.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle.
 */
CNA_API CNA_STATUS cnaGetIsBrisaPort(CNA_HANDLE port, uint8_t* answer);
/**
 * @brief Whether the port is of the Corla family.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle.
 */
CNA_API CNA_STATUS cnaGetIsCorlaPort(CNA_HANDLE port, uint8_t* answer);
/**
 * @brief Whether the port is of the R4V family.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle.
 */
CNA_API CNA_STATUS cnaGetIsR4VPort(CNA_HANDLE port, uint8_t* answer);
/**
 * @brief Whether the port is of the R4V generation (R4V and Corla device IDs).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle.
 */
CNA_API CNA_STATUS cnaGetIsR4VGenerationPort(CNA_HANDLE port, uint8_t* answer);
/**
 * @brief Whether the port is served by the device-management back-end (a Dravent port).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] answer  Receives 1 or 0.
 * @return 0; 1 for NULL; 11 not loaded; 10 bad handle.
 */
CNA_API CNA_STATUS cnaGetIsDraventPort(CNA_HANDLE port, uint8_t* answer);
/**
 * @brief cnaGetIsBrisaPort as a plain answer.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @return 1 when the port is of the Brisa family; 0 when it is not or the test fails.
 */
CNA_API uint8_t cnaIsBrisaPort(CNA_HANDLE port);
/**
 * @brief cnaGetIsCorlaPort as a plain answer.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @return 1 when the port is of the Corla family; 0 when it is not or the test fails.
 */
CNA_API uint8_t cnaIsCorlaPort(CNA_HANDLE port);
/**
 * @brief cnaGetIsR4VPort as a plain answer.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @return 1 when the port is of the R4V family; 0 when it is not or the test fails.
 */
CNA_API uint8_t cnaIsR4VPort(CNA_HANDLE port);
/**
 * @brief cnaGetIsR4VGenerationPort as a plain answer.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @return 1 when the port is of the R4V generation (R4V and Corla device IDs); 0 when it is not or the test fails.
 */
CNA_API uint8_t cnaIsR4VGenerationPort(CNA_HANDLE port);
/**
 * @brief cnaGetIsDraventPort as a plain answer.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @return 1 when the port is served by the device-management back-end (a Dravent port); 0 when it is not or the test fails.
 */
CNA_API uint8_t cnaIsDraventPort(CNA_HANDLE port);

/* SR-IOV, VMQ and mini-dump records of NIC-driver ports. */
typedef struct cnaSRIOVCaps {
  uint8_t capable[2];           /* both 1 when the port can do SR-IOV */
  uint8_t reserved2[6];
  uint32_t numVirtualFunctions; /* 8 */
  uint8_t reserved12[28];
} cnaSRIOVCaps;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVCaps) == 40, "cnaSRIOVCaps is 40 bytes");
CNA_STATIC_ASSERT(offsetof(cnaSRIOVCaps, numVirtualFunctions) == 8, "cnaSRIOVCaps.numVirtualFunctions");

typedef struct cnaSriovPhase2Caps {
  uint8_t bytes[18]; /* the firmware's layout, passed through */
} cnaSriovPhase2Caps;
CNA_STATIC_ASSERT(sizeof(cnaSriovPhase2Caps) == 18, "cnaSriovPhase2Caps is 18 bytes");
typedef struct cnaMiniDumpPhase2Caps {
  uint8_t bytes[8]; /* the firmware's layout, passed through */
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
  uint32_t vport; /* 16: the one input: which virtual port */
  uint8_t data[100]; /* the NIC library's answer */
} cnaSRIOVVPortInfo;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVVPortInfo) == 120, "cnaSRIOVVPortInfo is 120 bytes");
CNA_STATIC_ASSERT(offsetof(cnaSRIOVVPortInfo, vport) == 16, "cnaSRIOVVPortInfo.vport");
typedef struct cnaSRIOVVfInfo {
  uint8_t data[1104]; /* the NIC library's answer */
} cnaSRIOVVfInfo;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVVfInfo) == 1104, "cnaSRIOVVfInfo is 1104 bytes");
typedef struct cnaSRIOVPfInfo {
  uint8_t data[104]; /* the NIC library's answer */
} cnaSRIOVPfInfo;
CNA_STATIC_ASSERT(sizeof(cnaSRIOVPfInfo) == 104, "cnaSRIOVPfInfo is 104 bytes");

/* Firmware mini-dump capture masks. */
#define CNA_MINIDUMP_MASK_ALL 65535u

/**
 * @brief The NIC library's virtual-machine-queue information, in its own layout.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] buffer  Caller's buffer.
 * @param[in]  size    Size of buffer in bytes.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetVMQInfo(CNA_HANDLE port, void* buffer, uint64_t size);
/**
 * @brief The NIC library's virtual-machine-queue status, in its own layout.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] buffer  Caller's buffer.
 * @param[in]  size    Size of buffer in bytes.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetVMQStatus(CNA_HANDLE port, void* buffer, uint64_t size);
/**
 * @brief Whether the firmware writes a mini-dump when it fails (driver parameter "FWDUMP").
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] state  Receives 1 or 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetFwMiniDumpState(CNA_HANDLE port, uint32_t* state);
/**
 * @brief Switches the firmware mini-dump (applied at once).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] state  1 on, 0 off.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetFwMiniDumpState(CNA_HANDLE port, uint32_t state);
/**
 * @brief Which parts the firmware mini-dump captures.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] mask  Receives the mask (see cnaSetFwMiniDumpCaptureMask).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t* mask);
/**
 * @brief Sets which parts the firmware mini-dump captures.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] mask  3, 7, 15, 31, 63, 127, 255 or CNA_MINIDUMP_MASK_ALL (65535).
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetFwMiniDumpCaptureMask(CNA_HANDLE port, uint32_t mask);
/**
 * @brief The mini-dump capabilities of the port's firmware (the library's 8-byte layout).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetMiniDumpPhase2Caps(CNA_HANDLE port, cnaMiniDumpPhase2Caps* caps);
/**
 * @brief The SR-IOV capabilities of the port's firmware (the library's 18-byte layout).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetSriovPhase2Caps(CNA_HANDLE port, cnaSriovPhase2Caps* caps);
/**
 * @brief Information on one virtual port of the port's SR-IOV switch.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in,out] info  Caller's record: vport names the virtual port, the rest is filled.
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVGetVPortInfo(CNA_HANDLE port, cnaSRIOVVPortInfo* info, uint64_t value);
/**
 * @brief Sets the bandwidth of one virtual function.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] function  The virtual function's number.
 * @param[in] first   First bandwidth value (passed to the NIC library).
 * @param[in] second  Second bandwidth value (passed to the NIC library).
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVSetVfBandwidth(CNA_HANDLE port, uint32_t function, uint32_t first, uint32_t second,
                                          uint64_t value);
/**
 * @brief Switches the MAC anti-spoofing check of one virtual function.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] function  The virtual function's number.
 * @param[in] on  1 on, 0 off.
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVSetVfAntiMacSpoofChk(CNA_HANDLE port, uint32_t function, uint32_t on, uint64_t value);
/**
 * @brief Sets the port VLAN ID of one virtual function.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] function  The virtual function's number.
 * @param[in] vlanId  0 (none) to 4094.
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVSetVfPortVlanId(CNA_HANDLE port, uint32_t function, uint32_t vlanId, uint64_t value);
/**
 * @brief Sets the MAC address of one virtual function.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] function  The virtual function's number.
 * @param[in] mac  The address (by value).
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVSetVfMacAddress(CNA_HANDLE port, uint32_t function, MACADDR mac, uint64_t value);
/**
 * @brief Creates virtual functions on the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] count  How many.
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVCreateVfs(CNA_HANDLE port, uint32_t count, uint64_t value);
/**
 * @brief Information on one virtual function (the NIC library's 1104-byte layout).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in]  function  The virtual function's number.
 * @param[out] info  Caller's record.
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVGetVfInfo(CNA_HANDLE port, uint32_t function, cnaSRIOVVfInfo* info, uint64_t value);
/**
 * @brief Information on the port's physical function (the NIC library's 104-byte layout).
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] info  Caller's record.
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSRIOVGetPfInfo(CNA_HANDLE port, cnaSRIOVPfInfo* info, uint64_t value);
/**
 * @brief Changes the port's SR-IOV status.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in,out] first   First status word, passed to the NIC library and back.
 * @param[in,out] second  Second status word.
 * @param[in,out] third   Third status word.
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header); 1 when any pointer is NULL.
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaSetSRIOVStatus(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                     uint64_t value);
/**
 * @brief The port's SR-IOV status: three words as the NIC library reports them.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] first   First status word.
 * @param[out] second  Second status word.
 * @param[out] third   Third status word.
 * @param[in] unused  Not used.
 * @return 0, or a port status (see "Port functions" at the top of this header); 1 when any pointer is NULL.
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetSRIOVStatus_v2(CNA_HANDLE port, uint32_t* first, uint32_t* second, uint32_t* third,
                                        uint64_t unused);
/**
 * @brief The adapter board's temperature as the NIC library reports it.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] temperature  Receives the temperature (0 on failure).
 * @param[in] value  Passed to the NIC library unchanged.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetBoardTemperature(CNA_HANDLE port, uint32_t* temperature, uint64_t value);
/**
 * @brief Whether the port can do SR-IOV and with how many virtual functions.
 * NIC-driver ports whose SR-IOV status query answers anything but 29 are shown capable with 64 functions.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] first   Caller's record, cleared first.
 * @param[out] second  Caller's record, cleared first (the same answer).
 * @return 0, or a port status (see "Port functions" at the top of this header); demo ports answer 0 with cleared records.
 */
CNA_API CNA_STATUS cnaGetSRIOVCapabilities(CNA_HANDLE port, cnaSRIOVCaps* first, cnaSRIOVCaps* second);
/**
 * @brief Whether the port's transceiver diagnostic data can be read.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record, cleared first; transceiverData is 1 on demo ports, else 0.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 */
CNA_API CNA_STATUS cnaGetDMIDiagTestCaps(CNA_HANDLE port, cnaDMIDiagTestCaps* caps);
/**
 * @brief The allowed MTU values or range of the port.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[out] caps  Caller's record, cleared first.
 * @return 0, or a port status (see "Port functions" at the top of this header).
 * @note Served by: device management, NIC driver; other ports answer 29.
 */
CNA_API CNA_STATUS cnaGetMTUCaps(CNA_HANDLE port, cnaCapsRecord* caps);
/**
 * @brief Board information of the adapter behind an NPAR management function (or a NIC device name),
 * in the NPAR library's layout: from byte 2048 one 8-byte MAC entry per PCI function 0 to 7.
 * @param[in]  name  The management function's name (cnaNparGetMgmtFunc) or NIC device name.
 * @param[in]  size  Size of info in bytes.
 * @param[out] info  Caller's block.
 * @return 0, or the NPAR library's failure mapped to a status (the arguments go to it unchecked).
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetBoardInfo(const char* name, uint32_t size, void* info);

/* ---- port enable state and readiness ---- */
/* Switched and read through the host's network adapter object of the port's
 * permanent MAC; 24 when it is not among the first 32 adapters. */
/**
 * @brief Enables or disables the port's Ethernet function through the host's network adapter object.
 * @param[in] port Port handle.
 * @param[in] enable Not 0: enable.
 * @return 0 (also when already in that state); 10, 11; 23 (connection); 24 (adapter not among the
 * first 32, method failed); a demo port keeps the state in the property file (12 the file cannot be
 * opened).
 */
CNA_API CNA_STATUS cnaSetPortEnabled(CNA_HANDLE port, uint8_t enable);
/**
 * @brief Whether the port's Ethernet function is enabled.
 * @param[in] port Port handle.
 * @param[out] enabled 1 enabled, 0 not.
 * @return 0; 1 for NULL; 10, 11; 23; 24; a demo port answers from the property file (25 when its
 * state is not stored there).
 */
CNA_API CNA_STATUS cnaGetPortEnabled(CNA_HANDLE port, uint8_t* enabled);
/* Wait up to about 10 s (the port-handle form up to about 20 s) until the
 * interface's NDIS media-connect and hardware-status objects are active:
 * 0 ready, 44 not in time, or the failure of the instance-name lookup. */
/**
 * @brief Waits up to about 10 s until the interface's NDIS media-connect and hardware-status objects are active.
 * @param[in] instanceName The interface's NDIS WMI instance name.
 * @return 0 ready; 1 for NULL; 44 not ready in time.
 */
CNA_API CNA_STATUS waitForPortReadyWithWmiIFInstance(const char* instanceName);
/**
 * @brief Finds the port's NDIS instance name and waits on it.
 * @param[in] port Port handle.
 * @return 0 ready; 44 not ready in time; the failure of the instance-name lookup.
 */
CNA_API CNA_STATUS waitForPortReadyWithPortHandle(CNA_HANDLE port);

/* ---- port tests, beacon and event callbacks ---- */
/* Tests (cnaPortTestID): one bit each; a configuration names exactly one. */
#define CNA_PORT_TEST_EXTERNAL_LOOPBACK 1u
#define CNA_PORT_TEST_INTERNAL_LOOPBACK 4u
#define CNA_PORT_TEST_HARDWARE 8u
#define CNA_PORT_TEST_REGISTER 16u
#define CNA_PORT_TEST_EEPROM 32u
#define CNA_PORT_TEST_INTERRUPT 64u
#define CNA_PORT_TEST_LINK 128u
#define CNA_PORT_TEST_LED 256u
#define CNA_PORT_TEST_IPV4_PING 512u

/* cnaPortTestState */
#define CNA_PORT_TEST_RUNNING 1u
#define CNA_PORT_TEST_PASSED 2u
#define CNA_PORT_TEST_FAILED 3u
#define CNA_PORT_TEST_ERROR 4u
#define CNA_PORT_TEST_STOPPED 5u

/* cnaPingResult */
#define CNA_PING_ECHO_REPLY 1u
#define CNA_PING_TIMEOUT 2u
#define CNA_PING_TTL_EXPIRED 3u
#define CNA_PING_DEST_UNREACHABLE 4u
#define CNA_PING_OTHER 5u

/* Event types */
#define CNA_EVENT_TEST_STATUS 1u
#define CNA_EVENT_PING_REPLY 3u

typedef struct testCfg {
  uint32_t TestID; /* 0: cnaPortTestID of the test */
  union {
    struct {
      uint32_t LoopCount; /* 4: iterations */
      uint8_t reserved8[32];
      uint8_t stopOnError;      /* 40 */
      uint8_t loopContinuously; /* 41: LoopCount is not looked at */
      uint8_t reserved42[54];
    } LoopBack;
    struct {
      uint32_t PingCount;      /* 4: 1 to 1000 */
      uint32_t PacketSize;     /* 8: ICMP message bytes, 12 to 2048 */
      uint32_t Timeout;        /* 12: reply time-out, milliseconds */
      cnaIPAddr TargetAddress; /* 16: IPv4 */
      uint16_t TTL;            /* 40: at most 255 */
      uint8_t reserved42[54];
    } Ping;
  };
} testCfg;
CNA_STATIC_ASSERT(sizeof(testCfg) == 96, "testCfg is 96 bytes");
CNA_STATIC_ASSERT(offsetof(testCfg, LoopBack.stopOnError) == 40, "testCfg.LoopBack.stopOnError");
CNA_STATIC_ASSERT(offsetof(testCfg, LoopBack.loopContinuously) == 41, "testCfg.LoopBack.loopContinuously");
CNA_STATIC_ASSERT(offsetof(testCfg, Ping.TargetAddress) == 16, "testCfg.Ping.TargetAddress");
CNA_STATIC_ASSERT(offsetof(testCfg, Ping.TTL) == 40, "testCfg.Ping.TTL");

typedef struct cnaPortTestStatus {
  uint32_t TestID; /* the test's cnaPortTestID */
  uint32_t passed; /* iterations that passed */
  uint32_t failed; /* iterations that failed */
  uint32_t timeouts; /* ping echoes without reply; 0 for loopbacks */
  uint32_t state;    /* cnaPortTestState */
  uint32_t resultDetail; /* a result code of the test's own */
} cnaPortTestStatus;
CNA_STATIC_ASSERT(sizeof(cnaPortTestStatus) == 24, "cnaPortTestStatus is 24 bytes");

typedef struct cnaPortTestCaps {
  uint32_t supportedTests; /* mask of cnaPortTestID */
  uint32_t backEndValue;   /* 1 device-management ports, 16 NIC-driver ports */
  uint8_t flags[2]; /* two flags, both 1 for ports with tests */
  uint8_t reserved[6];
} cnaPortTestCaps;
CNA_STATIC_ASSERT(sizeof(cnaPortTestCaps) == 16, "cnaPortTestCaps is 16 bytes");

/* 32 bytes; belongs to the library and lives only while the callbacks run. */
typedef struct cnaEventRecord {
  uint32_t type; /* CNA_EVENT_TEST_STATUS or CNA_EVENT_PING_REPLY */
  uint32_t testHandle; /* the port-test handle the event belongs to */
  union {
    cnaPortTestStatus status; /* type 1 */
    struct {
      uint32_t sequence; /* the echo's sequence number */
      uint32_t roundTripMs; /* round-trip time in milliseconds */
      uint32_t hops; /* 256 minus the reply's TTL (TTL 192: 1, 128: 0); 0 without a reply */
      uint32_t result; /* cnaPingResult */
      uint8_t reserved[8];
    } ping; /* type 3 */
  } data;
} cnaEventRecord;
CNA_STATIC_ASSERT(sizeof(cnaEventRecord) == 32, "cnaEventRecord is 32 bytes");
CNA_STATIC_ASSERT(offsetof(cnaEventRecord, data) == 8, "cnaEventRecord.data");

/* Called on the test's worker thread; must not stop or destroy a port test
 * nor register or unregister callbacks. */
typedef void (*cnaEventCallback)(cnaEventRecord* event);

/**
 * @brief Registers a callback for an event type; a pair already registered stays once.
 * @param[in] eventType Event type (1 test status, 3 ping reply).
 * @param[in] callback The host's function.
 * @return 0; 1 for a NULL callback or another event type; 13; 17 from inside a callback; 21.
 */
CNA_API CNA_STATUS cnaRegisterForEvent(uint32_t eventType, cnaEventCallback callback);
/**
 * @brief Removes the registration of a (type, callback) pair.
 * @param[in] eventType Event type (1 test status, 3 ping reply).
 * @param[in] callback The host's function.
 * @return 0; 5 when the pair is not registered; 17 from inside a callback; 21.
 */
CNA_API CNA_STATUS cnaUnRegisterForEvent(uint32_t eventType, cnaEventCallback callback);
/**
 * @brief Starts a port test on a worker thread of its own.
 * @param[in] port Port handle.
 * @param[in] config Record of the NPAR library, passed through.
 * @param[in] test Port-test handle.
 * @return 0 with the test handle; 1, 10, 11; 29 (no such test on the port, demo ports); 20, 9 (configuration); 13, 14, 21.
 */
CNA_API CNA_STATUS cnaStartPortTest(CNA_HANDLE port, const testCfg* config, CNA_HANDLE* test);
/**
 * @brief A copy of the test's status.
 * @param[in] test Port-test handle.
 * @param[out] status The status.
 * @return 0; 1 for NULL; 10 for an unknown test; 11.
 */
CNA_API CNA_STATUS cnaGetPortTestStatus(CNA_HANDLE test, cnaPortTestStatus* status);
/**
 * @brief Stops a test (state 5) and waits for its worker.
 * @param[in] test Port-test handle.
 * @return 0; 10; 11; 17 from inside a callback; 21.
 */
CNA_API CNA_STATUS cnaStopPortTest(CNA_HANDLE test);
/**
 * @brief Ends a test's worker and releases the test.
 * @param[in] test Port-test handle.
 * @return 0; 10; 11; 17 from inside a callback.
 */
CNA_API CNA_STATUS cnaDestroyPortTest(CNA_HANDLE test);
/**
 * @brief The tests the port offers.
 * @param[in] port Port handle.
 * @param[out] caps The capabilities.
 * @return 0 (all zero for ports without tests); 1; 10; 11.
 */
CNA_API CNA_STATUS cnaGetPortTestCapabilities(CNA_HANDLE port, cnaPortTestCaps* caps);
/**
 * @brief Switches the port's identification beacon.
 * @param[in] port Port handle.
 * @param[in] state Beacon state: 1 on, 2 off.
 * @return 0; 1 for another state; 10, 11; 12, 35 (wznic.exe output); 29 demo ports; the NIC library's failure mapped.
 */
CNA_API CNA_STATUS cnaSetPortBeaconStatus(CNA_HANDLE port, uint32_t state);
/**
 * @brief The port's beacon state.
 * @param[in] port Port handle.
 * @param[out] state Beacon state: 1 on, 2 off.
 * @return 0; 1 for NULL; 10, 11; 25 demo property missing; 29 device-management ports.
 */
CNA_API CNA_STATUS cnaGetPortBeaconStatus(CNA_HANDLE port, uint32_t* state);

/* ---- transceiver diagnostic data (SFF-8472 pages A0h and A2h) ---- */
#define CNA_TRANSCEIVER_PAGES_SIZE 512u /* A0h at 0, A2h at 256 */

typedef struct TransceiverDMIMedia {
  char Vendor[64]; /* vendor name */
  uint8_t VendorOUI[3]; /* vendor's IEEE company identifier */
  uint8_t IsTarvexSFP; /* 1: a transceiver of the adapter's maker */
  uint32_t Speed; /* Mbit/s; 0 when not known */
  char MediaType[64]; /* the medium as text */
  char PartNumber[32]; /* vendor's part number */
  char Revision[8]; /* vendor's revision */
  char SerialNumber[32]; /* vendor's serial number */
} TransceiverDMIMedia;
CNA_STATIC_ASSERT(sizeof(TransceiverDMIMedia) == 208, "TransceiverDMIMedia is 208 bytes");
CNA_STATIC_ASSERT(offsetof(TransceiverDMIMedia, Speed) == 68, "TransceiverDMIMedia.Speed");
CNA_STATIC_ASSERT(offsetof(TransceiverDMIMedia, SerialNumber) == 176, "TransceiverDMIMedia.SerialNumber");

/* Sensor status: 1 high alarm, 2 high warning, 3 normal, 4 low warning,
 * 5 low alarm; 0 while not valid. */
typedef struct TransceiverDMISensor {
  uint8_t valid; /* 1 when the sensor was read */
  uint8_t status; /* 1 to 5 as above */
  uint8_t reserved[2];
  float value; /* the reading */
  float highAlarm; /* alarm above this */
  float lowAlarm; /* alarm below this */
  float highWarning; /* warning above this */
  float lowWarning; /* warning below this */
} TransceiverDMISensor;
typedef struct TransceiverDMISensors {
  TransceiverDMISensor Temp;    /* degrees Celsius */
  TransceiverDMISensor Voltage; /* volts */
  TransceiverDMISensor TxBias;  /* milliamperes */
  TransceiverDMISensor TxPower; /* milliwatts */
  TransceiverDMISensor RxPower; /* milliwatts */
} TransceiverDMISensors;
CNA_STATIC_ASSERT(sizeof(TransceiverDMISensor) == 24, "TransceiverDMISensor is 24 bytes");
CNA_STATIC_ASSERT(sizeof(TransceiverDMISensors) == 120, "TransceiverDMISensors is 120 bytes");

/* The raw pages: length in/out (512 filled; 2 with a partial copy when
 * shorter). Device-management ports only; others 29. */
/**
 * @brief The transceiver's raw SFF-8472 pages A0h (0..255) and A2h (256..511).
 * @param[in] port Port handle.
 * @param[in,out] length Buffer size on entry, bytes filled on return.
 * @param[out] buffer The caller's buffer.
 * @return 0; 1 for NULL; 10, 11; 2 a shorter buffer; 43 not readable; 29 ports without page access.
 */
CNA_API CNA_STATUS cnaGetTransceiverDMIData(CNA_HANDLE port, uint64_t* length, uint8_t* buffer);
/**
 * @brief The transceiver's pages decoded into the media and sensor records.
 * @param[in] port Port handle.
 * @param[out] media Media record, or NULL.
 * @param[out] sensors Sensor record, or NULL.
 * @return 0; 10, 11; 29 demo and NIC-driver ports; 43 pages not readable or too short.
 */
CNA_API CNA_STATUS cnaGetParsedTransceiverDMIData(CNA_HANDLE port, TransceiverDMIMedia* media,
                                                  TransceiverDMISensors* sensors);

/* ---- NIC partitioning (NPAR) and the embedded switch ---- */
/* The first argument of the NPAR calls names a management function, as
 * cnaNparGetMgmtFunc lists them. The records below are those of the maker's
 * NPAR library: this library passes them through unchanged and fixes only
 * their sizes and the few fields it reads itself, given by byte offset; every
 * other byte is the NPAR library's to define. All values are little-endian. */
#define CNA_NPAR_FUNCTIONS 8u
#define CNA_NPAR_SERIAL_ID_SIZE 64u
#define CNA_NPAR_ACTIVE_REGION_SIZE 65536u

/* One PCI function of an NPAR adapter, 48 bytes; cnaNparGetPCIFunctionConfig
 * fills eight, one per function 0 to 7. */
typedef struct cnaNparPCIFunctionConfig {
  uint8_t reserved0[8];    /* 0: the NPAR library's */
  uint32_t functionType;   /* 8: personality: 1 NIC, 2 FCoE, 3 iSCSI (cnaGetNPARCount counts 1) */
  uint8_t reserved12[20];  /* 12: the NPAR library's */
  uint32_t PhysicalPortNo; /* 32: the physical port the function sits on, 0 to 3 */
  uint8_t reserved36[12];  /* 36: the NPAR library's */
} cnaNparPCIFunctionConfig;
CNA_STATIC_ASSERT(sizeof(cnaNparPCIFunctionConfig) == 48, "cnaNparPCIFunctionConfig is 48 bytes");
CNA_STATIC_ASSERT(offsetof(cnaNparPCIFunctionConfig, functionType) == 8, "cnaNparPCIFunctionConfig.functionType");
CNA_STATIC_ASSERT(offsetof(cnaNparPCIFunctionConfig, PhysicalPortNo) == 32,
                  "cnaNparPCIFunctionConfig.PhysicalPortNo");

/* The NPAR library's adapter capability record, 48 bytes, copied field by
 * field: the five flags are turned into 0 or 1, the values pass unchanged and
 * the padding is zero. What each capability means is the NPAR library's. */
typedef struct cnaNparAdapterCapabilities {
  uint8_t flag0;          /* 0: capability flag, 0 or 1 */
  uint8_t flag1;          /* 1: capability flag, 0 or 1 */
  uint8_t reserved2[2];   /* 2: zero */
  uint32_t value4;        /* 4: capability value */
  uint32_t value8;        /* 8: capability value */
  uint8_t reserved12[4];  /* 12: zero */
  uint64_t value16;       /* 16: capability value */
  uint8_t flag24;         /* 24: capability flag, 0 or 1 */
  uint8_t flag25;         /* 25: capability flag, 0 or 1 */
  uint8_t flag26;         /* 26: capability flag, 0 or 1 */
  uint8_t reserved27;     /* 27: zero */
  uint32_t value28;       /* 28: capability value */
  uint64_t value32;       /* 32: capability value */
  uint32_t value40;       /* 40: capability value */
  uint8_t reserved44[4];  /* 44: zero */
} cnaNparAdapterCapabilities;
CNA_STATIC_ASSERT(sizeof(cnaNparAdapterCapabilities) == 48, "cnaNparAdapterCapabilities is 48 bytes");
CNA_STATIC_ASSERT(offsetof(cnaNparAdapterCapabilities, value40) == 40, "cnaNparAdapterCapabilities.value40");

/* Bandwidth shares of the eight functions (cnaSaveNparSettings), eight
 * 64-byte entries, 512 bytes; the selection mask sits in the first entry
 * (bits 4k to 4k+3 select function k). */
typedef struct cnaNparBandwidthEntry {
  uint8_t reserved0[8];   /* 0: not read */
  uint32_t selectionMask; /* 8: which functions' shares are written; read in the first entry only */
  uint8_t reserved12[20]; /* 12: not read */
  uint16_t minBandwidth;  /* 32: the function's minimum share of the port, in percent */
  uint8_t reserved34[2];  /* 34: not read */
  uint16_t maxBandwidth;  /* 36: the function's maximum share of the port, in percent */
  uint8_t reserved38[26]; /* 38: not read */
} cnaNparBandwidthEntry;
typedef struct cnaNparBandwidthSettings {
  cnaNparBandwidthEntry entry[8]; /* entry k at 64 x k: PCI function k */
} cnaNparBandwidthSettings;
CNA_STATIC_ASSERT(sizeof(cnaNparBandwidthEntry) == 64, "cnaNparBandwidthEntry is 64 bytes");
CNA_STATIC_ASSERT(offsetof(cnaNparBandwidthEntry, minBandwidth) == 32, "cnaNparBandwidthEntry.minBandwidth");
CNA_STATIC_ASSERT(offsetof(cnaNparBandwidthEntry, maxBandwidth) == 36, "cnaNparBandwidthEntry.maxBandwidth");

/* The records below are the NPAR library's throughout: this library reads
 * none of their bytes and hands them between the caller and the NPAR library
 * as they are. Only the size is fixed. */
/* The embedded switch's configuration, 64 bytes (cnaNparGetESwitchConfig, cnaNparSetESwitchConfig). */
typedef struct cnaNparESwitchConfig { uint8_t bytes[64]; /* 0..63: the NPAR library's layout */ } cnaNparESwitchConfig;
/* Embedded-switch statistics, 128 bytes, global or of one virtual port (cnaNparGetESwitchGLBStats,
 * cnaNparGetESwitchVPortStats). */
typedef struct cnaNparESwitchStats { uint8_t bytes[128]; /* 0..127: the NPAR library's layout */ } cnaNparESwitchStats;
/* The adapter's NPAR configuration, 256 bytes (cnaNparGetNparConfig, cnaNparSetNparConfig); not the
 * 256-byte entries of the NPAR flash regions, which cnaNparEnableOrChangePersonality edits. */
typedef struct cnaNparConfig { uint8_t bytes[256]; /* 0..255: the NPAR library's layout */ } cnaNparConfig;
/* The port-mirroring configuration, 32 bytes (cnaNparGetPortMirrorConfig, cnaNparSetPortMirrorConfig). */
typedef struct cnaNparPortMirrorConfig {
  uint8_t bytes[32]; /* 0..31: the NPAR library's layout */
} cnaNparPortMirrorConfig;
/* MAC addresses of the adapter's CAM RAM, 64 bytes (cnaNparGetCamRamMacAddr): eight 8-byte slots,
 * the NPAR library's order; a slot holds its address in its first 6 bytes. */
typedef struct cnaNparCamRamMacList { MACADDR mac[8]; /* 8 x k: slot k */ } cnaNparCamRamMacList;

/**
 * @brief The embedded switch's configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetESwitchConfig(const char* name, cnaNparESwitchConfig* config);
/**
 * @brief Writes the embedded switch's configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparSetESwitchConfig(const char* name, const cnaNparESwitchConfig* config);
/**
 * @brief Global statistics of the embedded switch.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] stats Statistics record of the NPAR library.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetESwitchGLBStats(const char* name, cnaNparESwitchStats* stats);
/**
 * @brief Per-virtual-port statistics of the embedded switch.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] stats Statistics record of the NPAR library.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetESwitchVPortStats(const char* name, cnaNparESwitchStats* stats);
/**
 * @brief The NPAR configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetNparConfig(const char* name, cnaNparConfig* config);
/**
 * @brief Writes the NPAR configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparSetNparConfig(const char* name, const cnaNparConfig* config);
/**
 * @brief The configuration of the eight PCI functions (type at byte 8, physical port at 32).
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] configs The eight per-function entries.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetPCIFunctionConfig(const char* name, cnaNparPCIFunctionConfig* configs);
/**
 * @brief The port-mirroring configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetPortMirrorConfig(const char* name, cnaNparPortMirrorConfig* config);
/**
 * @brief Writes the port-mirroring configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparSetPortMirrorConfig(const char* name, const cnaNparPortMirrorConfig* config);
/* The _V2 calls address one record (index: function or virtual port) in a
 * buffer of size bytes. */
/**
 * @brief One record of the embedded switch's configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[out] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetESwitchConfig_V2(const char* name, uint32_t index, uint32_t size, void* config);
/**
 * @brief Writes one record of the embedded switch's configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[in] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparSetESwitchConfig_V2(const char* name, uint32_t index, uint32_t size, const void* config);
/**
 * @brief Global statistics of the embedded switch, by index.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[out] stats Statistics record of the NPAR library.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetESwitchGLBStats_V2(const char* name, uint32_t index, uint32_t size, void* stats);
/**
 * @brief Statistics of one virtual port of the embedded switch.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[out] stats Statistics record of the NPAR library.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetESwitchVPortStats_V2(const char* name, uint32_t index, uint32_t size, void* stats);
/**
 * @brief One record of the NPAR configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[out] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetNparConfig_V2(const char* name, uint32_t index, uint32_t size, void* config);
/**
 * @brief Writes one record of the NPAR configuration.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[in] config Record of the NPAR library, passed through.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparSetNparConfig_V2(const char* name, uint32_t index, uint32_t size, const void* config);
/**
 * @brief The PCI function configuration into a sized buffer.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[out] configs The eight per-function entries.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetPCIFunctionConfig_V2(const char* name, uint32_t index, uint32_t size, void* configs);
/**
 * @brief Reads the active NPAR region (256-byte entries, one per function slot).
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] size Size of the buffer in bytes.
 * @param[out] buffer The caller's buffer.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparR4VReadActiveNparRegion(const char* name, uint32_t size, void* buffer);
/**
 * @brief Writes the active NPAR region.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] size Size of the buffer in bytes.
 * @param[in] buffer The caller's buffer.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparR4VWriteActiveNparRegion(const char* name, uint32_t size, const void* buffer);
/**
 * @brief Reads the active NPAR region, by index.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[out] buffer The caller's buffer.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparR4VReadActiveNparRegion_V2(const char* name, uint32_t index, uint32_t size, void* buffer);
/**
 * @brief Writes the active NPAR region, by index.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] index Function or virtual port the record belongs to.
 * @param[in] size Size of the buffer in bytes.
 * @param[in] buffer The caller's buffer.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparR4VWriteActiveNparRegion_V2(const char* name, uint32_t index, uint32_t size,
                                                      const void* buffer);
/**
 * @brief The CAM RAM MAC addresses of the eight functions.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] macs One MAC slot per PCI function.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetCamRamMacAddr(const char* name, cnaNparCamRamMacList* macs);
/**
 * @brief The NPAR feature mask.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] mask The mask.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetFeatureMask(const char* name, uint32_t* mask);
/**
 * @brief The NPAR feature-exclusivity mask.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] mask The mask.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetFeatureExclusivityMask(const char* name, uint32_t* mask);
/**
 * @brief The serial number of the adapter of a management function.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] serial Serial-number text, room for CNA_NPAR_SERIAL_ID_SIZE characters.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetSerialID(const char* name, char* serial);
/**
 * @brief The PCI bus ID of a management function.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] busId The PCI bus ID.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetPCIBusID(const char* name, uint32_t* busId);
/**
 * @brief The NPAR library's interface version.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] version The library's interface version.
 * @return 0, or the NPAR library's failure mapped to a status.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetInterfaceVersion(const char* name, uint32_t* version);
/* count: room on entry, number of functions on return; a NULL array with a
 * count of 0 asks for the count. */
/**
 * @brief One capability mask per PCI function.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] masks One capability mask per function; NULL with *count 0 asks for the count.
 * @param[in,out] count Room on entry, number on return.
 * @return 0; 1 for a NULL count or a NULL array with a count; the library's failure mapped.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetPCIFunctionCapabilityMasks(const char* name, uint32_t* masks, uint32_t* count);
/**
 * @brief The adapter's NPAR capabilities, flags reported as 0 or 1.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] caps The capabilities.
 * @return 0 (the record zeroed first); 1 for NULL; the library's failure mapped.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetAdapterCapabilities(const char* name, cnaNparAdapterCapabilities* caps);
/**
 * @brief Sets the NPAR library's own feature word.
 * @param[in] features The NPAR library's feature word.
 * @return 0; 21 when the access mutex cannot be taken; the library's failure mapped.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparSetAPIFeatures(uint32_t features);
/**
 * @brief Reads the NPAR library's own feature word.
 * @param[out] features The NPAR library's feature word.
 * @return 0; 1 for NULL; 21 when the access mutex cannot be taken; the library's failure mapped.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetAPIFeatures(uint32_t* features);
/**
 * @brief The SR-IOV status of a management function (without the access mutex).
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[out] status The status.
 * @param[in] flags Passed on to the library.
 * @return 0, or the NPAR library's failure mapped to a status.
 */
CNA_API CNA_STATUS cnaGetSRIOVStatus(const char* name, uint32_t* status, uint32_t flags);
/**
 * @brief Counts the NIC functions (type 1) among the eight entries.
 * @param[out] configs The eight per-function entries.
 * @param[in,out] count Room on entry, number on return.
 * @return 0; 1 for a NULL pointer.
 */
CNA_API CNA_STATUS cnaGetNPARCount(const cnaNparPCIFunctionConfig* configs, uint32_t* count);
/* The configuration of the management function whose adapter has that
 * serial number; 5 when none has. */
/**
 * @brief The PCI function configuration of the management function whose adapter has that serial number.
 * @param[out] serial Serial-number text, room for CNA_NPAR_SERIAL_ID_SIZE characters.
 * @param[out] configs The eight per-function entries.
 * @return 0; 5 when no management function has that serial; the failure of the list.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparGetPCIFunctionConfigBySerialID(const char* serial, cnaNparPCIFunctionConfig* configs);
/**
 * @brief Writes the selected functions' bandwidth shares into the active NPAR region.
 * @param[in] name The NPAR management function (cnaNparGetMgmtFunc).
 * @param[in] settings Shares and selection mask (bits 4k to 4k+3 select function k).
 * @return 0; 1 for NULL settings; 13; the library's failure mapped.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaSaveNparSettings(const char* name, const cnaNparBandwidthSettings* settings);
/* value: mode (1 enable, 2 change) in the high 16 bits, personality code in
 * the low 16 bits; selector 0 edits region 0x93, 1 region 0x91. */
/**
 * @brief Enables or changes a PCI function's personality in the NPAR option-ROM region of the port's adapter.
 * @param[in] ifName Name of the port's host interface.
 * @param[in] value Mode (1 enable, 2 change) in the high 16 bits, personality code in the low 16 bits.
 * @param[in] function PCI function number.
 * @param[in] selector 0 region 0x93 (64 KiB), 1 region 0x91 (4 KiB).
 * @return 0; 9 for a selector other than 0 and 1, a function of 8 or more in mode 2 on Corla and R4V ports, or an entry outside the region (nothing written); the failure of the port, chip-test or region call.
 * @note Runs under the cross-process access mutex.
 */
CNA_API CNA_STATUS cnaNparEnableOrChangePersonality(const char* ifName, uint32_t value, uint32_t function,
                                                    uint32_t selector);
/* @end ports */

/* ---- flash images ---------------------------------------------------------- */
/* @section flash */
/**
 * @brief Reads one whole flash region of a NIC-driver port's adapter.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in]  region  The flash region code.
 * @param[in]  size    Size of buffer in bytes.
 * @param[out] buffer  Caller's buffer.
 * @return 0; 1 a null buffer; 10 not a port handle; 11 not loaded; 28 the region read failed; 29 not a NIC-driver port.
 */
CNA_API CNA_STATUS cnaMVGetOptionRomRegion(CNA_HANDLE port, uint32_t region, uint32_t size, uint8_t* buffer);
/**
 * @brief Writes one whole flash region of a NIC-driver port's adapter.
 * @param[in] port  Port handle from one of the cnaOpenPort functions.
 * @param[in] region  The flash region code.
 * @param[in] size    Number of bytes to write.
 * @param[in] buffer  The region's new contents (not changed).
 * @return 0; 1 a null buffer; 10 not a port handle; 11 not loaded; 28 the region write failed; 29 not a NIC-driver port.
 */
CNA_API CNA_STATUS cnaMVSetOptionRomRegion(CNA_HANDLE port, uint32_t region, uint32_t size, uint8_t* buffer);

/* The flash layout of a NIC-driver port's adapter, in a table the caller
 * frees with cnaFreeMem. */
typedef struct CNA_FLASH_LAYOUT_ENTRY {
  uint32_t region;      /* region code */
  uint32_t size;        /* bytes */
  uint32_t attributes;
  uint32_t word3;       /* the driver's third word, passed through */
  uint8_t reserved[32];
} CNA_FLASH_LAYOUT_ENTRY;
typedef struct CNA_FLASH_LAYOUT_TABLE {
  uint32_t byteSize;  /* 8 + 48 * count */
  uint32_t count; /* entries used */
  CNA_FLASH_LAYOUT_ENTRY entries[1]; /* count entries; the table is allocated to hold them */
} CNA_FLASH_LAYOUT_TABLE;
CNA_STATIC_ASSERT(sizeof(CNA_FLASH_LAYOUT_ENTRY) == 48, "CNA_FLASH_LAYOUT_ENTRY is 48 bytes");
CNA_STATIC_ASSERT(offsetof(CNA_FLASH_LAYOUT_TABLE, entries) == 8, "CNA_FLASH_LAYOUT_TABLE.entries");
/* The layout as {byte size, count, count pairs of region code and size}. */
typedef struct wzfuFlashLayoutRegion {
  uint32_t Region; /* region code */
  uint32_t Size;   /* region size in bytes */
} wzfuFlashLayoutRegion;
typedef struct wzfuFlashLayoutList {
  uint32_t byteSize; /* 8 + 8 * count */
  uint32_t count;    /* count wzfuFlashLayoutRegion records follow */
} wzfuFlashLayoutList;
CNA_STATIC_ASSERT(sizeof(wzfuFlashLayoutRegion) == 8, "wzfuFlashLayoutRegion is 8 bytes");
CNA_STATIC_ASSERT(sizeof(wzfuFlashLayoutList) == 8, "wzfuFlashLayoutList is 8 bytes");
/**
 * @brief The port's flash layout table as the NIC library reads it from the adapter.
 * @param[in] port a port handle (NIC driver).
 * @param[out] table receives a CNA_FLASH_LAYOUT_TABLE allocated by the library; free it with cnaFreeMem.
 * @param[out] size receives the table's size in bytes.
 * @return 0; 1 a null output; a port status (see "Port functions" at the top of this header); 13 no
 *         memory; CNA_STATUS_FLT_READ a table too short or whose count does not fit it.
 * @note Modes: live, cache-data.
 */
CNA_API CNA_STATUS cnaMVGetOptionRomLayout2(CNA_HANDLE port, CNA_FLASH_LAYOUT_TABLE** table, uint32_t* size);
/**
 * @brief The port's flash layout as {byte size, count, count pairs of region code and size}.
 * @param[in] port a port handle (NIC driver).
 * @param[out] list receives the list allocated by the library; free it with cnaFreeMem.
 * @param[out] size receives the list's size in bytes.
 * @return 0; 1 a null output; a port status (see "Port functions" at the top of this header);
 *         CNA_STATUS_FLASH_DATA_INVALID the layout could not be read.
 * @note Modes: live, cache-data.
 */
CNA_API CNA_STATUS cnaMVGetOptionRomLayout(CNA_HANDLE port, struct wzfuFlashLayoutList** list, uint32_t* size);
/* Progress of a flash update: 1 to 17 from the family engines (one per
 * region written, 10 at the end), then 103 before post-validation, 101
 * before a chip reset and 102 last. Called on the caller's thread. */
typedef void (*cnaFlashProgressCallback)(uint32_t code);

/* Versions of the components of an adapter's flash or of an image file;
 * each field a NUL-terminated text, empty when the component is absent. */
#define CNA_FLASH_VERSION_LEN 24
typedef struct wzfuVersions {
  char MultiBootVersion[CNA_FLASH_VERSION_LEN];   /* "%d.%.2d.%.2d" */
  char MultiBootVersionF2[CNA_FLASH_VERSION_LEN]; /* "%d.%d.%d" */
  char FCFirmwareVersion[CNA_FLASH_VERSION_LEN]; /* Fibre Channel firmware */
  char FCoEFirmwareVersion[CNA_FLASH_VERSION_LEN]; /* FCoE firmware */
  char NICFirmwareVersion[CNA_FLASH_VERSION_LEN]; /* NIC firmware */
  char NicBiosBoot[CNA_FLASH_VERSION_LEN]; /* NIC boot code: x86 BIOS */
  char NicFCodeBoot[CNA_FLASH_VERSION_LEN]; /* FCode */
  char NicEFIBoot[CNA_FLASH_VERSION_LEN]; /* EFI */
  char FCBiosBoot[CNA_FLASH_VERSION_LEN]; /* Fibre Channel boot code: x86 BIOS */
  char FCFCodeBoot[CNA_FLASH_VERSION_LEN]; /* FCode */
  char FCEFIBoot[CNA_FLASH_VERSION_LEN]; /* EFI */
  char FCoEBiosBoot[CNA_FLASH_VERSION_LEN]; /* FCoE boot code: x86 BIOS */
  char FCoEFCodeBoot[CNA_FLASH_VERSION_LEN]; /* FCode */
  char FCoEEFIBoot[CNA_FLASH_VERSION_LEN]; /* EFI */
  char iSCSIBiosBoot[CNA_FLASH_VERSION_LEN]; /* iSCSI boot code: x86 BIOS */
  char iSCSIFCodeBoot[CNA_FLASH_VERSION_LEN]; /* FCode */
  char iSCSIEFIBoot[CNA_FLASH_VERSION_LEN]; /* EFI */
  char CRBInit[CNA_FLASH_VERSION_LEN]; /* the chip's register initialisation */
  char LumTune[CNA_FLASH_VERSION_LEN]; /* the PHY tuning data */
  char BootLoader[CNA_FLASH_VERSION_LEN]; /* the boot loader */
} wzfuVersions;
CNA_STATIC_ASSERT(sizeof(wzfuVersions) == 480, "wzfuVersions is 20 texts of 24 bytes");
CNA_STATIC_ASSERT(offsetof(wzfuVersions, NICFirmwareVersion) == 96, "wzfuVersions.NICFirmwareVersion");
CNA_STATIC_ASSERT(offsetof(wzfuVersions, BootLoader) == 456, "wzfuVersions.BootLoader");

/* One adapter an image is meant for; 0xFFFF in a field means any value. */
typedef struct wzfuSupportedAdapter {
  uint32_t deviceID; /* PCI device ID */
  uint32_t vendorID; /* PCI vendor ID */
  uint32_t subsysDeviceID; /* PCI subsystem device ID */
  uint32_t subsysVendorID; /* PCI subsystem vendor ID */
} wzfuSupportedAdapter;
CNA_STATIC_ASSERT(sizeof(wzfuSupportedAdapter) == 16, "wzfuSupportedAdapter is 16 bytes");

/**
 * @brief Writes a combined flash image file to an adapter, every region it holds.
 * @param[in] adapter an adapter handle.
 * @param[in] imagePath path of the image file.
 * @param[in] region must be 255 (all regions).
 * @return 0; 11 not loaded; 1 no image, an empty image or a region other than 255; 10 or another
 *         adapter status for a bad handle; 29 chipReset asked, an adapter outside cache-data mode or of a
 *         family the flash update does not serve; a file that cannot be opened or read 12, no memory 13;
 *         the flash library's failure mapped to a status.
 * @note Modes: cache-data (R4V generation), live (Dravent); demo answers 0 and writes nothing.
 */
CNA_API CNA_STATUS cnaLoadFlashImage(CNA_HANDLE adapter, const char* imagePath, uint32_t region);
/**
 * @brief Writes a combined flash image file to an adapter, reporting progress.
 * @param[in] adapter an adapter handle.
 * @param[in] imagePath path of the image file.
 * @param[in] chipReset must be 0 (a chip reset is never supported).
 * @param[in] callback called with progress codes during the update; may be NULL.
 * @return 0; 11 not loaded; 1 no image, an empty image or a region other than 255; 10 or another
 *         adapter status for a bad handle; 29 chipReset asked, an adapter outside cache-data mode or of a
 *         family the flash update does not serve; a file that cannot be opened or read 12, no memory 13;
 *         the flash library's failure mapped to a status.
 * @note Modes: cache-data (R4V generation), live (Dravent); demo answers 0 and writes nothing.
 */
CNA_API CNA_STATUS cnaLoadFlashImageV2(CNA_HANDLE adapter, const char* imagePath, uint8_t chipReset,
                                       cnaFlashProgressCallback callback);
/**
 * @brief Writes a combined flash image file to an adapter, with health monitoring and post-validation
 * choices.
 * @param[in] adapter an adapter handle.
 * @param[in] imagePath path of the image file.
 * @param[in] chipReset must be 0 (a chip reset is never supported).
 * @param[in] healthMonitoringToggle nonzero: health monitoring of port 0 is off during the update and on
 *            again afterwards, whether the update succeeds or fails.
 * @param[in] postValidate nonzero: the flash is read back and compared after the update.
 * @param[in] callback called with progress codes during the update; may be NULL.
 * @return 0; 11 not loaded; 1 no image, an empty image or a region other than 255; 10 or another
 *         adapter status for a bad handle; 29 chipReset asked, an adapter outside cache-data mode or of a
 *         family the flash update does not serve; a file that cannot be opened or read 12, no memory 13;
 *         the flash library's failure mapped to a status.
 * @note Modes: cache-data (R4V generation), live (Dravent); demo answers 0 and writes nothing.
 */
CNA_API CNA_STATUS cnaLoadFlashImageV3(CNA_HANDLE adapter, const char* imagePath, uint8_t chipReset,
                                       uint8_t healthMonitoringToggle, uint8_t postValidate,
                                       cnaFlashProgressCallback callback);
/**
 * @brief Writes a combined flash image held in memory to an adapter, every region it holds.
 * @param[in] adapter an adapter handle.
 * @param[in] buffer the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @param[in] region must be 255 (all regions).
 * @return 0; 11 not loaded; 1 no image, an empty image or a region other than 255; 10 or another
 *         adapter status for a bad handle; 29 chipReset asked, an adapter outside cache-data mode or of a
 *         family the flash update does not serve; a file that cannot be opened or read 12, no memory 13;
 *         the flash library's failure mapped to a status.
 * @note Modes: cache-data (R4V generation), live (Dravent); demo answers 0 and writes nothing.
 */
CNA_API CNA_STATUS cnaLoadFlashImageBuffer(CNA_HANDLE adapter, const uint8_t* buffer, uint32_t size, uint32_t region);
/**
 * @brief Writes a combined flash image held in memory to an adapter, reporting progress.
 * @param[in] adapter an adapter handle.
 * @param[in] buffer the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @param[in] chipReset must be 0 (a chip reset is never supported).
 * @param[in] callback called with progress codes during the update; may be NULL.
 * @return 0; 11 not loaded; 1 no image, an empty image or a region other than 255; 10 or another
 *         adapter status for a bad handle; 29 chipReset asked, an adapter outside cache-data mode or of a
 *         family the flash update does not serve; a file that cannot be opened or read 12, no memory 13;
 *         the flash library's failure mapped to a status.
 * @note Modes: cache-data (R4V generation), live (Dravent); demo answers 0 and writes nothing.
 */
CNA_API CNA_STATUS cnaLoadFlashImageBufferV2(CNA_HANDLE adapter, const uint8_t* buffer, uint32_t size,
                                             uint8_t chipReset, cnaFlashProgressCallback callback);
/**
 * @brief Writes a combined flash image held in memory to an adapter, with health monitoring and
 * post-validation choices.
 * @param[in] adapter an adapter handle.
 * @param[in] buffer the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @param[in] chipReset must be 0 (a chip reset is never supported).
 * @param[in] healthMonitoringToggle nonzero: health monitoring of port 0 is off during the update and on
 *            again afterwards, whether the update succeeds or fails.
 * @param[in] postValidate nonzero: the flash is read back and compared after the update.
 * @param[in] callback called with progress codes during the update; may be NULL.
 * @return 0; 11 not loaded; 1 no image, an empty image or a region other than 255; 10 or another
 *         adapter status for a bad handle; 29 chipReset asked, an adapter outside cache-data mode or of a
 *         family the flash update does not serve; a file that cannot be opened or read 12, no memory 13;
 *         the flash library's failure mapped to a status.
 * @note Modes: cache-data (R4V generation), live (Dravent); demo answers 0 and writes nothing.
 */
CNA_API CNA_STATUS cnaLoadFlashImageBufferV3(CNA_HANDLE adapter, const uint8_t* buffer, uint32_t size,
                                             uint8_t chipReset, uint8_t healthMonitoringToggle, uint8_t postValidate,
                                             cnaFlashProgressCallback callback);
/**
 * @brief Checks an image against the adapter without writing anything.
 * @param[in] adapter an adapter handle.
 * @param[in] buffer the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @param[out] imageIsOlder may be NULL; set to 1 when the adapter's flash version is newer than the
 *             image's, else 0.
 * @return 0; 11 not loaded; 1 no image or an empty one; an adapter status for a bad handle; 29 an adapter
 *         the check does not serve or outside cache-data mode; the flash library's refusal mapped to a
 *         status.
 * @note Modes: cache-data (R4V generation); demo answers 0.
 */
CNA_API CNA_STATUS cnaValidateFlashImage(CNA_HANDLE adapter, const uint8_t* buffer, uint32_t size,
                                         uint8_t* imageIsOlder);
/**
 * @brief Reads back every region the image covers and compares it with the image.
 * @param[in] adapter an adapter handle.
 * @param[in] buffer the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @return 0 the flash holds the image; 74 it differs; 11 not loaded; 1 no image or an empty one; an
 *         adapter status for a bad handle; 29 an adapter outside the R4V generation or outside cache-data
 *         mode; the NIC or flash library's failure mapped to a status.
 * @note Modes: cache-data.
 */
CNA_API CNA_STATUS cnaPostValidateFlashImage(CNA_HANDLE adapter, const uint8_t* buffer, uint32_t size);
/**
 * @brief Chip reset, which no adapter supports.
 * @param[in] adapter an adapter handle.
 * @return 29 for a valid adapter handle; otherwise the adapter status of the handle.
 */
CNA_API CNA_STATUS cnaChipReset(CNA_HANDLE adapter);
/**
 * @brief The adapters an image is meant for. Needs no loaded library.
 * @param[out] adapters receives an array the library allocates; free it with cnaFreeMem.
 * @param[out] count receives the number of records.
 * @param[in] image the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @return 0; 1 a null output; the flash library's refusal of the image mapped to a status.
 */
CNA_API CNA_STATUS cnaGetFlashImageSupportedAdapters(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                     const uint8_t* image, uint32_t size);
/**
 * @brief The adapters an image is meant for and the chip revisions it carries firmware for. Needs no
 * loaded library.
 * @param[out] adapters receives an array the library allocates; free it with cnaFreeMem.
 * @param[out] count receives the number of records.
 * @param[out] chipRevisions receives a text the library allocates; free it with cnaFreeMem.
 * @param[in] image the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @return 0; 1 a null output; the flash library's refusal of the image mapped to a status.
 */
CNA_API CNA_STATUS cnaGetFlashImageSupportedAdaptersV2(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                       char** chipRevisions, const uint8_t* image, uint32_t size);
/**
 * @brief As cnaGetFlashImageSupportedAdaptersV2, and also knows Fibre Channel HBA firmware files. Needs no
 * loaded library.
 * @param[out] adapters receives an array the library allocates; free it with cnaFreeMem.
 * @param[out] count receives the number of records.
 * @param[out] chipRevisions receives a text the library allocates; free it with cnaFreeMem.
 * @param[in] image the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @return 0; 1 a null output; the flash library's refusal of the image mapped to a status.
 */
CNA_API CNA_STATUS cnaGetFlashImageSupportedAdaptersV3(wzfuSupportedAdapter** adapters, uint32_t* count,
                                                       char** chipRevisions, const uint8_t* image, uint32_t size);
/**
 * @brief Writes the 32-bit fields of a board-configuration text file into an R4V adapter's
 * board-configuration region; the region's checksum is renewed.
 * @param[in] adapter an adapter handle.
 * @param[in] path the text file.
 * @return 0; 11 not loaded; 1 a null path; an adapter status for a bad handle; 29 an adapter the file is
 *         not for or outside cache-data mode; a file or flash failure mapped to a status.
 * @note Modes: cache-data.
 */
CNA_API CNA_STATUS cnaReplaceBoardConfig(CNA_HANDLE adapter, const char* path);
/**
 * @brief Writes the fields (of any width) of a board-configuration text file into the
 * board-configuration region of an R4V or Brisa adapter made for the file's device and subsystem IDs;
 * the region's checksum is renewed.
 * @param[in] adapter an adapter handle.
 * @param[in] path the text file.
 * @return 0; 11 not loaded; 1 a null path; an adapter status for a bad handle; 29 an adapter the file is
 *         not for or outside cache-data mode; a file or flash failure mapped to a status.
 * @note Modes: cache-data.
 */
CNA_API CNA_STATUS cnaUpdateBoardConfig(CNA_HANDLE adapter, const char* path);
/**
 * @brief The versions an image file states. Needs no loaded library.
 * @param[out] versions the caller's record; cleared, then filled.
 * @param[in] image the image (caller's memory).
 * @param[in] size the image's size in bytes.
 * @return 0; 1 a null pointer; the flash library's refusal of the image mapped to a status.
 */
CNA_API CNA_STATUS cnaGetFlashImageVersion(wzfuVersions* versions, const uint8_t* image, uint32_t size);
/* adapter versions, boot information, firmware dumps and MAC aliases */
/* The iSCSI boot information of an adapter; cnaGetAdapterBootInfo writes these four bytes only. */
typedef struct cnaAdapterBootInfo {
  uint16_t iscsiFlags;      /* low 16 bits of the port's iSCSI flags word */
  uint8_t bootMode;
  uint8_t bootConfigActive; /* 1 when the port's boot configuration is active */
} cnaAdapterBootInfo;
CNA_STATIC_ASSERT(sizeof(cnaAdapterBootInfo) == 4, "cnaAdapterBootInfo is 4 bytes");
/**
 * @brief The versions in an adapter's flash (boot codes, firmware), read through its first port.
 * Holds the cross-process access mutex.
 * @param[in]  adapterHandle  An open adapter.
 * @param[out] versions       Zeroed, then filled.
 * @return 0 (zeros in demo mode and for an adapter without physical ports); 11 not loaded; 1 for NULL;
 * the handle validation's status; 29 for a device-management adapter; the status of the step that
 * failed (properties, port open, device open, chip revision, flash read).
 * @note Modes: live, demo.
 */
CNA_API CNA_STATUS cnaGetAdapterVersions(CNA_HANDLE adapterHandle, wzfuVersions* versions);
/**
 * @brief Switches the firmware mini-dump of every port of an adapter; after a failure the ports
 * already switched are set back. Holds the cross-process access mutex.
 * @param[in] adapterHandle  An open adapter.
 * @param[in] state          1 on, 0 off.
 * @return 0 (also in demo mode); 11; the handle validation's status; 29 for a device-management
 * adapter; the first failing port's status.
 * @note Modes: live, demo.
 */
CNA_API CNA_STATUS cnaSetAdapterFwMiniDumpState(CNA_HANDLE adapterHandle, uint32_t state);
/**
 * @brief The firmware mini-dump of a NIC-driver port, as the NIC library gives it.
 * @param[in]  portHandle  An open port.
 * @param[out] buffer      Receives up to size bytes of the dump.
 * @param[in]  size        The buffer's size.
 * @param[out] written     Receives the dump's length.
 * @param[in]  options     0.
 * @return 0; 11 not loaded; 10 not a port; 29 not a NIC-driver port; 1 a NULL buffer with a size, or
 * NULL written; the NIC library's mapped status.
 * @note Modes: live.
 */
CNA_API CNA_STATUS cnaGetFirmwareDump(CNA_HANDLE portHandle, void* buffer, uint32_t size, uint32_t* written,
                                      uint32_t options);
/**
 * @brief The iSCSI boot information of a NIC-driver adapter, from the boot settings of its iSCSI or
 * FCoE physical ports (ports 0 and 1 when the partitioning cannot be read).
 * @param[in]  adapterHandle  An open adapter.
 * @param[out] info           Its four bytes are written; a port that cannot be read leaves them.
 * @return 0; 1 for NULL; 10 bad handle, or the adapter has no cache record; 29 not a NIC-driver
 * adapter; the device open's mapped status; the boot read's status when no port could be read.
 * @note Modes: cache-data (the record of the last refresh names the device). Needs no cnaLoadLibrary.
 */
CNA_API CNA_STATUS cnaGetAdapterBootInfo(CNA_HANDLE adapterHandle, cnaAdapterBootInfo* info);
/**
 * @brief Stores the caller's alias of one of the adapter's MAC addresses in the property file.
 * @param[in] adapterHandle  An open adapter.
 * @param[in] macType        2 a locally administered MAC; any other value the burnt-in one.
 * @param[in] mac            The MAC.
 * @param[in] alias          At most 31 characters, no line break.
 * @return 0; 11; 1 NULL or a line break; 9 32 characters or more; the handle validation's status;
 * the hba-index lookup's status; 5 in demo mode when no port has the MAC; the property write's status
 * (12 no shared property file).
 * @note Modes: live, demo; where the shared property file is and that it must exist: see the top of
 * this header.
 */
CNA_API CNA_STATUS cnaSetAliasByMACAddr(CNA_HANDLE adapterHandle, uint32_t macType, MACADDR mac, const char* alias);
/**
 * @brief The alias of one of the adapter's MAC addresses. Holds the cross-process access mutex.
 * @param[in]  adapterHandle  An open adapter.
 * @param[in]  macType        As cnaSetAliasByMACAddr.
 * @param[in]  mac            The MAC.
 * @param[out] alias          Caller's buffer.
 * @param[in]  size           Its size.
 * @return 0 (an alias never set gives an empty text outside demo mode); 11; 1 for NULL; 2 does not
 * fit; the handle validation's status; 5 in demo mode when no port has the MAC; 25 in demo mode when
 * none is set; 12 no shared property file.
 * @note Modes: live, demo; where the shared property file is and that it must exist: see the top of
 * this header.
 */
CNA_API CNA_STATUS cnaGetAliasByMACAddr(CNA_HANDLE adapterHandle, uint32_t macType, MACADDR mac, char* alias,
                                        uint32_t size);
/* @end flash */

/* ---- teams and VLANs -------------------------------------------------------- */
/* @section teaming */
/* Team modes (CNA_TEAM_MODE), numbered as cnaTeamModeToStr names them:
 *   0 "BALANCE_RR", 2 "BALANCE_XOR", 3 "BROADCAST", 6 "BALANCE_ALB": named only, no team has them;
 *   1 "ACTIVE_BACKUP (FailOver)": one member carries the traffic, the others stand by (both roads);
 *   4 "DYNAMIC_802_3": link aggregation negotiated with LACP (teaming library road);
 *   5 "BALANCE_TLB": transmit load balancing, created and read back on the legacy road (wzvt.exe) only;
 *   7 "STATIC_802_3": link aggregation without negotiation (teaming library road);
 *   8 "LOAD_BALANCE": traffic spread over the members without switch support (both roads).
 * cnaGetDefaultTeamConfig, cnaChangeTeamConfigMode and cnaSetTeamConfig take 1, 4, 7 and 8. The
 * teaming library knows a team by its type instead: 1 failsafe (mode 1), 2 static 802.3ad (mode 7),
 * 3 dynamic 802.3ad (mode 4), 5 load balance (mode 8); its type 4, the carrier of the VLANs of a
 * single adapter, is not a team and never appears as a mode. Default team names: mode 1
 * "Failsafe", 4 "Dynamic 802.3ad Link Aggregation Team", 7 "Static 802.3ad Link Aggregation Team",
 * 8 "Load Balance Team". */
#define CNA_TEAM_ACTIVE_BACKUP 1u
#define CNA_TEAM_LINKAGGREGATION 4u
#define CNA_TEAM_BALANCE_TLB 5u
#define CNA_TEAM_STATIC_802_3 7u
#define CNA_TEAM_LOAD_BALANCE 8u
typedef uint32_t CNA_TEAM_MODE;

/* A team: its mode, up to eight member interface names and a part whose
 * layout follows the mode (1408 bytes, offsets from the start of
 * CNA_TEAM_CONFIG). Texts are NUL-terminated in 128-byte fields (at most 127
 * characters); an interface name is its GUID text, "{XXXXXXXX-XXXX-XXXX-XXXX-
 * XXXXXXXXXXXX}" in upper case, as the host interfaces list it. A MAC field
 * uses its first 6 bytes; all six zero means none (the team takes a member's).
 * Fields the teaming library does not take are kept in the record and in the
 * team file only. Every byte not named is zero in records the library fills.
 * FailbackMode and DistributionType are this record's own numbers; the
 * library turns them into the teaming library's codes (FailbackMode 1, 2, 3
 * into its failback codes 0, 1, 2) and back; a value outside the listed
 * ones is logged and replaced by the default. */

/* Mode part of mode 1 (active backup). */
typedef struct CNA_TEAM_ACTIVE_BACKUP_CONFIG {
  char Primary[128];       /* 1032: the preferred member's interface name; empty: none */
  uint32_t MIIMonInterval; /* 1160: link-check interval in ms; goes to the library as the failback
                              delay in whole seconds (read back as delay x 1000) */
  uint32_t ArpInterval_ms; /* 1164: ARP monitoring interval in ms; kept only */
  cnaIPAddr ArpTarget1;    /* 1168: first ARP target; kept only */
  cnaIPAddr ArpTarget2;    /* 1192: second ARP target; kept only */
  char UName[128];         /* 1216: the team's name; empty: the mode's default name */
  uint8_t MACAddress[8];   /* 1344: the team's MAC in the first 6 bytes; zeros: none */
  uint32_t FailbackMode;   /* 1352: 1, 2 or 3; default 3 */
  uint8_t unused[52];      /* 1356: zero */
} CNA_TEAM_ACTIVE_BACKUP_CONFIG;

/* Mode part of modes 4 (dynamic 802.3ad) and 7 (static 802.3ad). */
typedef struct CNA_TEAM_LINKAGGREGATION_CONFIG {
  char Primary[128];         /* 1032: the preferred member's interface name; empty: none */
  uint8_t ActiveLACPDU;      /* 1160: not 0: LACP active (mode 4 only); default 1 */
  uint8_t FastLACPDU;        /* 1161: default 0; not passed on, always read back as 0 */
  uint8_t reserved[6];       /* 1162: zero */
  uint32_t MIIMonInterval;   /* 1168: kept only */
  char UName[128];           /* 1172: the team's name; empty: the mode's default name */
  uint8_t MACAddress[8];     /* 1300: the team's MAC in the first 6 bytes; zeros: none */
  uint32_t DistributionType; /* 1308: 1, 2 or 3; default 2 */
  uint8_t unused[96];        /* 1312: zero */
} CNA_TEAM_LINKAGGREGATION_CONFIG;

/* Mode part of mode 8 (load balance). */
typedef struct CNA_TEAM_LOADBALANCE_CONFIG {
  uint32_t MIIMonInterval;   /* 1032: kept only */
  uint32_t ArpInterval_ms;   /* 1036: kept only */
  cnaIPAddr ArpTarget1;      /* 1040: kept only */
  cnaIPAddr ArpTarget2;      /* 1064: kept only */
  char UName[128];           /* 1088: the team's name; empty: the mode's default name */
  uint8_t MACAddress[8];     /* 1216: the team's MAC in the first 6 bytes; zeros: none */
  char Primary[128];         /* 1224: the preferred member's interface name; empty: none */
  uint32_t DistributionType; /* 1352: 1 or 2; default 2 */
  uint8_t unused[52];        /* 1356: zero */
} CNA_TEAM_LOADBALANCE_CONFIG;

/* What cnaCreateTeam takes and cnaGetTeamConfig and cnaSetTeamConfig read
 * and write; cnaGetDefaultTeamConfig fills one for a mode. */
typedef struct CNA_TEAM_CONFIG {
  CNA_TEAM_MODE Mode;    /* 0: the team mode (1, 4, 7 or 8); chooses the part of u */
  uint32_t MemberCount;  /* 4: entries of Members used, from the first; 1 to 8 for a team */
  char Members[8][128];  /* 8: member interface names, in order */
  union {
    CNA_TEAM_ACTIVE_BACKUP_CONFIG activeBackup;      /* mode 1 */
    CNA_TEAM_LINKAGGREGATION_CONFIG linkAggregation; /* modes 4 and 7 */
    CNA_TEAM_LOADBALANCE_CONFIG loadBalance;         /* mode 8 */
  } u;                   /* 1032: 376 bytes */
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
  uint32_t NetConfLockWait; /* seconds to wait for the network configuration's write lock */
  uint8_t b8023adOverCNA;   /* 1: 802.3ad teams (modes 4 and 7) may hold CNA-enabled adapters */
} CNA_TEAMING_SETTINGS;

/**
 * @brief Changes the teaming service's settings.
 * Works without the library loaded.
 * @param[in] settings the lock wait in seconds and the 802.3ad-over-CNA flag.
 * @return 0; 20 an 802.3ad team with a CNA-enabled member stands while the flag is to be cleared;
 *         29 the teaming service cannot be reached or refused.
 */
CNA_API CNA_STATUS cnaSetTeamingSettings(CNA_TEAMING_SETTINGS settings);
/**
 * @brief Reads the teaming service's settings.
 * Works without the library loaded.
 * @param[out] settings receives the lock wait in seconds and the 802.3ad-over-CNA flag.
 * @return 0; 1 a null pointer; 29 the teaming service cannot be reached or refused.
 */
CNA_API CNA_STATUS cnaGetTeamingSettings(CNA_TEAMING_SETTINGS* settings);
/**
 * @brief Fills a team configuration record with the defaults of a team mode (1, 4, 7 or 8).
 * Works without the library loaded.
 * @param[in] mode the team mode.
 * @param[out] config the record to fill (caller's memory).
 * @return 0; 1 a null record; 9 a mode that teams do not use; 29 no teaming library.
 */
CNA_API CNA_STATUS cnaGetDefaultTeamConfig(CNA_TEAM_MODE mode, CNA_TEAM_CONFIG* config);
/**
 * @brief Rewrites a team configuration record for another team mode.
 * Works without the library loaded.
 * @param[in,out] config the record to rewrite (caller's memory).
 * @param[in] mode the new team mode.
 * @return 0; 1 a null record; 9 a mode that teams do not use; 29 no teaming library.
 */
CNA_API CNA_STATUS cnaChangeTeamConfigMode(CNA_TEAM_CONFIG* config, CNA_TEAM_MODE mode);

/* A team read back in short: its interface, state, MAC, members and mode. */
typedef struct CNA_TEAM_PROPERTIES {
  char Name[128];          /* the team interface name as asked for */
  uint32_t Status;         /* the team interface's status (1 up, 2 down) */
  uint8_t reserved1[4];
  uint8_t MACAddress[8];   /* the first 6 bytes used */
  char Members[8][128];    /* member interface names */
  uint32_t MemberCount;    /* at most 8 */
  CNA_TEAM_MODE Mode;      /* the team's mode */
  uint8_t Valid;           /* 1 when the record was filled */
  uint8_t reserved2[151];
} CNA_TEAM_PROPERTIES;
CNA_STATIC_ASSERT(sizeof(CNA_TEAM_PROPERTIES) == 1328, "CNA_TEAM_PROPERTIES is 1328 bytes");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_PROPERTIES, MACAddress) == 136, "CNA_TEAM_PROPERTIES.MACAddress");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_PROPERTIES, MemberCount) == 1168, "CNA_TEAM_PROPERTIES.MemberCount");
CNA_STATIC_ASSERT(offsetof(CNA_TEAM_PROPERTIES, Valid) == 1176, "CNA_TEAM_PROPERTIES.Valid");

/* The team modes a port can join, from the first slot on. */
typedef struct CNA_TEAM_CAPABILITIES {
  CNA_TEAM_MODE Modes[31]; /* the modes, from the first slot; the others 0 */
  uint32_t Count;          /* slots of Modes used */
} CNA_TEAM_CAPABILITIES;
CNA_STATIC_ASSERT(sizeof(CNA_TEAM_CAPABILITIES) == 128, "CNA_TEAM_CAPABILITIES is 128 bytes");

/* One VLAN of a team or adapter. */
typedef struct CNA_VLAN_ID_ENTRY {
  char IfName[128];   /* the VLAN's own interface name; ignored when a list is set */
  char Name[256];     /* the VLAN's name; empty when set: a name is made */
  uint16_t VLANId;    /* 1 to 4095 tagged; 0 the untagged VLAN */
  uint8_t Priority;   /* 0 */
  uint8_t Tagged;     /* 1 tagged, 0 untagged */
  uint8_t reserved[276];
} CNA_VLAN_ID_ENTRY;
CNA_STATIC_ASSERT(sizeof(CNA_VLAN_ID_ENTRY) == 664, "CNA_VLAN_ID_ENTRY is 664 bytes");
CNA_STATIC_ASSERT(offsetof(CNA_VLAN_ID_ENTRY, VLANId) == 384, "CNA_VLAN_ID_ENTRY.VLANId");
CNA_STATIC_ASSERT(offsetof(CNA_VLAN_ID_ENTRY, Tagged) == 387, "CNA_VLAN_ID_ENTRY.Tagged");

/**
 * @brief Creates a team from a configuration record.
 * @param[in]  config      The team's mode, members (interface GUID texts) and settings; an empty UName
 *                         gives the mode's default name, a name in use is numbered (" - 2", " - 3", ...).
 * @param[out] ifName      Receives the new team's interface name (empty when the host does not show it yet).
 * @param[in]  ifNameSize  Size of ifName, at least 128.
 * @return 0; 11 not loaded; 1 for NULL; 9 buffer under 128, a mode not accepted, no or too many members;
 * 5 a member unknown or already in a team; 7 a member that cannot be teamed (legacy road); 20 the primary
 * is no member; 13 no memory; 48 the MAC refused; 42 the teaming library failed.
 */
CNA_API CNA_STATUS cnaCreateTeam(const CNA_TEAM_CONFIG* config, char* ifName, uint32_t ifNameSize);
/**
 * @brief Deletes a team (with its VLANs).
 * @param[in] teamIfName  The team's interface name.
 * @return 0; 11 not loaded; 1 for NULL; 5 no such team; 7 not a team (legacy road); 42 the library failed.
 */
CNA_API CNA_STATUS cnaDeleteTeam(const char* teamIfName);
/**
 * @brief Reads a team back into a configuration record.
 * @return 0; 11 not loaded; 1 for NULL; 5 no such team; 8 a mode the legacy road does not know; 42 the
 * teaming library failed.
 */
CNA_API CNA_STATUS cnaGetTeamConfig(const char* teamIfName, CNA_TEAM_CONFIG* config);
/**
 * @brief Changes a team's settings and brings its members in line with the record.
 * @return 0; 11 not loaded; 1 for NULL; 29 no teaming library; 5 no such team; 9 a mode not accepted, no or
 * too many members; 20 the primary is no member; 48 the MAC refused; 76 the primary refused; 42 the
 * teaming library failed (also when a member could not be added or removed after the change).
 */
CNA_API CNA_STATUS cnaSetTeamConfig(const char* teamIfName, const CNA_TEAM_CONFIG* config);
/** @brief Adds one member. @return 0; 11; 1; 29 no teaming library; 5 no such team; 42 refused. */
CNA_API CNA_STATUS cnaAddTeamMember(const char* teamIfName, const char* memberIfName);
/** @brief Removes one member. @return 0; 11; 1; 29 no teaming library; 5 no such team; 42 refused. */
CNA_API CNA_STATUS cnaRemoveTeamMember(const char* teamIfName, const char* memberIfName);
/**
 * @brief A team in short.
 * @return 0; 11 not loaded; 1 for NULL; 5 no such interface or team; 8 the interface is not a team.
 */
CNA_API CNA_STATUS cnaGetTeamProperties(const char* teamIfName, CNA_TEAM_PROPERTIES* properties);
/**
 * @brief The team modes a port can join.
 * @return 0; 11 not loaded; 1 for NULL; 10 for a handle that is no open port; 29 in demo mode.
 */
CNA_API CNA_STATUS cnaGetTeamCapabilities(CNA_HANDLE port, CNA_TEAM_CAPABILITIES* capabilities);
/**
 * @brief The VLANs of a team, adapter or VLAN interface.
 * @param[out] list   Receives the array (release it with cnaFreeMem); NULL when there are none.
 * @param[out] count  Receives the number of entries.
 * @return 0; 11 not loaded; 1 for NULL; 5 unknown interface; 7 a team member or not the maker's; 13 no
 * memory; 42 the teaming library failed.
 */
CNA_API CNA_STATUS cnaGetVLANIDList(const char* ifName, CNA_VLAN_ID_ENTRY** list, uint32_t* count);
/**
 * @brief cnaGetVLANIDList over an interface list the caller has (cnaGetInterfacesV2); the legacy road reads
 * names and flags from it.
 * @return As cnaGetVLANIDList; 1 also for an empty interface list.
 */
CNA_API CNA_STATUS cnaGetVLANIDListExistingIFs(const char* ifName, CNA_VLAN_ID_ENTRY** list, uint32_t* count,
                                               const cnaInterface* interfaces, int32_t interfaceCount);
/**
 * @brief Makes the VLANs of a team or adapter equal to a list (count 0: none).
 * @param[out] problem  The index of the entry at fault, 1 for too many entries, 8 when the existing list
 *                      could not be read (legacy road), else 0.
 * @return 0; 11 not loaded; 1 for NULL; 5 unknown interface; 7 a VLAN, not the maker's or a team member;
 * 9 too many entries or an ID out of range; 20 a duplicate ID; 13 no memory; 42 the teaming library failed.
 */
CNA_API CNA_STATUS cnaSetVLANIDList(const char* ifName, const CNA_VLAN_ID_ENTRY* entries, uint32_t count,
                                    uint32_t* problem);
/* @end teaming */

/* A problem the restore of a team and VLAN file met, handed to the caller's
 * callback. The XML text points into a buffer freed when the callback
 * returns. Kinds: 1 a team port's MAC matches no host interface; 2 a team
 * cannot be created; 3 a new team refuses its configuration; 4 a VLAN list
 * cannot be set; 5 an adapter port's MAC is missing or matches no interface;
 * 6 a VLAN list cannot be read back; 7 interface properties cannot be set;
 * 8 IP settings cannot be set. */
typedef struct CNA_RESTORE_PROBLEM {
  uint32_t status;  /* the failed call's status; 0 for kinds 1 and 5 */
  uint32_t kind;    /* 1 to 8 */
  char message[256];
  const char* xml;  /* the offending element as XML */
  uint32_t line;    /* its line in the file */
} CNA_RESTORE_PROBLEM;
CNA_STATIC_ASSERT(offsetof(CNA_RESTORE_PROBLEM, message) == 8, "CNA_RESTORE_PROBLEM.message");
CNA_STATIC_ASSERT(offsetof(CNA_RESTORE_PROBLEM, xml) == 264, "CNA_RESTORE_PROBLEM.xml");
CNA_STATIC_ASSERT(offsetof(CNA_RESTORE_PROBLEM, line) == 272, "CNA_RESTORE_PROBLEM.line");
/* 0: go on without what failed; any other value: stop the restore. Runs on
 * the restoring thread while the access mutex is held. */
typedef uint32_t (*CNA_RESTORE_PROBLEM_CALLBACK)(CNA_RESTORE_PROBLEM* problem);

/**
 * @brief Saves every team and VLAN of the host, with team properties and the VLANs' IP settings, to an XML
 * file (UTF-16). The file is written beside the old one and replaces it only when complete.
 * Works without the library loaded; holds the access mutex.
 * @param[in] path the file to write.
 * @return 0; 1 a null path; 12 the document or file could not be written, a property list or IP
 *         settings could not be read, a port's MAC is not found; the status of an interface, team or VLAN
 *         read that failed. A failed save leaves the old file as it was.
 */
CNA_API CNA_STATUS cnaSaveConfigToFile(const char* path);
/**
 * @brief Restores the teams and VLANs of a file written by cnaSaveConfigToFile. The whole file is read and
 * checked before anything changes; every problem met while building is handed to the callback.
 * Works without the library loaded; holds the access mutex.
 * @param[in] path the file to read.
 * @param[in] callback decides per problem whether the restore goes on (0) or stops; a stop removes what
 *            the team or adapter entry being restored had made.
 * @return 0 the file was processed; 1 a null path or callback; 12 no file, not a team file, a bad element
 *         or value, a stop on kinds 1, 5, 6 or 7; 13 no memory; the callback's value for a stop on kinds 2,
 *         3, 4 or 8; the status of a failed read-back of a new team.
 */
CNA_API CNA_STATUS cnaRestoreConfigFromFile(const char* path, CNA_RESTORE_PROBLEM_CALLBACK callback);
/* @end teamfile */

#endif /* NETMIVOAPI_H */
