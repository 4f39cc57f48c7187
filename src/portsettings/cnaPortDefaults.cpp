// A port's Ethernet settings put back to the site's defaults: the keys
// "host.cna.ethernet.default.<os tag><name>" of the shared property file,
// each missing key falling back to a built-in value, applied with the
// setters of the port's back-end.
#include "cnaConversions.h"
#include "cnaHandles.h"
#include "cnaPortBackEnd.h"
#include "cnaPorts.h"
#include "cnaProperties.h"
#include "cnaRecords.h"
#include "cnaUtil.h"
#include "netMIVOAPIMain.h"

#define CNA_LOG_UNIT "cnaPorts"
#include "cnaLog.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

// A full key reads, for example, "host.cna.ethernet.default.win2k8.iLinkMTU": this prefix, the tag
// of the running system, then the setting's name.
constexpr char kDefaultPrefix[] = "host.cna.ethernet.default.";
// Ample for the names used below: the prefix has 26 characters, a tag 7 and
// "bOffloadIPv4LargeSendV2Enabled" 30, so that key takes 64 bytes with its terminator.
constexpr size_t kKeySize = 256;

}  // namespace

CNA_STATUS getDefaultConfigPropertyKey(const portData* port, char* out, uint64_t size, const char* name) {
  if (!port || !out || !name) return CNA_STATUS_INVALID_PARAMETER;
  // Only these two kinds have a list of defaults. For any other kind no key is built, and
  // DefaultsRun then skips the setting.
  if (port->portBackEnd != CNA_BACKEND_MVLIB && port->portBackEnd != CNA_BACKEND_NICDRV) return kCnaNotBuiltYet;
  const char* tag = isWin2k8Server() ? "win2k8." : "win2k3.";
  // The comparison is >= because the terminator needs a byte as well: "LAA" gives 26 + 7 + 3 = 36
  // characters, so a size of 36 is refused and 37 is enough. The snprintf below therefore never
  // truncates.
  if (std::strlen(kDefaultPrefix) + std::strlen(tag) + std::strlen(name) >= size) return CNA_STATUS_BUFFER_TOO_SMALL;
  std::snprintf(out, size, "%s%s%s", kDefaultPrefix, tag, name);
  return CNA_STATUS_SUCCESS;
}

namespace {

// One run of a default list: reads values and calls setters, remembering
// the first failure (a reboot request only when nothing failed otherwise).
class DefaultsRun {
 public:
  // The table may be null; set() then notes kCnaNotBuiltYet for each setter instead of calling
  // through it.
  DefaultsRun(cnaPortRef port, const cnaPortBackEnd* table) : port_(port), table_(table) {}

  // Empty only when the key could not be built, which tells the caller to skip the setter. A
  // missing property is not empty: it yields def. Any non-zero byte counts as true.
  std::optional<bool> boolean(const char* name, bool def) {
    auto key = keyOf(name);
    if (!key) return std::nullopt;
    uint8_t v = def;
    getPropertyBOOLEAN(1, key->c_str(), &v, def);
    return v != 0;
  }
  std::optional<uint32_t> number(const char* name, uint32_t def) {
    auto key = keyOf(name);
    if (!key) return std::nullopt;
    uint32_t v = def;
    getPropertyUINT32(1, key->c_str(), &v, def);
    return v;
  }
  std::optional<MACADDR> mac(const char* name) {
    auto key = keyOf(name);
    if (!key) return std::nullopt;
    char text[257] = {};
    // The fallback text is not a MAC address, so a missing key fails the conversion below and ends
    // as the all-zero address, which is still handed to the setter.
    getPropertyString(1, key->c_str(), text, sizeof text, "<Same as MAC address>");
    MACADDR m{};
    // The converter answers 1 for a MAC address, 0 for any other text.
    if (!cnaStrToMACAddr(text, &m)) m = MACADDR{};
    return m;
  }

