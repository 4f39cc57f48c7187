
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cnaCommon.h"
#include "cnaProperties.h"
#include "cnaUtil.h"
#include "ipv6addr.h"
#include "plat/files.h"
#include "plat/host.h"
#include "wzLock.h"

#define CNA_LOG_UNIT "cnaDemo"
#include "cnaLog.h"

struct cnaPropertyFile {
  std::string nativePath;
  FILE* fp = nullptr;
};

namespace {

// Lines are read in pieces of at most this many characters.
constexpr int kPieceSize = 1024;
constexpr size_t kImagePathSize = 1024;

// A MAC travels in an 8-byte slot; an IP address record is 24 bytes with the
// kind byte after the 16 address bytes.
static_assert(sizeof(MACADDR) == 8);
static_assert(sizeof(cnaIPAddr) == 24);
constexpr size_t kIPAddrKindOffset = 16;

// Reads the file from its start piece by piece. fn(piece, startsLine) answers
// false to stop. Only a piece that starts a line can hold a key: the rest of
// an over-long line is never taken for one. A piece keeps every byte read,
// NUL bytes included, so a rewrite copies such lines whole. Returns false on
// a read error.
template <class Fn>
bool forEachPiece(FILE* fp, Fn fn) {
  std::rewind(fp);
  std::string piece;
  bool startsLine = true;
  for (;;) {
    piece.clear();
    int c = 0;
    while (piece.size() < kPieceSize - 1 && (c = std::getc(fp)) != EOF) {
      piece.push_back(char(c));
      if (c == '\n') break;
    }
    if (piece.empty()) break;
    bool next = piece.back() == '\n';
    if (!fn(std::string_view(piece), startsLine)) return true;
    startsLine = next;
  }
  return std::ferror(fp) == 0;
}

// The key of a line: the text before its first '=' (the whole line, without
// its line end, when it has none).
std::string_view keyOfLine(std::string_view line) {
  size_t eq = line.find('=');
  if (eq != std::string_view::npos) return line.substr(0, eq);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool hasLineBreak(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

bool isHexText(const char* text, size_t length) {
  if (std::strlen(text) != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

unsigned hexPair(const char* text) {
  char pair[3] = {text[0], text[1], '\0'};
  return unsigned(std::strtoul(pair, nullptr, 16));
}

// Windows expansion of %NAME% references from the environment; unknown names
// stay as written.
std::string expandEnvironmentText(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('%', pos);
    size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
    if (close == std::string::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, open - pos);
    std::string name = text.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    std::string found;
    if (value != nullptr) {
      found = value;
    } else if (equalsNoCase(name, "SystemRoot") || equalsNoCase(name, "windir")) {
      found = plat::windowsDirectory();
    } else {
      found = text.substr(open, close - open + 1);
    }
    out += found;
    pos = close + 1;
  }
  return out;
}

template <class Fn>
CNA_STATUS withSharedFile(cnaPropertyFile* file, Fn fn) {
  if (file != nullptr) return fn(file);
  cnaPropertyFilePtr own(openSharedPropertiesFile());
  if (!own) return CNA_STATUS_FILE_ACCESS;
  return fn(own.get());
}

// Removes a temporary file on every path that does not hand it over.
struct TempFile {
  std::string path;
  FILE* fp = nullptr;
  ~TempFile() {
    if (fp != nullptr) std::fclose(fp);
    if (!path.empty()) std::remove(path.c_str());
  }
};

bool createTempBeside(const std::string& target, TempFile& temp) {
  thread_local std::mt19937 generator{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string candidate = target + ".tmp" + std::to_string(generator() % 1000000u);
    FILE* fp = plat::openFile(candidate, "wbx");
    if (fp != nullptr) {
      temp.path = candidate;
      temp.fp = fp;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Removes the temporaries of target that a writer left when it ended in the
// middle of a write; called with the access mutex held, so none is in use.
void removeStaleTemps(const std::string& target) {
  std::filesystem::path path(target);
  const std::string stem = path.filename().string() + ".tmp";
  std::error_code ec;
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= stem.size() || name.size() > stem.size() + 6 || name.compare(0, stem.size(), stem) != 0 ||
        name.find_first_not_of("0123456789", stem.size()) != std::string::npos)
      continue;
    std::error_code removeError;
    std::filesystem::remove(entry.path(), removeError);
  }
}

// A stream opened before another writer replaced the file still reads the
// old one: move it to the file that now stands at its path.
void followReplacedFile(cnaPropertyFile* file) {
  if (file->fp == nullptr || plat::isSameFile(file->fp, file->nativePath)) return;
  if (!plat::isRegularFile(file->nativePath)) return;
  FILE* fresh = plat::openFile(file->nativePath, "r+");
  if (fresh == nullptr) return;
  std::fclose(file->fp);
  file->fp = fresh;
}

}  // namespace

// The path of the agent's property file: next to the host executable, or
// next to the agent's service executable when its service is registered.
std::string cnaAgentPropertiesPath(bool consultRegistry, bool removeQuotes) {
  std::string path = std::string(gModuleDirectory) + "\\" + kPropertyFileName;
  if (!consultRegistry) return path;
  std::optional<plat::RegValue> value = plat::regGetValue(kAgentServiceKey, "ImagePath");
  if (!value || (value->type != plat::RegType::String && value->type != plat::RegType::ExpandString) ||
      value->str.size() + 1 > kImagePathSize)
    return path;
  std::string image = value->str;
  if (value->type == plat::RegType::ExpandString) {
    image = expandEnvironmentText(image);
    if (image.size() + 1 > kImagePathSize) return path;
  }
  if (removeQuotes) {
    std::vector<char> buffer(image.begin(), image.end());
    buffer.push_back('\0');
    stripQuotes(buffer.data());
    image = buffer.data();
  }
  size_t pos = image.find("wzremote.exe");
  if (pos != std::string::npos) path = image.substr(0, pos) + kPropertyFileName;
  return path;
}

cnaPropertyFile* openPropertiesFileByName(const char* path) {
  if (path == nullptr) return nullptr;
  std::string native = plat::toNativePath(path);
  // A pipe or device at the path would hold every read until a writer comes.
  if (!plat::isRegularFile(native)) {
    LOG_TRACE("file %s is not a regular file", path);
    return nullptr;
  }
  FILE* fp = plat::openFile(native, "r+");
  if (fp == nullptr) {
    int err = errno;
    LOG_TRACE("errno %d-%s opening file %s", err, std::strerror(err), path);
    return nullptr;
  }
  return new cnaPropertyFile{native, fp};
}

int closePropertiesFile(cnaPropertyFile* file) {
  if (file == nullptr) return 0;
  int result = 0;
  if (file->fp != nullptr && std::fclose(file->fp) != 0) result = -1;
  delete file;
  return result;
}

void releasePropertiesFile(cnaPropertyFile* file) { closePropertiesFile(file); }

cnaPropertyFile* openSharedPropertiesFile() {
  std::string path = cnaAgentPropertiesPath(gDemoMode == 0, true);
  if (gDemoMode == 0) LOG_INFO("Opening shared properties file %s", path.c_str());
  cnaPropertyFile* file = openPropertiesFileByName(path.c_str());
  if (file == nullptr) LOG_TRACE("Failed to open preference file (%s)", path.c_str());
  return file;
}

const char* findPropertyValue(cnaPropertyFile* file, const char* key) {
  thread_local std::string value;
  if (key == nullptr) return nullptr;
  cnaPropertyFilePtr own;
  if (file == nullptr) {
    own.reset(openPropertiesFileByName(kPropertyFileName));
    file = own.get();
    if (file == nullptr) return nullptr;
  }
  if (file->fp == nullptr) return nullptr;
  followReplacedFile(file);
  bool found = false;
  forEachPiece(file->fp, [&](std::string_view piece, bool startsLine) {
    if (!startsLine || keyOfLine(piece) != key) return true;
    size_t eq = piece.find('=');
    if (eq == std::string_view::npos) return false;  // a key without a value
    std::string_view rest = piece.substr(eq + 1);
    rest = rest.substr(0, rest.find('\n'));
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    value.assign(rest);
    found = true;
    return false;
  });
  return found ? value.c_str() : nullptr;
}

int setPropertyValue(cnaPropertyFile* file, const char* key, const char* value) {
  if (key == nullptr || value == nullptr || *key == '\0' || std::strpbrk(key, "=\r\n") != nullptr)
    return -1;
  // A line break would let a value add or change other keys.
  if (hasLineBreak(value)) {
    LOG_ERROR("Property %s value holds a line break; not written", key);
    return -1;
  }
  // Every read-change-write of the file, by any process or thread, holds the
  // access mutex; otherwise two writers lose each other's changes.
  wzAccessMutexGuard access;
  if (!access.taken()) {
    LOG_ERROR("Property %s not written: the access mutex was not taken", key);
    return -1;
  }
  cnaPropertyFilePtr own;
  if (file == nullptr) {
    own.reset(openPropertiesFileByName(kPropertyFileName));
    if (!own) {
      LOG_TRACE("Failed to open preference file (%s)", kPropertyFileName);
      return -1;
    }
    file = own.get();
  }
  if (file->fp == nullptr) return -1;
  followReplacedFile(file);
  removeStaleTemps(file->nativePath);

  // The new content goes into a file beside the old one, which is then
  // renamed over it: a failure at any point leaves the old file whole.
  TempFile temp;
  if (!createTempBeside(file->nativePath, temp)) {
    LOG_ERROR("Failed to write to temp file!");
    return -1;
  }
  const std::string line = std::string(key) + "=" + value + "\n";
  bool matched = false, writeFailed = false, lastLacksLineFeed = false, skippingRest = false;
  bool readOk = forEachPiece(file->fp, [&](std::string_view piece, bool startsLine) {
    lastLacksLineFeed = piece.back() != '\n';
    if (startsLine) skippingRest = false;
    if (skippingRest) return true;  // the rest of a replaced over-long line
    std::string_view out = piece;
    if (startsLine && keyOfLine(piece) == key) {
      matched = true;
      out = line;
      skippingRest = lastLacksLineFeed;
    }
    if (std::fwrite(out.data(), 1, out.size(), temp.fp) != out.size()) {
      writeFailed = true;
      return false;
    }
    return true;
  });
  if (!readOk) {
    LOG_ERROR("Failed to read preference file!");
    return -1;
  }
  if (!writeFailed && !matched) {
    std::string tail = (lastLacksLineFeed ? "\n" : "") + line;
    writeFailed = std::fwrite(tail.data(), 1, tail.size(), temp.fp) != tail.size();
  }
  if (!writeFailed) writeFailed = std::fflush(temp.fp) != 0;
  FILE* tempFp = temp.fp;
  temp.fp = nullptr;
  if (std::fclose(tempFp) != 0) writeFailed = true;
  if (writeFailed) {
    LOG_ERROR("Failed to write to temp file!");
    return -1;
  }
  std::error_code ec;
  std::filesystem::permissions(temp.path, std::filesystem::status(file->nativePath, ec).permissions(), ec);
  // The stream is closed for the replacement (a file held open cannot be
  // replaced on every platform) and then opened on the file that stands there.
  std::fclose(file->fp);
  file->fp = nullptr;
  bool replaced = plat::replaceFile(temp.path, file->nativePath);
  if (replaced) temp.path.clear();
  file->fp = plat::openFile(file->nativePath, "r+");
  if (file->fp == nullptr) LOG_ERROR("Failed to open preference file (%s)", file->nativePath.c_str());
  if (!replaced) {
    LOG_ERROR("Failed to write to preference file!");
    return -1;
  }
  return 0;
}

int stripQuotes(char* text) {
  if (text == nullptr) return 0;
  size_t len = std::strlen(text);
  if (len < 3) return 0;
  if (text[0] == '"' || text[0] == '\'') text[0] = ' ';
  size_t lead = std::strspn(text, " \t");
  std::memmove(text, text + lead, len - lead + 1);
  len -= lead;
  if (len > 0 && (text[len - 1] == '"' || text[len - 1] == '\'')) text[len - 1] = ' ';
  while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\t')) text[--len] = '\0';
  return 0;
}

uint8_t propertyTextToBool(const char* text) {
  if (equalsNoCase(text, "true")) return 1;
  if (equalsNoCase(text, "false")) return 0;
  return std::strtoul(text, nullptr, 0) != 0 ? 1 : 0;
}

// ---- typed accessors ---------------------------------------------------------

namespace {

// Finds key in file (or the shared file); missing keys are traced.
template <class Fn>
CNA_STATUS readProperty(cnaPropertyFile* file, const char* key, bool traceMissing, Fn fn) {
  return withSharedFile(file, [&](cnaPropertyFile* f) {
    const char* value = findPropertyValue(f, key);
    if (value == nullptr) {
      if (traceMissing) LOG_TRACE("Property %s was not found", key);
      return CNA_STATUS_DEMO_PROPERTY_NOT_FOUND;
    }
    return fn(value);
  });
}

CNA_STATUS readHexBytes(cnaPropertyFile* file, const char* key, uint8_t* out, size_t count, const char* shape) {
  return readProperty(file, key, true, [&](const char* value) {
    if (!isHexText(value, count * 2)) {
      LOG_TRACE("Property %s value \"%s\" does not match format: \"%s\"", key, value, shape);
      return CNA_STATUS_DEMO_PROPERTY_NOT_FOUND;
    }
    for (size_t i = 0; i < count; ++i) out[i] = uint8_t(hexPair(value + 2 * i));
    return CNA_STATUS_SUCCESS;
  });
}

// Runs fn on the file (or the shared file, opened after the lock is taken)
// with the access mutex held, so a check and the write that follows it are
// one step for every process.
template <class Fn>
CNA_STATUS withLockedFile(cnaPropertyFile* file, Fn fn) {
  wzAccessMutexGuard access;
  if (!access.taken()) return CNA_STATUS_MUTEX_ERROR;
  return withSharedFile(file, fn);
}

// Writes value under key; with mustExist a missing key answers 25.
CNA_STATUS writeProperty(cnaPropertyFile* file, const char* key, const std::string& value, bool mustExist) {
  return withLockedFile(file, [&](cnaPropertyFile* f) {
    if (mustExist && findPropertyValue(f, key) == nullptr) {
      LOG_TRACE("Property %s was not found", key);
      return CNA_STATUS_DEMO_PROPERTY_NOT_FOUND;
    }
    return setPropertyValue(f, key, value.c_str()) == 0 ? CNA_STATUS_SUCCESS : CNA_STATUS_DEMO_PROPERTY_NOT_FOUND;
  });
}

// A u32 value as strtoul reads it, except that a number beyond 32 bits is the
// largest u32 rather than what is left of it (4294967297 is no count of 1).
// A negative text keeps strtoul's wrap-around ("-1" is 0xFFFFFFFF).
uint32_t clampedU32(const char* value) {
  errno = 0;
  const unsigned long long v = std::strtoull(value, nullptr, 0);
  const char* digits = value;
  while (std::isspace(static_cast<unsigned char>(*digits))) ++digits;
  if (*digits != '-' && (errno == ERANGE || v > 0xFFFFFFFFull)) return 0xFFFFFFFFu;
  return uint32_t(v);
}

std::string macPropertyText(const uint8_t* bytes) {
  char text[16];
  std::snprintf(text, sizeof text, "%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x", bytes[0], bytes[1], bytes[2], bytes[3],
                bytes[4], bytes[5]);
  return text;
}

}  // namespace

CNA_STATUS demoGetUINT32(cnaPropertyFile* file, const char* key, uint32_t* out) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *out = 0;
  return readProperty(file, key, true, [&](const char* value) {
    *out = clampedU32(value);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS demoGetUINT64(cnaPropertyFile* file, const char* key, uint64_t* out) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *out = 0;
  return readProperty(file, key, true, [&](const char* value) {
    *out = uint64_t(std::strtoull(value, nullptr, 0));
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS demoGetBOOLEAN(cnaPropertyFile* file, const char* key, uint8_t* out) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *out = 0;
  return readProperty(file, key, true, [&](const char* value) {
    *out = propertyTextToBool(value);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS demoGetString(cnaPropertyFile* file, const char* key, char* out, size_t size) {
  if (key == nullptr || (out == nullptr && size != 0)) return CNA_STATUS_INVALID_PARAMETER;
  if (size != 0) std::memset(out, 0, size);
  return readProperty(file, key, true, [&](const char* value) {
    size_t len = std::strlen(value);
    if (len >= size) {
      LOG_TRACE("Property %s value too large for %d char buffer", key, int(size));
      if (size != 0) {
        std::memcpy(out, value, size - 1);
        out[size - 1] = '\0';
      }
      return CNA_STATUS_BUFFER_TOO_SMALL;
    }
    std::memcpy(out, value, len + 1);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS demoGetMACADDR(cnaPropertyFile* file, const char* key, MACADDR* out) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  auto* bytes = reinterpret_cast<uint8_t*>(out);
  std::memset(bytes, 0, sizeof(MACADDR));
  return readHexBytes(file, key, bytes, 6, "xxxxxxxxxxxx");
}

CNA_STATUS demoGetWWN(cnaPropertyFile* file, const char* key, uint8_t out[8]) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  std::memset(out, 0, 8);
  return readHexBytes(file, key, out, 8, "xxxxxxxxxxxxxxxx");
}

CNA_STATUS demoGetIPAddr(cnaPropertyFile* file, const char* key, cnaIPAddr* out) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  auto* bytes = reinterpret_cast<uint8_t*>(out);
  std::memset(bytes, 0, sizeof(cnaIPAddr));
  return readProperty(file, key, false, [&](const char* value) {
    std::string text(value, strnlen(value, 255));
    uint32_t kind = 0;
    parseIPAddressString(text.c_str(), bytes, 0, &kind);
    bytes[kIPAddrKindOffset] = uint8_t(kind);
    return CNA_STATUS_SUCCESS;
  });
}

CNA_STATUS demoSetUINT32(cnaPropertyFile* file, const char* key, uint32_t value, uint8_t create) {
  if (key == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  return writeProperty(file, key, std::to_string(value), create == 0);
}

CNA_STATUS demoSetUINT8(cnaPropertyFile* file, const char* key, uint8_t value) {
  if (key == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  return writeProperty(file, key, std::to_string(unsigned(value)), true);
}

CNA_STATUS demoSetUINT64(cnaPropertyFile* file, const char* key, uint64_t value) {
  if (key == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  return writeProperty(file, key, std::to_string(static_cast<unsigned long long>(value)), true);
}

CNA_STATUS demoSetMACADDR(cnaPropertyFile* file, const char* key, const MACADDR* value, uint8_t create) {
  if (key == nullptr || value == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  return writeProperty(file, key, macPropertyText(reinterpret_cast<const uint8_t*>(value)), create == 0);
}

CNA_STATUS demoSetString(cnaPropertyFile* file, const char* key, const char* text, uint8_t create) {
  if (key == nullptr || text == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  if (hasLineBreak(text)) {
    LOG_ERROR("Property %s value holds a line break; not written", key);
    return CNA_STATUS_INVALID_PARAMETER;
  }
  return withLockedFile(file, [&](cnaPropertyFile* f) {
    if (create == 0 && findPropertyValue(f, key) == nullptr) return CNA_STATUS_SUCCESS;
    return setPropertyValue(f, key, text) == 0 ? CNA_STATUS_SUCCESS : CNA_STATUS_DEMO_PROPERTY_NOT_FOUND;
  });
}

// ---- demo switch ---------------------------------------------------------------

void cnaInitDemoMode() {
  gDemoMode = 0;
  cnaPropertyFilePtr file(openPropertiesFileByName(kPropertyFileName));
  if (!file) {
    LOG_ERROR("Failed to open preference file %s", kPropertyFileName);
  } else {
    const char* value = findPropertyValue(file.get(), "host.demomode");
    if (value != nullptr && std::strcmp(value, "1") == 0) gDemoMode = 1;
  }
  LOG_TRACE("DemoMode is %s", gDemoMode ? "Enabled" : "Disabled");
}
