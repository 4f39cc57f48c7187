/*
 * Checks what the simulated host answers through the plat calls: folders, path mapping, OS version
 * and registry, and what the sim builder puts into a host. In the fixture's host, drive C is the
 * subfolder c of the host folder and drive Z is the native root. A test that needs other content
 * builds a SimHost on the same folder and passes it to reinstall before asking plat again. The
 * Dravent tests at the end look at the builder's own result and install nothing.
 */
#include "TestHost.h"

#include "plat/host.h"
#include "sim/dravent.h"
#include "sim/nicdriver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HostServicesTest : public TestHost {};

TEST_F(HostServicesTest, DirectoriesExistAsNativeFolders) {
  EXPECT_EQ(plat::systemDirectory(), "C:\\Windows\\system32");
  EXPECT_EQ(plat::windowsDirectory(), "C:\\Windows");
  EXPECT_TRUE(fs::is_directory(plat::toNativePath(plat::systemDirectory())));
  EXPECT_EQ(plat::toNativePath("C:\\Windows\\system32"), (fs::path(hostDir()) / "c/Windows/system32").string());
}

TEST_F(HostServicesTest, ModuleFileNameIsTheExecutableOnDriveZ) {
  std::string m = plat::moduleFileName();
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m.substr(0, 3), "Z:\\");
  // Drive Z stands for the native root, so mapping the module name back has to give the very path
  // the kernel reports for this process.
  EXPECT_EQ(plat::toNativePath(m), fs::read_symlink("/proc/self/exe").string());
}

TEST_F(HostServicesTest, WindowsPathsMapBothWays) {
  std::string c = (fs::path(hostDir()) / "c").string();
  struct Case {
    std::string windows, native;
  } cases[] = {
      {"C:\\Windows\\system32\\wznic.exe", c + "/Windows/system32/wznic.exe"},
      {"c:\\agent\\agent.properties", c + "/agent/agent.properties"},
      {"C:\\", c},
      {"Z:\\tmp\\x.xml", "/tmp/x.xml"},
      {"Z:\\", "/"},
      {"wznic.out", "wznic.out"},
      {"sub\\agent.properties", "sub/agent.properties"},
  };
  // Rows without a drive stay relative in both directions; only the separators change, as with
  // sub\agent.properties and sub/agent.properties.
  for (const auto& k : cases) {
    // Only the expected path is normalized here, so toNativePath itself has to answer a path in
    // normal form.
    EXPECT_EQ(plat::toNativePath(k.windows), fs::path(k.native).lexically_normal().string()) << k.windows;
    std::string expectBack = k.windows;
    // The native folder is c whichever case the drive letter had, so the way back gives C:
    // "c:\agent\agent.properties" returns as "C:\agent\agent.properties". The test looks at the
    // first character alone, so a relative row starting with c would be altered too.
    if (expectBack[0] == 'c') expectBack[0] = 'C';
    EXPECT_EQ(plat::toWindowsPath(k.native), expectBack) << k.native;
  }
}

TEST_F(HostServicesTest, ExistingFoldersMatchWithoutRegardToCase) {
  // The file does not exist yet, so its name keeps the case it was asked with, while the existing
  // folders take the case they have on disk.
  std::string native = plat::toNativePath("C:\\WINDOWS\\System32\\drivers.txt");
  EXPECT_EQ(native, (fs::path(hostDir()) / "c/Windows/system32/drivers.txt").string());
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // next lookup, which then has to find it from a name all in capitals.
  std::ofstream(native) << "x";
  EXPECT_EQ(plat::toNativePath("c:\\windows\\SYSTEM32\\DRIVERS.TXT"), native);
}

TEST_F(HostServicesTest, OsVersionComesFromTheHost) {
  plat::OsVersion v = plat::osVersion();
  EXPECT_EQ(v.major, 6u);
  EXPECT_EQ(v.productType, 3);
  sim::SimHost h = sim::SimHost::create(hostDir());
  // The arguments are major, minor, build and product type, as the four checks below read them
  // back.
  h.setOsVersion(5, 2, 3790, 1);
  reinstall(h);
  v = plat::osVersion();
  EXPECT_EQ(v.major, 5u);
  EXPECT_EQ(v.minor, 2u);
  EXPECT_EQ(v.build, 3790u);
  EXPECT_EQ(v.productType, 1);
}

