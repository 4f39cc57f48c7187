#include "TeamingHost.h"

#include "cnaConversions.h"
#include "plat/host.h"
#include "sim/state.h"
#include "wzhw.h"

#include <cstdio>

namespace {

std::string hardwareId(uint16_t vendor, uint16_t device, uint16_t subsysVendor) {
  char id[80];
  std::snprintf(id, sizeof id, "PCI\\VEN_%4.4X&DEV_%4.4X&SUBSYS_0001%4.4X&REV_54", vendor, device, subsysVendor);
  return id;
}

}  // namespace

sim::SimHost TeamingHost::buildHost(const std::string& folder) {
  auto h = sim::SimHost::create(folder);
  sim::installTeaming(h);
  h.edit([&](sim::Node& root) {
    using wzhw::kVendorId;
    sim::TeamingAdapterSpec cna{kCna, "Tarvex R4V NIC #1", hardwareId(kVendorId, wzhw::kR4VIds[0], kVendorId)};
    cna.mac = "02:5a:1d:00:00:01";
    cna.cna = true;
    cna.nicIdA = 1;
    sim::TeamingAdapterSpec plain{kPlain, "Tarvex Corla NIC #1", hardwareId(kVendorId, wzhw::kCorlaIds[1], kVendorId)};
    plain.mac = "02:5a:1d:00:00:02";
    plain.nicIdA = 2;
    sim::TeamingAdapterSpec part1{kPart1, "Tarvex Brisa NIC #1", hardwareId(kVendorId, wzhw::kBrisaIds[0], kVendorId)};
    part1.mac = "02:5a:1d:00:00:03";
    part1.npar = true;
    part1.nicIdA = 3;
    part1.nicIdB = 0x3300;
    sim::TeamingAdapterSpec part2 = part1;
    part2.guid = kPart2;
    part2.name = "Tarvex Brisa NIC #2";
    part2.mac = "02:5a:1d:00:00:04";
    sim::TeamingAdapterSpec foreign{kForeign, "Gigabit PCIe Network Controller",
                                    hardwareId(wzhw::kOtherVendorId, 0x0A21, wzhw::kOtherVendorId)};
    foreign.mac = "02:7a:1e:00:00:05";
    foreign.directBind = false;
    for (const auto* a : {&cna, &plain, &part1, &part2, &foreign}) sim::addTeamingAdapter(root, *a);
    sim::TeamSpec t;
    t.name = "Production";
    t.type = kVkTeamFailsafe;
    t.members = {kCna, kPlain};
    t.vlans = {{"Vlan10", 10, true}, {"Native", 0, false}};
    t.mac = "02:5a:1d:aa:00:01";
    team_ = sim::addTeam(root, t);
  });
  return h;
}

GUID TeamingHost::guid(const std::string& text) {
  GUID g{};
  cnaStrToGUID(text.c_str(), &g);
  return g;
}

std::string TeamingHost::text(const GUID& g) { return cnaGUIDToStr(&g); }

std::string TeamingHost::attr(const std::string& teamGuid, const std::string& key) {
  std::string v;
  sim::update([&](sim::Node& root) {
    if (const sim::Node* t = sim::findTeam(root, teamGuid)) v = t->get(key);
  });
  return v;
}

uint64_t TeamingHost::teamingValue(const std::string& key) {
  return sim::readValue<uint64_t>([&](const sim::Node& root) {
    const sim::Node* t = root.child("teaming");
    return t ? t->getU(key) : 0;
  });
}

void TeamingHost::holdLock(const std::string& holder) {
  sim::update([&](sim::Node& root) { root.ensure("teaming").set("lockHolder", holder); });
}

void TeamingHost::setLockWait(uint32_t retries) {
  plat::regSetValue("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VkAncs\\Parameters", "NetConfLockWait",
                    plat::RegValue::ofDword(retries));
}
