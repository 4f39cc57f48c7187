// The per-port settings, capability, statistics and chip-family exports. The
// exports differ only in a few dimensions (value type, back-ends served,
// cache field, live and reset bytes, resolution), so each family is one row
// of a table below and the entry points are stamped out of it.
#include "cnaPorts.h"

#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "cnaTeams.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"

#define CNA_LOG_UNIT "cnaPorts"
#include "cnaLog.h"

#include <cstring>
#include <type_traits>

namespace {

// Kinds a row serves, one bit per back-end kind.
constexpr uint8_t D = 1u << CNA_BACKEND_DEMO;
// The kind's value is the bit position, so a kind must be below 8 to fit the byte. servedBackEnd
// checks that before it shifts.
constexpr uint8_t M = 1u << CNA_BACKEND_MVLIB;
constexpr uint8_t V = 1u << CNA_BACKEND_NICDRV;

// Validating uses cnaGetValidPortData, logs a failure and returns its status unchanged. Parsing
// uses cnaParsePortHandle, logs nothing and turns every failure into CNA_STATUS_INVALID_HANDLE.
enum class Resolve : uint8_t { Validating, Parsing };
// Says when a getter clears the caller's value. BeforeResolve leaves 0 behind after a bad handle,
// AfterResolve leaves the caller's old value in that case, and None never clears.
enum class Zero : uint8_t { None, BeforeResolve, AfterResolve };
// The log level for a port that the cache does not hold. It has no effect on the result, because
// the getter goes on to ask the back-end.
enum class Miss : uint8_t { None, Warning, Error };

// Records go to setters by pointer, everything else (MACADDR too) by value.
template <class T>
using InArg = std::conditional_t<std::is_class_v<T> && !std::is_same_v<T, MACADDR>, const T*, T>;
// The shape of a back-end getter. The live byte is handed on as the caller gave it, so the
// back-end also learns whether a live value was asked for.
template <class T>
using GetOp = CNA_STATUS (*)(cnaPortRef, T*, uint8_t live);
template <class T>
using SetOp = CNA_STATUS (*)(cnaPortRef, InArg<T>, uint8_t reset);

// One row of the table. Rows are constexpr objects bound as reference template arguments, so
// settingGet and settingSet are compiled once per row, and a row without a precheck can have that
// step dropped at compile time. A new setting needs a row plus one of the stamping macros below.
template <class T>
struct Setting {
  using value_type = T;
  const char* getName = nullptr;  // the name a getter logs under
  const char* setName = nullptr;  // the name a setter logs under (no _V2)
  // Names a slot of the back-end table, not a function. A row that leaves it null, or a back-end
  // whose slot is empty, answers CNA_STATUS_NOT_SUPPORTED through call().
  GetOp<T> cnaPortBackEnd::*get = nullptr;
  SetOp<T> cnaPortBackEnd::*set = nullptr;
  uint8_t served = 0;  // the kinds whose back-end is asked (D, M, V)
  // Null means the setting has no cached copy, and each read goes to the back-end even in cache
  // mode.
  T cnaPortProperties::*cached = nullptr;  // the field a cached read answers
  Miss miss = Miss::None;
  Zero zero = Zero::None;
  // Normally a demo port goes straight to its back-end. With this set it may be answered from the
  // cache first; the rows that use it serve only NIC-driver ports, so a demo port not found there
  // ends in CNA_STATUS_NOT_SUPPORTED.
  bool cacheFirst = false;  // cache asked before the demo kind is looked at
  Resolve resolve = Resolve::Validating;
  // Runs before the handle is resolved, so a bad value is reported even on a bad handle. It also
  // runs before the null test of record arguments; the rows that set it all take their value by
  // copy, where null cannot occur.
  CNA_STATUS (*precheck)(InArg<T>) = nullptr;  // range check before the handle
};

// The name is used only for the log line of the validating way, which is why callers that parse
// may pass nullptr.
CNA_STATUS resolvePort(Resolve how, const char* name, uint32_t handle, portData** pd) {
  if (how == Resolve::Parsing)
    return cnaParsePortHandle(handle, pd) == CNA_STATUS_SUCCESS ? CNA_STATUS_SUCCESS : CNA_STATUS_INVALID_HANDLE;
  CNA_STATUS st = cnaGetValidPortData(handle, pd);
  if (st != CNA_STATUS_SUCCESS) LOG_ERROR("%s() invalid port handle - error %d:%s", name, st, cnaGetStatusDescription(st));
  return st;
}

// The back-end of the record's kind when the row serves that kind.
const cnaPortBackEnd* servedBackEnd(uint8_t served, const portData* pd) {
  // The bound is tested first so that the shift stays within the eight bits of served. A demo port
  // on a row marked M | V, for example, finds its bit clear and gets nullptr.
  if (pd->portBackEnd >= 8 || !(served & (1u << pd->portBackEnd))) return nullptr;
  return cnaPortBackEndOf(pd->portBackEnd);
}

// The single place where "not supported" is decided: the row names no slot, the row does not serve
// the kind, there is no table, or the table's slot is empty. The tests run in that order because
// each later one dereferences what the earlier ones checked.
template <class Fn, class... Args>
CNA_STATUS call(uint8_t served, const portData* pd, Fn cnaPortBackEnd::*member, Args&&... args) {
  const cnaPortBackEnd* be = servedBackEnd(served, pd);
  if (!member || !be || !(be->*member)) return CNA_STATUS_NOT_SUPPORTED;
  return (be->*member)(args...);
}

void logMiss(Miss miss, const char* name) {
  if (miss == Miss::Error) LOG_ERROR("%s: FindCacheCNAPortByCNAPortHandle() failed", name);
  if (miss == Miss::Warning) LOG_WARNING("%s: FindCacheCNAPortByCNAPortHandle() failed", name);
}

// decltype of a reference parameter is a const reference, so both are stripped before value_type
// is looked up. It works for any descriptor with a value_type, and the Caps rows below use it too.
template <const auto& S>
using ValueOf = typename std::remove_cvref_t<decltype(S)>::value_type;

// The common body of the getters. Cheap argument checks come first, then the handle, then the
// source of the value: the demo back-end, the cache, or the port's own back-end.
template <const auto& S>
CNA_STATUS settingGet(uint32_t handle, ValueOf<S>* out, uint8_t live) {
  using T = ValueOf<S>;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  if (S.zero == Zero::BeforeResolve) *out = T{};
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(S.resolve, S.getName, handle, &pd)) return st;
  if (S.zero == Zero::AfterResolve) *out = T{};
  const cnaPortRef ref{handle, pd};
  // Demo ports leave here before the cache is consulted, unless the row says otherwise.
  if (pd->portBackEnd == CNA_BACKEND_DEMO && !S.cacheFirst) return call(S.served, pd, S.get, ref, out, live);
  // The cache answers only when the row has a cached field, the caller did not ask for a live
  // value and the library is in cache mode. If one of the three is missing, the read goes to the
  // back-end.
  if (S.cached && !live && cnaIsCacheDataMode()) {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    if (const CacheCNAPort* rec = FindCacheCNAPortByPortData(pd)) {
      *out = rec->PortProperties.*S.cached;
      return CNA_STATUS_SUCCESS;
    }
    // Not an error for the caller: after the log line control falls through to the back-end read
    // below, by which time the guard has left its scope and is no longer held.
    logMiss(S.miss, S.getName);
  }
  return call(S.served, pd, S.get, ref, out, live);
}

