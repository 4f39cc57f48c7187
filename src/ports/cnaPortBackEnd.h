// What the port front end asks of a port back-end (1 demo data, 2 the
// device-management library, 3 the NIC driver). Each back-end unit fills one
// cnaPortBackEnd with its operations and returns it from its accessor below;
// a null member is an operation the back-end does not serve or that is not
// built yet, and the front end answers 29 for it.
#pragma once

#include "cnaCommon.h"
#include "cnaRecords.h"

#include <cstdint>

// The port an operation works on: its handle and the record behind it.
struct cnaLoopbackThreadData;

struct cnaPortRef {
  uint32_t handle;
  portData* data;
};

struct cnaPortBackEnd {
  // ---- identity, opening and closing ----------------------------------------
  CNA_STATUS (*enumerateAdapters)() = nullptr;
  CNA_STATUS (*openByAdapter)(uint32_t adapterHandle, uint32_t portIndex, uint32_t* portHandle) = nullptr;
  CNA_STATUS (*openByPhysMAC)(MACADDR mac, uint32_t* portHandle) = nullptr;
  CNA_STATUS (*openByPortWWN)(WWN wwn, uint32_t* portHandle) = nullptr;
  // Proves that the device behind the record still answers.
  CNA_STATUS (*checkDevice)(cnaPortRef port) = nullptr;
  // Frees what the record owns and deletes the handle.
  CNA_STATUS (*closePort)(cnaPortRef port) = nullptr;
  // Gives back what the record owns when the handle table is released
  // without closing the port; null: nothing.
  void (*release)(portData* record) = nullptr;
  CNA_STATUS (*getPortNo)(cnaPortRef port, uint32_t* portNumber) = nullptr;
  CNA_STATUS (*getCurrentAddress)(cnaPortRef port, MACADDR* out) = nullptr;
  CNA_STATUS (*getPhysicalMACAddress)(cnaPortRef port, MACADDR* out) = nullptr;
  CNA_STATUS (*getPortAlias)(cnaPortRef port, char* out, uint32_t size) = nullptr;
  CNA_STATUS (*setPortAlias)(cnaPortRef port, const char* alias) = nullptr;
  CNA_STATUS (*getIfName)(cnaPortRef port, char* out, uint32_t size) = nullptr;
  // The port's place in the property file, added when missing (demo ports).
  CNA_STATUS (*getPropertyIndices)(cnaPortRef port, uint32_t* hba, uint32_t* portIndex) = nullptr;

