// A live port's place in the property file: found by serial and MAC, or
// added as a new adapter or beside the ports of its adapter.
#include "DraventPortFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks where a live port ends up in the property file by leaving a visible mark there. A test
// writes a file text, opens port 1 of adapter A and sets an alias, which makes the library choose
// an hba and port number; the alias line then shows which place was chosen. The file has to be
// written before the alias is set, since the scan reads what is there at that moment. The place
// stays with the open port, so a case that must see a fresh scan opens a handle of its own.
class PortPlaces : public DraventPortTest {
 protected:
  void beforeLoad() override { writeProperties(""); }

  // Twelve lower-case hex digits without separators, the form of the file's mac.address values; 13
  // bytes leave room for the terminating zero.
  std::string macText(size_t port) const {
    char text[13];
    const auto& m = a_.ports.at(port).mac;
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
  }
  // Matches whole lines only: with the line breaks on both sides, "hba.count=2" is not found in
  // "hba.count=20", and the one put in front lets the file's first line match too.
  bool has(const std::string& line) const { return ("\n" + properties()).find("\n" + line + "\n") != std::string::npos; }
  // Places port 1 of adapter A by giving it an alias.
  void placePort1(const std::string& file) {
    writeProperties(file);
    const uint32_t h = openA(1);
    // A failed ASSERT leaves only this helper; the calling case still goes on to its line checks.
    ASSERT_NE(h, 0u);
    ASSERT_EQ(cnaSetPortAlias(h, "placed"), 0u);
  }
};