// The common body of the setters. The order decides which error wins when several apply: library,
// value range, null record, handle, then whether the back-end serves the setting.
template <const auto& S>
CNA_STATUS settingSet(uint32_t handle, InArg<ValueOf<S>> value, uint8_t reset) {
  using T = ValueOf<S>;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  // Decided at compile time: rows without a precheck contain no call here at all.
  if constexpr (S.precheck != nullptr)
    if (CNA_STATUS st = S.precheck(value)) return st;
  // Only records arrive by pointer; for plain values and MACADDR there is no null to test and this
  // step vanishes.
  if constexpr (std::is_pointer_v<InArg<T>>)
    if (!value) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(S.resolve, S.setName, handle, &pd)) return st;
  const cnaPortRef ref{handle, pd};
  if constexpr (std::is_pointer_v<InArg<T>>) {
    const T copy = *value;  // every back-end works on its own copy
    return call(S.served, pd, S.set, ref, &copy, reset);
  } else {
    return call(S.served, pd, S.set, ref, value, reset);
  }
}

// A group address is no station's address.
CNA_STATUS unicastOnly(MACADDR mac) { return (mac.addr[0] & 1) ? CNA_STATUS_INVALID_MAC : CNA_STATUS_SUCCESS; }

// 802.1Q IDs are 12 bits, whichever back-end stores them.
CNA_STATUS vlanIdInRange(uint32_t vlanId) {
  // The largest 12-bit number is 4095, so 4095 passes and 4096 is refused. The refusal is
  // CNA_STATUS_INVALID_PARAMETER, not CNA_STATUS_OUT_OF_RANGE.
  if (vlanId <= 4095) return CNA_STATUS_SUCCESS;
  LOG_ERROR("cnaSetPortVLANID: VLAN ID %u is out of range [0,4095]", vlanId);
  return CNA_STATUS_INVALID_PARAMETER;
}


using P = cnaPortBackEnd;
using PP = cnaPortProperties;

// ---- the table of settings ----------------------------------------------------------------
// One descriptor per setting; a field left out keeps the default above.

constexpr Setting<cnaJumboFramesConfig> kJumboFramesConfig{
    .getName = "cnaGetJumboFramesConfigV2", .setName = "cnaSetJumboFramesConfig", .get = &P::getJumboFramesConfig,
    .set = &P::setJumboFramesConfig, .served = D | M | V, .cached = &PP::jumboFramesConfig, .miss = Miss::Error};
// Has no getter side, so getName and get stay null. A demo port answers CNA_STATUS_NOT_SUPPORTED.
constexpr Setting<uint32_t> kMTU{.setName = "cnaSetMTU", .set = &P::setMTU, .served = M | V};
// The value is a mask, not a switch, despite the name: the cached field is largeSendMask, and the
// defaults code builds the mask from the bits 2, 4 and 8.
constexpr Setting<uint32_t> kLargeSendOffloadEnabled{
    .getName = "cnaGetLargeSendOffloadEnabledV2", .setName = "cnaSetLargeSendOffloadEnabled",
    .get = &P::getLargeSendOffloadEnabled, .set = &P::setLargeSendOffloadEnabled, .served = D | M | V,
    .cached = &PP::largeSendMask, .miss = Miss::Warning, .zero = Zero::BeforeResolve};
// Without a cached field, so the live byte of cnaGetGiantSendOffloadEnabledV2 changes nothing in
// settingGet and is only handed to the back-end. NIC-driver ports are not served and get 0 with
// CNA_STATUS_NOT_SUPPORTED.
constexpr Setting<uint32_t> kGiantSendOffloadEnabled{
    .getName = "cnaGetGiantSendOffloadEnabledV2", .setName = "cnaSetGiantSendOffloadEnabled",
    .get = &P::getGiantSendOffloadEnabled, .set = &P::setGiantSendOffloadEnabled, .served = D | M,
    .zero = Zero::AfterResolve};
constexpr Setting<uint8_t> kHeaderDataSplitEnabled{
    .getName = "cnaGetHeaderDataSplitEnabledV2", .setName = "cnaSetHeaderDataSplitEnabled",
    .get = &P::getHeaderDataSplitEnabled, .set = &P::setHeaderDataSplitEnabled, .served = D | M,
    .zero = Zero::AfterResolve};
constexpr Setting<uint8_t> kRSSModeEnabled{
    .getName = "cnaGetRSSModeEnabledV2", .setName = "cnaSetRSSModeEnabled", .get = &P::getRSSModeEnabled,
    .set = &P::setRSSModeEnabled, .served = D | M | V, .cached = &PP::rssEnabled, .miss = Miss::Error};
// In cache mode with live 0, a device-management or demo port that the cache holds gets the cached
// count, although only NIC-driver ports are served by a back-end.
constexpr Setting<uint32_t> kRSSRingCount{
    .getName = "cnaGetRSSRingCount", .setName = "cnaSetRSSRingCount", .get = &P::getRSSRingCount,
    .set = &P::setRSSRingCount, .served = V, .cached = &PP::rssRingCount, .miss = Miss::Error, .cacheFirst = true};
