// The simulated host's WMI: WQL as WMI reads it, object paths, queries over
// the host state, and methods that change it.
#include "wmiFixture.h"

#include "sim/wmi.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

using namespace plat;

namespace {

struct ValidQuery {
  const char* text;
  // The list stays empty for SELECT *, so an empty list means every property.
  std::vector<std::string> select;
  const char* cls;
  size_t conditions;
  // Null stands for a query without conditions or one whose first literal is a number.
  const char* firstLiteral;  // text of the first literal, when a string
};

class WqlValid : public ::testing::TestWithParam<ValidQuery> {};

TEST_P(WqlValid, Parses) {
  const ValidQuery& c = GetParam();
  auto q = sim::parseWql(c.text);
  ASSERT_TRUE(q.has_value()) << c.text;
  EXPECT_EQ(q->select, c.select);
  EXPECT_EQ(q->className, c.cls);
  // The count is an assertion, so the test stops here before it would index an empty list of
  // conditions.
  ASSERT_EQ(q->where.size(), c.conditions);
  if (c.firstLiteral) {
    ASSERT_EQ(q->where[0].literal.vt, VT_BSTR);
    EXPECT_EQ(sim::toUtf8(q->where[0].literal.s), c.firstLiteral);
  }
}

// Keywords are read in either case, and <> and != are both accepted. In the row with three
// backslashes and a quote, the first two give one backslash and the third escapes the quote, so
// the value is a\'b.
INSTANTIATE_TEST_SUITE_P(
    Forms, WqlValid,
    ::testing::Values(
        ValidQuery{"SELECT * FROM MSNdis_EnumerateAdapter", {}, "MSNdis_EnumerateAdapter", 0, nullptr},
        ValidQuery{"select * from Win32_NetworkAdapter", {}, "Win32_NetworkAdapter", 0, nullptr},
        ValidQuery{"SELECT MACAddress, NetEnabled FROM Win32_NetworkAdapter", {"MACAddress", "NetEnabled"},
                   "Win32_NetworkAdapter", 0, nullptr},
        ValidQuery{"SELECT * FROM X WHERE InstanceName = 'a'", {}, "X", 1, "a"},
        ValidQuery{"SELECT * FROM X WHERE InstanceName=\"a b\"", {}, "X", 1, "a b"},
        ValidQuery{"  SELECT * FROM X WHERE A = 'x' AND B <> 3 AND C != TRUE  ", {}, "X", 3, "x"},
        ValidQuery{"SELECT * FROM X WHERE A = ''", {}, "X", 1, ""},
        // Backslash escapes inside literals.
        ValidQuery{R"(SELECT * FROM X WHERE A = 'PCI\\VEN_1\\3&0')", {}, "X", 1, R"(PCI\VEN_1\3&0)"},
        ValidQuery{R"(SELECT * FROM X WHERE A = 'O\'Brien')", {}, "X", 1, "O'Brien"},
        ValidQuery{R"(SELECT * FROM X WHERE A = 'say \"hi\"')", {}, "X", 1, "say \"hi\""},
        ValidQuery{R"(SELECT * FROM X WHERE A = "it's")", {}, "X", 1, "it's"},
        ValidQuery{R"(SELECT * FROM X WHERE A = 'a\\\'b')", {}, "X", 1, R"(a\'b)"},
        ValidQuery{"SELECT * FROM X WHERE A = -12", {}, "X", 1, nullptr}));

class WqlMalformed : public ::testing::TestWithParam<const char*> {};

// A refused text gives an empty optional and no partly filled query.
TEST_P(WqlMalformed, IsRefused) { EXPECT_FALSE(sim::parseWql(GetParam()).has_value()) << GetParam(); }

// In the row with end\' the backslash escapes the closing quote, so the literal stays open. OR is
// refused even between two good conditions, since the parser knows only AND.
INSTANTIATE_TEST_SUITE_P(
    Texts, WqlMalformed,
    ::testing::Values("", "SELECT", "SELECT * X", "SELECT FROM X", "SELECT * FROM", "SELECT * FROM X WHERE",
                      "SELECT * FROM X WHERE A", "SELECT * FROM X WHERE A =", "SELECT * FROM X WHERE A = 'open",
                      "SELECT * FROM X WHERE A = 'a' AND", "SELECT * FROM X WHERE A = 'a' OR B = 'b'",
                      "SELECT * FROM X WHERE A = 'a' B", "SELECT * FROM X extra", "SELECT *, A FROM X",
                      "SELECT A,, B FROM X", "SELECT * FROM X WHERE A = bare",
                      // An unescaped quote ends the literal early; what follows is no query.
                      "SELECT * FROM X WHERE A = 'O'Brien'", "SELECT * FROM X WHERE A = 'x' OR 'a'='a'",
                      // A backslash escapes only \, ' and ".
                      R"(SELECT * FROM X WHERE A = 'PCI\VEN')", R"(SELECT * FROM X WHERE A = 'end\')",
                      "SELECT * FROM X WHERE A == 'a'", "SELECT * FROM X WHERE A < 'a'"));

TEST(WqlQuote, IsTheInverseOfTheParser) {
  for (std::string text : {"plain", R"(a\b)", "it's", "\"q\"", R"(\\'')", ""}) {
    // wqlQuote escapes the text but does not add the enclosing quotes, so the caller puts them
    // around it. The empty text has to survive as an empty literal.
    auto q = sim::parseWql("SELECT * FROM X WHERE A = '" + sim::wqlQuote(text) + "'");
    ASSERT_TRUE(q.has_value()) << text;
    EXPECT_EQ(sim::toUtf8(q->where[0].literal.s), text);
  }
}

TEST(ObjectPath, Forms) {
  auto p = sim::parseObjectPath(
      R"(Win32_NetworkAdapter.CreationClassName="Win32_NetworkAdapter",DeviceID="7")");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->className, "Win32_NetworkAdapter");
  ASSERT_EQ(p->keys.size(), 2u);
  // Keys keep the order in which the path names them, and a quoted value stays a string even when
  // it is a number.
  EXPECT_EQ(sim::toUtf8(p->keys[1].second.s), "7");

  // A full path names the server and the namespace before the colon; the namespace is handed out
  // without the server.
  p = sim::parseObjectPath(R"(\\SIMHOST\root\cimv2:Win32_NetworkAdapterConfiguration.Index=3)");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->ns, "root\\cimv2");
  ASSERT_EQ(p->keys.size(), 1u);
  // A value without quotes is read as an integer.
  EXPECT_EQ(p->keys[0].second.i, 3);