TEST_F(PortPlaces, TheScanRulesOfAPortNotYetInTheFile) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> expected;
    std::vector<std::string> absent;
  };
  // Fills hba 0 with a foreign serial and MAC, so a port that matches nothing has to go to the
  // next hba instead of taking 0.
  const std::string other = "host.cna.ethernet.hba.0.port.0.serial=OTHER0001\n"
                            "host.cna.ethernet.hba.0.port.0.mac.address=025a1d000010\n";
  // In the joining case the serial is found at port 3 and the live port is number 1, so the count
  // becomes 3 + 1 = 4, replacing the 6 in the file. When it is found at port 0, the live port's
  // own number is the larger and the count becomes 1 + 1 = 2.
  const Case cases[] = {
      {"no hba count: 32 hbas are scanned, the port is the first adapter",
       "",
       {"host.cna.ethernet.hba.count=1", "host.cna.ethernet.hba.0.port.count=2",
        "host.cna.ethernet.hba.0.port.1.serial=DRVPT0000A", "host.cna.ethernet.hba.0.port.1.mac.address=" + macText(1),
        "host.cna.ethernet.hba.0.port.1.port.alias=placed"},
       {}},
      {"an hba without a port count has two ports: its port 2 is not seen",
       "host.cna.ethernet.hba.count=1\n" + other +
           "host.cna.ethernet.hba.0.port.2.serial=DRVPT0000A\n"
           "host.cna.ethernet.hba.0.port.2.mac.address=" + macText(1) + "\n",
       {"host.cna.ethernet.hba.count=2", "host.cna.ethernet.hba.1.port.count=2",
        "host.cna.ethernet.hba.1.port.1.serial=DRVPT0000A", "host.cna.ethernet.hba.1.port.1.port.alias=placed"},
       {"host.cna.ethernet.hba.0.port.2.port.alias=placed"}},
      {"the serial found without the MAC: the port joins that hba, its count the larger plus one",
       "host.cna.ethernet.hba.count=2\n" + other +
           "host.cna.ethernet.hba.1.port.count=6\n"
           "host.cna.ethernet.hba.1.port.3.serial=DRVPT0000A\n"
           "host.cna.ethernet.hba.1.port.3.mac.address=025a1d0000ff\n",
       {"host.cna.ethernet.hba.count=2", "host.cna.ethernet.hba.1.port.count=4",
        "host.cna.ethernet.hba.1.port.1.serial=DRVPT0000A", "host.cna.ethernet.hba.1.port.1.mac.address=" + macText(1),
        "host.cna.ethernet.hba.1.port.1.port.alias=placed", "host.cna.ethernet.hba.1.port.3.mac.address=025a1d0000ff"},
       {}},
      {"the serial found below the port's number: the count grows to the port's number plus one",
       "host.cna.ethernet.hba.count=1\n"
       "host.cna.ethernet.hba.0.port.count=1\n"
       "host.cna.ethernet.hba.0.port.0.serial=DRVPT0000A\n"
       "host.cna.ethernet.hba.0.port.0.mac.address=025a1d0000ff\n",
       {"host.cna.ethernet.hba.count=1", "host.cna.ethernet.hba.0.port.count=2",
        "host.cna.ethernet.hba.0.port.1.mac.address=" + macText(1), "host.cna.ethernet.hba.0.port.1.port.alias=placed"},
       {}},
      {"a serial without its MAC key is passed over and does not occupy its hba",
       "host.cna.ethernet.hba.count=2\n" + other +
           "host.cna.ethernet.hba.1.port.count=1\n"
           "host.cna.ethernet.hba.1.port.0.serial=DRVPT0000A\n",
       {"host.cna.ethernet.hba.count=2", "host.cna.ethernet.hba.1.port.count=2",
        "host.cna.ethernet.hba.1.port.1.serial=DRVPT0000A", "host.cna.ethernet.hba.1.port.1.port.alias=placed"},
       {}},
      {"the last of two matching entries wins",
       "host.cna.ethernet.hba.count=3\n" + other +
           "host.cna.ethernet.hba.1.port.count=2\n"
           "host.cna.ethernet.hba.1.port.1.serial=DRVPT0000A\n"
           "host.cna.ethernet.hba.1.port.1.mac.address=" + macText(1) + "\n"
           "host.cna.ethernet.hba.2.port.count=2\n"
           "host.cna.ethernet.hba.2.port.1.serial=DRVPT0000A\n"
           "host.cna.ethernet.hba.2.port.1.mac.address=" + macText(1) + "\n",
       {"host.cna.ethernet.hba.count=3", "host.cna.ethernet.hba.2.port.1.port.alias=placed"},
       {"host.cna.ethernet.hba.1.port.1.port.alias=placed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    placePort1(c.file);
    const std::string text = properties();
    // The whole file is printed on a failure, because a missing line mostly means the alias went
    // to another place.
    for (const std::string& line : c.expected) EXPECT_TRUE(has(line)) << line << "\n" << text;
    for (const std::string& line : c.absent) EXPECT_FALSE(has(line)) << line << "\n" << text;
  }
}

// The numbers found are kept in the port record: the next lookup reads that
// place first and does not scan again while its MAC is still there.
TEST_F(PortPlaces, APlacedPortIsFoundAtItsPlaceNextTime) {
  writeProperties("");
  const uint32_t h = openA(1);
  ASSERT_EQ(cnaSetPortAlias(h, "first"), 0u);
  ASSERT_TRUE(has("host.cna.ethernet.hba.0.port.1.port.alias=first"));
  // A later entry of the same port would win a scan.
  std::string text = properties();
  const size_t at = text.find("host.cna.ethernet.hba.count=1\n");
  ASSERT_NE(at, std::string::npos) << text;
  // The searched line is exactly 30 characters long with its line break, so the replacement
  // changes just the digit. Without a count of 2 the entry added below as hba 1 would lie outside
  // the scan and prove nothing.
  text.replace(at, 30, "host.cna.ethernet.hba.count=2\n");
  writeProperties(text +
                  "host.cna.ethernet.hba.1.port.count=2\n"
                  "host.cna.ethernet.hba.1.port.1.serial=DRVPT0000A\n"
                  "host.cna.ethernet.hba.1.port.1.mac.address=" + macText(1) + "\n");
  ASSERT_EQ(cnaSetPortAlias(h, "second"), 0u);
  // By the rule that the last match wins, a new scan would have put the alias under hba 1; finding
  // it under hba 0 shows that the remembered place was used.
  EXPECT_TRUE(has("host.cna.ethernet.hba.0.port.1.port.alias=second")) << properties();
  EXPECT_FALSE(has("host.cna.ethernet.hba.1.port.1.port.alias=second"));
}

}  // namespace