// The range check guards the setter only; a getter returns whatever the cache or the back-end
// holds.
constexpr Setting<uint32_t> kPortVLANID{
    .getName = "cnaGetPortVLANIDV2", .setName = "cnaSetPortVLANID", .get = &P::getPortVLANID, .set = &P::setPortVLANID,
    .served = D | M | V, .cached = &PP::portVLANID, .miss = Miss::Warning,
    .precheck = vlanIdInRange};
// A record type, so its setter takes a const pointer, refuses null and passes a copy on. The
// getter clears the record first, so a bad handle leaves it all zero.
constexpr Setting<cnaWOLConfig> kWOLConfig{
    .getName = "cnaGetWOLConfigV2", .setName = "cnaSetWOLConfig", .get = &P::getWOLConfig, .set = &P::setWOLConfig,
    .served = D | M | V, .cached = &PP::wolConfig, .miss = Miss::Warning, .zero = Zero::BeforeResolve};
// MACADDR is a class but is passed by value, which lets the precheck look at it directly. The
// lowest bit of the first byte marks a group address: 01 and FF are refused, 02 passes.
constexpr Setting<MACADDR> kConfigLocalAdminAddress{
    .getName = "cnaGetConfigLocalAdminAddress", .setName = "cnaSetConfigLocalAdminAddress",
    .get = &P::getConfigLocalAdminAddress, .set = &P::setConfigLocalAdminAddress, .served = D | M | V,
    .cached = &PP::localAddr, .miss = Miss::Error, .precheck = unicastOnly};
// Only the setter is table-driven. The matching getter has two outputs and goes through
// twoOutputGet further down.
constexpr Setting<uint32_t> kFlowControl{
    .setName = "cnaSetFlowControl", .set = &P::setFlowControl, .served = D | M | V, .resolve = Resolve::Parsing};
// Off or on: the back-ends keep no other value.
CNA_STATUS pfcMode(uint32_t v) {
  // Checked before the handle is parsed, so another mode is refused even when the handle is bad as
  // well.
  return v == CNA_PFC_DISABLE || v == CNA_PFC_ENABLE ? CNA_STATUS_SUCCESS : CNA_STATUS_INVALID_PARAMETER;
}
constexpr Setting<uint32_t> kPriorityFlowControl{
    .setName = "cnaSetPriorityFlowControl", .set = &P::setPriorityFlowControl, .served = D | M | V,
    .resolve = Resolve::Parsing, .precheck = pfcMode};
// No cached field, and its getter is stamped with CNA_GETTER, which passes live 1: every read
// reaches the back-end.
constexpr Setting<uint8_t> kInterruptModerationEnabled{
    .getName = "cnaGetInterruptModerationEnabled", .setName = "cnaSetInterruptModerationEnabled",
    .get = &P::getInterruptModerationEnabled, .set = &P::setInterruptModerationEnabled, .served = D | V};
constexpr Setting<uint32_t> kRxCompletionQueueSize{
    .getName = "cnaGetRxCompletionQueueSize", .setName = "cnaSetRxCompletionQueueSize",
    .get = &P::getRxCompletionQueueSize, .set = &P::setRxCompletionQueueSize, .served = D | V};
// Served for demo ports only, as are the next two rows; on real ports both directions answer
// CNA_STATUS_NOT_SUPPORTED.
constexpr Setting<uint32_t> kTxWorkQueueSize{
    .getName = "cnaGetTxWorkQueueSize", .setName = "cnaSetTxWorkQueueSize", .get = &P::getTxWorkQueueSize,
    .set = &P::setTxWorkQueueSize, .served = D};
constexpr Setting<uint8_t> kPromiscuousModeEnabled{
    .getName = "cnaGetPromiscuousModeEnabled", .setName = "cnaSetPromiscuousModeEnabled",
    .get = &P::getPromiscuousModeEnabled, .set = &P::setPromiscuousModeEnabled, .served = D};
constexpr Setting<uint8_t> kRateControlEnabled{
    .getName = "cnaGetRateControlEnabled", .setName = "cnaSetRateControlEnabled", .get = &P::getRateControlEnabled,
    .set = &P::setRateControlEnabled, .served = D};
constexpr Setting<uint8_t> kPXEEnabled{
    .getName = "cnaGetPXEEnabled", .setName = "cnaSetPXEEnabled", .get = &P::getPXEEnabled, .set = &P::setPXEEnabled,
    .served = V, .cached = &PP::pxeEnabled, .miss = Miss::Warning, .cacheFirst = true};
// Has a cached field but not cacheFirst: a demo port is sent to the back-end step at once and, not
// being served, gets CNA_STATUS_NOT_SUPPORTED even if the cache holds a record for it.
constexpr Setting<uint32_t> kPortOptimizationMode{
    .getName = "cnaGetPortOptimizationMode", .setName = "cnaSetPortOptimizationMode",
    .get = &P::getPortOptimizationMode, .set = &P::setPortOptimizationMode, .served = V,
    .cached = &PP::optimizationMode, .miss = Miss::Warning};
constexpr Setting<uint32_t> kTransmitBufferCount{
    .getName = "cnaGetTransmitBufferCount", .setName = "cnaSetTransmitBufferCount", .get = &P::getTransmitBufferCount,
    .set = &P::setTransmitBufferCount, .served = V, .cached = &PP::txBufferCount, .miss = Miss::Warning};
constexpr Setting<uint32_t> kReceiveBufferCount{
    .getName = "cnaGetReceiveBufferCount", .setName = "cnaSetReceiveBufferCount", .get = &P::getReceiveBufferCount,
    .set = &P::setReceiveBufferCount, .served = V, .cached = &PP::rxBufferCount, .miss = Miss::Warning};
constexpr Setting<uint32_t> kMaxJumboBuffers{
    .getName = "cnaGetMaxJumboBuffers", .setName = "cnaSetMaxJumboBuffers", .get = &P::getMaxJumboBuffers,
    .set = &P::setMaxJumboBuffers, .served = V, .cached = &PP::maxJumboBuffers, .miss = Miss::Warning};
