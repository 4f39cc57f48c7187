// The export surface: the shared library exports exactly the names of the
// module-definition file, every one of them is a name of the interface and
// is declared in the public header.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> defExports() {
  std::ifstream in(NETMIVO_DEF_FILE);
  std::vector<std::string> names;
  std::string line;
  bool inExports = false;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find(';'));
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "EXPORTS") {
      inExports = true;
      continue;
    }
    if (inExports) names.push_back(word);
  }
  return names;
}

std::set<std::string> interfaceNames() {
  std::ifstream in(NETMIVO_INTERFACE_LIST);
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') names.insert(line);
  return names;
}

// Defined, dynamically visible symbols of the shared library.
std::set<std::string> dynamicSymbols() {
  std::string cmd = std::string("nm -D --defined-only --format=posix '") + NETMIVO_SHARED_LIBRARY + "'";
  std::set<std::string> names;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char buf[1024];
  while (fgets(buf, sizeof buf, p)) {
    std::istringstream words(buf);
    std::string name, type;
    words >> name >> type;
    if (type == "A") continue;  // version nodes of the version script
    names.insert(name.substr(0, name.find('@')));
  }
  pclose(p);
  return names;
}

TEST(ExportSurface, SharedLibraryExportsExactlyTheDefList) {
  auto def = defExports();
  std::set<std::string> expected(def.begin(), def.end());
  auto actual = dynamicSymbols();
  ASSERT_FALSE(actual.empty()) << "could not read the dynamic symbols of " << NETMIVO_SHARED_LIBRARY;
  for (const auto& name : expected) EXPECT_TRUE(actual.count(name)) << name << " is listed but not exported";
  for (const auto& name : actual) EXPECT_TRUE(expected.count(name)) << name << " is exported but not listed";
}

TEST(ExportSurface, DefListIsSortedUniqueAndPartOfTheInterface) {
  auto def = defExports();
  ASSERT_FALSE(def.empty());
  auto all = interfaceNames();
  ASSERT_EQ(all.size(), 327u);
  for (size_t i = 0; i < def.size(); ++i) {
    EXPECT_TRUE(all.count(def[i])) << def[i] << " is not a name of the interface";
    if (i > 0) {
      EXPECT_LT(def[i - 1], def[i]) << "not sorted or doubled at " << def[i];
    }
  }
}

TEST(ExportSurface, EveryExportIsDeclaredInThePublicHeader) {
  std::ifstream in(NETMIVO_PUBLIC_HEADER);
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  for (const auto& name : defExports())
    EXPECT_TRUE(std::regex_search(header, std::regex("\\b" + name + "\\s*\\(")))
        << name << " has no declaration in the public header";
}

// A caller written from the header alone passes what the names say: the
// raw DCBX read takes the address of its length, not a length.
TEST(ExportSurface, HeaderNamesTheRawDcbxValuesByWhatTheyCarry) {
  std::ifstream in(NETMIVO_PUBLIC_HEADER);
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  const std::string header = text.str();
  ASSERT_TRUE(std::regex_search(header, m, std::regex("cnaGetRawDCBXTLVParams\\(([^)]*)\\)")));
  const std::string params = std::regex_replace(m[1].str(), std::regex("\\s+"), " ");
  EXPECT_EQ(params, "CNA_HANDLE port, uint64_t bufferAddress, uint64_t lengthAddress, uint64_t flags");
}

// Every export carries a doc comment right above its declaration, as editors
// show it: what it does and what it answers; a @param names a parameter of
// the declaration, so renaming a parameter without its comment is caught.
TEST(ExportSurface, EveryExportIsDocumentedInThePublicHeader) {
  std::ifstream in(NETMIVO_PUBLIC_HEADER);
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  for (const auto& name : defExports()) {
    SCOPED_TRACE(name);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(header, m, std::regex("\\nCNA_API[^;(]*\\b" + name + "\\s*\\(([^;]*)\\);")));
    const size_t at = size_t(m.position(0)) + 1;
    const std::string params = m[1].str();
    size_t end = header.find_last_not_of(" \n", at - 1);
    ASSERT_NE(end, std::string::npos);
    ASSERT_EQ(header.compare(end - 1, 2, "*/"), 0) << "no comment right above the declaration";
    size_t begin = header.rfind("/*", end - 1);
    ASSERT_EQ(header.compare(begin, 3, "/**"), 0) << "the comment above is not a doc comment";
    const std::string doc = header.substr(begin, end + 1 - begin);
    EXPECT_NE(doc.find("@brief"), std::string::npos);
    if (m[0].str().find("CNA_API void ") == std::string::npos) {
      EXPECT_NE(doc.find("@return"), std::string::npos);
    }
    std::regex paramTag("@param(?:\\[[a-z,]+\\])?\\s+(\\w+)");
    for (std::sregex_iterator it(doc.begin(), doc.end(), paramTag), last; it != last; ++it)
      EXPECT_TRUE(std::regex_search(params, std::regex("\\b" + (*it)[1].str() + "\\s*(,|$)")))
          << "@param " << (*it)[1] << " is not a parameter of the declaration";
  }
}

}  // namespace

