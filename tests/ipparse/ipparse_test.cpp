// The IP address parser: accepted and refused forms, the bytes it gives, and
// what a refusal writes to the event log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ipv6addr.h"
#include "netMIVOAPI.h"

namespace {

using Bytes = std::array<uint8_t, 16>;

// Aggregate initialisation zeroes the twelve bytes not named here, so comparing a whole array also
// demands that the parser cleared everything behind the four IPv4 bytes.
Bytes v4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return Bytes{a, b, c, d}; }

// Sixteen bytes from eight groups.
Bytes v6(std::array<uint16_t, 8> groups) {
  Bytes out{};
  for (size_t i = 0; i < 8; ++i) {
    // High byte first, the order in which addresses travel: 0xfe80 becomes 0xfe, then 0x80.
    out[2 * i] = uint8_t(groups[i] >> 8);
    out[2 * i + 1] = uint8_t(groups[i]);
  }
  return out;
}

// Logs to a file of its own folder at every level, so the test can read what
// a call wrote.
class ParserLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process share the path.
    dir_ = std::filesystem::temp_directory_path() / ("ipparse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    logPath_ = (dir_ / "event.log").string();
    // The tests count lines, so a log left behind by an earlier run under the same process id must
    // be gone before the library opens the file.
    std::filesystem::remove(logPath_);
    ASSERT_EQ(cnaSetEventLogFile(logPath_.c_str()), 0u);
    ASSERT_EQ(cnaSetEventLogFilter(0), 0u);
  }
  void TearDown() override {
    // The filter lives in the library and outlasts the fixture, so it is set again here for
    // whatever test runs next in this process.
    cnaSetEventLogFilter(5);
    std::filesystem::remove_all(dir_);
  }
  // The lines of the log written by the parser's unit.
  std::vector<std::string> parserLines() const {
    // The file is read afresh on each call, so a second call also sees lines written since the
    // first. The opening line that names the log file lacks the unit's mark and is left out.
    std::vector<std::string> lines;
    std::ifstream in(logPath_);
    for (std::string line; std::getline(in, line);)
      if (line.find(":ipv6addr(") != std::string::npos) lines.push_back(line);
    return lines;
  }
  std::filesystem::path dir_;
  std::string logPath_;
};