constexpr Setting<uint8_t> kHealthMonitoringEnabled{
    .getName = "cnaGetHealthMonitoringEnabled", .setName = "cnaSetHealthMonitoringEnabled",
    .get = &P::getHealthMonitoringEnabled, .set = &P::setHealthMonitoringEnabled, .served = V,
    .cached = &PP::healthMonitoringEnabled, .miss = Miss::Warning};
constexpr Setting<uint32_t> kChimneyMode{
    .getName = "cnaGetChimneyMode", .setName = "cnaSetChimneyMode", .get = &P::getChimneyMode,
    .set = &P::setChimneyMode, .served = V, .cached = &PP::chimneyMode, .miss = Miss::Warning};
constexpr Setting<uint8_t> kVLANTaggingEnabled{
    .getName = "cnaGetVLANTaggingEnabled", .setName = "cnaSetVLANTaggingEnabled", .get = &P::getVLANTaggingEnabled,
    .set = &P::setVLANTaggingEnabled, .served = V, .cached = &PP::vlanTaggingEnabled, .miss = Miss::Error,
    .cacheFirst = true};
// miss is left at None, so a port absent from the cache is read from the back-end without a log
// line.
constexpr Setting<uint8_t> kTCPConnectionOffloadIPv4Enabled{
    .getName = "cnaGetTCPConnectionOffloadIPv4Enabled", .setName = "cnaSetTCPConnectionOffloadIPv4Enabled",
    .get = &P::getTCPConnectionOffloadIPv4Enabled, .set = &P::setTCPConnectionOffloadIPv4Enabled, .served = V,
    .cached = &PP::tcpOffloadEnabled};
constexpr Setting<uint8_t> kLargeReceiveOffloadEnabled{
    .getName = "cnaGetLargeReceiveOffloadEnabled", .setName = "cnaSetLargeReceiveOffloadEnabled",
    .get = &P::getLargeReceiveOffloadEnabled, .set = &P::setLargeReceiveOffloadEnabled, .served = V,
    .cached = &PP::largeReceiveOffloadEnabled, .miss = Miss::Warning, .zero = Zero::BeforeResolve};
// Names no slots and serves no kind. Both exports still check the library, the pointer and the
// handle, and a call that passes all of these ends in CNA_STATUS_NOT_SUPPORTED.
constexpr Setting<uint32_t> kMaxOffloadConnections{
    .getName = "cnaGetMaxOffloadConnections", .setName = "cnaSetMaxOffloadConnections"};

}  // namespace

// ---- entry points stamped out of the table ------------------------------------------------

// cnaGetXV2 (port, out, live) and its twin cnaGetX (port, out) with live 0.
#define CNA_GETTER_V2(Name)                                                                       \
  CNA_EXPORT CNA_STATUS cnaGet##Name##V2(CNA_HANDLE port, ValueOf<k##Name>* value, uint8_t live) { \
    return settingGet<k##Name>(port, value, live);                                                \
  }                                                                                               \
  CNA_EXPORT CNA_STATUS cnaGet##Name(CNA_HANDLE port, ValueOf<k##Name>* value) {                  \
    return settingGet<k##Name>(port, value, 0);                                                   \
  }
// cnaGetX (port, out, live).
#define CNA_GETTER_LIVE(Name)                                                                   \
  CNA_EXPORT CNA_STATUS cnaGet##Name(CNA_HANDLE port, ValueOf<k##Name>* value, uint8_t live) { \
    return settingGet<k##Name>(port, value, live);                                              \
  }
// cnaGetX (port, out): no live byte, no cache.
#define CNA_GETTER(Name)                                                          \
  CNA_EXPORT CNA_STATUS cnaGet##Name(CNA_HANDLE port, ValueOf<k##Name>* value) { \
    return settingGet<k##Name>(port, value, 1);                                   \
  }
// cnaSetX_V2 (port, value, reset) and its twin cnaSetX (port, value) with the given reset.
#define CNA_SETTER_V2(Name, plainReset)                                                                 \
  CNA_EXPORT CNA_STATUS cnaSet##Name##_V2(CNA_HANDLE port, InArg<ValueOf<k##Name>> value, uint8_t reset) { \
    return settingSet<k##Name>(port, value, reset);                                                     \
  }                                                                                                     \
  CNA_EXPORT CNA_STATUS cnaSet##Name(CNA_HANDLE port, InArg<ValueOf<k##Name>> value) {                  \
    return settingSet<k##Name>(port, value, plainReset);                                                \
  }
// cnaSetX (port, value): no reset byte.
#define CNA_SETTER(Name)                                                                 \
  CNA_EXPORT CNA_STATUS cnaSet##Name(CNA_HANDLE port, InArg<ValueOf<k##Name>> value) { \
    return settingSet<k##Name>(port, value, 1);                                          \
  }