  // Paths use the same backslash escapes as queries: the doubled backslashes become single ones
  // and \" becomes a quote inside the value.
  p = sim::parseObjectPath(R"(WZ_FibrePortNPIVMethods.InstanceName="PCI\\VEN_1\\a\"b_0")");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(sim::toUtf8(p->keys[0].second.s), "PCI\\VEN_1\\a\"b_0");

  // A class name without keys is a valid path and stands for the class itself;
  // MethodInputFollowsTheSignature uses that form.
  EXPECT_TRUE(sim::parseObjectPath("Win32_NetworkAdapter").has_value());
  EXPECT_FALSE(sim::parseObjectPath("Win32_NetworkAdapter.DeviceID=\"7").has_value());
  // Text after the last key makes the whole path invalid and is not ignored.
  EXPECT_FALSE(sim::parseObjectPath("Win32_NetworkAdapter.DeviceID=\"7\" junk").has_value());
}

// ---- services over the host state -----------------------------------------------

class SimServices : public wmitest::WmiHost {
 protected:
  void addObjects(sim::SimHost& h) override {
    // The name has quotes, a backslash and the second adapter's full name as its beginning, so
    // both escaping and whole comparison matter when the two are told apart.
    h.addNdisAdapter({"Tarvex 10G 'A' \\ #1", "{11111111-0000-0000-0000-000000000001}", wmitest::mac(1),
                      wmitest::mac(1)});
    h.addNdisAdapter({"Tarvex 10G", "{11111111-0000-0000-0000-000000000002}", wmitest::mac(2), wmitest::mac(2)});
    h.addWmiInstance(sim::kNsCimv2, "Win32_NetworkAdapter",
                     {{"DeviceID", Variant::ofStr(u"7")},
                      {"MACAddress", Variant::ofStr(u"02:5A:1D:10:AB:01")},
                      {"NetEnabled", Variant::ofBool(true)},
                      {"StatusInfo", Variant::ofUI2(3)}});
    h.addWmiInstance(sim::kNsCimv2, "Win32_NetworkAdapterConfiguration",
                     {{"Index", Variant::ofUI4(7)},
                      {"GatewayCostMetric", Variant::ofArray(VT_UI2, {Variant::ofUI2(1), Variant::ofUI2(20)})}});
  }
  void SetUp() override {
    WmiHost::SetUp();
    // COM must be initialized on this thread before the locator is created, since calls without it
    // are refused.
    ASSERT_EQ(coInitializeEx(kCoInitMultithreaded), kS_OK);
    std::unique_ptr<WmiLocator> loc;
    ASSERT_EQ(createWbemLocator(loc), kS_OK);
    ASSERT_EQ(loc->connectServer(u"root\\wmi", wmi_), kS_OK);
    // This namespace is written in upper case and the other in lower case, and both must connect.
    ASSERT_EQ(loc->connectServer(u"ROOT\\CIMV2", cimv2_), kS_OK);
  }
  void TearDown() override {
    // The connections go first, then COM, then the host, the reverse of the order in SetUp.
    wmi_.reset();
    cimv2_.reset();
    coUninitialize();
    WmiHost::TearDown();
  }
  // Instance names the query gives, or the failure.
  std::pair<HResult, std::vector<std::string>> names(const std::u16string& q) {
    std::unique_ptr<WmiEnumerator> en;
    // A bad query already fails here, which is why the helper returns the result of this call and
    // gives no names with it.
    HResult hr = wmi_->execQuery(u"WQL", q, kWbemFlagForwardOnly | kWbemFlagReturnImmediately, en);
    std::vector<std::string> out;
    if (failed(hr)) return {hr, out};
    std::vector<std::unique_ptr<WmiObject>> objs;
    // One hundred is more than the tests on this fixture add to a class, so a single call takes
    // everything. Its result would be WBEM_S_FALSE then and is not looked at.
    en->next(kWbemInfinite, 100, objs);
    for (auto& o : objs) {
      Variant v;
      o->get(u"InstanceName", v);
      out.push_back(sim::toUtf8(v.s));
    }
    return {hr, out};
  }
  std::unique_ptr<WmiServices> wmi_, cimv2_;
};

TEST_F(SimServices, QueriesMatchWholeLiteralsWithoutRegardToCase) {
  using V = std::vector<std::string>;
  // Without a condition the instances come in the order in which the host holds them.
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier").second, (V{"Tarvex 10G 'A' \\ #1", "Tarvex 10G"}));
  // The literal differs from the stored name in case and in its escapes; neither may keep it from
  // matching.
  EXPECT_EQ(names(uR"(SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'tarvex 10g \'a\' \\ #1')").second,
            V{"Tarvex 10G 'A' \\ #1"});
  // The longer name begins with this text too, but must not be returned.
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'Tarvex 10G'").second,
            V{"Tarvex 10G"});
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName <> 'Tarvex 10G'").second,
            V{"Tarvex 10G 'A' \\ #1"});
  // The name matches, but the VLAN ID of a seeded adapter is 0, so AND leaves nothing.
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'Tarvex 10G' AND NdisVlanId = 1")
                .second,
            V{});
}