// Scratch key of the registry tests. Its parent WzScratch is not in the default host either, so a
// test has to create the key before it can set a value there.
const std::string kKey = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\WzScratch\\Parameters";

TEST_F(HostServicesTest, RegistryKeepsEveryValueType) {
  ASSERT_EQ(plat::regCreateKey(kKey), plat::kRegOk);
  plat::RegValue bin;
  bin.type = plat::RegType::Binary;
  bin.bin = {0x00, 0xff, 0x10, 0x7f};
  // The values are picked for what a careless encoding would lose: markup characters and quotes, a
  // number with all 32 bits set, an empty string in the middle of a list, a zero byte, and an
  // empty name, which is the key's default value.
  const std::pair<std::string, plat::RegValue> values[] = {
      {"Text", plat::RegValue::ofString("a <b> & \"c\"")},
      {"Path", plat::RegValue::ofString("%SystemRoot%\\system32", true)},
      {"Count", plat::RegValue::ofDword(0xFFFFFFFFu)},
      {"List", plat::RegValue::ofMulti({"one", "", "three"})},
      {"Blob", bin},
      {"", plat::RegValue::ofString("default value")},
  };
  for (const auto& [name, v] : values) ASSERT_EQ(plat::regSetValue(kKey, name, v), plat::kRegOk) << name;
  // Reading starts only after all six are written, so a value that overwrote another would show.
  // Each field is compared, also those its type does not use.
  for (const auto& [name, v] : values) {
    auto got = plat::regGetValue(kKey, name);
    ASSERT_TRUE(got) << name;
    EXPECT_EQ(got->type, v.type) << name;
    EXPECT_EQ(got->str, v.str) << name;
    EXPECT_EQ(got->dword, v.dword) << name;
    EXPECT_EQ(got->multi, v.multi) << name;
    EXPECT_EQ(got->bin, v.bin) << name;
  }
  EXPECT_EQ(plat::regValueNames(kKey).size(), 6u);
}

TEST_F(HostServicesTest, RegistryNamesIgnoreCase) {
  ASSERT_EQ(plat::regCreateKey(kKey), plat::kRegOk);
  ASSERT_EQ(plat::regSetValue(kKey, "TeamCount", plat::RegValue::ofDword(3)), plat::kRegOk);
  std::string upper = "hkey_local_machine\\system\\CURRENTCONTROLSET\\services\\wzscratch\\PARAMETERS";
  EXPECT_TRUE(plat::regKeyExists(upper));
  auto v = plat::regGetValue(upper, "teamcount");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->dword, 3u);
  // Setting under another case replaces the value, it does not add one.
  ASSERT_EQ(plat::regSetValue(upper, "TEAMCOUNT", plat::RegValue::ofDword(4)), plat::kRegOk);
  EXPECT_EQ(plat::regValueNames(kKey).size(), 1u);
  EXPECT_EQ(plat::regGetValue(kKey, "TeamCount")->dword, 4u);
  // Subkeys come in the order they were added and in the spelling they were created with, although
  // later calls named the key in other letter case.
  EXPECT_EQ(plat::regSubkeys("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services"),
            (std::vector<std::string>{"WZGENet", "VkAncs", "WzScratch"}));  // the default host's drivers, then ours
}