// This line yields cnaGetJumboFramesConfigV2 and cnaGetJumboFramesConfig. The second argument of
// CNA_SETTER_V2 is the reset byte the short form sends: cnaSetJumboFramesConfig sends 1,
// cnaSetRSSModeEnabled sends 0. Changing one of them changes what existing callers of the short
// form get.
CNA_GETTER_V2(JumboFramesConfig)
CNA_SETTER_V2(JumboFramesConfig, 1)
CNA_GETTER_V2(LargeSendOffloadEnabled)
CNA_SETTER_V2(LargeSendOffloadEnabled, 1)
CNA_GETTER_V2(GiantSendOffloadEnabled)
CNA_SETTER(GiantSendOffloadEnabled)
CNA_GETTER_V2(HeaderDataSplitEnabled)
CNA_SETTER(HeaderDataSplitEnabled)
CNA_GETTER_V2(RSSModeEnabled)
CNA_SETTER_V2(RSSModeEnabled, 0)
CNA_GETTER_LIVE(RSSRingCount)
CNA_SETTER_V2(RSSRingCount, 0)
CNA_GETTER_V2(PortVLANID)
CNA_SETTER_V2(PortVLANID, 1)
CNA_GETTER_V2(WOLConfig)
CNA_SETTER(WOLConfig)
CNA_GETTER_LIVE(ConfigLocalAdminAddress)
CNA_SETTER_V2(ConfigLocalAdminAddress, 1)
CNA_SETTER_V2(FlowControl, 1)
CNA_SETTER_V2(PriorityFlowControl, 1)
CNA_GETTER(InterruptModerationEnabled)
CNA_SETTER_V2(InterruptModerationEnabled, 1)
CNA_GETTER(RxCompletionQueueSize)
CNA_SETTER_V2(RxCompletionQueueSize, 1)
CNA_GETTER(TxWorkQueueSize)
CNA_SETTER(TxWorkQueueSize)
CNA_GETTER(PromiscuousModeEnabled)
CNA_SETTER(PromiscuousModeEnabled)
CNA_GETTER(RateControlEnabled)
CNA_SETTER(RateControlEnabled)
CNA_GETTER_LIVE(PXEEnabled)
CNA_SETTER(PXEEnabled)
CNA_GETTER_LIVE(PortOptimizationMode)
CNA_SETTER_V2(PortOptimizationMode, 1)
CNA_GETTER_LIVE(TransmitBufferCount)
CNA_SETTER_V2(TransmitBufferCount, 1)
CNA_GETTER_LIVE(ReceiveBufferCount)
CNA_SETTER_V2(ReceiveBufferCount, 1)
CNA_GETTER_LIVE(MaxJumboBuffers)
CNA_SETTER_V2(MaxJumboBuffers, 1)
CNA_GETTER_LIVE(HealthMonitoringEnabled)
CNA_SETTER_V2(HealthMonitoringEnabled, 1)
CNA_GETTER_LIVE(ChimneyMode)
CNA_SETTER_V2(ChimneyMode, 1)
CNA_GETTER_LIVE(VLANTaggingEnabled)
CNA_SETTER_V2(VLANTaggingEnabled, 1)
CNA_GETTER_LIVE(TCPConnectionOffloadIPv4Enabled)
CNA_SETTER_V2(TCPConnectionOffloadIPv4Enabled, 1)
CNA_GETTER_LIVE(LargeReceiveOffloadEnabled)
CNA_SETTER_V2(LargeReceiveOffloadEnabled, 0)
CNA_GETTER_LIVE(MaxOffloadConnections)
CNA_SETTER(MaxOffloadConnections)

// cnaSetMTU carries its reset byte in its only form.
CNA_EXPORT CNA_STATUS cnaSetMTU(CNA_HANDLE port, uint32_t mtu, uint8_t reset) { return settingSet<kMTU>(port, mtu, reset); }

// ---- the two-output getters (parsing) ---------------------------------------------------

namespace {

// Serves getters whose back-end slot fills two numbers, which the one-value rows of the table
// cannot express. vkFirstOnly marks a slot that is asked for the first number only on NIC-driver
// ports.
CNA_STATUS twoOutputGet(CNA_STATUS (*cnaPortBackEnd::*op)(cnaPortRef, uint32_t*, uint32_t*), bool vkFirstOnly,
                        uint32_t handle, uint32_t* value, uint32_t* second) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  // Only the first output is required. A null second is allowed and is handed to the back-end as
  // it is.
  if (!value) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, handle, &pd)) return st;
  const cnaPortRef ref{handle, pd};
  if (vkFirstOnly && pd->portBackEnd == CNA_BACKEND_NICDRV) {
    // The back-end gets nullptr for the second output and the first is then copied into it: a
    // value of 5 gives 5 and 5. The copy is made whatever the status, so look at the status before
    // using either.
    CNA_STATUS st = call(D | M | V, pd, op, ref, value, nullptr);
    if (second) *second = *value;
    return st;
  }
  return call(D | M | V, pd, op, ref, value, second);
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaGetFlowControl(CNA_HANDLE port, uint32_t* value, uint32_t* second) {
  return twoOutputGet(&cnaPortBackEnd::getFlowControl, false, port, value, second);
}
// true: NIC-driver ports report the same number twice. cnaGetFlowControl passes false and takes
// both numbers from the back-end on every kind of port.
CNA_EXPORT CNA_STATUS cnaGetPriorityFlowControl(CNA_HANDLE port, uint32_t* value, uint32_t* second) {
  return twoOutputGet(&cnaPortBackEnd::getPriorityFlowControl, true, port, value, second);
}

// ---- checksum offload -------------------------------------------------------------------------

CNA_EXPORT CNA_STATUS cnaGetChecksumOffloadConfigV2(CNA_HANDLE port, cnaChecksumOffloadConfig* config,
                                                    cnaChecksumOffloadConfig* second, uint8_t live) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, "cnaGetChecksumOffloadConfigV2", port, &pd)) return st;
  const cnaPortRef ref{port, pd};
  // The same cache rule as in settingGet, written out because this getter has a second output. A
  // cached answer fills config only and leaves second untouched; a caller that needs second must
  // pass live 1.
  if (pd->portBackEnd != CNA_BACKEND_DEMO && !live && cnaIsCacheDataMode()) {
    CacheRecordsGuard records;  // the record is copied before a refresh frees it
    // A port absent from the cache falls through to the back-end without a log line.
    if (const CacheCNAPort* rec = FindCacheCNAPortByCNAPortHandle(port)) {
      *config = rec->PortProperties.checksumOffloadConfig;
      return CNA_STATUS_SUCCESS;
    }
  }
  return call(D | M | V, pd, &cnaPortBackEnd::getChecksumOffloadConfig, ref, config, second, live);
}

CNA_EXPORT CNA_STATUS cnaGetChecksumOffloadConfig(CNA_HANDLE port, cnaChecksumOffloadConfig* config,
                                                  cnaChecksumOffloadConfig* second) {
  return cnaGetChecksumOffloadConfigV2(port, config, second, 0);
}

namespace {

// 0 stands for "keep the current value" in a checksum record, so it passes whatever the list
// holds, even with no list at all.
bool isValueInList(uint32_t value, const cnaValueListBlock* list) {
  if (value == 0) return true;
  if (!list) return false;
  // The count comes from the capability record, so it is capped at the size of the array: a count
  // of 40 still reads 31 entries.
  const uint32_t n = list->count < 31 ? list->count : 31;  // the list holds 31 values
  for (uint32_t i = 0; i < n; ++i)
    if (list->values[i] == value) return true;
  return false;
}

}  // namespace