// One row of the table. Family 0 leaves the choice between IPv4 and IPv6 to the parser, while 4
// and 6 restrict it. Kind 1 is an accepted IPv4 text and 2 an accepted IPv6 text. The bytes of a
// refused row are a mere filler that the test does not compare.
struct ParseCase {
  const char* text;
  uint32_t family;
  uint32_t kind;  // 0: refused
  Bytes bytes;
  const char* logged;  // the message of the one error line, or nullptr for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing row would be shown as a dump of the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << "\" family " << c.family; }

// Must stay above kCases, whose rows copy it during their own initialisation; objects of one
// source file are initialised in the order of their definition.
const Bytes kFe80_1 = v6({0xfe80, 0, 0, 0, 0, 0, 0, 1});

const ParseCase kCases[] = {
    // dotted decimal
    {"10.1.2.3", 0, 1, v4(10, 1, 2, 3), nullptr},
    {"10.1.2.3", 4, 1, v4(10, 1, 2, 3), nullptr},
    {"0.0.0.0", 0, 1, v4(0, 0, 0, 0), nullptr},
    {"255.255.255.255", 0, 1, v4(255, 255, 255, 255), nullptr},
    {"010.001.2.3", 4, 1, v4(10, 1, 2, 3), nullptr},
    {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", 4, 1,
     Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, nullptr},
    {"10.1.2", 4, 0, {}, nullptr},
    {"10.1.2.3.", 4, 0, {}, nullptr},
    {"10..2.3", 4, 0, {}, nullptr},
    {"10.1.2.x", 4, 0, {}, nullptr},
    {"256.1.1.1", 4, 0, {}, nullptr},
    {"10.1.2", 0, 0, {}, "Unable to find : in IPv6 address string"},
    {"256.1.1.1", 0, 0, {}, "Unable to find : in IPv6 address string"},
    {"10.1.2.3.", 0, 0, {}, "Unable to find : in IPv6 address string"},
    // with family 4 an IPv6 text is refused quietly
    {"fe80::1", 4, 0, {}, nullptr},
    // with family 6 a dotted text is not taken as IPv4
    {"10.1.2.3", 6, 0, {}, "Unable to find : in IPv6 address string"},
    // IPv6
    {"::", 0, 2, Bytes{}, nullptr},
    {"::", 6, 2, Bytes{}, nullptr},
    {"fe80::1", 0, 2, kFe80_1, nullptr},
    {"FE80::1", 0, 2, kFe80_1, nullptr},
    {"fe80::1", 6, 2, kFe80_1, nullptr},
    {"::1", 0, 2, v6({0, 0, 0, 0, 0, 0, 0, 1}), nullptr},
    {"fe80::", 0, 2, v6({0xfe80, 0, 0, 0, 0, 0, 0, 0}), nullptr},
    {"1:2:3:4:5:6:7:8", 0, 2, v6({1, 2, 3, 4, 5, 6, 7, 8}), nullptr},
    {"2001:db8:0:0:0:ff00:42:8329", 0, 2, v6({0x2001, 0xdb8, 0, 0, 0, 0xff00, 0x42, 0x8329}), nullptr},
    {"1::2:3:4:5:6:7", 0, 2, v6({1, 0, 2, 3, 4, 5, 6, 7}), nullptr},
    {"abcd:ef01::9", 0, 2, v6({0xabcd, 0xef01, 0, 0, 0, 0, 0, 9}), nullptr},
    // prefix lengths are accepted and not kept
    {"fe80::1/64", 0, 2, kFe80_1, nullptr},
    {"1:2:3:4:5:6:7:8/128", 0, 2, v6({1, 2, 3, 4, 5, 6, 7, 8}), nullptr},
    {"::/0", 0, 2, Bytes{}, nullptr},
    {"fe80::1/64/64", 0, 0, {},
     "Suspected IPv6 address string; Unexpected pattern of tokenizing characters"},
    {"1:2:3:4:5:6:7/64", 0, 0, {}, "Suspected number of tokens 8 for IPv6 address string; Expecting 9"},
    // dotted tail after "::"
    {"::ffff:10.1.2.3", 0, 2, v6({0, 0, 0, 0, 0, 0xffff, 0x0a01, 0x0203}), nullptr},
    {"::10.1.2.3", 0, 2, v6({0, 0, 0, 0, 0, 0, 0x0a01, 0x0203}), nullptr},
    {"::ffff:10.1.2.300", 0, 0, {}, "Suspected token \"300\" for IPv6 address string"},
    {"1.2.3.4::5", 0, 0, {}, "Suspected location of dots for IPv6 address string"},
    {"::1.2", 0, 0, {}, "Suspected number of dots 1 IPv6 address string; Expecting 0 or 3"},
    {"::1.2.3.4/96", 0, 0, {}, "Suspected location of dots for IPv6 address string"},
    // refused shapes, each with its own text
    {"1:2:3:4:5:6:7", 0, 0, {}, "Suspected number of tokens 7 for IPv6 address string; Expecting 8"},
    {"1:2:3:4:5:6:7:8:9", 0, 0, {}, "Suspected number of tokens 9 for IPv6 address string; Expecting 8"},
    {"1:2:3:4:5:6:7:8:9:a", 0, 0, {},
     "Suspected number 10 of tokens of IPv6 address string; expecting 0-9"},
    {"1::2::3", 0, 0, {}, "Suspected IPv6 address string; Unexpected pattern of tokenizing characters"},
    {"1:::2", 0, 0, {}, "Suspected IPv6 address string; Unexpected pattern of tokenizing characters"},
    {"1:.2", 0, 0, {}, "Suspected IPv6 address string; Unexpected pattern of tokenizing characters"},
    {":", 0, 0, {}, "Suspected number 0 of tokens of IPv6 address string; expecting 1-9"},
    {"", 0, 0, {}, "String NULL of IPv6 address string"},
    {"fe80::12345", 0, 0, {}, "Suspected token \"12345\" for IPv6 address string"},
    {"12345::1", 0, 0, {}, "Suspected token \"12345\" for IPv6 address string; Maybe problem with mixed notation"},
    {"1:2:3:4:5:6:7::8:9", 0, 0, {}, "Suspected number of tokens 9 for IPv6 address string; Expecting 8"},
    {"fe80::g", 0, 0, {}, "Unexpected char g (0x67) as part of IPv6 address string"},
    {"fe80:: 1", 0, 0, {}, "Unexpected char   (0x20) as part of IPv6 address string"},
    // a scope id is not part of the text form
    {"fe80::1%3", 0, 0, {}, "Unexpected char % (0x25) as part of IPv6 address string"},
    {"fe80::1%3", 6, 0, {}, "Unexpected char % (0x25) as part of IPv6 address string"},
    {"fe80::%s%n%x", 0, 0, {}, "Unexpected char % (0x25) as part of IPv6 address string"},
    // without "::" the piece count is checked, not the group count: groups not
    // given stay zero, a dotted quad is the low 32 bits
    {"1:2:3:4:5:6:7/8:9", 0, 2, v6({1, 2, 3, 4, 5, 6, 7, 0}), nullptr},
    {"1/2:3:4:5:6:7:8:9", 0, 2, v6({1, 0, 0, 0, 0, 0, 0, 0}), nullptr},
    {"1:2:3:4:1.2.3.4", 0, 2, v6({1, 2, 3, 4, 0, 0, 0x0102, 0x0304}), nullptr},
    {"1:2:3:4:5:6:1.2", 0, 0, {}, "Suspected number of dots 1 IPv6 address string; Expecting 0 or 3"},
    // the checks come in their order: the place of the dots is looked at last
    {"111.130.255.219/::", 0, 0, {}, "Suspected location of dots for IPv6 address string"},
    {"1.2.3.4:5:6:7:8", 0, 0, {}, "Suspected location of dots for IPv6 address string"},
    {"1.2.3.4/1:2:3:4:5", 0, 0, {}, "Suspected location of dots for IPv6 address string"},
    {"1::2:3:4:5:1.2.3.4", 0, 0, {}, "Suspected number of tokens 9 for IPv6 address string; Expecting 8"},
};

// Joins the log fixture to the row parameter, so every row starts with a fresh log and its line
// count concerns one parse only.
class ParseTable : public ParserLog, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, KindBytesAndLog) {
  const ParseCase& c = GetParam();
  Bytes out;
  // A non-zero fill shows that expected zeros were really written. For "::" an untouched buffer
  // would otherwise pass.
  out.fill(0xAA);
  // 99 is no valid kind, so a parse that forgets to store one fails the check, on refusal too.
  uint32_t kind = 99;
  uint32_t result = parseIPAddressString(c.text, out.data(), c.family, &kind);
  EXPECT_EQ(kind, c.kind);
  EXPECT_EQ(result, c.kind == 0 ? 1u : 0u);
  // The table makes no demand on the buffer after a refusal.
  if (c.kind != 0) {
    EXPECT_EQ(out, c.bytes);
  }
  std::vector<std::string> lines = parserLines();
  if (c.logged == nullptr) {
    // The streamed part is evaluated only when the check fails, which means there is at least one
    // line and front() is valid.
    EXPECT_TRUE(lines.empty()) << lines.front();
  } else {
    // Has to be an ASSERT, because the next statement indexes the first line.
    ASSERT_EQ(lines.size(), 1u);
    // A line reads time, unit, number in parentheses, message. Cutting two characters past the
    // first "):" turns ":ipv6addr(1234):String NULL" into "String NULL", whatever the time and
    // number are.
    EXPECT_EQ(lines[0].substr(lines[0].find("):") + 2), c.logged);
  }
}

