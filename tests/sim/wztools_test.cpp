/*
 * Runs the wz_* calls against a simulated host and compares the statuses and values they give with
 * what was put into that host. The fixture describes one two-port adapter, keeps its port names
 * and the second port's permanent address, and opens handles by those names. Tests then change the
 * host through sim::update, a separate process or a rebuild followed by reinstall, and look at
 * what the next call answers. A test that makes another host current has to switch back before it
 * ends.
 */
#include "TestHost.h"

#include "wzhw.h"
#include "wztools.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A host with one Corla adapter of two ports whose second port carries an
// address of its own in the adapter's address list.
class WZtoolsTest : public TestHost {
 protected:
  // Called again by tests that need a fresh or altered host, which then pass the result to
  // reinstall. Each call refills names and perm1, so they match the host built last.
  sim::SimHost buildHost(const std::string& folder) override {
    sim::AdapterSpec a = sim::makeAdapter(wzhw::kCorlaIds[2], "CRL-TEST-0001", 2);
    a.chipRevision = 88;
    a.driverVersion = "5.2.6.1";
    a.activeFw = "4.12.3";
    a.flashFw = "4.12.4";
    a.windows5xDriver = true;
    // Function number 3 and port number 1 differ, so a getter that gave one for the other would
    // fail.
    a.ports[1].pciFunction = 3;
    a.ports[1].portNumber = 1;
    a.ports[1].currentMac = {0x02, 0, 0, 0, 0, 0x42};
    a.ports[1].camramMac = {0x02, 0x5a, 0x1d, 0x99, 0x88, 0x77};
    a.ports[1].linkUp = false;
    names = {a.ports[0].name, a.ports[1].name};
    perm1 = a.ports[1].permanentMac;
    auto h = sim::SimHost::create(folder);
    h.addCorlaAdapter(a);
    return h;
  }

  // The ASSERT macros return without a value, so a function that returns a handle has to use
  // EXPECT; after a failed open the test goes on. The caller closes the handle.
  WZ_HANDLE open(size_t port) {
    WZ_HANDLE h = nullptr;
    EXPECT_EQ(wz_open_handle(names[port].c_str(), &h), WZ_STATUS_SUCCESS);
    return h;
  }

  // Indexed in adapter order, which is also the order wz_get_adapter_ports must list the ports in.
  std::vector<std::string> names;
  sim::Mac perm1{};
};

TEST_F(WZtoolsTest, ListsThePortsOfTheHost) {
  char list[WZ_MAX_PORTS][WZ_PORT_NAME_LEN] = {};
  // Starts at a wrong value, so the 2 below must have been written by the call.
  uint32_t count = 99;
  ASSERT_EQ(wz_get_adapter_ports(list, &count), WZ_STATUS_SUCCESS);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(names[0], list[0]);
  EXPECT_EQ(names[1], list[1]);
}

TEST_F(WZtoolsTest, IdentityOfAnOpenPort) {
  WZ_HANDLE h = open(1);
  ASSERT_NE(h, nullptr);
  uint32_t u = 0;
  char text[WZ_TEXT_LEN];
  ASSERT_EQ(wz_get_port_number(h, &u), WZ_STATUS_SUCCESS);
  EXPECT_EQ(u, 1u);
  ASSERT_EQ(wz_get_functn_id(h, &u), WZ_STATUS_SUCCESS);
  EXPECT_EQ(u, 3u);
  ASSERT_EQ(wz_get_chip_model(h, &u), WZ_STATUS_SUCCESS);
  EXPECT_EQ(u, wzhw::kCorlaIds[2]);
  ASSERT_EQ(wz_get_chip_revision_bin(h, &u), WZ_STATUS_SUCCESS);
  EXPECT_EQ(u, 88u);
  ASSERT_EQ(wz_IsWindows5xDriverActive(h, &u), WZ_STATUS_SUCCESS);
  EXPECT_EQ(u, 1u);
  // These getters share one signature, so one loop covers them. The active and the flash firmware
  // versions differ in the last digit, which would expose a mix-up of the two.
  const std::pair<WZ_STATUS (*)(WZ_HANDLE, char*), const char*> texts[] = {
      {wz_get_serial_id, "CRL-TEST-0001"},      {wz_get_driver_version, "5.2.6.1"},
      {wz_get_active_fw_version, "4.12.3"},     {wz_get_fw_flash_version, "4.12.4"},
  };
  for (const auto& [fn, want] : texts) {
    ASSERT_EQ(fn(h, text), WZ_STATUS_SUCCESS);
    EXPECT_STREQ(text, want);
  }
  ASSERT_EQ(wz_get_adapter_model(h, text), WZ_STATUS_SUCCESS);
  EXPECT_NE(std::string(text).find("CNA"), std::string::npos);
  ASSERT_EQ(wz_get_link_status(h, &u), WZ_STATUS_SUCCESS);
  EXPECT_EQ(u, 1u);  // down
  EXPECT_EQ(wz_close_handle(h), WZ_STATUS_SUCCESS);
}

