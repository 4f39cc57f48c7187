// The WMI access layer: connections (COM initialised for exactly their span),
// WQL queries for one object, typed property readers, text helpers, and the
// NDIS and adapter-driver lookups of ports and interfaces.
#pragma once

#include "cnaCommon.h"
#include "plat/wmi.h"

#include <memory>
#include <string>
#include <string_view>

// ---- connection and queries --------------------------------------------------
// 0; 22 when COM, its security or the locator cannot be had; 23 when the
// namespace cannot be connected (*out is then NULL). The caller owns *out
// until it hands it to cnaDisconnectFromWMIService, on the same thread.
uint32_t cnaConnectToWMIService(const char16_t* ns, plat::WmiServices** out);
// 1 for NULL; else releases the connection and uninitialises COM, 0.
uint32_t cnaDisconnectFromWMIService(plat::WmiServices* service);

// The first object of the query's result, or null.
std::unique_ptr<plat::WmiObject> wmiExecQueryFirst(plat::WmiServices* service, const char* wql);
std::unique_ptr<plat::WmiObject> wmiExecQueryFirstQuiet(plat::WmiServices* service, const char* wql);

// ---- typed property readers (false when the value cannot be had) ---------------
bool GetPropString(const plat::WmiObject* obj, const char16_t* name, char* out, uint32_t size);
bool GetPropUInt32(const plat::WmiObject* obj, const char16_t* name, uint32_t* out);
bool GetPropInt32(const plat::WmiObject* obj, const char16_t* name, uint32_t* out);
bool GetPropInt16(const plat::WmiObject* obj, const char16_t* name, uint16_t* out);
bool GetPropBool(const plat::WmiObject* obj, const char16_t* name, uint8_t* out);
bool GetPropByteArray(const plat::WmiObject* obj, const char16_t* name, uint8_t* out, uint32_t size);
// *out is allocated with malloc; the caller frees it.
bool GetPropInt32Array(const plat::WmiObject* obj, const char16_t* name, uint32_t** out, uint32_t* count);
bool GetPropObject(const plat::WmiObject* obj, const char16_t* name, std::unique_ptr<plat::WmiObject>* out);
bool PutPropInt32(plat::WmiObject* obj, const char16_t* name, int32_t value);

// ---- text helpers --------------------------------------------------------------
// text as the body of one WQL string literal (\ and ' escaped), at most
// size - 1 characters; an escape pair that does not fit is left out with the rest.
char* wqlEscapeBackslashes(const char* text, char* buffer, uint32_t size);
// The whole of text as a WQL literal body, never cut.
std::string wqlLiteral(std::string_view text);
// Allocated with malloc; the caller frees them.
char16_t* ansiToWide(const char* text);
char* wideToAnsi(const char16_t* text);
// The symbolic name of a WMI status, in a buffer of the calling thread.
const char16_t* wbemStatusName(uint32_t status);

// ---- lookups and readings (each opens and closes its own root\wmi connection) ----
uint32_t getNDisInstanceNameFromDeviceGUID(const char* guid, char* name, uint32_t size);
uint32_t getDeviceGUIDFromNDisInstanceName(const char* name, char* guid, uint32_t size);
uint32_t getPortWmiNdisInstanceAndGuidName(uint32_t portHandle, char* name, int32_t size, char* guid,
                                           int32_t guidSize);
uint32_t getPortWmiNdisInstanceName(uint32_t portHandle, char* name, uint32_t size);
uint32_t getPortWmiNPIVInstanceName(uint32_t portHandle, char* name, int32_t size);
uint32_t wmiGetCurrentAddressByGUID(const char* guid, uint8_t* mac);
uint32_t wmiGetPermanentAddressByGUID(const char* guid, uint8_t* mac);
uint32_t wmiGetVlanIdByGUID(const char* guid, uint16_t* vlanId);
uint32_t cnaGetLocalAdminAddressWithNDisName(uint32_t portHandle, MACADDR* out, const char* ndisName);
uint32_t getPortLinkAndHardwareStatus(const char* instanceName, uint32_t* connStatus, uint32_t* connActive,
                                      uint32_t* hwStatus, uint32_t* hwActive);
uint32_t getPortLinkStatusAndErrors(uint32_t portHandle, cnaLinkProperties* props);

// Whether the host-architecture text (kept empty) contains text.
bool hostArchContains(const char* text);
