// wzvt.exe: the maker's legacy teaming utility, answering from the teams of
// the simulated host's teaming driver (sim/teaming.h).
//   wzvt.exe -v                          driver name, date and version
//   wzvt.exe -l -n                       adapters with their MACs
//   wzvt.exe -l -t                       teams with their members
//   wzvt.exe <adapter> -t -c <n> <type>  create team n with the adapter
//   wzvt.exe <adapter> -t -a <n> <type>  add the adapter to team n
//   wzvt.exe -t -d <n> <type>            delete team n
//   wzvt.exe -t -v|-k <n> <type> <vid>   add or remove a VLAN of team n
//   wzvt.exe <adapter> -a -a|-r <vid>    add or remove a VLAN of an adapter
// Changes answer "Error 0x<code>", 0 on success. Faults: "wzvt.result"
// answers that code and changes nothing, "wzvt.noResult" leaves the result line out.
#include "sim/interfaces.h"
#include "sim/state.h"
#include "sim/teaming.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

enum : uint32_t { kOk = 0, kNoAdapter = 2, kNoTeam = 3, kBadType = 4, kTeamExists = 5, kInTeam = 6, kVlanExists = 7,
                  kNoVlan = 8, kGenFailure = 31 };

// The utility's team types and the driver's.
uint32_t toolType(uint64_t driverType) { return sim::legacyTeamType(driverType); }
uint32_t driverType(uint32_t type) {
  switch (type) {
    case 3: return 1;
    case 2: return 5;
    case 4: return 2;
    default: return 0;
  }
}

int version() {
  std::string text = "Tarvex Teaming Utility (simulated host)\n";
  sim::read([&](const sim::Node& root) {
    const sim::Node* d = root.child("vtdriver");
    if (!d) return;
    text += "Driver Name: " + d->get("name") + "\n";
    text += "Driver Date: " + d->get("date") + "\n";
    text += "Driver Version: " + d->get("version") + "\n";
  });
  out(text);
  return 0;
}

// Adapters of the teaming driver; without it, the NIC instances of wznic.
int listAdapters() {
  std::string text;
  sim::read([&](const sim::Node& root) {
    const sim::Node* t = root.child("teaming");
    std::vector<const sim::Node*> adapters;
    if (t) adapters = t->all("adapter");
    bool teaming = !adapters.empty();
    if (!teaming)
      if (const sim::Node* wz = root.child("wznic")) adapters = wz->all("nic");
    for (const sim::Node* a : adapters) {
      auto mac = sim::macFromText(a->get("mac"));
      if (!mac) continue;
      std::string name = teaming ? a->get("toolName") : a->get("name");
      text += name + " Tarvex NIC Mac Addr: " + sim::macToText(mac->data()) + "\n";
    }
  });
  out(text);
  return 0;
}

uint32_t teamNumber(const sim::Node& teaming, const sim::Node& team) { return sim::legacyTeamNumber(teaming, team); }

int listTeams() {
  std::string text;
  sim::read([&](const sim::Node& root) {
    const sim::Node* t = root.child("teaming");
    if (!t) return;
    for (const sim::Node* team : t->all("team")) {
      uint32_t type = toolType(team->getU("type"));
      if (!type) continue;
      std::string members;
      uint32_t size = 0;
      for (const sim::Node* m : team->all("member")) {
        const sim::Node* a = t->find("adapter", "guid", m->get("guid"), true);
        if (!a) continue;
        members += "  " + a->get("toolName");
        ++size;
      }
      char line[160];
      std::snprintf(line, sizeof line, "Team Id: %u\tType: %u\tSize: %u\t\n", teamNumber(*t, *team), type, size);
      text += "Team Name: " + team->get("name") + "\n" + line + "Adapter(s):" + members + "\n";
    }
  });
  out(text);
  return 0;
}

sim::Node* teamByNumber(sim::Node& t, uint32_t n) {
  for (sim::Node* team : t.all("team"))
    if (toolType(team->getU("type")) && teamNumber(t, *team) == n) return team;
  return nullptr;
}

bool teamed(const sim::Node& t, const std::string& guid) {
  for (const sim::Node* team : t.all("team"))
    if (team->find("member", "guid", guid, true)) return true;
  return false;
}

void addVlan(sim::Node& root, sim::Node& team, uint32_t vid) {
  team.add("vlan")
      .set("guid", sim::newGuidText(root))
      .set("name", "Vlan" + std::to_string(vid))
      .setU("tagged", vid ? 1 : 0)
      .setU("vlanId", vid);
}