// Checks the wanted values against the port's capabilities, replaces zero fields with the port's
// live values, and writes the complete record. The zero fields are replaced in the caller's own
// record, so the caller sees what was sent; cnaSetChecksumOffloadConfig passes a copy to avoid
// that.
CNA_EXPORT CNA_STATUS cnaSetChecksumOffloadConfig_V2(CNA_HANDLE port, cnaChecksumOffloadConfig* config,
                                                     uint8_t reset) {
  const bool ipv6 = isWindows6x();
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  // Starts cleared, so a list that the back-end does not fill has a count of 0 and admits only the
  // value 0.
  cnaChecksumOffloadCapabilities caps{};
  if (CNA_STATUS st = cnaGetChecksumOffloadCapabilities(port, &caps)) return st;
  // The lists use the same numbering as f below: 2 is TCPv4, 3 TCPv6, 4 UDPv4 and 5 UDPv6.
  bool ok = isValueInList(config->TCPv4Offload, &caps.lists[2]) && isValueInList(config->UDPv4Offload, &caps.lists[4]);
  // Without IPv6 support the two IPv6 fields are neither checked here nor filled in below; they
  // reach the back-end as the caller gave them.
  if (ipv6)
    ok = ok && isValueInList(config->UDPv6Offload, &caps.lists[5]) &&
         isValueInList(config->TCPv6Offload, &caps.lists[3]);
  if (!ok) return CNA_STATUS_OUT_OF_RANGE;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, "cnaSetChecksumOffloadConfig", port, &pd)) return st;
  // Gives the six fields an index so the loops below can treat them alike. The array l must list
  // its fields in the same order, or values would be copied between different settings.
  uint32_t* f[6] = {&config->checksumOffload, &config->IPv4Offload, &config->TCPv4Offload,
                    &config->TCPv6Offload,    &config->UDPv4Offload, &config->UDPv6Offload};
  const int order4[] = {0, 1, 4, 2};
  const int order6[] = {5, 3};
  bool keep = false;
  // One zero among the inspected fields is enough. A record with IPv4, TCPv4 and UDPv4 at 5 and
  // checksumOffload at 0 sets keep, and then only checksumOffload is taken from the port.
  for (int i : order4) keep = keep || *f[i] == 0;
  if (ipv6)
    for (int i : order6) keep = keep || *f[i] == 0;
  if (keep) {
    // Without the current values the kept fields are unknown: nothing is written.
    cnaChecksumOffloadConfig liveCfg{};
    // live is 1 so that the kept fields come from the port and not from the cache, whose older
    // values would otherwise be written back as if the caller had asked for them.
    if (CNA_STATUS st = cnaGetChecksumOffloadConfigV2(port, &liveCfg, nullptr, 1)) return st;
    const uint32_t* l[6] = {&liveCfg.checksumOffload, &liveCfg.IPv4Offload, &liveCfg.TCPv4Offload,
                            &liveCfg.TCPv6Offload,    &liveCfg.UDPv4Offload, &liveCfg.UDPv6Offload};
    // Non-zero fields stay as the caller set them. A field that is 0 on the port as well remains
    // 0.
    for (int i : order4)
      if (*f[i] == 0) *f[i] = *l[i];
    if (ipv6)
      for (int i : order6)
        if (*f[i] == 0) *f[i] = *l[i];
  }
  const cnaChecksumOffloadConfig copy = *config;
  return call(D | M | V, pd, &cnaPortBackEnd::setChecksumOffloadConfig, cnaPortRef{port, pd}, &copy, reset);
}

CNA_EXPORT CNA_STATUS cnaSetChecksumOffloadConfig(CNA_HANDLE port, const cnaChecksumOffloadConfig* config) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  cnaChecksumOffloadConfig copy = *config;  // the caller's record stays as it was
  // Sends reset 0, unlike most short setter forms of the table, which send 1.
  return cnaSetChecksumOffloadConfig_V2(port, &copy, 0);
}

CNA_EXPORT CNA_STATUS cnaActivateConfigParameters(CNA_HANDLE port) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, "cnaActivateConfigParameters", port, &pd)) return st;
  // Only NIC-driver ports have this step; for other kinds the answer is CNA_STATUS_NOT_SUPPORTED.
  // The NIC-driver defaults list calls the same back-end slot after its setters.
  return call(V, pd, &cnaPortBackEnd::activateConfigParameters, cnaPortRef{port, pd});
}

// ---- capabilities --------------------------------------------------------------------------------

namespace {

// The read-only counterpart of Setting: a log name and a back-end slot. It has no served mask
// because capsGet treats all rows alike.
template <class R>
struct Caps {
  using value_type = R;
  const char* name;
  CNA_STATUS (*cnaPortBackEnd::*op)(cnaPortRef, R*);
};

constexpr Caps<cnaCapsRecord> kTransmitBufferCountCaps{"cnaGetTransmitBufferCountCaps",
                                                       &P::getTransmitBufferCountCaps};
constexpr Caps<cnaCapsRecord> kReceiveBufferCountCaps{"cnaGetReceiveBufferCountCaps", &P::getReceiveBufferCountCaps};
constexpr Caps<cnaCapsRecord> kMaxJumboBufferCaps{"cnaGetMaxJumboBufferCaps", &P::getMaxJumboBufferCaps};
constexpr Caps<cnaCapsRecord> kRSSRingCountCaps{"cnaGetRSSRingCountCaps", &P::getRSSRingCountCaps};
constexpr Caps<cnaCapsRecord> kLargeSendOffloadCaps{"cnaGetLargeSendOffloadCaps", &P::getLargeSendOffloadCaps};
constexpr Caps<cnaFlowControlCapabilities> kFlowControlCapabilities{"cnaGetFlowControlCapabilities",
                                                                    &P::getFlowControlCapabilities};

// Served by the NIC driver only; every other kind answers 0 with the record clear.
template <const auto& C>
CNA_STATUS capsGet(uint32_t handle, ValueOf<C>* out) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  // A bad handle returns before the record is cleared, so the caller's contents survive only in
  // that case.
  if (CNA_STATUS st = resolvePort(Resolve::Validating, C.name, handle, &pd)) return st;
  *out = ValueOf<C>{};
  if (pd->portBackEnd != CNA_BACKEND_NICDRV) return CNA_STATUS_SUCCESS;
  // The kind is known to be served at this point, so CNA_STATUS_NOT_SUPPORTED can still arise here
  // only from a missing table or slot, or from the back-end itself.
  return call(V, pd, C.op, cnaPortRef{handle, pd}, out);
}

}  // namespace