TEST_F(WZtoolsTest, HandlesOpenByNameWithoutRegardToCase) {
  std::string lower = names[0];
  // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  WZ_HANDLE h = nullptr;
  ASSERT_EQ(wz_open_handle(lower.c_str(), &h, 0, 0, 0), WZ_STATUS_SUCCESS);
  uint32_t active = 0;
  // This query takes a port name as well as a handle, and needs no open handle in the first form.
  EXPECT_EQ(wz_IsWindows5xDriverActive(names[0].c_str(), &active), WZ_STATUS_SUCCESS);
  EXPECT_EQ(active, 1u);
  EXPECT_EQ(wz_close_handle(h), WZ_STATUS_SUCCESS);
  // A closed handle is refused.
  uint32_t u = 0;
  EXPECT_EQ(wz_get_port_number(h, &u), WZ_STATUS_INVALID_HANDLE);
  EXPECT_EQ(wz_close_handle(h), WZ_STATUS_INVALID_HANDLE);
  // Any non-null value will do: the check below then proves that a failed open sets the handle to
  // null.
  WZ_HANDLE none = reinterpret_cast<WZ_HANDLE>(&u);
  EXPECT_EQ(wz_open_handle("{NO-SUCH-PORT}", &none), WZ_STATUS_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
}

// Closed devices are kept for later opens: handles stay distinct while open,
// each closes once, and only a handle the stand-in gave out is taken.
TEST_F(WZtoolsTest, ManyHandlesOpenAtOnceStayDistinctAndCloseOnce) {
  constexpr size_t kOpen = 100;  // more than the first block of devices
  std::vector<WZ_HANDLE> handles;
  // The second round opens after all 100 handles of the first were closed, so it runs on devices
  // that were kept.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (size_t i = 0; i < kOpen; ++i) handles.push_back(open(i % 2));
    std::vector<WZ_HANDLE> sorted = handles;
    // Sorting brings equal handles next to each other, so adjacent_find reports any duplicate.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (size_t i = 0; i < kOpen; ++i) {
      uint32_t fn = 0;
      ASSERT_EQ(wz_get_functn_id(handles[i], &fn), WZ_STATUS_SUCCESS);
      // Even indexes opened port 0 with function 0, odd ones port 1 with function 3; handles[7],
      // for example, must answer 3.
      EXPECT_EQ(fn, i % 2 ? 3u : 0u);
    }
    // An address inside a device the stand-in gave out is no handle.
    auto* inside = reinterpret_cast<WZ_HANDLE>(reinterpret_cast<char*>(handles[0]) + 1);
    EXPECT_EQ(wz_close_handle(inside), WZ_STATUS_INVALID_HANDLE);
    for (WZ_HANDLE h : handles) EXPECT_EQ(wz_close_handle(h), WZ_STATUS_SUCCESS);
    // A separate pass, so that a second close is tried when no handle of the round is open any
    // more.
    for (WZ_HANDLE h : handles) EXPECT_EQ(wz_close_handle(h), WZ_STATUS_INVALID_HANDLE);
    // A kept device may come back at the same address, so old handles left here would count as
    // duplicates in the next round.
    handles.clear();
  }
}

