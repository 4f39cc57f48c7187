// Saving and restoring the team and VLAN set-up of a host with 16 failsafe
// teams of 8 members (32 four-port adapters) and 64 tagged VLANs each, beside
// the floors of writing and reading the file alone.
#include "TeamFileFixtures.h"
#include "cnaTeamFile.h"
#include "netMIVOAPI.h"
#include "sim/SimHost.h"
#include "sim/teaming.h"
#include "wzhw.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kTeams = 16, kMembers = 8, kVlans = 64;

std::string gDir;

void installHost() {
  if (!gDir.empty()) std::filesystem::remove_all(gDir);
  gDir = (std::filesystem::temp_directory_path() / "bench_teamfile").string();
  std::filesystem::create_directories(gDir);
  sim::SimHost h = sim::SimHost::create(gDir);
  h.setTimeScale(0);
  std::vector<std::string> ports;
  for (uint32_t a = 0; a < kTeams * kMembers / 4; ++a) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "RFE%05u", a);
    sim::AdapterSpec desc = sim::makeAdapter(wzhw::kBrisaIds[0], serial, 4);
    h.addBrisaAdapter(desc);
    for (const sim::PortSpec& p : desc.ports) ports.push_back(p.name);
  }
  fixtures::addPortMacs(h);
  sim::installTeaming(h);
  h.edit([&](sim::Node& root) {
    for (uint32_t t = 0; t < kTeams; ++t) {
      sim::TeamSpec team;
      team.name = "Team " + std::to_string(t);
      team.type = 1;
      team.failback = 1;
      for (uint32_t m = 0; m < kMembers; ++m) team.members.push_back(ports[t * kMembers + m]);
      for (uint32_t v = 1; v <= kVlans; ++v) team.vlans.push_back({"T" + std::to_string(t) + "V" + std::to_string(v), v, true});
      sim::addTeam(root, team);
    }
  });
  h.install();
}

size_t teamCount() {
  cnaInterface* list = nullptr;
  uint32_t count = 0;
  size_t teams = 0;
  if (cnaGetInterfaces(&list, &count) == 0)
    for (uint32_t i = 0; i < count; ++i) teams += list[i].isTeam;
  cnaFreeMem(list);
  return teams;
}

uint32_t goOn(CNA_RESTORE_PROBLEM*) { return 0; }

void BM_SaveTeamsAndVlans(benchmark::State& state) {
  installHost();
  cnaLoadLibrary();
  const std::string path = gDir + "/teams.xml";
  for (auto _ : state) {
    if (CNA_STATUS st = cnaSaveConfigToFile(path.c_str())) {
      state.SkipWithError(("the save failed with " + std::to_string(st)).c_str());
      break;
    }
  }
  state.counters["bytes"] = double(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0);
  cnaFreeLibrary();
}
BENCHMARK(BM_SaveTeamsAndVlans)->Unit(benchmark::kMillisecond);

void BM_RestoreTeamsAndVlans(benchmark::State& state) {
  installHost();
  cnaLoadLibrary();
  const std::string path = gDir + "/teams.xml";
  if (CNA_STATUS st = cnaSaveConfigToFile(path.c_str())) {
    state.SkipWithError(("the save failed with " + std::to_string(st)).c_str());
    cnaFreeLibrary();
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    sim::update([](sim::Node& root) { root.child("teaming")->removeIf([](const sim::Node& n) { return n.name == "team"; }); });
    state.ResumeTiming();
    CNA_STATUS st = cnaRestoreConfigFromFile(path.c_str(), goOn);
    state.PauseTiming();
    if (st != 0 || teamCount() != kTeams) {
      state.SkipWithError(("the restore failed with " + std::to_string(st)).c_str());
      break;
    }
    state.ResumeTiming();
  }
  cnaFreeLibrary();
}
BENCHMARK(BM_RestoreTeamsAndVlans)->Unit(benchmark::kMillisecond);

// Floors: writing and reading a document of the same set-up alone, without
// asking the host for anything or building anything on it.
TeamFile sameSetUp() {
  TeamFile f;
  for (uint32_t t = 0; t < kTeams; ++t) {
    TeamFileTeam team;
    team.name = "Team " + std::to_string(t);
    team.config.Mode = CNA_TEAM_ACTIVE_BACKUP;
    std::snprintf(team.config.u.activeBackup.UName, 128, "%s", team.name.c_str());
    for (uint32_t m = 0; m < kMembers; ++m) {
      char mac[24];
      std::snprintf(mac, sizeof mac, "02:5a:1d:00:%02x:%02x", t, m);
      team.members.push_back(TeamFilePort{{}, mac, nullptr});
    }
    team.properties.properties.assign(11, TeamFileProperty{1, 0, 3, 1, "Enabled"});
    team.vlans.present = true;
    team.vlans.type = 1;
    team.vlans.key = team.name;
    for (uint32_t v = 1; v <= kVlans; ++v) {
      TeamFileVlan vlan;
      vlan.name = "T" + std::to_string(t) + "V" + std::to_string(v);
      vlan.id = uint16_t(v);
      vlan.tagged = 1;
      vlan.ip.present = true;
      team.vlans.vlans.push_back(vlan);
    }
    f.teams.push_back(team);
  }
  return f;
}

void BM_TeamFileWriteFloor(benchmark::State& state) {
  const TeamFile file = sameSetUp();
  const std::string path = (std::filesystem::temp_directory_path() / "bench_teamfile_floor.xml").string();
  for (auto _ : state)
    if (writeTeamFile(path.c_str(), file) != 0) return state.SkipWithError("the write failed");
  std::filesystem::remove(path);
}
BENCHMARK(BM_TeamFileWriteFloor)->Unit(benchmark::kMillisecond);

void BM_TeamFileReadFloor(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "bench_teamfile_floor.xml").string();
  if (writeTeamFile(path.c_str(), sameSetUp()) != 0) return state.SkipWithError("the write failed");
  for (auto _ : state) {
    TeamFileDocument document;
    TeamFile file;
    if (readTeamFile(path.c_str(), document, file) != 0 || file.teams.size() != kTeams)
      return state.SkipWithError("the read failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_TeamFileReadFloor)->Unit(benchmark::kMillisecond);

}  // namespace