// Each row becomes a test of its own, named by its index, so a row inserted in the middle shifts
// the names of those after it.
INSTANTIATE_TEST_SUITE_P(Forms, ParseTable, ::testing::ValuesIn(kCases));

// The refused scope id: the written line is the parser's text word for word,
// the '%' of the input taken literally, not as a conversion.
TEST_F(ParserLog, ScopeIdIsRefusedAndLoggedLiterally) {
  Bytes out{};
  uint32_t kind = 7;
  EXPECT_EQ(parseIPAddressString("fe80::1%3", out.data(), 0, &kind), 1u);
  EXPECT_EQ(kind, 0u);
  // The buffer was zero before the call and must still be zero, so no part of "fe80::1" may show
  // in it after the refusal.
  EXPECT_EQ(out, Bytes{});
  // Reads the raw file instead of using parserLines(), since the opening line, the prefix and the
  // line ends are under test as well.
  std::ifstream in(logPath_);
  std::stringstream all;
  all << in.rdbuf();
  // The file starts with the line that names it; the parser's line follows.
  std::regex line(R"(^netMIVOAPI log file set to [^\n]*\n\d\d:\d\d:\d\d\.\d{3}:ipv6addr\(\d{4,}\):Unexpected char % \(0x25\) as part of IPv6 address string\n$)");
  // regex_match has to cover the entire text, so an additional line or a missing final newline
  // fails too.
  EXPECT_TRUE(std::regex_match(all.str(), line)) << all.str();
}

