// What the library expects of the Windows host beyond kernel services:
// directories and version, the registry, and Windows path texts. On Linux the
// simulated host (platform/sim) answers all of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// ---- directories and identity -------------------------------------------
std::string systemDirectory();   // e.g. "C:\\Windows\\system32"
std::string windowsDirectory();  // e.g. "C:\\Windows"
std::string moduleFileName();    // full Windows path of the host executable

struct OsVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
  uint8_t productType = 1;  // 1 workstation, 2 domain controller, 3 server
};
OsVersion osVersion();

// Windows path text -> path on this machine ("C:\\x" -> folder of the host,
// "Z:\\x" -> "/x", relative names stay relative to the current directory).
std::string toNativePath(const std::string& windowsPath);
// Path on this machine -> Windows path text (the inverse of toNativePath).
std::string toWindowsPath(const std::string& nativePath);

// ---- file version information -----------------------------------------
struct FileVersion {
  uint32_t major = 0, minor = 0, build = 0, revision = 0;
};
// The version resource of a file (Windows path); nullopt when the file or
// its version cannot be read.
std::optional<FileVersion> fileVersion(const std::string& windowsPath);

// ---- registry ------------------------------------------------------------
// Key paths are full texts from the hive name on, separated by '\\', e.g.
// "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\x". Names compare
// without regard to case, as in Windows.
enum class RegType : uint32_t { String = 1, ExpandString = 2, Binary = 3, Dword = 4, MultiString = 7 };

struct RegValue {
  RegType type = RegType::String;
  std::string str;                  // String, ExpandString
  uint32_t dword = 0;               // Dword
  std::vector<std::string> multi;   // MultiString
  std::vector<uint8_t> bin;         // Binary

  static RegValue ofString(std::string s, bool expand = false) {
    RegValue v;
    v.type = expand ? RegType::ExpandString : RegType::String;
    v.str = std::move(s);
    return v;
  }
  static RegValue ofDword(uint32_t d) {
    RegValue v;
    v.type = RegType::Dword;
    v.dword = d;
    return v;
  }
  static RegValue ofMulti(std::vector<std::string> m) {
    RegValue v;
    v.type = RegType::MultiString;
    v.multi = std::move(m);
    return v;
  }
};

// Windows status values of the registry calls.
constexpr int32_t kRegOk = 0;
constexpr int32_t kRegNotFound = 2;
constexpr int32_t kRegAccessDenied = 5;

bool regKeyExists(const std::string& key);
int32_t regCreateKey(const std::string& key);  // creates missing parents too
int32_t regDeleteKey(const std::string& key);  // with its subkeys
std::optional<RegValue> regGetValue(const std::string& key, const std::string& name);
int32_t regSetValue(const std::string& key, const std::string& name, const RegValue& value);
int32_t regDeleteValue(const std::string& key, const std::string& name);
std::vector<std::string> regSubkeys(const std::string& key);
std::vector<std::string> regValueNames(const std::string& key);

}  // namespace plat