TEST_F(WZtoolsTest, MacAreas) {
  WZ_HANDLE h = open(1);
  uint8_t cur[WZ_CURRENT_MAC_AREA];
  std::memset(cur, 0xEE, sizeof cur);
  ASSERT_EQ(wz_get_current_mac(h, cur, sizeof cur), WZ_STATUS_SUCCESS);
  const uint8_t want[6] = {0x02, 0, 0, 0, 0, 0x42};
  EXPECT_EQ(std::memcmp(cur, want, 6), 0);
  // Still 0xEE if the call wrote just the six address bytes; the rest of the area has to be zeroed
  // too.
  EXPECT_EQ(cur[29], 0);
  uint8_t perm[WZ_PERMANENT_MAC_AREA];
  ASSERT_EQ(wz_get_permanent_mac(h, perm, sizeof perm), WZ_STATUS_SUCCESS);
  EXPECT_EQ(std::memcmp(perm, perm1.data(), 6), 0);
  // One byte short of a six-byte address.
  EXPECT_EQ(wz_get_permanent_mac(h, perm, 5), WZ_STATUS_BUFFER_TOO_SMALL);
  uint8_t list[WZ_CAMRAM_ENTRIES][6];
  std::memset(list, 0xEE, sizeof list);
  ASSERT_EQ(wz_get_camram_macaddr(h, list), WZ_STATUS_SUCCESS);
  const uint8_t zero[6] = {};
  const uint8_t camram[6] = {0x02, 0x5a, 0x1d, 0x99, 0x88, 0x77};
  // The camramMac of the port is expected at entry 3, the same number as its PCI function. Entries
  // 0 and 15 must be zeros in place of the 0xEE fill.
  EXPECT_EQ(std::memcmp(list[0], zero, 6), 0);
  EXPECT_EQ(std::memcmp(list[3], camram, 6), 0);
  EXPECT_EQ(std::memcmp(list[15], zero, 6), 0);
  wz_close_handle(h);
}

TEST_F(WZtoolsTest, DriverParametersByDeviceName) {
  const char* dev = names[0].c_str();
  char text[WZ_PARAM_TEXT_LEN];
  ASSERT_EQ(wz_read_nic_param(dev, "Max Ethernet Frame Size", text), WZ_STATUS_SUCCESS);
  EXPECT_STREQ(text, "1514 [1514] Maximum frame size (142..9614)");
  EXPECT_EQ(wz_read_nic_param(dev, "No Such Parameter", text), WZ_STATUS_NOT_FOUND);
  EXPECT_EQ(wz_read_nic_param("{NO-SUCH-PORT}", "MTU", text), WZ_STATUS_NOT_FOUND);

  // NoReset stores the value without applying it. A read shows the stored 9014 in both places at
  // once, while the active value stays 1514.
  ASSERT_EQ(wz_write_nic_param(dev, "Max Ethernet Frame Size", "9014", "NoReset"), WZ_STATUS_SUCCESS);
  ASSERT_EQ(wz_read_nic_param(dev, "max ethernet frame size", text), WZ_STATUS_SUCCESS);
  EXPECT_STREQ(text, "9014 [9014] Maximum frame size (142..9614)");
  // Looks into the host state itself, because the text from wz_read_nic_param doesn't show the
  // active value. The port and the parameter must exist.
  auto active = [&] {
    return sim::readValue<std::string>([&](const sim::Node& r) {
      return sim::findPort(r, names[0])->port->find("param", "name", "Max Ethernet Frame Size")->get("active");
    });
  };
  EXPECT_EQ(active(), "1514");  // deferred until a reset
  // The reset comes with a write to a different parameter, yet it also applies the frame size that
  // was waiting.
  ASSERT_EQ(wz_write_nic_param(dev, "VlanID", "7", "Reset"), WZ_STATUS_SUCCESS);
  EXPECT_EQ(active(), "9014");
  EXPECT_EQ(wz_write_nic_param(dev, "VlanID", "7", "Later"), WZ_STATUS_INVALID_PARAMETER);
  // The other port keeps its own value.
  ASSERT_EQ(wz_read_nic_param(names[1].c_str(), "Max Ethernet Frame Size", text), WZ_STATUS_SUCCESS);
  EXPECT_STREQ(text, "1514 [1514] Maximum frame size (142..9614)");
}