// A null text is reported with the same message as the empty text in the table.
TEST_F(ParserLog, NullTextIsRefused) {
  Bytes out{};
  uint32_t kind = 7;
  EXPECT_EQ(parseIPAddressString(nullptr, out.data(), 0, &kind), 1u);
  EXPECT_EQ(kind, 0u);
  ASSERT_EQ(parserLines().size(), 1u);
  EXPECT_NE(parserLines()[0].find("String NULL of IPv6 address string"), std::string::npos);
}

TEST_F(ParserLog, OverlongTextIsRefusedBeforeItsCharactersAreLookedAt) {
  std::string text(128, '1');
  // The colon gives the text the look of IPv6, so that a missing ':' cannot be the ground for
  // refusal.
  text[1] = ':';
  Bytes out{};
  uint32_t kind = 0;
  EXPECT_EQ(parseIPAddressString(text.c_str(), out.data(), 6, &kind), 1u);
  ASSERT_EQ(parserLines().size(), 1u);
  EXPECT_NE(parserLines()[0].find("String of IPv6 address string is too long (128>127"), std::string::npos);
  // 127 characters is the longest length let through. The text is still refused, but by a later
  // check.
  text.resize(127);
  EXPECT_EQ(parseIPAddressString(text.c_str(), out.data(), 6, &kind), 1u);  // refused for its shape
  // Index 1 is the line of the second call; the one from the first call is still in the file.
  EXPECT_EQ(parserLines()[1].find("too long"), std::string::npos);
}

TEST(ParserErrorText, ClearedByEveryParseAndBounded) {
  Bytes out{};
  uint32_t kind = 0;
  parseIPAddressString("fe80::g", out.data(), 6, &kind);
  EXPECT_STRNE(getParserError(), "");
  // A successful parse must empty the text too, otherwise a caller would read the failure of an
  // earlier address.
  parseIPAddressString("fe80::1", out.data(), 6, &kind);
  EXPECT_STREQ(getParserError(), "");
  std::string longText(400, 'x');
  // The first argument is a printf-style format, so variable text goes in through "%s". Of the 400
  // characters the first 255 are kept and the rest is cut off.
  setParserError("%s", longText.c_str());
  EXPECT_EQ(std::string(getParserError()), longText.substr(0, 255));
}

// A failure on one thread leaves the text another thread reads alone.
TEST(ParserErrorText, EachThreadKeepsItsOwn) {
  setParserError("%s", "main thread's failure");
  std::string seenByOther;
  std::thread other([&] {
    // Read before this thread parses anything: it must find an empty text although the main thread
    // has already set one.
    seenByOther = getParserError();
    Bytes out{};
    uint32_t kind = 0;
    parseIPAddressString("fe80::g", out.data(), 6, &kind);
  });
  // The join comes before the checks, because only then is the write to seenByOther finished and
  // visible here.
  other.join();
  EXPECT_EQ(seenByOther, "");
  EXPECT_STREQ(getParserError(), "main thread's failure");
}