TEST_F(HostServicesTest, RegistryMissingKeysAndDeletes) {
  EXPECT_FALSE(plat::regKeyExists(kKey));
  // Setting a value does not create its key; the caller has to do that first.
  EXPECT_EQ(plat::regSetValue(kKey, "x", plat::RegValue::ofDword(1)), plat::kRegNotFound);
  EXPECT_FALSE(plat::regGetValue(kKey, "x"));
  EXPECT_EQ(plat::regDeleteValue(kKey, "x"), plat::kRegNotFound);
  // Creating a key creates the missing ones above it, which is why kKey exists on the next line.
  ASSERT_EQ(plat::regCreateKey(kKey + "\\Sub"), plat::kRegOk);
  EXPECT_TRUE(plat::regKeyExists(kKey));
  ASSERT_EQ(plat::regSetValue(kKey, "x", plat::RegValue::ofDword(1)), plat::kRegOk);
  EXPECT_EQ(plat::regDeleteValue(kKey, "X"), plat::kRegOk);
  EXPECT_FALSE(plat::regGetValue(kKey, "x"));
  // Deletes from WzScratch, one level above kKey, and takes the whole subtree along, so a later
  // delete of kKey finds nothing.
  EXPECT_EQ(plat::regDeleteKey("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\WzScratch"), plat::kRegOk);
  EXPECT_FALSE(plat::regKeyExists(kKey + "\\Sub"));
  EXPECT_EQ(plat::regDeleteKey(kKey), plat::kRegNotFound);
}

TEST_F(HostServicesTest, BuilderRegistryValuesReachTheHost) {
  sim::SimHost h = sim::SimHost::create(hostDir());
  // No key is created first: the builder's call makes the path itself, unlike regSetValue.
  h.setRegValue(kKey, "Mode", plat::RegValue::ofString("on"));
  reinstall(h);
  auto v = plat::regGetValue(kKey, "mode");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->str, "on");
}

}  // namespace

// Hosts of many adapters number their serials; no two ports, and no port and
// FCoE function, may share a MAC.
TEST(DraventBuilder, NumberedSerialsGiveEveryPortItsOwnMacs) {
  // One set holds the addresses of all adapters, ports and FCoE functions alike, so a clash
  // between any two of them makes an insert fail. With two ports each, 64 adapters put in 256
  // addresses.
  std::set<sim::Mac> seen;
  for (uint32_t i = 0; i < 64; ++i) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "DRV%05u", i);
    for (const sim::DraventPortSpec& port : sim::makeDraventAdapter(serial, 2).ports) {
      EXPECT_TRUE(seen.insert(port.mac).second) << serial << " port " << port.portNumber;
      EXPECT_TRUE(seen.insert(port.fcoeMac).second) << serial << " FCoE " << port.portNumber;
    }
  }
}

// Windows never gives two devices one instance name: a function whose
// "<model> #<port>" another device already has takes its model's next free
// number, as Windows numbers devices of one description.
TEST_F(HostServicesTest, DraventFunctionsGetInstanceNamesOfTheirOwn) {
  struct Case {
    const char* what;
    std::vector<std::string> serials;
    std::vector<std::string> models;  // empty: the builder's own
    std::vector<std::string> names;   // of the net devices, in order
  } cases[] = {
      {"models of their own", {"DRVA0000001", "DRVB0000002"}, {"Model A", "Model B"},
       {"Model A #1", "Model A #2", "Model B #1", "Model B #2"}},
      {"one model twice", {"DRVA0000001", "DRVB0000002"}, {"Model A", "Model A"},
       {"Model A #1", "Model A #2", "Model A #3", "Model A #4"}},
      {"built models that meet", {"DRV00000", "DRV00037"}, {},
       {"DRV2-E28 #1", "DRV2-E28 #2", "DRV2-E28 #3", "DRV2-E28 #4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::SimHost h = sim::SimHost::create(hostDir());
    for (size_t i = 0; i < c.serials.size(); ++i) {
      sim::DraventAdapterSpec a = sim::makeDraventAdapter(c.serials[i], 2);
      // models is either empty or as long as serials, since it is read with the same index.
      if (!c.models.empty()) a.model = c.models[i];
      h.addDraventAdapter(a);
      sim::addDraventNicFunctions(h, a);
    }
    std::vector<std::string> names;
    // Reads the builder's tree directly. In the third case both serials get the built model
    // DRV2-E28, so the second adapter's ports continue at #3 and #4 instead of starting again at
    // #1.
    for (const sim::Node* d : h.root().child("devices")->all("device")) names.push_back(d->get("description"));
    EXPECT_EQ(names, c.names);
  }
}
