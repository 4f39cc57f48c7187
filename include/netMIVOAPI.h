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
/* @end status */

/* ---- value types: MAC, WWN, FC address, IP address, GUID -------------- */
/* @section types */
/* @end types */

/* ---- library life cycle, feature words, version, memory ---------------- */
/* @section lifecycle */
/* @end lifecycle */

/* ---- event log ---------------------------------------------------------- */
/* @section eventlog */
/* @end eventlog */

/* ---- status texts and conversions --------------------------------------- */
/* @section conversions */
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