TEST(ParserGroups, DirectConversion) {
  Bytes out{};
  uint32_t error = 9;
  // An empty text is no error at this level, though parseIPAddressString refuses one. The 9 must
  // be overwritten with 0.
  parseIPv6Groups(out.data(), "", &error);
  EXPECT_EQ(error, 0u);
  parseIPv6Groups(out.data(), nullptr, &error);
  EXPECT_EQ(error, 1u);
  EXPECT_STREQ(getParserError(), "Unexpected NULL string while tokenizing IPv6 address");
  // 128 characters give error 2 and not the 101 of an overlong piece, so the total length is
  // checked before the pieces.
  std::string longText(128, 'a');
  parseIPv6Groups(out.data(), longText.c_str(), &error);
  EXPECT_EQ(error, 2u);
  parseIPv6Groups(out.data(), "1::12345", &error);
  EXPECT_EQ(error, 101u);  // the piece's own error plus 100
}

TEST(ParserHelpers, Pieces) {
  uint32_t error = 0;
  // Empty pieces are not counted: "a::b:c" holds a, b and c, hence 3. A text with no piece at all
  // sets the error.
  EXPECT_EQ(get_tokens_cnt("a::b:c", ":", &error), 3u);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(get_tokens_cnt("", ":", &error), 0u);
  EXPECT_EQ(error, 1u);
  EXPECT_EQ(parseHexGroup("ff", &error), 0xffu);
  // The value is 0 on failure, which is also a valid group, so callers have to look at the error.
  EXPECT_EQ(parseHexGroup("12345", &error), 0u);
  EXPECT_EQ(error, 1u);
  EXPECT_STREQ(getParserError(), "Token \"12345\" contains too many chars 5 > 4");
  EXPECT_EQ(parseDecimalGroup("255", &error), 255u);
  EXPECT_EQ(error, 0u);
  // Two kinds of failure are told apart: 2 for a number out of range, 1 for a character that is no
  // digit.
  parseDecimalGroup("256", &error);
  EXPECT_EQ(error, 2u);
  EXPECT_STREQ(getParserError(), "Unexpected valule 256 of IPv4 address. Expecting 0-255");
  parseDecimalGroup("2a", &error);
  EXPECT_EQ(error, 1u);
  EXPECT_STREQ(getParserError(), "Unexpected char a 0x61 in decima string of IPv6 address");
  // An empty piece counts as not numeric, so it cannot pass for a number.
  EXPECT_EQ(hasNonDigit(""), 1u);
  EXPECT_EQ(hasNonDigit("0123"), 0u);
  // Matches do not overlap: in ":::" the search goes on behind the first "::" and finds a single
  // colon left, so the count is 1.
  EXPECT_EQ(countOccurrences(":::", "::"), 1u);
  EXPECT_EQ(countOccurrences("::::", "::"), 2u);
  // Index 0 gives the part before the first separator, or the whole text if there is none. Index 1
  // gives all that follows it, later separators included, or an empty text.
  EXPECT_EQ(splitAtSeparator("a/b", 0, "/"), "a");
  EXPECT_EQ(splitAtSeparator("a", 0, "/"), "a");
  EXPECT_EQ(splitAtSeparator("a/b/c", 1, "/"), "b/c");
  EXPECT_EQ(splitAtSeparator("a", 1, "/"), "");
  std::string after = "unchanged";
  // Without a separator the output argument keeps its old value, so the return value must be
  // checked first.
  EXPECT_FALSE(partAfterLast("abc", after, ':'));
  EXPECT_EQ(after, "unchanged");
  EXPECT_TRUE(partAfterLast("a:b:c", after, ':'));
  EXPECT_EQ(after, "c");
  EXPECT_EQ(dotsAreLast("::..."), 1u);
  EXPECT_EQ(dotsAreLast("..."), 1u);
  EXPECT_EQ(dotsAreLast("...:"), 0u);
  EXPECT_EQ(dotsAreLast(".::..."), 0u);
  EXPECT_EQ(dotsAreLast("/::..."), 0u);
}

}  // namespace