uint32_t change(const std::vector<std::string>& a) {
  auto num = [&](size_t i) { return static_cast<uint32_t>(std::strtoul(a[i].c_str(), nullptr, 10)); };
  uint32_t result = kOk;
  const bool written = sim::update([&](sim::Node& root) {
    sim::Node& t = root.ensure("teaming");
    auto adapter = [&](const std::string& name) { return t.find("adapter", "toolName", name, true); };
    if (a.size() == 5 && a[1] == "-t" && (a[2] == "-c" || a[2] == "-a")) {
      sim::Node* ad = adapter(a[0]);
      uint32_t n = num(3), type = driverType(num(4));
      sim::Node* team = teamByNumber(t, n);
      if (!ad) return void(result = kNoAdapter);
      if (!type) return void(result = kBadType);
      if (teamed(t, ad->get("guid"))) return void(result = kInTeam);
      if (a[2] == "-c") {
        if (team) return void(result = kTeamExists);
        team = &t.add("team");
        team->set("guid", sim::newGuidText(root)).setU("type", type).set("name", "Team " + std::to_string(n));
        team->setU("toolNumber", n);
      } else if (!team) {
        return void(result = kNoTeam);
      }
      team->add("member").set("guid", ad->get("guid"));
    } else if (a.size() == 4 && a[0] == "-t" && a[1] == "-d") {
      sim::Node* team = teamByNumber(t, num(2));
      if (!team) return void(result = kNoTeam);
      std::string g = team->get("guid");
      t.removeIf([&](const sim::Node& n) { return n.name == "team" && n.get("guid") == g; });
    } else if (a.size() == 5 && a[0] == "-t" && (a[1] == "-v" || a[1] == "-k")) {
      sim::Node* team = teamByNumber(t, num(2));
      uint32_t vid = num(4);
      if (!team) return void(result = kNoTeam);
      bool has = team->find("vlan", "vlanId", std::to_string(vid)) != nullptr;
      if (a[1] == "-v") {
        if (has) return void(result = kVlanExists);
        addVlan(root, *team, vid);
      } else {
        if (!has) return void(result = kNoVlan);
        team->removeIf([&](const sim::Node& n) { return n.name == "vlan" && n.getU("vlanId") == vid; });
      }
    } else if (a.size() == 4 && a[1] == "-a" && (a[2] == "-a" || a[2] == "-r")) {
      sim::Node* ad = adapter(a[0]);
      uint32_t vid = num(3);
      if (!ad) return void(result = kNoAdapter);
      std::string g = ad->get("guid");
      sim::Node* carrier = nullptr;
      for (sim::Node* team : t.all("team"))
        if (team->getU("type") == 4 && team->find("member", "guid", g, true)) carrier = team;
      if (a[2] == "-a") {
        if (!carrier && teamed(t, g)) return void(result = kInTeam);
        if (carrier && carrier->find("vlan", "vlanId", std::to_string(vid))) return void(result = kVlanExists);
        if (!carrier) {
          carrier = &t.add("team");
          carrier->set("guid", sim::newGuidText(root)).setU("type", 4).set("name", ad->get("name"));
          carrier->add("member").set("guid", g);
        }
        addVlan(root, *carrier, vid);
      } else {
        if (!carrier || !carrier->removeIf([&](const sim::Node& n) { return n.name == "vlan" && n.getU("vlanId") == vid; }))
          return void(result = kNoVlan);
        if (!carrier->child("vlan")) {
          std::string cg = carrier->get("guid");
          t.removeIf([&](const sim::Node& n) { return n.name == "team" && n.get("guid") == cg; });
        }
      }
    } else {
      result = kBadType;
    }
    // The driver makes and removes its miniports and parameters at once.
    if (result == kOk) sim::syncTeamingInterfaces(root);
  });
  // A change the host could not keep: the driver's general failure.
  return written || result != kOk ? result : kGenFailure;
}

// A listing set by a test (teaming/toolListing [option, text]) replaces the real one.
bool cannedListing(const std::string& option) {
  std::string text;
  bool found = false;
  sim::read([&](const sim::Node& root) {
    const sim::Node* t = root.child("teaming");
    const sim::Node* l = t ? t->find("toolListing", "option", option) : nullptr;
    if (l) {
      text = l->get("text");
      found = true;
    }
  });
  if (found) out(text);
  return found;
}

int run(const std::vector<std::string>& a) {
  if (a.size() == 2 && a[0] == "-l" && cannedListing(a[1])) return 0;
  if (a.size() == 1 && a[0] == "-v") return version();
  if (a.size() == 2 && a[0] == "-l" && a[1] == "-n") return listAdapters();
  if (a.size() == 2 && a[0] == "-l" && a[1] == "-t") return listTeams();
  if (a.size() >= 4) {
    if (sim::currentFault("wzvt.noResult")) {
      out("Command accepted\n");
      return 0;
    }
    auto f = sim::currentFault("wzvt.result");
    uint32_t code = f ? *f : change(a);
    char line[32];
    std::snprintf(line, sizeof line, "Error 0x%x\n", code);
    out(line);
    return 0;
  }
  out("usage: wzvt.exe -v | -l -n | -l -t | [adapter] -t|-a ...\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int code = 1;
  if (sim::read([](const sim::Node&) {}))
    code = run(std::vector<std::string>(argv + 1, argv + argc));
  else
    out("Error: " + sim::hostProblem() + "\n");
  // The output is whole: the caller stops reading now, not once this
  // process has been torn down.
  std::fclose(stdout);
  return code;
}
