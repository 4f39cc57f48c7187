// A port opened by the name of its host interface: the interface's permanent
// MAC, then its current one.
#include "cnaInterfaces.h"
#include "cnaPorts.h"
#include "netMIVOAPIMain.h"

CNA_EXPORT CNA_STATUS cnaOpenPortByIfName(const char* ifName, CNA_HANDLE* portHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!portHandle || !ifName) return CNA_STATUS_INVALID_PARAMETER;
  if (CNA_STATUS st = cnaEnsureAdaptersEnumerated()) return st;
  cnaInterface itf{};
  if (CNA_STATUS st = findInterfaceByName(ifName, &itf)) return st;
  if (!itf.isTarvex) return CNA_STATUS_NOT_TARVEX_PORT;
  if (itf.isTeam || itf.isVLAN) return CNA_STATUS_NOT_FOR_PORT_TYPE;
  CNA_STATUS first = cnaOpenPortByPhysMACAddr(itf.permanentMAC, portHandle);
  if (first == CNA_STATUS_SUCCESS) return first;
  if (cnaOpenPortByPhysMACAddr(itf.currentMAC, portHandle) == CNA_STATUS_SUCCESS) return CNA_STATUS_SUCCESS;
  return first;
}