// The enumerator of a query hands out the instances as the host holds them
// when Next is called: one removed or added in between is left out or taken.
TEST_F(SimServices, AnEnumeratorFollowsChangesMadeBeforeNext) {
  // Takes up to count objects from where the enumerator stands and returns their names, so a test
  // can stop halfway and change the host.
  auto take = [](WmiEnumerator& en, uint32_t count) {
    std::vector<std::unique_ptr<WmiObject>> objs;
    en.next(kWbemInfinite, count, objs);
    std::vector<std::string> out;
    for (auto& o : objs) {
      Variant v;
      o->get(u"InstanceName", v);
      out.push_back(sim::toUtf8(v.s));
    }
    return out;
  };
  using V = std::vector<std::string>;
  std::unique_ptr<WmiEnumerator> all, keyed;
  ASSERT_EQ(wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_VlanIdentifier", 0, all), kS_OK);
  ASSERT_EQ(wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'Tarvex 10G'", 0, keyed),
            kS_OK);
  // One instance is taken before the change, so the enumerator stands between the two when the
  // second is removed.
  EXPECT_EQ(take(*all, 1), V{"Tarvex 10G 'A' \\ #1"});
  sim::update([](sim::Node& root) {
    sim::removeWmiInstances(root, sim::kNsWmi, "MSNdis_VlanIdentifier", "InstanceName", "Tarvex 10G");
  });
  EXPECT_EQ(take(*all, 5), V{});
  // The query had a match when it was run, yet nothing has been taken from it, so the removal
  // shows here as well.
  EXPECT_EQ(take(*keyed, 5), V{});

  std::unique_ptr<WmiEnumerator> later;
  ASSERT_EQ(wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_VlanIdentifier", 0, later), kS_OK);
  sim::update([](sim::Node& root) {
    sim::addWmiInstance(root, sim::kNsWmi, "MSNdis_VlanIdentifier",
                        {{"InstanceName", Variant::ofStr(u"Tarvex 10G #3")}, {"NdisVlanId", Variant::ofI4(3)}});
  });
  // The added instance comes last, behind the one that was left.
  EXPECT_EQ(take(*later, 5), (V{"Tarvex 10G 'A' \\ #1", "Tarvex 10G #3"}));
}

// Queries find instances by their class and key as they are now: every way
// an instance or its key can change shows in the next query.
TEST_F(SimServices, QueriesFollowEveryChangeOfTheInstancesAndTheirKeys) {
  using V = std::vector<std::string>;
  // Writes the key straight into the state tree and so goes past the WMI calls. A lookup that kept
  // an index by name has to notice this by itself.
  auto setName = [](const std::string& from, const std::string& to) {
    sim::update([&](sim::Node& root) {
      sim::Node* ns = root.child("wmi")->find("namespace", "name", sim::kNsWmi, true);
      for (sim::Node& inst : ns->children)
        if (inst.get("class") == "MSNdis_VlanIdentifier")
          if (sim::Node* p = inst.find("prop", "name", "InstanceName"); p && p->get("value") == from)
            sim::writeVariant(*p, Variant::ofStr(sim::toU16(to)));
    });
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    // Some rows spell the name in another case, so the lookup by key must stay independent of case
    // after a change too.
    std::u16string lookedFor;  // an InstanceName in the query
    V found, all;
  };
  // The rows run in order on one host and build on each other, so a row moved or removed changes
  // what the later ones must expect.
  const Case cases[] = {
      {"a key renamed", [&] { setName("Tarvex 10G", "Tarvex 10G #2"); }, u"TARVEX 10g #2", {"Tarvex 10G #2"},
       {"Tarvex 10G 'A' \\ #1", "Tarvex 10G #2"}},
      {"the old key", [] {}, u"Tarvex 10G", {}, {"Tarvex 10G 'A' \\ #1", "Tarvex 10G #2"}},
      {"an instance added",
       [] {
         // The new instance takes over the name that the first row freed, and it goes to the end
         // of the list.
         sim::update([](sim::Node& root) {
           sim::addWmiInstance(root, sim::kNsWmi, "MSNdis_VlanIdentifier",
                               {{"InstanceName", Variant::ofStr(u"Tarvex 10G")}, {"NdisVlanId", Variant::ofI4(4)}});
         });
       },
       u"tarvex 10g", {"Tarvex 10G"}, {"Tarvex 10G 'A' \\ #1", "Tarvex 10G #2", "Tarvex 10G"}},
      {"an instance removed",
       [] {
         sim::update([](sim::Node& root) {
           sim::removeWmiInstances(root, sim::kNsWmi, "MSNdis_VlanIdentifier", "InstanceName", "Tarvex 10G #2");
         });
       },
       u"Tarvex 10G #2", {}, {"Tarvex 10G 'A' \\ #1", "Tarvex 10G"}},
      {"a change that failed is undone",
       [&] {
         // setName runs an update of its own inside this one. When the outer update throws, the
         // inner change must be undone with it, and the old name is found again.
         EXPECT_THROW(sim::update([&](sim::Node&) {
                        setName("Tarvex 10G", "Tarvex 10G #5");
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       u"Tarvex 10G", {"Tarvex 10G"}, {"Tarvex 10G 'A' \\ #1", "Tarvex 10G"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both queries before the change, so what they keep is of the old host.
    (void)names(u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = '" + c.lookedFor + u"'");
    (void)names(u"SELECT * FROM MSNdis_VlanIdentifier");
    // Between the two queries above and those below nothing else happens, so a stale answer can
    // only come from something kept.
    c.change();
    EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = '" + c.lookedFor + u"'").second,
              c.found);
    EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier").second, c.all);
  }
}

// Runs the state tool of the sim suite (another process on this host) with args.
int runStateTool(const std::vector<std::string>& args) {
  // The tool is a program of its own, so a change it makes does not pass through this process's
  // sim::update.
  std::string tool = TestHost::buildBin("sim_state_tool");
  std::vector<char*> argv{tool.data()};
  // execv wants pointers to writable text, so the arguments are copied. The copies must live until
  // the child has replaced itself, and the list must end with a null pointer.
  std::vector<std::string> own = args;
  for (std::string& a : own) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  // The child either becomes the tool or leaves with 127. It uses _exit so that it does not run
  // the test program's exit handlers or flush its buffers a second time.
  if (pid == 0) {
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A failed fork, a failed wait and a child ended by a signal all give -1, which cannot be
  // mistaken for an exit code.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The objects a walk built are kept for the next one: every way an instance
// or its class can change, here or in another process, shows in the objects
// handed out next, whichever way they are asked for.
TEST_F(SimServices, ObjectsKeptBetweenWalksFollowEveryChange) {
  using V = std::vector<std::string>;
  // a is the first seeded instance and b the second; b is the one the rows change, while a is
  // removed along the way.
  const std::string a = "Tarvex 10G 'A' \\ #1", b = "Tarvex 10G";
  auto vlanText = [](const WmiObject& o) {
    Variant v;
    // A missing or null VLAN ID gives the word none, so it cannot pass for the value 0.
    return o.get(u"NdisVlanId", v) == kS_OK && v.vt != VT_NULL ? std::to_string(v.i) : std::string("none");
  };
  // Runs a query and takes all its objects at once. If the query fails, the expectation reports it
  // and the result is empty.
  auto walk = [&](const std::u16string& q) {
    std::unique_ptr<WmiEnumerator> en;
    EXPECT_EQ(wmi_->execQuery(u"WQL", q, 0, en), kS_OK);
    std::vector<std::unique_ptr<WmiObject>> objs;
    if (en) en->next(kWbemInfinite, 100, objs);
    return objs;
  };
  // Every VLAN instance as "name=VLAN" from a walk of all.
  auto vlans = [&] {
    V out;
    for (auto& o : walk(u"SELECT * FROM MSNdis_VlanIdentifier")) {
      Variant name;
      o->get(u"InstanceName", name);
      // Name and value stand in one string, so one comparison checks order, names and VLAN IDs
      // together.
      out.push_back(sim::toUtf8(name.s) + "=" + vlanText(*o));
    }
    return out;
  };
  // The last byte of b's permanent address, an embedded object.
  auto lastAddressByte = [&] {
    auto objs = walk(u"SELECT * FROM MSNdis_EthernetPermanentAddress WHERE InstanceName = 'Tarvex 10G'");
    Variant emb, addr;
    // Any step that fails ends in -1, which no byte can be; the row's comparison then fails and
    // the test does not reach into a null object.
    if (objs.size() != 1 || objs[0]->get(u"NdisPermanentAddress", emb) != kS_OK || !emb.obj ||
        emb.obj->get(u"Address", addr) != kS_OK || addr.elems.size() != 6)
      return int64_t(-1);
    return addr.elems[5].i;
  };
  auto setVlan = [](const std::string& name, int32_t vlan) {
    // The loop goes through the whole namespace, so both the class and the InstanceName are
    // checked before the value is written.
    sim::update([&](sim::Node& root) {
      sim::Node* ns = root.child("wmi")->find("namespace", "name", sim::kNsWmi, true);
      for (sim::Node& inst : ns->children)
        if (inst.get("class") == "MSNdis_VlanIdentifier")
          if (sim::Node* p = inst.find("prop", "name", "InstanceName"); p && p->get("value") == name)
            sim::writeVariant(*inst.find("prop", "name", "NdisVlanId"), Variant::ofI4(vlan));
    });
  };
  // The expected values describe the host after the change, including what earlier rows left
  // behind.
  struct Case {
    const char* what;
    std::function<void()> change;
    V all;            // vlans()
    int64_t addrByte;  // lastAddressByte()
  };
  // The rows depend on their order: the address byte goes from 2 to 9 in the third row and stays
  // there, and the VLAN ID of b goes from 0 to 7 and then to 12.
  const Case cases[] = {
      {"as built", [] {}, {a + "=0", b + "=0"}, 2},
      {"a value changed here", [&] { setVlan(b, 7); }, {a + "=0", b + "=7"}, 2},
      {"a value inside an embedded object changed here",
       [] {
         sim::update([](sim::Node& root) {
           sim::Node* ns = root.child("wmi")->find("namespace", "name", sim::kNsWmi, true);
           for (sim::Node& inst : ns->children) {
             if (inst.get("class") != "MSNdis_EthernetPermanentAddress") continue;
             // The whole name is compared, because the first adapter's name starts with the same
             // text.
             if (inst.find("prop", "name", "InstanceName")->get("value") != "Tarvex 10G") continue;
             auto o = std::make_shared<WmiObject>(u"MSNdis_NetworkAddress", false);
             o->addProperty(u"Address", VT_ARRAY | VT_UI1, Variant::ofBytes(wmitest::mac(9)));
             // The embedded object is replaced inside an instance whose other properties stay the
             // same. An object kept from an earlier walk has to be seen as outdated all the same.
             sim::writeVariant(*inst.find("prop", "name", "NdisPermanentAddress"), Variant::ofObject(o));
           }
         });
       },
       {a + "=0", b + "=7"}, 9},
      {"a value changed by another process",
       [] { ASSERT_EQ(runStateTool({"set-wmi", "MSNdis_VlanIdentifier", "Tarvex 10G", "NdisVlanId", "12"}), 0); },
       {a + "=0", b + "=12"}, 9},
      {"an instance added here",
       [] {
         // The added instance makes the class grow to three, which gives the next row instances
         // that move when the first one goes.
         sim::update([](sim::Node& root) {
           sim::addWmiInstance(root, sim::kNsWmi, "MSNdis_VlanIdentifier",
                               {{"InstanceName", Variant::ofStr(u"Tarvex 10G #3")}, {"NdisVlanId", Variant::ofI4(3)}});
         });
       },
       {a + "=0", b + "=12", "Tarvex 10G #3=3"}, 9},
      // The instances after it move to other places.
      {"the first instance removed by another process",
       [&] { ASSERT_EQ(runStateTool({"drop-wmi", "MSNdis_VlanIdentifier", a}), 0); }, {b + "=12", "Tarvex 10G #3=3"},
       9},
      {"a change that failed is undone",
       [&] {
         // setVlan updates inside the failing update, so the 99 must be gone afterwards for every
         // way of looking.
         EXPECT_THROW(sim::update([&](sim::Node&) {
                        setVlan(b, 99);
                        throw std::runtime_error("stop");
                      }),
                      std::runtime_error);
       },
       {b + "=12", "Tarvex 10G #3=3"}, 9},
      {"the class declared again, the VLAN ID a flag",
       [] {
         // The stored instances are not touched, just the declared type of NdisVlanId. Their
         // values 12 and 3 are nonzero and so come out as a true flag, which is -1.
         sim::update([](sim::Node& root) {
           sim::addWmiClass(root, {sim::kNsWmi,
                                   "MSNdis_VlanIdentifier",
                                   {{"InstanceName", CIM_STRING, true}, {"Active", CIM_BOOLEAN}, {"NdisVlanId", CIM_BOOLEAN}},
                                   {}});
         });
       },
       {b + "=-1", "Tarvex 10G #3=-1"}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Walked before the change, so the objects kept are of the old host.
    (void)vlans();
    (void)lastAddressByte();
    (void)walk(u"SELECT NdisVlanId FROM MSNdis_VlanIdentifier");
    // The walks above filled whatever is kept with the state before this change. Without them a
    // stale object could not show.
    c.change();
    // The full walk is checked first, and the other lookups below are compared with the same
    // expected list.
    EXPECT_EQ(vlans(), c.all);
    EXPECT_EQ(lastAddressByte(), c.addrByte);
    // The selected, keyed and path lookups see the same values.
    V selected, keyed;
    // These objects hold the VLAN ID without a name, so the comparison is by value and order
    // alone.
    for (auto& o : walk(u"SELECT NdisVlanId FROM MSNdis_VlanIdentifier")) selected.push_back(vlanText(*o));
    for (auto& o : walk(u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'Tarvex 10G'"))
      keyed.push_back(b + "=" + vlanText(*o));
    V allVlans, bOnly;
    for (const std::string& e : c.all) {
      // The text after the last equals sign is the VLAN ID: "Tarvex 10G #3=3" gives "3".
      allVlans.push_back(e.substr(e.rfind('=') + 1));
      // The equals sign belongs to the prefix, or "Tarvex 10G #3" would count as b too.
      if (e.starts_with(b + "=")) bOnly.push_back(e);
    }
    EXPECT_EQ(selected, allVlans);
    EXPECT_EQ(keyed, bOnly);
    std::unique_ptr<WmiObject> got;
    ASSERT_EQ(wmi_->getObject(u"MSNdis_VlanIdentifier.InstanceName=\"Tarvex 10G\"", got), kS_OK);
    // b is present after every row, so the expected list has a first entry; a new row that removed
    // b would make at() throw.
    EXPECT_EQ(b + "=" + vlanText(*got), bOnly.at(0));
  }
}

// An object handed out shares what it holds with the objects the host keeps
// and with its copies; a change to one of them is that one's alone.
TEST_F(SimServices, AChangedObjectChangesOnlyItself) {
  // Runs the query anew on each call, so a later use shows what the host holds by then and not the
  // object changed before.
  auto first = [&] {
    std::unique_ptr<WmiEnumerator> en;
    EXPECT_EQ(wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'Tarvex 10G'", 0, en),
              kS_OK);
    std::vector<std::unique_ptr<WmiObject>> objs;
    EXPECT_EQ(en->next(kWbemInfinite, 1, objs), kWBEM_S_NO_ERROR);
    return std::move(objs.at(0));
  };
  auto vlan = [](const WmiObject& o) {
    Variant v;
    EXPECT_EQ(o.get(u"NdisVlanId", v), kS_OK);
    return v.i;
  };
  auto relPath = [](const WmiObject& o) {
    Variant v;
    o.get(u"__RELPATH", v);
    return sim::toUtf8(v.s);
  };
  std::unique_ptr<WmiObject> o = first();
  WmiObject copy(*o);
  // The target starts with another class name and as a class, not an instance. The checks below
  // can pass only if the assignment replaces both.
  WmiObject assigned(u"Other", true);
  assigned = *o;
  std::unique_ptr<WmiObject> cloned = o->clone();
  // The original and the clone are changed to different values after all copies exist; sharing
  // that was not broken up would show in one of the others.
  ASSERT_EQ(o->put(u"NdisVlanId", Variant::ofI4(5)), kS_OK);
  ASSERT_EQ(cloned->put(u"NdisVlanId", Variant::ofUI2(6)), kS_OK);
  // The string is refused although it spells a number, and the clone keeps the 6 it was given
  // before.
  EXPECT_EQ(cloned->put(u"NdisVlanId", Variant::ofStr(u"6")), kWBEM_E_TYPE_MISMATCH);
  EXPECT_EQ(vlan(*o), 5);
  EXPECT_EQ(vlan(*cloned), 6);
  EXPECT_EQ(vlan(copy), 0);
  EXPECT_EQ(vlan(assigned), 0);
  // A new query gives 0 again: writing to an object in hand does not reach the host.
  EXPECT_EQ(vlan(*first()), 0);
  // A change keeps the rest of the object.
  for (const WmiObject* x : {o.get(), cloned.get(), &copy, &assigned}) {
    // Changed and unchanged objects go through the same checks, because giving a changed object
    // its own data must not lose its class, path or other properties.
    EXPECT_EQ(x->className(), u"MSNdis_VlanIdentifier");
    EXPECT_FALSE(x->isClass());
    EXPECT_EQ(relPath(*x), "MSNdis_VlanIdentifier.InstanceName=\"Tarvex 10G\"");
    // The three are InstanceName, Active and NdisVlanId; the system property __RELPATH can be read
    // but is not counted.
    EXPECT_EQ(x->properties().size(), 3u);
  }
  Variant typed;
  ASSERT_EQ(cloned->get(u"NdisVlanId", typed), kS_OK);
  // The value went in as VT_UI2 and comes out as VT_I4, the type of the declared property.
  EXPECT_EQ(typed.vt, VT_I4);  // stored as declared
}

TEST_F(SimServices, RefusesMalformedQueriesAndUnknownNames) {
  // The unescaped name would end the literal at its quote.
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'Tarvex 10G 'A' \\ #1'").first,
            kWBEM_E_INVALID_QUERY);
  // The quotes are escaped here but the backslash before the space is not. That alone makes the
  // query invalid, so a name must be escaped completely.
  EXPECT_EQ(names(uR"(SELECT * FROM MSNdis_VlanIdentifier WHERE InstanceName = 'Tarvex 10G \'A\' \ #1')").first,
            kWBEM_E_INVALID_QUERY);
  // An unknown class has an error of its own, while an unknown property in a condition makes the
  // query invalid.
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_NoSuchClass").first, kWBEM_E_INVALID_CLASS);
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier WHERE NoSuchProperty = 1").first, kWBEM_E_INVALID_QUERY);
  std::unique_ptr<WmiEnumerator> en;
  // The text is a good query; the language name is what is refused.
  EXPECT_EQ(wmi_->execQuery(u"SQL", u"SELECT * FROM MSNdis_VlanIdentifier", 0, en), kWBEM_E_INVALID_QUERY_TYPE);
}

TEST_F(SimServices, SelectListAndTypedProperties) {
  std::unique_ptr<WmiEnumerator> en;
  ASSERT_EQ(wmi_->execQuery(u"WQL", u"SELECT NdisPermanentAddress FROM MSNdis_EthernetPermanentAddress", 0, en), 0);
  std::vector<std::unique_ptr<WmiObject>> objs;
  // Three objects are asked for and two exist. WBEM_S_FALSE says that fewer came than were asked
  // for, and the two are still delivered.
  EXPECT_EQ(en->next(kWbemInfinite, 3, objs), kWBEM_S_FALSE);  // two of three
  ASSERT_EQ(objs.size(), 2u);
  Variant v;
  EXPECT_EQ(objs[0]->get(u"InstanceName", v), kWBEM_E_NOT_FOUND);  // not selected
  // Property names are found without regard to case.
  ASSERT_EQ(objs[0]->get(u"ndispermanentaddress", v), kS_OK);
  ASSERT_EQ(v.vt, VT_UNKNOWN);
  Variant addr;
  ASSERT_EQ(v.obj->get(u"Address", addr), kS_OK);
  EXPECT_EQ(addr.vt, VT_ARRAY | VT_UI1);
  ASSERT_EQ(addr.elems.size(), 6u);
  // The first adapter was added with mac(1), whose last byte is 1.
  EXPECT_EQ(addr.elems[5].i, 1);
  ASSERT_EQ(objs[0]->get(u"__RELPATH", v), kS_OK);
  // The path holds the key even though the query did not select InstanceName. The backslash is
  // doubled, but the single quotes stay as they are because the value stands in double quotes.
  EXPECT_EQ(sim::toUtf8(v.s), R"(MSNdis_EthernetPermanentAddress.InstanceName="Tarvex 10G 'A' \\ #1")");
}

TEST_F(SimServices, MethodsChangeTheHostAndAreRecorded) {
  std::unique_ptr<WmiObject> out;
  // The adapter was added without a CreationClassName, and a path that gives it along with the
  // DeviceID still finds the adapter.
  const std::u16string path = uR"(Win32_NetworkAdapter.CreationClassName="Win32_NetworkAdapter",DeviceID="7")";
  ASSERT_EQ(cimv2_->execMethod(path, u"Disable", nullptr, &out), kS_OK);
  Variant rv;
  ASSERT_EQ(out->get(u"ReturnValue", rv), kS_OK);
  // Callers have to expect the signed type for the return value, although the method declares it
  // unsigned.
  EXPECT_EQ(rv.vt, VT_I4);  // a uint32
  EXPECT_EQ(rv.i, 0);

  std::unique_ptr<WmiObject> obj;
  // The object is fetched again after the method, so the value below is the host's state and not
  // an old copy.
  ASSERT_EQ(cimv2_->getObject(uR"(Win32_NetworkAdapter.DeviceID="7")", obj), kS_OK);
  Variant enabled;
  ASSERT_EQ(obj->get(u"NetEnabled", enabled), kS_OK);
  EXPECT_EQ(enabled.vt, VT_BOOL);
  // The adapter was added with NetEnabled true, so this 0 is the effect of Disable.
  EXPECT_EQ(enabled.i, 0);

  sim::read([](const sim::Node& r) {
    const sim::Node* calls = r.child("wmi")->child("calls");
    ASSERT_NE(calls, nullptr);
    // One entry is expected although getObject was called as well: reading an object is not
    // recorded as a method call.
    ASSERT_EQ(calls->all("call").size(), 1u);
    EXPECT_EQ(calls->all("call")[0]->get("method"), "Win32_NetworkAdapter.Disable");
  });

  // The three failures are kept apart: no such instance, no such method, and a path that cannot be
  // read because its quote stays open.
  EXPECT_EQ(cimv2_->execMethod(uR"(Win32_NetworkAdapter.DeviceID="8")", u"Enable", nullptr, &out), kWBEM_E_NOT_FOUND);
  EXPECT_EQ(cimv2_->execMethod(path, u"Reboot", nullptr, &out), kWBEM_E_INVALID_METHOD);
  EXPECT_EQ(cimv2_->execMethod(u"Win32_NetworkAdapter.DeviceID=\"7", u"Enable", nullptr, &out),
            kWBEM_E_INVALID_OBJECT_PATH);
}

TEST_F(SimServices, MethodInputFollowsTheSignature) {
  std::unique_ptr<WmiObject> cls, in;
  // The path has no keys, so it gives the class. Method signatures are asked of the class, not of
  // an instance.
  ASSERT_EQ(wmi_->getObject(u"WZ_FibrePortNPIVMethods", cls), kS_OK);
  ASSERT_TRUE(cls->isClass());
  // Null may be passed for the output signature when just the input is wanted.
  ASSERT_EQ(cls->getMethod(u"WZGetXGMACStatistics", &in, nullptr), kS_OK);
  ASSERT_NE(in, nullptr);
  std::unique_ptr<WmiObject> args;
  // getMethod gives the input parameters as a class; an instance of it has to be made before
  // arguments are set.
  ASSERT_EQ(in->spawnInstance(args), kS_OK);
  EXPECT_EQ(args->put(u"DataLength", Variant::ofI4(1024)), kS_OK);
  // The signature decides what can be set: a string is refused for an integer parameter, and a
  // name the method does not declare is not found.
  EXPECT_EQ(args->put(u"DataLength", Variant::ofStr(u"1024")), kWBEM_E_TYPE_MISMATCH);
  EXPECT_EQ(args->put(u"NoSuchParameter", Variant::ofI4(1)), kWBEM_E_NOT_FOUND);
  EXPECT_EQ(cls->getMethod(u"NoSuchMethod", &in, nullptr), kWBEM_E_NOT_FOUND);
}

TEST_F(SimServices, FaultsOnDemand) {
  sim::update([](sim::Node& r) {
    // The last argument limits a fault to one target: queries on this class fail, while the one on
    // MSNdis_HardwareStatus below goes through.
    sim::setFault(r, "wmi.ExecQuery", 0x80041001u, "MSNdis_VlanIdentifier");
    // For methods the target is the method name, so the fault applies to Enable.
    sim::setFault(r, "wmi.ExecMethod", 0x80041003u, "Enable");
  });
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_VlanIdentifier").first, kWBEM_E_FAILED);
  EXPECT_EQ(names(u"SELECT * FROM MSNdis_HardwareStatus").first, kS_OK);
  std::unique_ptr<WmiObject> out;
  // The path and the method are valid, so the status can only be the one that was planted.
  EXPECT_EQ(cimv2_->execMethod(uR"(Win32_NetworkAdapter.DeviceID="7")", u"Enable", nullptr, &out),
            static_cast<HResult>(0x80041003u));
}

TEST_F(SimServices, CallsNeedComOnTheCallingThread) {
  // This takes back the initialization made in SetUp. The connection object still exists, so the
  // refusal is about the thread and not about the connection.
  coUninitialize();
  std::unique_ptr<WmiEnumerator> en;
  EXPECT_EQ(wmi_->execQuery(u"WQL", u"SELECT * FROM MSNdis_VlanIdentifier", 0, en), kCO_E_NOTINITIALIZED);
  // TearDown calls coUninitialize once more, and without this line there would be nothing left for
  // it to undo.
  ASSERT_EQ(coInitializeEx(kCoInitMultithreaded), kS_OK);  // for TearDown
}

TEST(SimSchema, BuilderRefusesUnknownClassesAndProperties) {
  // The node is empty, with no fixture behind it, and the builder already knows the built-in
  // classes.
  sim::Node root("host");
  EXPECT_THROW(sim::addWmiInstance(root, sim::kNsWmi, "MSNdis_NoSuchClass", {}), std::invalid_argument);
  EXPECT_THROW(sim::addWmiInstance(root, sim::kNsWmi, "MSNdis_VlanIdentifier", {{"Vlan", Variant::ofI4(1)}}),
               std::invalid_argument);
  // The property exists, but the text does not fit its integer type. The builder throws, so a
  // mistake in a test's setup shows at once.
  EXPECT_THROW(
      sim::addWmiInstance(root, sim::kNsWmi, "MSNdis_VlanIdentifier", {{"NdisVlanId", Variant::ofStr(u"1")}}),
      std::invalid_argument);
  // Declaring a class in a new namespace creates the namespace, after which instances of the class
  // are accepted.
  sim::addWmiClass(root, {"root\\virtualization", "Msvm_ComputerSystem", {{"Name", CIM_STRING, true}}, {}});
  EXPECT_TRUE(sim::wmiNamespaceExists(root, "root\\virtualization"));
  EXPECT_NO_THROW(
      sim::addWmiInstance(root, "root\\virtualization", "Msvm_ComputerSystem", {{"Name", Variant::ofStr(u"h")}}));
}

// Every property of the built-in classes, as the services hand out its class
// and its instances, comes in the variant type WMI gives its CIM type.
TEST_F(SimServices, EveryPropertyComesInTheVariantTypeOfItsCimType) {
  // The table is written out by hand so that the code under test is not checked against itself.
  // Some pairs are easy to get wrong: sint8 comes as VT_I2, uint16 and uint32 as VT_I4, and 64-bit
  // integers as strings.
  const std::pair<uint16_t, uint16_t> kWindows[] = {
      {CIM_UINT8, VT_UI1},      {CIM_SINT8, VT_I2},       {CIM_SINT16, VT_I2},     {CIM_CHAR16, VT_I2},
      {CIM_UINT16, VT_I4},      {CIM_SINT32, VT_I4},      {CIM_UINT32, VT_I4},     {CIM_SINT64, VT_BSTR},
      {CIM_UINT64, VT_BSTR},    {CIM_DATETIME, VT_BSTR},  {CIM_REAL32, VT_R4},     {CIM_REAL64, VT_R8},
      {CIM_BOOLEAN, VT_BOOL},   {CIM_STRING, VT_BSTR},    {CIM_OBJECT, VT_UNKNOWN},
  };
  // The array flag is taken off for the search and added again as VT_ARRAY, so one row serves
  // single values and arrays.
  auto expected = [&](uint16_t cim) {
    for (const auto& [c, vt] : kWindows)
      if (c == (cim & ~CIM_FLAG_ARRAY)) return static_cast<uint16_t>((cim & CIM_FLAG_ARRAY) ? vt | VT_ARRAY : vt);
    ADD_FAILURE() << "no variant type for CIM type " << cim;
    // A CIM type without a row has already been reported as a failure; VT_EMPTY just gives the
    // comparison something that will not match.
    return uint16_t{VT_EMPTY};
  };
  for (const auto& [c, vt] : kWindows) {
    EXPECT_EQ(variantTypeOf(c), vt) << cimTypeName(c);
    EXPECT_EQ(variantTypeOf(c | CIM_FLAG_ARRAY), vt | VT_ARRAY) << cimTypeName(c);
  }
  // This list is kept by hand, so a new built-in class is checked only once it is added here.
  const std::pair<const char*, const char16_t*> kClasses[] = {
      {sim::kNsWmi, u"MSNdis_EnumerateAdapter"},         {sim::kNsWmi, u"MSNdis_NetworkAddress"},
      {sim::kNsWmi, u"MSNdis_EthernetPermanentAddress"}, {sim::kNsWmi, u"MSNdis_EthernetCurrentAddress"},
      {sim::kNsWmi, u"MSNdis_VlanIdentifier"},           {sim::kNsWmi, u"MSNdis_MediaConnectStatus"},
      {sim::kNsWmi, u"MSNdis_HardwareStatus"},           {sim::kNsWmi, u"MSNdis_ReceiveError"},
      {sim::kNsWmi, u"MSNdis_TransmitsError"},           {sim::kNsWmi, u"MSNdis_VendorDescription"},
      {sim::kNsWmi, u"WZ_FibrePortNPIVAttributes"},      {sim::kNsWmi, u"WZ_FibrePortNPIVAttributesV2"},
      {sim::kNsWmi, u"WZ_FibrePortNPIVMethods"},         {sim::kNsCimv2, u"Win32_NetworkAdapter"},
      {sim::kNsCimv2, u"Win32_NetworkAdapterConfiguration"},
  };
  sim::Node root("host");
  for (const auto& [ns, name] : kClasses) {
    SCOPED_TRACE(sim::toUtf8(name));
    // The declaration comes from an empty node, while the services below work on the fixture's
    // host, so what is handed out is measured against the built-in declaration.
    auto decl = sim::wmiClass(root, ns, sim::toUtf8(name));
    ASSERT_TRUE(decl);
    // A class can be found only in its own namespace, so the connection is picked by the name in
    // the list.
    WmiServices& svc = std::string_view(ns) == sim::kNsWmi ? *wmi_ : *cimv2_;
    std::unique_ptr<WmiObject> cls;
    ASSERT_EQ(svc.getObject(name, cls), kS_OK);
    // This loop finds declared properties that the class object lacks. The next one goes the other
    // way and finds properties that were not declared, or have the wrong type.
    for (const sim::WmiPropertyDecl& d : decl->properties) {
      Variant v;
      EXPECT_EQ(cls->get(sim::toU16(d.name), v), kS_OK) << d.name;
    }
    for (const WmiObject::Property& p : cls->properties()) {
      const sim::WmiPropertyDecl* d = nullptr;
      for (const auto& x : decl->properties)
        if (sim::toU16(x.name) == p.name) d = &x;
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(p.type, expected(d->cim)) << d->name;
    }
    for (const WmiObject::Method& m : cls->methods()) {
      Variant rv;
      if (m.out && m.out->get(u"ReturnValue", rv) == kS_OK) {
        // The check looks at the last output property, so ReturnValue has to stay behind the other
        // output parameters of a method.
        EXPECT_EQ(m.out->properties().back().type, VT_I4);
      }
    }
    std::unique_ptr<WmiEnumerator> en;
    // Classes without instances on this host pass as well, because an empty enumeration is not an
    // error.
    ASSERT_EQ(svc.createInstanceEnum(name, 0, en), kS_OK);
    std::vector<std::unique_ptr<WmiObject>> all;
    en->next(kWbemInfinite, 1000, all);
    for (const auto& o : all)
      for (const WmiObject::Property& p : o->properties()) {
        // A null value has the type VT_NULL whatever the property is declared as, so it says
        // nothing about the conversion.
        if (p.value.vt == VT_NULL) continue;
        EXPECT_EQ(p.value.vt, p.type) << sim::toUtf8(p.name);
        // The elements of an array must have the element type too, not just the array as a whole.
        for (const Variant& e : p.value.elems) EXPECT_EQ(e.vt, p.value.elemType()) << sim::toUtf8(p.name);
      }
  }
  // Given as the unsigned types, kept as WMI hands them out.
  std::unique_ptr<WmiObject> adapter, config;
  ASSERT_EQ(cimv2_->getObject(uR"(Win32_NetworkAdapter.DeviceID="7")", adapter), kS_OK);
  ASSERT_EQ(cimv2_->getObject(uR"(Win32_NetworkAdapterConfiguration.Index=7)", config), kS_OK);
  Variant info, metric, index;
  ASSERT_EQ(adapter->get(u"StatusInfo", info), kS_OK);
  // StatusInfo was added as VT_UI2 with the value 3: the type changes on the way, the number does
  // not.
  EXPECT_EQ(info.vt, VT_I4);
  EXPECT_EQ(info.i, 3);
  ASSERT_EQ(config->get(u"GatewayCostMetric", metric), kS_OK);
  EXPECT_EQ(metric.vt, VT_ARRAY | VT_I4);
  // Both elements must still be there after the conversion from VT_UI2, and their order is kept:
  // 1, then 20.
  ASSERT_EQ(metric.elems.size(), 2u);
  EXPECT_EQ(metric.elems[1].i, 20);
  ASSERT_EQ(config->get(u"Index", index), kS_OK);
  EXPECT_EQ(index.vt, VT_I4);
}

TEST(SimVariants, SurviveTheStateRoundTrip) {
  auto emb = std::make_shared<WmiObject>(u"MSNdis_NetworkAddress", false);
  const uint8_t bytes[] = {1, 2, 255};
  emb->addProperty(u"Address", VT_ARRAY | VT_UI1, Variant::ofBytes(bytes));
  // The values are picked for what a text form could lose: the backslash, the quote and the
  // accented letter, the sign of -5, the full range of 0xFFFFFFFF, and -0.1, which has no exact
  // binary form.
  const Variant cases[] = {Variant::ofStr(u"a\\'b \u00e9"), Variant::ofI4(-5),  Variant::ofUI4(0xFFFFFFFFu),
                           Variant::ofUI2(3),                Variant::ofBool(true), Variant::null(),
                           Variant::ofR8(-0.1),              Variant::ofR4(2.5f),
                           Variant::ofStrArray({u"1.2.3.4", u""}), Variant::ofObject(emb)};
  for (const Variant& v : cases) {
    sim::Node n("prop");
    sim::writeVariant(n, v);
    Variant back = sim::readVariant(n);
    EXPECT_EQ(back.vt, v.vt);
    EXPECT_EQ(back.i, v.i);
    EXPECT_EQ(back.s, v.s);
    // The comparison is exact, so a real number must be written with enough digits to give the
    // same bits back.
    EXPECT_EQ(back.r, v.r);
    // For arrays this compares the number of elements, which also shows whether the empty string
    // at the end of the list was kept.
    EXPECT_EQ(back.elems.size(), v.elems.size());
    // An embedded object comes back as a new object, so its content is compared and not the
    // pointer.
    if (v.obj) {
      Variant a;
      ASSERT_EQ(back.obj->get(u"Address", a), kS_OK);
      ASSERT_EQ(a.elems.size(), 3u);
      // The byte 255 must not turn into -1 on the way.
      EXPECT_EQ(a.elems[2].i, 255);
    }
  }
}

}  // namespace