// The name must match a k-prefixed row above: CNA_CAPS(RSSRingCountCaps) defines
// cnaGetRSSRingCountCaps from kRSSRingCountCaps, and the record type follows from the row.
#define CNA_CAPS(Name) \
  CNA_EXPORT CNA_STATUS cnaGet##Name(CNA_HANDLE port, ValueOf<k##Name>* caps) { return capsGet<k##Name>(port, caps); }

CNA_CAPS(TransmitBufferCountCaps)
CNA_CAPS(ReceiveBufferCountCaps)
CNA_CAPS(MaxJumboBufferCaps)
CNA_CAPS(RSSRingCountCaps)
CNA_CAPS(LargeSendOffloadCaps)
CNA_CAPS(FlowControlCapabilities)

CNA_EXPORT CNA_STATUS cnaGetChecksumOffloadCapabilities(CNA_HANDLE port, cnaChecksumOffloadCapabilities* caps) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, "cnaGetChecksumOffloadCapabilities", port, &pd)) return st;
  // Unlike the getters stamped above, this one asks the back-end of every kind and does not clear
  // the record first; the checksum setter therefore passes one it has cleared itself.
  return call(D | M | V, pd, &cnaPortBackEnd::getChecksumOffloadCapabilities, cnaPortRef{port, pd}, caps);
}

// ---- statistics, link and data-centre bridging ------------------------------------------------------

namespace {

// A validating record getter: the record is zeroed (and preset) after the
// handle resolved.
template <class R, class Preset>
CNA_STATUS recordGet(const char* name, bool trace, uint8_t served, CNA_STATUS (*cnaPortBackEnd::*op)(cnaPortRef, R*),
                     uint32_t handle, R* out, Preset preset) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!out) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, name, handle, &pd)) return st;
  *out = R{};
  // The preset goes in after the clearing and before the back-end call, so the back-end can
  // overwrite it. It stays in place when the port's kind is not served.
  preset(*out);
  if (trace) LOG_TRACE("%s() %d", name, pd->portBackEnd);
  return call(served, pd, op, cnaPortRef{handle, pd}, out);
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaGetNICStatistics(CNA_HANDLE port, cnaNICStatistics* stats) {
  // A demo port gets a zeroed record together with CNA_STATUS_NOT_SUPPORTED, while the XGMAC
  // statistics below are offered to demo ports too.
  return recordGet("cnaGetNICStatistics", true, M | V, &P::getNICStatistics, port, stats, [](auto&) {});
}

CNA_EXPORT CNA_STATUS cnaGetXGMACStatistics(CNA_HANDLE port, cnaXGMACStatistics* stats) {
  return recordGet("cnaGetXGMACStatistics", true, D | M | V, &P::getXGMACStatistics, port, stats, [](auto&) {});
}

CNA_EXPORT CNA_STATUS cnaGetLinkProperties(CNA_HANDLE port, cnaLinkProperties* link) {
  // byte40 reads 224 rather than 0 unless the back-end writes it.
  return recordGet("cnaGetLinkProperties", false, D | M | V, &P::getLinkProperties, port, link,
                   [](cnaLinkProperties& l) { l.byte40 = 224; });
}

CNA_EXPORT CNA_STATUS cnaGetOperBandwidthConfig(CNA_HANDLE port, cnaBandwidthConfig* config) {
  return recordGet("cnaGetOperBandwidthConfig", false, M, &P::getOperBandwidthConfig, port, config,
                   [](cnaBandwidthConfig& c) {
                     // Five bytes are the four letters and their terminator. Ports other than
                     // device-management ones still see "None" in both fields, next to
                     // CNA_STATUS_NOT_SUPPORTED.
                     std::memcpy(c.firstGroupPriorities, "None", 5);
                     std::memcpy(c.secondGroupPriorities, "None", 5);
                   });
}

CNA_EXPORT CNA_STATUS cnaGetPortBandwidth(CNA_HANDLE port, uint32_t* mbits) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!mbits) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, "cnaGetPortBandwidth", port, &pd)) return st;
  // NIC-driver ports are answered with a fixed 10000 Mbit/s and their back-end is not asked, so
  // the figure does not follow the link.
  if (pd->portBackEnd == CNA_BACKEND_NICDRV) {
    *mbits = 10000;
    return CNA_STATUS_SUCCESS;
  }
  return call(D | M, pd, &P::getPortBandwidth, cnaPortRef{port, pd}, mbits);
}

CNA_EXPORT CNA_STATUS cnaGetFCoELinkage(CNA_HANDLE port, void** records, uint32_t* count) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  // Both outputs are required. They are cleared before the handle is parsed, so a bad handle or an
  // unserved port leaves a null pointer and a count of 0.
  if (!records || !count) return CNA_STATUS_INVALID_PARAMETER;
  *records = nullptr;
  *count = 0;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, port, &pd)) return st;
  return call(M, pd, &P::getFCoELinkage, cnaPortRef{port, pd}, records, count);
}

CNA_EXPORT CNA_STATUS cnaGetCNAParamSupportInfo(CNA_HANDLE port, uint32_t* words) {
  if (!words) return CNA_STATUS_INVALID_PARAMETER;
  // The caller must provide room for two words. They are cleared before the handle is resolved, so
  // they read 0 after a bad handle.
  words[0] = words[1] = 0;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, "cnaGetCNAParamSupportInfo", port, &pd)) return st;
  return call(M | V, pd, &P::getCNAParamSupportInfo, cnaPortRef{port, pd}, words);
}

