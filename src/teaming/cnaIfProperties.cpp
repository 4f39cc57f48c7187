// Interface-property exports: bridges to the team interface properties of
// the teaming unit, refusing the interfaces of NIC-driver ports.
#include "cnaCommon.h"
#include "cnaTeamOps.h"
#include "cnaMVCache.h"
#include "cnaRecords.h"
#include "cnaTeams.h"
#include "netMIVOAPIMain.h"

#define CNA_LOG_UNIT "cnaPorts"
#include "cnaLog.h"

namespace {

constexpr const char* kUnrecognizedType = "Unrecognized Interface Type";

bool carriesTeamProperties(uint32_t ifType) { return ifType == CNA_IF_TYPE_TEAM || ifType == CNA_IF_TYPE_VLAN; }

// The interface of a NIC-driver port in the cache has no team properties.
bool isNicDriverInterface(const char* ifName) {
  CacheRecordsGuard records;
  const CacheCNAPort* port = FindCacheCNAPortByIfGUIDName(ifName);
  return port != nullptr && cacheCNAPortBackEnd(port) == CNA_BACKEND_NICDRV;
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaGetDefaultIfPropertyList(uint32_t ifType, CNA_IF_PROPERTY_LIST* list) {
  if (ifType == CNA_IF_TYPE_PORT) return CNA_STATUS_NOT_SUPPORTED;
  if (!carriesTeamProperties(ifType)) return CNA_STATUS_OUT_OF_RANGE;
  if (list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  CNA_STATUS status = cnaTeamGetDefaultIfPropertyList(list);
  list->IfType = ifType;
  return status;
}

CNA_EXPORT const char* cnaGetIfPropertyDescription(uint32_t ifType, uint32_t propId) {
  if (!carriesTeamProperties(ifType)) return kUnrecognizedType;
  return cnaTeamGetIfPropertyDescription(propId);
}

CNA_EXPORT const char* cnaGetIfPropertyOptionDescription(uint32_t ifType, uint32_t propId, uint8_t option) {
  if (!carriesTeamProperties(ifType)) return kUnrecognizedType;
  return cnaTeamGetIfPropertyOptionDescription(propId, option);
}

CNA_EXPORT CNA_STATUS cnaGetIfPropertyList(const char* ifName, CNA_IF_PROPERTY_LIST* list) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (ifName == nullptr || list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  if (isNicDriverInterface(ifName)) {
    list->IfType = CNA_IF_TYPE_PORT;
    return CNA_STATUS_NOT_SUPPORTED;
  }
  CNA_STATUS status = cnaTeamGetIfPropertyList(ifName, list);
  if (status != CNA_STATUS_SUCCESS)
    LOG_ERROR("cnaGetIfPropertyList(%s) : cnaTeamGetIfPropertyList() failed with error %u", ifName, status);
  return status;
}

CNA_EXPORT CNA_STATUS cnaSetIfPropertyList(const char* ifName, const CNA_IF_PROPERTY_LIST* list) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (ifName == nullptr || list == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  if (isNicDriverInterface(ifName)) return CNA_STATUS_NOT_SUPPORTED;
  CNA_STATUS status = cnaTeamSetIfPropertyList(ifName, list);
  if (status != CNA_STATUS_SUCCESS)
    LOG_ERROR("cnaSetIfPropertyList(%s) : cnaTeamSetIfPropertyList() failed with error %u", ifName, status);
  return status;
}
