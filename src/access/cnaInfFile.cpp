// The INF reader: sections, keys and directory identifiers.
#include "cnaInfFile.h"

#include "cnaCommon.h"
#include "netMIVOAPIMain.h"
#include "plat/host.h"

#define CNA_LOG_UNIT "cnaInfFile"
#include "cnaLog.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace {

constexpr size_t kMaxLine = 1023;

// One line of at most kMaxLine characters; false at the end of the file or
// at a line that cannot be read whole. A carriage return before the line feed
// is dropped, as the Windows text mode does.
bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() <= kMaxLine;
}

const char* kBlanks = " \t\r\n\v\f";

std::string trimLeft(const std::string& s) {
  size_t p = s.find_first_not_of(kBlanks);
  return p == std::string::npos ? std::string() : s.substr(p);
}

std::string trim(const std::string& s) {
  std::string t = trimLeft(s);
  size_t e = t.find_last_not_of(kBlanks);
  return e == std::string::npos ? std::string() : t.substr(0, e + 1);
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Nothing for an identifier we do not know; a known one is replaced even
// while the directory texts are still empty (before the library is loaded).
std::optional<std::string> directoryOf(const std::string& id) {
  if (id == "10") return std::string(gWindowsDirectory);
  if (id == "11") return std::string(gSystemDirectory);
  if (id == "12") return std::string(gSystemDirectory) + "\\drivers";
  if (id == "17") return std::string(gWindowsDirectory) + "\\inf";
  return std::nullopt;
}

// Replaces %10%, %11%, %12% and %17%; other identifiers stay as they are.
std::string expandDirectoryIds(std::string value) {
  size_t pos = 0;
  for (;;) {
    size_t open = value.find('%', pos);
    if (open == std::string::npos) break;
    size_t close = value.find('%', open + 1);
    if (close == std::string::npos) break;
    std::optional<std::string> dir = directoryOf(value.substr(open + 1, close - open - 1));
    if (!dir) {
      pos = close + 1;
      continue;
    }
    value.replace(open, close - open + 1, *dir);
    // Go on after the directory text, which is never expanded again.
    pos = open + dir->size();
  }
  return value;
}

}  // namespace

bool seekSection(std::istream& in, const std::string& name) {
  in.clear();
  in.seekg(0);
  std::string header = "[" + name + "]";
  std::string line;
  while (readLine(in, line)) {
    if (startsWith(trimLeft(line), header)) return true;
  }
  return false;
}

std::string findInSection(std::istream& in, const std::string& key) {
  std::string line;
  while (readLine(in, line)) {
    line = trimLeft(line);
    if (startsWith(line, "[")) return {};
    if (!startsWith(line, key)) continue;
    size_t eq = line.find('=');
    std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
    LOG_TRACE("findInSection(%s): found, value=%s", key.c_str(), value.c_str());
    value = trim(value);
    LOG_TRACE("findInSection(%s): found, trimmed value=%s", key.c_str(), value.c_str());
    value = expandDirectoryIds(value);
    LOG_TRACE("findInSection(%s): found, expanded value=%s", key.c_str(), value.c_str());
    return value;
  }
  return {};
}

uint32_t cnaGetDriverFileNameFromInfFile(const char* infName, const char* installSection, const char* decoration,
                                         char* out, size_t* size) {
  if (!infName || !installSection || !out || !size) return CNA_STATUS_INVALID_PARAMETER;
  std::string path = std::string(gWindowsDirectory) + "\\inf\\" + infName;
  LOG_ERROR("cnaGetDriverFileNameFromInfFile( %s )", path.c_str());

  std::string section = installSection;
  if (decoration && *decoration) section += decoration;

  std::ifstream in(plat::toNativePath(path), std::ios::in | std::ios::binary);
  if (!in.is_open()) return CNA_STATUS_FILE_ACCESS;

  if (!seekSection(in, section + ".Service") && !seekSection(in, section + ".Services")) return CNA_STATUS_NOT_FOUND;

  std::string addService = findInSection(in, "AddService");
  if (addService.empty()) return CNA_STATUS_NOT_FOUND;
  bool found = false;
  size_t start = 0;
  while (!found && start <= addService.size()) {
    size_t comma = addService.find(',', start);
    std::string field = trim(addService.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (field.find(".Service") != std::string::npos && seekSection(in, field)) found = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!found) return CNA_STATUS_NOT_FOUND;

  std::string binary = findInSection(in, "ServiceBinary");
  if (binary.empty()) return CNA_STATUS_NOT_FOUND;
  if (binary.size() >= *size) {
    *size = binary.size() + 1;
    return CNA_STATUS_BUFFER_TOO_SMALL;
  }
  std::memcpy(out, binary.c_str(), binary.size() + 1);
  return CNA_STATUS_SUCCESS;
}