  // The setter of the back-end table; 29 when the back-end serves none.
  template <class... Args, class... Given>
  void set(const char* setter, CNA_STATUS (*cnaPortBackEnd::*member)(cnaPortRef, Args...), Given... args) {
    auto fn = table_ ? table_->*member : nullptr;
    note(setter, fn ? fn(port_, args...) : kCnaNotBuiltYet);
  }
  // A failure does not stop the run: the remaining settings are still tried. With the results
  // reboot, error A, error B, the run answers A; with reboot and successes only, it answers
  // CNA_STATUS_REBOOT_REQUIRED. Reboot requests are logged like errors.
  void note(const char* setter, CNA_STATUS st) {
    if (st == CNA_STATUS_SUCCESS) return;
    LOG_ERROR("%s() returned error %lu:%s", setter, static_cast<unsigned long>(st), cnaGetStatusDescription(st));
    if (st == CNA_STATUS_REBOOT_REQUIRED)
      reboot_ = true;
    else if (first_ == CNA_STATUS_SUCCESS)
      first_ = st;
  }
  CNA_STATUS result() const {
    if (first_) return first_;
    return reboot_ ? CNA_STATUS_REBOOT_REQUIRED : CNA_STATUS_SUCCESS;
  }

  // The large-send mask of the three keys.
  std::optional<uint32_t> largeSendMask(bool v2Default) {
    // One mask carries all three switches, so one key that cannot be built drops the whole mask.
    // With every switch on it is 2 + 4 + 8 = 14; with only the IPv4 defaults of the NIC-driver
    // list on win2k3 it is 2 + 4 = 6.
    auto a = boolean("bOffloadIPv4LargeSendEnabled", true);
    auto b = boolean("bOffloadIPv4LargeSendV2Enabled", v2Default);
    auto c = boolean("bOffloadIPv6LargeSendV2Enabled", isWin2k8Server());
    if (!a || !b || !c) return std::nullopt;
    return (*a ? 0x2u : 0u) | (*b ? 0x4u : 0u) | (*c ? 0x8u : 0u);
  }
  // The five checksum keys into fields [2], [3], [4], [5] and [1].
  void checksums() {
    // The IPv6 default of 0 passes the list check of cnaSetChecksumOffloadConfig_V2, and where
    // that function handles IPv6 it means "keep the current value".
    const uint32_t v6 = isWin2k8Server() ? 5 : 0;
    auto tcp4 = number("iOffloadTCPIPv4Checksum", 5), tcp6 = number("iOffloadTCPIPv6Checksum", v6);
    auto udp4 = number("iOffloadUDPIPv4Checksum", 5), udp6 = number("iOffloadUDPIPv6Checksum", v6);
    auto ip4 = number("iOffloadIPv4Checksum", 5);
    if (!tcp4 || !tcp6 || !udp4 || !udp6 || !ip4) return;
    // checksumOffload stays 0 here, so the setter below always finds a field to keep and reads the
    // port's live values before it writes.
    cnaChecksumOffloadConfig c{};
    c.TCPv4Offload = *tcp4;
    c.TCPv6Offload = *tcp6;
    c.UDPv4Offload = *udp4;
    c.UDPv6Offload = *udp6;
    c.IPv4Offload = *ip4;
    // This goes through the export, not the back-end table, because the export checks the values
    // against the port's capabilities and fills in the zero fields.
    note("cnaSetChecksumOffloadConfig_V2", cnaSetChecksumOffloadConfig_V2(port_.handle, &c, 0));
  }
  static cnaWOLConfig wol(bool on) {
    cnaWOLConfig w{};
    w.enabled = on;
    w.wakeUpOptions = 1;
    return w;
  }

 private:
  // Turns every key failure into an empty optional, so the readers above need a single test and no
  // status of their own.
  std::optional<std::string> keyOf(const char* name) {
    char key[kKeySize];
    if (getDefaultConfigPropertyKey(port_.data, key, sizeof key, name) != CNA_STATUS_SUCCESS) return std::nullopt;
    return std::string(key);
  }