TEST_F(WZtoolsTest, FeatureWordAndDeviceSwitchesPersist) {
  uint32_t w = 1;
  ASSERT_EQ(wz_nic_get_api_features(&w), WZ_STATUS_SUCCESS);
  EXPECT_EQ(w, 0u);
  ASSERT_EQ(wz_nic_set_api_features(0x15), WZ_STATUS_SUCCESS);
  ASSERT_EQ(wz_nic_get_api_features(&w), WZ_STATUS_SUCCESS);
  EXPECT_EQ(w, 0x15u);

  WZ_HANDLE h = open(0);
  uint32_t v = 9;
  ASSERT_EQ(wz_change_pxe_status(h, 1), WZ_STATUS_SUCCESS);
  ASSERT_EQ(wz_check_pxe_status(h, &v), WZ_STATUS_SUCCESS);
  EXPECT_EQ(v, 1u);
  ASSERT_EQ(wz_beacon_test(h, 1), WZ_STATUS_SUCCESS);
  ASSERT_EQ(wz_get_beacon_state(h, &v), WZ_STATUS_SUCCESS);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(wz_change_parity_control_field(h, 4), WZ_STATUS_OUT_OF_RANGE);
  ASSERT_EQ(wz_get_link_speed(h, &v), WZ_STATUS_SUCCESS);
  // The division drops the last four digits, so values from 100000000 to 100009999 pass.
  EXPECT_EQ(v / 10000, 10000u);
  EXPECT_EQ(wz_sriov_create_vfs(h, 4, 0), WZ_STATUS_NOT_SUPPORTED);
  wz_close_handle(h);
}

TEST_F(WZtoolsTest, FaultsOnDemand) {
  {
    sim::SimHost h = buildHost(hostDir());
    // A fault with a port name hits that port alone; one without hits the call as such. names[1]
    // is current here because buildHost has just run.
    h.fail("wz_get_adapter_ports", 46).fail("wz_get_serial_id", 39, names[1]).setTimeScale(0);
    reinstall(h);
  }
  char list[WZ_MAX_PORTS][WZ_PORT_NAME_LEN];
  uint32_t count = 0;
  // The fault number comes back unchanged as the status.
  EXPECT_EQ(wz_get_adapter_ports(list, &count), 46u);

  char text[WZ_TEXT_LEN];
  WZ_HANDLE h0 = open(0), h1 = open(1);
  EXPECT_EQ(wz_get_serial_id(h0, text), WZ_STATUS_SUCCESS);
  EXPECT_EQ(wz_get_serial_id(h1, text), 39u);

  // A fault set at run time, as a test of a later step would.
  sim::update([&](sim::Node& r) { sim::setFault(r, "wz_read_nic_param", 45); });
  EXPECT_EQ(wz_read_nic_param(names[0].c_str(), "MTU", text), 45u);
  // Clears the faults set while building the host as well, so the serial number of h1 can be read
  // again through the handle already open.
  sim::update([](sim::Node& r) { sim::clearFaults(r); });
  EXPECT_EQ(wz_get_serial_id(h1, text), WZ_STATUS_SUCCESS);
  wz_close_handle(h0);
  wz_close_handle(h1);
}

TEST_F(WZtoolsTest, APortThatVanishesAnswersNotFound) {
  WZ_HANDLE h = open(0);
  sim::update([](sim::Node& r) { r.child("adapters")->children.clear(); });
  uint32_t u = 0;
  // The handle itself is still valid, so the answer is NOT_FOUND and not INVALID_HANDLE, and the
  // close still succeeds.
  EXPECT_EQ(wz_get_port_number(h, &u), WZ_STATUS_NOT_FOUND);
  EXPECT_EQ(wz_close_handle(h), WZ_STATUS_SUCCESS);
}