CNA_EXPORT CNA_STATUS cnaGetDCBXCapabilities(CNA_HANDLE port, cnaDCBXCapabilities* caps) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!caps) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, port, &pd)) return st;
  static constexpr cnaDCBXCapabilities kPreset{{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}};
  *caps = kPreset;
  // For these two kinds the preset is the whole answer. A NIC-driver port's back-end gets the
  // preset record and may overwrite it.
  if (pd->portBackEnd == CNA_BACKEND_DEMO || pd->portBackEnd == CNA_BACKEND_MVLIB) return CNA_STATUS_SUCCESS;
  return call(V, pd, &P::getDCBXCapabilities, cnaPortRef{port, pd}, caps);
}

CNA_EXPORT CNA_STATUS cnaSetParityControl(CNA_HANDLE port, uint32_t value) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  // The accepted values are 0 to 3; 4 is refused before the handle is parsed.
  if (value > 3) return CNA_STATUS_OUT_OF_RANGE;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, port, &pd)) return st;
  return call(V, pd, &P::setParityControl, cnaPortRef{port, pd}, value);
}

CNA_EXPORT CNA_STATUS cnaGetParityInfo(CNA_HANDLE port, cnaParityInfo* info) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!info) return CNA_STATUS_INVALID_PARAMETER;
  *info = cnaParityInfo{};
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, port, &pd)) return st;
  return call(V, pd, &P::getParityInfo, cnaPortRef{port, pd}, info);
}

CNA_EXPORT CNA_STATUS cnaSetDCBXConfig(CNA_HANDLE port, const cnaDCBXConfig* config) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, port, &pd)) return st;
  // The caller's record goes to the back-end directly, not as a copy as in settingSet, so it must
  // stay unchanged until the call returns.
  return call(V, pd, &P::setDCBXConfig, cnaPortRef{port, pd}, config);
}

CNA_EXPORT CNA_STATUS cnaGetDCBXConfig(CNA_HANDLE port, cnaDCBXConfig* config) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  if (!config) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  // A bad handle returns here with the caller's record untouched; cnaGetParityInfo above clears
  // its record before this step.
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, port, &pd)) return st;
  *config = cnaDCBXConfig{};
  return call(V, pd, &P::getDCBXConfig, cnaPortRef{port, pd}, config);
}

CNA_EXPORT CNA_STATUS cnaGetRawDCBXTLVParams(CNA_HANDLE port, uint64_t bufferAddress, uint64_t lengthAddress,
                                             uint64_t flags) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  // The addresses arrive as 64-bit integers, not pointers. Only the length address must be
  // non-zero here; the buffer address and the flags are left to the back-end.
  if (lengthAddress == 0) return CNA_STATUS_INVALID_PARAMETER;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Parsing, nullptr, port, &pd)) return st;
  return call(V, pd, &P::getRawDCBXTLVParams, cnaPortRef{port, pd}, bufferAddress, lengthAddress, flags);
}

// ---- chip-family tests ---------------------------------------------------------------------------------

namespace {

enum class Family { Brisa, Corla, R4V, R4VGeneration, Dravent };

CNA_STATUS familyTest(const char* name, Family family, uint32_t handle, uint8_t* answer) {
  // The pointer is tested before the library flag, the reverse of most exports here, so a null
  // answer gives CNA_STATUS_INVALID_PARAMETER even when the library is not loaded.
  if (!answer) return CNA_STATUS_INVALID_PARAMETER;
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  if (CNA_STATUS st = resolvePort(Resolve::Validating, name, handle, &pd)) return st;
  // This family is told by the back-end kind alone. It must be settled before the device ID is
  // looked at, so that it does not depend on the adapter lookup below.
  if (family == Family::Dravent) {
    *answer = pd->portBackEnd == CNA_BACKEND_MVLIB ? 1 : 0;
    return CNA_STATUS_SUCCESS;
  }
  uint16_t deviceID = pd->deviceID;
  // 0 means the port record carries no device ID, and the adapter is then looked up by serial
  // number. The call also yields vendor and subsystem IDs, which are not used here.
  if (deviceID == 0) {
    uint16_t vendor = 0, subVendor = 0, sub = 0;
    if (CNA_STATUS st = getCacheAdapterDeviceID(pd->serialNumber, &vendor, &deviceID, &subVendor, &sub)) {
      // The two branches differ in the log text only; both return the lookup's status and leave
      // *answer unwritten.
      if (family == Family::R4VGeneration)
        LOG_ERROR("%s() : getCacheAdapterDeviceID() failed with error %d:%s", name, st, cnaGetStatusDescription(st));
      else
        LOG_ERROR("%s() invalid port handle - getCacheAdapterDeviceID() failed with error %d:%s", name, st,
                  cnaGetStatusDescription(st));
      return st;
    }
  }
  switch (family) {
    case Family::Brisa: *answer = isBrisaDeviceId(deviceID); break;
    case Family::Corla: *answer = isCorlaDeviceId(deviceID); break;
    case Family::R4V: *answer = isR4VDeviceId(deviceID); break;
    // Stands for R4VGeneration, as Dravent has already returned above. A new family needs its own
    // case, or it would be tested as this one.
    default: *answer = isR4VGenerationDeviceId(deviceID); break;
  }
  return CNA_STATUS_SUCCESS;
}

}  // namespace

// Each family gets two exports. The cnaGetIs form reports a status; the cnaIs form returns the
// answer itself, so its 0 can mean "no" as well as "could not be determined". Its local starts at
// 0 because familyTest writes nothing on failure.
#define CNA_FAMILY_TEST(Name)                                                                   \
  CNA_EXPORT CNA_STATUS cnaGetIs##Name##Port(CNA_HANDLE port, uint8_t* answer) {                \
    return familyTest("cnaGetIs" #Name "Port", Family::Name, port, answer);                     \
  }                                                                                             \
  CNA_EXPORT uint8_t cnaIs##Name##Port(CNA_HANDLE port) {                                       \
    uint8_t answer = 0;                                                                         \
    familyTest("cnaGetIs" #Name "Port", Family::Name, port, &answer);                           \
    return answer;                                                                              \
  }

// Defines cnaGetIsBrisaPort and cnaIsBrisaPort. The argument must be an enumerator of Family, and
// it also becomes part of the name in the log.
CNA_FAMILY_TEST(Brisa)
CNA_FAMILY_TEST(Corla)
CNA_FAMILY_TEST(R4V)
CNA_FAMILY_TEST(R4VGeneration)
CNA_FAMILY_TEST(Dravent)