  cnaPortRef port_;
  const cnaPortBackEnd* table_;
  CNA_STATUS first_ = CNA_STATUS_SUCCESS;
  // Kept apart from first_ so that a real failure noted after a reboot request still wins in
  // result().
  bool reboot_ = false;
};

using B = cnaPortBackEnd;
// Both lists pass this as the reset byte of every setter that takes one. The NIC-driver list
// instead applies its changes in one step with activateConfigParameters.
constexpr uint8_t kNoReset = 0;

// Flow control, RSS, wake-on-LAN and large send, which both lists set in
// this order; prefix names the back-end's setters in the log.
void flowRssWolLargeSend(DefaultsRun& r, const char* prefix, bool flowDefault, bool largeSendV2Default) {
  // A std::string, so that the setter names can be joined below. Each joined name is a temporary
  // that lives until its r.set() statement ends, long enough for the log call inside.
  const std::string p = prefix;
  // The property is a switch but the setter takes a mode: true is sent as 5 and false as 1. A
  // missing key thus gives 1 in the device-management list and 5 in the NIC-driver list.
  if (auto v = r.boolean("bLinkFlowControlEnabled", flowDefault))
    r.set((p + "SetFlowControl").c_str(), &B::setFlowControl, uint32_t(*v ? 5 : 1), kNoReset);
  if (auto v = r.boolean("bRSSEnabled", true))
    r.set((p + "SetRSSModeEnabled").c_str(), &B::setRSSModeEnabled, uint8_t(*v), kNoReset);
  if (auto v = r.boolean("bWOLEnabled", true)) {
    // A named local because the setter takes a pointer: the record must outlive the call.
    cnaWOLConfig w = DefaultsRun::wol(*v);
    r.set((p + "SetWOLConfig").c_str(), &B::setWOLConfig, static_cast<const cnaWOLConfig*>(&w), kNoReset);
  }
  if (auto m = r.largeSendMask(largeSendV2Default))
    r.set((p + "SetLargeSendOffloadEnabled").c_str(), &B::setLargeSendOffloadEnabled, *m, kNoReset);
}

CNA_STATUS deviceManagementDefaults(DefaultsRun& r) {
  if (auto v = r.boolean("bHeaderDataSplit", false))
    r.set("mvSetHeaderDataSplitEnabled", &B::setHeaderDataSplitEnabled, uint8_t(*v), kNoReset);
  if (auto rx = r.boolean("bEnableJumboRX", false)) {
    // Both directions travel in one record, so nothing is sent unless both keys could be built.
    if (auto tx = r.boolean("bEnableJumboTX", false)) {
      cnaJumboFramesConfig j{};
      j.rxEnabled = *rx;
      j.txEnabled = *tx;
      r.set("mvSetJumboFramesConfig", &B::setJumboFramesConfig, static_cast<const cnaJumboFramesConfig*>(&j),
            kNoReset);
    }
  }
  flowRssWolLargeSend(r, "mv", false, isWin2k8Server());
  if (auto m = r.mac("LAA")) r.set("mvSetConfigLocalAdminAddress", &B::setConfigLocalAdminAddress, *m, kNoReset);
  if (auto v = r.number("iPortFlowControl", 5)) r.set("mvSetPriorityFlowControl", &B::setPriorityFlowControl, *v, kNoReset);
  r.checksums();
  if (auto v = r.number("iVlanID", 0)) r.set("mvSetPortVLANID", &B::setPortVLANID, *v, kNoReset);
  return r.result();
}

CNA_STATUS nicDriverDefaults(DefaultsRun& r) {
  // The defaults for flow control and large send V2 are on here whatever the system, whereas the
  // device-management list has flow control off and ties large send V2 to the win2k8 test.
  flowRssWolLargeSend(r, "vk", true, true);
  if (auto v = r.boolean("bIntModeration", false))
    r.set("vkSetInterruptModerationEnabled", &B::setInterruptModerationEnabled, uint8_t(*v), kNoReset);
  if (auto v = r.boolean("bLroEnabled", true))
    r.set("vkSetLargeReceiveOffloadEnabled", &B::setLargeReceiveOffloadEnabled, uint8_t(*v), kNoReset);
  if (auto m = r.mac("LAA")) r.set("vkSetConfigLocalAdminAddress", &B::setConfigLocalAdminAddress, *m, kNoReset);
  if (auto v = r.number("iLinkMTU", 1514)) r.set("vkSetMTU", &B::setMTU, *v, kNoReset);
  if (auto v = r.number("iMaxSizeJumboRX", 4096)) r.set("vkSetMaxJumboBuffers", &B::setMaxJumboBuffers, *v, kNoReset);
  if (auto v = r.number("iReceiveBuffers", 16384))
    r.set("vkSetReceiveBufferCount", &B::setReceiveBufferCount, *v, kNoReset);
  if (auto v = r.number("iTransmitBuffers", 1024))
    r.set("vkSetTransmitBufferCount", &B::setTransmitBufferCount, *v, kNoReset);
  r.checksums();
  if (auto v = r.number("iCompletionQSize", 16384))
    r.set("vkSetRxCompletionQueueSize", &B::setRxCompletionQueueSize, *v, kNoReset);
  if (auto v = r.number("iRSSRings", 2)) r.set("vkSetRSSRingCount", &B::setRSSRingCount, *v, kNoReset);
  if (auto v = r.number("iVlanID", 0)) r.set("vkSetPortVLANID", &B::setPortVLANID, *v, kNoReset);
  if (auto v = r.boolean("bPVlanTag", true))
    r.set("vkSetVLANTaggingEnabled", &B::setVLANTaggingEnabled, uint8_t(*v), kNoReset);
  if (auto v = r.number("iPortPriorityFlowControl", 5))
    r.set("vkSetPriorityFlowControl", &B::setPriorityFlowControl, *v, kNoReset);
  if (auto v = r.boolean("bHealthMonitoringEnabled", true))
    r.set("vkSetHealthMonitoringEnabled", &B::setHealthMonitoringEnabled, uint8_t(*v), kNoReset);
  // The driver applies the pending changes at once.
  r.set("vkActivateConfigParameters", &B::activateConfigParameters);
  // Written after the activation above, so this setting is not among the changes that call
  // applies.
  if (auto v = r.boolean("bPXEEnabled", true)) r.set("vkSetPXEEnabled", &B::setPXEEnabled, uint8_t(*v), kNoReset);
  return r.result();
}

}  // namespace

CNA_EXPORT CNA_STATUS cnaSetPortDefaultConfigParameters(CNA_HANDLE portHandle) {
  if (!gLibraryLoaded) return CNA_STATUS_LIBRARY_NOT_LOADED;
  portData* pd = nullptr;
  // The handle is parsed before demo mode is looked at, so a bad handle is reported as such in
  // demo mode too.
  if (cnaParsePortHandle(portHandle, &pd) != CNA_STATUS_SUCCESS) return CNA_STATUS_INVALID_HANDLE;
  if (gDemoMode) return CNA_STATUS_NOT_SUPPORTED;
  // The run lives for this call only, so failures and reboot requests of one port never reach the
  // result of another.
  DefaultsRun run({portHandle, pd}, cnaPortBackEndOf(pd->portBackEnd));
  switch (pd->portBackEnd) {
    case CNA_BACKEND_MVLIB: return deviceManagementDefaults(run);
    case CNA_BACKEND_NICDRV: return nicDriverDefaults(run);
    default: return CNA_STATUS_NOT_SUPPORTED;
  }
}