// An open on an unchanged host is answered from the last one: every change
// that could alter its answer, here or in another process, shows at once.
TEST_F(WZtoolsTest, AnOpenSeesEveryChangeSinceTheLastOpen) {
  const std::string other = hostDir() + "-other";
  // Runs in a process of its own, so the change reaches the host without passing through this
  // process's sim::update.
  auto tool = [](const std::string& args) {
    return std::system((TestHost::buildBin("sim_state_tool") + " " + args).c_str());
  };
  // ASSERT_TRUE leaves just this lambda. Nodes are compared by address, so exactly the port that
  // was found is removed.
  auto dropPort = [&](sim::Node& r) {
    auto ref = sim::findPort(r, names[0]);
    ASSERT_TRUE(ref);
    ref->adapter->removeIf([&](const sim::Node& n) { return &n == ref->port; });
  };
  struct Case {
    const char* what;
    std::function<WZ_STATUS()> openAfterChange;
    WZ_STATUS expected;
  };
  // Closes what it opened, so no handle is left over from one case to the next.
  auto openPort0 = [&] {
    WZ_HANDLE h = nullptr;
    WZ_STATUS st = wz_open_handle(names[0].c_str(), &h);
    if (h) wz_close_handle(h);
    return st;
  };
  const Case cases[] = {
      {"removed here",
       [&] {
         sim::update(dropPort);
         return openPort0();
       },
       WZ_STATUS_NOT_FOUND},
      {"removed by another process",
       [&] {
         EXPECT_EQ(tool("drop-port " + names[0]), 0);
         return openPort0();
       },
       WZ_STATUS_NOT_FOUND},
      {"renamed by another process",
       [&] {
         EXPECT_EQ(tool("rename-port " + names[0] + " {0BAD0000-PORT-NAME-0000-000000000001}"), 0);
         return openPort0();
       },
       WZ_STATUS_NOT_FOUND},
      {"a fault set for the open",
       [&] {
         // The port stays in place here: an open that checked for changed ports alone would still
         // answer success.
         sim::update([](sim::Node& r) { sim::setFault(r, "wz_open_handle", 44); });
         return openPort0();
       },
       44},
      {"removed in a change still open",
       [&] {
         WZ_STATUS st = 0;
         // The open runs inside the callback, before update returns, and must already see the port
         // gone.
         sim::update([&](sim::Node& r) {
           dropPort(r);
           st = openPort0();
         });
         return st;
       },
       WZ_STATUS_NOT_FOUND},
      {"another host made current",
       [&] {
         sim::SimHost h = sim::SimHost::create(other);
         h.addCorlaAdapter(sim::makeAdapter(wzhw::kCorlaIds[2], "CRL-TEST-0002", 2));
         h.install();
         sim::useHost(other);
         // Taken before switching back, as the answer must come from the other host, which has no
         // port named names[0].
         WZ_STATUS st = openPort0();
         sim::useHost(hostDir());
         return st;
       },
       WZ_STATUS_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases destroy or alter the port, so each starts from a rebuilt host.
    sim::SimHost h = buildHost(hostDir());
    reinstall(h);
    ASSERT_EQ(openPort0(), WZ_STATUS_SUCCESS);
    // The first open has to notice the rebuilt host; this second one finds it unchanged and can be
    // answered from the first.
    ASSERT_EQ(openPort0(), WZ_STATUS_SUCCESS);
    EXPECT_EQ(c.openAfterChange(), c.expected);
  }
  std::filesystem::remove_all(other);
}

// Opens answered from the last one run beside a thread that switches the
// current host: every open answers for one of the two hosts, and an open
// right after a switch for the host made current.
TEST_F(WZtoolsTest, OpensBesideASwitchOfTheCurrentHost) {
  const std::string other = hostDir() + "-other";
  {
    sim::SimHost h = sim::SimHost::create(other);
    h.addCorlaAdapter(sim::makeAdapter(wzhw::kCorlaIds[2], "CRL-TEST-0002", 2));
    h.install();
  }
  std::atomic<bool> done{false};
  // Written by the opener alone and read after join, so it needs no lock.
  std::vector<WZ_STATUS> seen;
  std::thread opener([&] {
    while (!done.load()) {
      WZ_HANDLE h = nullptr;
      seen.push_back(wz_open_handle(names[0].c_str(), &h));
      if (h) wz_close_handle(h);
    }
  });
  // Even rounds select the other host and expect NOT_FOUND, odd ones return to the fixture's host
  // and expect success.
  for (int i = 0; i < 50; ++i) {
    sim::useHost(i % 2 ? hostDir() : other);
    WZ_HANDLE h = nullptr;
    // An ASSERT here could leave the test while opener is still joinable, and destroying such a
    // std::thread ends the program.
    EXPECT_EQ(wz_open_handle(names[0].c_str(), &h), i % 2 ? WZ_STATUS_SUCCESS : WZ_STATUS_NOT_FOUND) << i;
    if (h) wz_close_handle(h);
  }
  // Must come before join, since the opener loops until it sees the flag.
  done = true;
  opener.join();
  for (WZ_STATUS st : seen) EXPECT_TRUE(st == WZ_STATUS_SUCCESS || st == WZ_STATUS_NOT_FOUND) << st;
  sim::useHost(hostDir());
  std::filesystem::remove_all(other);
}

TEST_F(WZtoolsTest, CleanupReleasesOpenHandles) {
  WZ_HANDLE h = open(0);
  // Takes the place of wz_close_handle: the handle is refused afterwards, as if it had been
  // closed.
  EXPECT_EQ(wz_module_cleanup(), WZ_STATUS_SUCCESS);
  uint32_t u = 0;
  EXPECT_EQ(wz_get_port_number(h, &u), WZ_STATUS_INVALID_HANDLE);
}

}  // namespace