  // ---- settings: getters get the live byte, setters the reset byte ------------
  CNA_STATUS (*getJumboFramesConfig)(cnaPortRef, cnaJumboFramesConfig*, uint8_t live) = nullptr;
  CNA_STATUS (*setJumboFramesConfig)(cnaPortRef, const cnaJumboFramesConfig*, uint8_t reset) = nullptr;
  CNA_STATUS (*setMTU)(cnaPortRef, uint32_t mtu, uint8_t reset) = nullptr;
  CNA_STATUS (*getLargeSendOffloadEnabled)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setLargeSendOffloadEnabled)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getGiantSendOffloadEnabled)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setGiantSendOffloadEnabled)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getHeaderDataSplitEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setHeaderDataSplitEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getChecksumOffloadConfig)(cnaPortRef, cnaChecksumOffloadConfig*, cnaChecksumOffloadConfig* second,
                                         uint8_t live) = nullptr;
  CNA_STATUS (*setChecksumOffloadConfig)(cnaPortRef, const cnaChecksumOffloadConfig*, uint8_t reset) = nullptr;
  CNA_STATUS (*getRSSModeEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setRSSModeEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getRSSRingCount)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setRSSRingCount)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getPortVLANID)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setPortVLANID)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getWOLConfig)(cnaPortRef, cnaWOLConfig*, uint8_t live) = nullptr;
  CNA_STATUS (*setWOLConfig)(cnaPortRef, const cnaWOLConfig*, uint8_t reset) = nullptr;
  CNA_STATUS (*getConfigLocalAdminAddress)(cnaPortRef, MACADDR*, uint8_t live) = nullptr;
  CNA_STATUS (*setConfigLocalAdminAddress)(cnaPortRef, MACADDR, uint8_t reset) = nullptr;
  // The second output is optional.
  CNA_STATUS (*getFlowControl)(cnaPortRef, uint32_t*, uint32_t* second) = nullptr;
  CNA_STATUS (*setFlowControl)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getPriorityFlowControl)(cnaPortRef, uint32_t*, uint32_t* second) = nullptr;
  CNA_STATUS (*setPriorityFlowControl)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getInterruptModerationEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setInterruptModerationEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getRxCompletionQueueSize)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setRxCompletionQueueSize)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getTxWorkQueueSize)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setTxWorkQueueSize)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getPromiscuousModeEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setPromiscuousModeEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getRateControlEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setRateControlEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getPXEEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setPXEEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getPortOptimizationMode)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setPortOptimizationMode)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getTransmitBufferCount)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setTransmitBufferCount)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getReceiveBufferCount)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setReceiveBufferCount)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getMaxJumboBuffers)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setMaxJumboBuffers)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getHealthMonitoringEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setHealthMonitoringEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getChimneyMode)(cnaPortRef, uint32_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setChimneyMode)(cnaPortRef, uint32_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getVLANTaggingEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setVLANTaggingEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getTCPConnectionOffloadIPv4Enabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setTCPConnectionOffloadIPv4Enabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*getLargeReceiveOffloadEnabled)(cnaPortRef, uint8_t*, uint8_t live) = nullptr;
  CNA_STATUS (*setLargeReceiveOffloadEnabled)(cnaPortRef, uint8_t, uint8_t reset) = nullptr;
  CNA_STATUS (*activateConfigParameters)(cnaPortRef) = nullptr;

  // ---- capabilities -------------------------------------------------------------
  CNA_STATUS (*getTransmitBufferCountCaps)(cnaPortRef, cnaCapsRecord*) = nullptr;
  CNA_STATUS (*getReceiveBufferCountCaps)(cnaPortRef, cnaCapsRecord*) = nullptr;
  CNA_STATUS (*getMaxJumboBufferCaps)(cnaPortRef, cnaCapsRecord*) = nullptr;
  CNA_STATUS (*getRSSRingCountCaps)(cnaPortRef, cnaCapsRecord*) = nullptr;
  CNA_STATUS (*getLargeSendOffloadCaps)(cnaPortRef, cnaCapsRecord*) = nullptr;
  CNA_STATUS (*getMTUCaps)(cnaPortRef, cnaCapsRecord*) = nullptr;
  CNA_STATUS (*getFlowControlCapabilities)(cnaPortRef, cnaFlowControlCapabilities*) = nullptr;
  CNA_STATUS (*getChecksumOffloadCapabilities)(cnaPortRef, cnaChecksumOffloadCapabilities*) = nullptr;

  // ---- statistics, link and data-centre bridging ----------------------------------
  CNA_STATUS (*getNICStatistics)(cnaPortRef, cnaNICStatistics*) = nullptr;
  CNA_STATUS (*getXGMACStatistics)(cnaPortRef, cnaXGMACStatistics*) = nullptr;
  CNA_STATUS (*getLinkProperties)(cnaPortRef, cnaLinkProperties*) = nullptr;
  CNA_STATUS (*getPortBandwidth)(cnaPortRef, uint32_t* mbits) = nullptr;
  CNA_STATUS (*getOperBandwidthConfig)(cnaPortRef, cnaBandwidthConfig*) = nullptr;
  // A new array of FCoE linkage records, released with cnaFreeMem.
  CNA_STATUS (*getFCoELinkage)(cnaPortRef, void** records, uint32_t* count) = nullptr;
  CNA_STATUS (*getCNAParamSupportInfo)(cnaPortRef, uint32_t words[4]) = nullptr;
  CNA_STATUS (*getDCBXCapabilities)(cnaPortRef, cnaDCBXCapabilities*) = nullptr;
  CNA_STATUS (*setParityControl)(cnaPortRef, uint32_t value) = nullptr;
  CNA_STATUS (*getParityInfo)(cnaPortRef, cnaParityInfo*) = nullptr;
  CNA_STATUS (*setDCBXConfig)(cnaPortRef, const cnaDCBXConfig*) = nullptr;
  CNA_STATUS (*getDCBXConfig)(cnaPortRef, cnaDCBXConfig*) = nullptr;
  CNA_STATUS (*getRawDCBXTLVParams)(cnaPortRef, uint64_t buffer, uint64_t length, uint64_t flags) = nullptr;
  // The DCB settings kept in flash or read from the driver; the front end
  // checks the library, the handle and the arguments, and zeroes the record.
  CNA_STATUS (*setBandwidthConfig)(cnaPortRef, const cnaBandwidthConfig*) = nullptr;
  CNA_STATUS (*getBandwidthConfig)(cnaPortRef, cnaBandwidthConfig*) = nullptr;
  CNA_STATUS (*setFCTrafficCOS)(cnaPortRef, uint8_t priority) = nullptr;
  CNA_STATUS (*getFCTrafficCOS)(cnaPortRef, uint8_t* priority) = nullptr;
  CNA_STATUS (*setDCBXEnabled)(cnaPortRef, uint8_t enable) = nullptr;
  CNA_STATUS (*getDCBXEnabled)(cnaPortRef, uint8_t* enabled) = nullptr;
  CNA_STATUS (*getOperDCBXEnabled)(cnaPortRef, uint8_t* enabled) = nullptr;
  CNA_STATUS (*getDCBXTLVParams)(cnaPortRef, cnaDCBXTLVParams*) = nullptr;

  // ---- VMQ, firmware mini-dump, SR-IOV, board temperature ----------------
  CNA_STATUS (*getVMQInfo)(cnaPortRef, void* buffer, uint64_t size) = nullptr;
  CNA_STATUS (*getVMQStatus)(cnaPortRef, void* buffer, uint64_t size) = nullptr;
  CNA_STATUS (*getFwMiniDumpState)(cnaPortRef, uint32_t* state) = nullptr;
  CNA_STATUS (*setFwMiniDumpState)(cnaPortRef, uint32_t state) = nullptr;
  CNA_STATUS (*getFwMiniDumpCaptureMask)(cnaPortRef, uint32_t* mask) = nullptr;
  CNA_STATUS (*setFwMiniDumpCaptureMask)(cnaPortRef, uint32_t mask) = nullptr;
  CNA_STATUS (*getMiniDumpPhase2Caps)(cnaPortRef, cnaMiniDumpPhase2Caps*) = nullptr;
  CNA_STATUS (*getSriovPhase2Caps)(cnaPortRef, cnaSriovPhase2Caps*) = nullptr;
  CNA_STATUS (*sriovGetVPortInfo)(cnaPortRef, cnaSRIOVVPortInfo*, uint64_t value) = nullptr;
  CNA_STATUS (*sriovSetVfBandwidth)(cnaPortRef, uint32_t function, uint32_t first, uint32_t second,
                                    uint64_t value) = nullptr;
  CNA_STATUS (*sriovSetVfAntiMacSpoofChk)(cnaPortRef, uint32_t function, uint32_t on, uint64_t value) = nullptr;
  CNA_STATUS (*sriovSetVfPortVlanId)(cnaPortRef, uint32_t function, uint32_t vlanId, uint64_t value) = nullptr;
  CNA_STATUS (*sriovSetVfMacAddress)(cnaPortRef, uint32_t function, MACADDR mac, uint64_t value) = nullptr;
  CNA_STATUS (*sriovCreateVfs)(cnaPortRef, uint32_t count, uint64_t value) = nullptr;
  CNA_STATUS (*sriovGetVfInfo)(cnaPortRef, uint32_t function, cnaSRIOVVfInfo*, uint64_t value) = nullptr;
  CNA_STATUS (*sriovGetPfInfo)(cnaPortRef, cnaSRIOVPfInfo*, uint64_t value) = nullptr;
  CNA_STATUS (*setSRIOVStatus)(cnaPortRef, uint32_t* first, uint32_t* second, uint32_t* third,
                               uint64_t value) = nullptr;
  CNA_STATUS (*getSRIOVStatus)(cnaPortRef, uint32_t* first, uint32_t* second, uint32_t* third) = nullptr;
  CNA_STATUS (*getBoardTemperature)(cnaPortRef, uint32_t* temperature, uint64_t value) = nullptr;

  // ---- enable state (ports other than demo ports are switched through WMI) -------
  CNA_STATUS (*getPortEnabled)(cnaPortRef, uint8_t* enabled) = nullptr;
  CNA_STATUS (*setPortEnabled)(cnaPortRef, uint8_t enable) = nullptr;

  // ---- port tests, beacon, transceiver -------------------------------------------
  CNA_STATUS (*getPortTestCapabilities)(cnaPortRef, cnaPortTestCaps*) = nullptr;
  // Starts the test on a worker of its own; *testHandle is 0 unless it started.
  CNA_STATUS (*startPortTest)(cnaPortRef, const testCfg*, uint32_t* testHandle) = nullptr;
  CNA_STATUS (*setPortBeaconStatus)(cnaPortRef, uint32_t state) = nullptr;
  CNA_STATUS (*getPortBeaconStatus)(cnaPortRef, uint32_t* state) = nullptr;
  // One internal-loopback run on the worker of a started test.
  CNA_STATUS (*runInternalLoopback)(cnaLoopbackThreadData* data, uint32_t* attempts, uint32_t* passed,
                                    uint32_t* detail) = nullptr;
  // The A0h and A2h pages, 512 bytes; 2 with a partial copy into a shorter buffer.
  CNA_STATUS (*getTransceiverDMIData)(cnaPortRef, uint64_t* length, uint8_t* buffer) = nullptr;
};

// The back-ends' tables are defined in their back-ends' folders (demo/,
// devmgmt/, nicdrv/), above this one; the life cycle registers each at attach.
void cnaRegisterPortBackEnd(uint8_t kind, const cnaPortBackEnd* table);

// The table of a record's kind; nullptr for a kind without a back-end.
const cnaPortBackEnd* cnaPortBackEndOf(uint8_t kind);

// The table's operation; 29 when there is no table or it does not serve it.
template <class Fn>
CNA_STATUS cnaCallPortBackEnd(const cnaPortBackEnd* be, Fn cnaPortBackEnd::*member, auto&&... args) {
  if (!be || !(be->*member)) return CNA_STATUS_NOT_SUPPORTED;
  return (be->*member)(args...);
}

// Gives back what a record owns through its kind's release (the handle
// table's port release hook).
void cnaReleasePortRecord(portData* pd);
