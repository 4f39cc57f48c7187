// Directories, version and the registry of the Windows host (advapi32).
#include "plat/host.h"
#include "wtext.h"

#include <vector>

namespace plat {
namespace {

using win32::narrow;
using win32::widen;

// Answers of the GetXxxDirectoryW / GetModuleFileNameW kind: the buffer
// grows until the whole text fits.
template <typename Call>
std::string growingText(Call call) {
  // The calls report two lengths: on success the count without the terminator, which is below the
  // buffer size, and when the text does not fit, a number at or above it. The test for n < size
  // rests on that difference.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (int round = 0; round < 8; ++round) {
    UINT n = call(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
    // Takes the larger of double and n + 1. From 260, an answer of 300 gives 520 and an answer of
    // 600 gives 601. Plain doubling reaches 33280 by the eighth call, more than the longest
    // Windows path needs.
    buffer.resize(buffer.size() * 2 > n + 1 ? buffer.size() * 2 : n + 1);
  }
  return std::string();
}

struct Hive {
  const char* name;
  HKEY key;
};
const Hive kHives[] = {
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},   {"HKCU", HKEY_CURRENT_USER},
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_USERS", HKEY_USERS},
};

// "HKEY_LOCAL_MACHINE\\SYSTEM\\x" -> the hive and "SYSTEM\\x".
bool splitKey(const std::string& key, HKEY* hive, std::wstring* rest) {
  size_t slash = key.find('\\');
  // Without a backslash, find gives npos and substr keeps the whole key, so "HKLM" alone names the
  // hive with an empty rest.
  std::string head = key.substr(0, slash);
  for (const Hive& h : kHives) {
    // The invariant locale keeps the match independent of the user's language settings, and "hklm"
    // matches as well.
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, head.c_str(), -1, h.name, -1) == CSTR_EQUAL) {
      *hive = h.key;
      *rest = slash == std::string::npos ? std::wstring() : widen(std::string_view(key).substr(slash + 1));
      return true;
    }
  }
  return false;
}

// An open key that is closed on every path.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // Meant for one call per object, as a second successful open would overwrite the handle the
  // destructor has to close. An unknown hive gives the same code as a missing key.
  LONG open(const std::string& path, REGSAM access) {
    HKEY hive;
    std::wstring rest;
    if (!splitKey(path, &hive, &rest)) return ERROR_FILE_NOT_FOUND;
    // KEY_WOW64_64KEY selects the 64-bit registry view, so a 32-bit build sees the same keys as a
    // 64-bit one.
    return RegOpenKeyExW(hive, rest.c_str(), 0, access | KEY_WOW64_64KEY, &key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Splits a REG_MULTI_SZ block, where an empty string ends the list: "a\0b\0\0" with chars 5 gives
// "a" and "b". The bound on chars also ends a list stored without its final terminators.
std::vector<std::string> multiFrom(const wchar_t* data, size_t chars) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < chars && data[i] != L'\0') {
    size_t start = i;
    while (i < chars && data[i] != L'\0') ++i;
    out.push_back(narrow(std::wstring_view(data + start, i - start)));
    ++i;
  }
  return out;
}

}  // namespace

std::string systemDirectory() { return growingText([](wchar_t* b, UINT n) { return GetSystemDirectoryW(b, n); }); }
std::string windowsDirectory() { return growingText([](wchar_t* b, UINT n) { return GetWindowsDirectoryW(b, n); }); }
std::string moduleFileName() {
  return growingText([](wchar_t* b, UINT n) -> UINT {
    DWORD got = GetModuleFileNameW(nullptr, b, n);
    return got >= n ? n : got;  // truncated: ask again with more room
  });
}

OsVersion osVersion() {
  // GetVersionEx answers what the manifest allows; RtlGetVersion the truth.
  OsVersion v;
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  OSVERSIONINFOEXW info{};
  // The size field tells Windows which structure it was given and has to be set before the call.
  info.dwOSVersionInfoSize = sizeof(info);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto fn = ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                  : nullptr;
  // Zero is STATUS_SUCCESS. On any other outcome the caller gets the default OsVersion.
  if (fn && fn(&info) == 0) {
    v.major = info.dwMajorVersion;
    v.minor = info.dwMinorVersion;
    v.build = info.dwBuildNumber;
    v.productType = info.wProductType;
  }
  return v;
}

// Windows paths are the machine's own paths here.
std::string toNativePath(const std::string& windowsPath) { return windowsPath; }
std::string toWindowsPath(const std::string& nativePath) { return nativePath; }

std::optional<FileVersion> fileVersion(const std::string& windowsPath) {
  std::wstring path = widen(windowsPath);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;
  // Will point into data, not to a copy, so data has to stay alive until the numbers are read.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) || fixed == nullptr ||
      len < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  // Each DWORD packs two 16-bit parts: a dwFileVersionMS of 0x000A0001 gives 10 and 1.
  return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                     LOWORD(fixed->dwFileVersionLS)};
}

bool regKeyExists(const std::string& key) {
  Key k;
  // A key that exists but denies read access also answers false.
  return k.open(key, KEY_READ) == ERROR_SUCCESS;
}

int32_t regCreateKey(const std::string& key) {
  HKEY hive;
  std::wstring rest;
  if (!splitKey(key, &hive, &rest)) return kRegNotFound;
  HKEY created = nullptr;
  // Opens the key if it already exists and creates missing parents on the way, so repeating the
  // call does no harm.
  LONG st = RegCreateKeyExW(hive, rest.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_64KEY, nullptr, &created, nullptr);
  if (created) RegCloseKey(created);
  return st;
}

int32_t regDeleteKey(const std::string& key) {
  size_t slash = key.rfind('\\');
  if (slash == std::string::npos) return kRegAccessDenied;  // never a whole hive
  Key parent;
  LONG st = parent.open(key.substr(0, slash), KEY_ALL_ACCESS);
  if (st != ERROR_SUCCESS) return st;
  std::wstring name = widen(std::string_view(key).substr(slash + 1));
  // Removes the named key together with all its subkeys and values, which RegDeleteKey would
  // refuse while subkeys remain.
  return RegDeleteTreeW(parent.get(), name.c_str());
}

std::optional<RegValue> regGetValue(const std::string& key, const std::string& name) {
  Key k;
  if (k.open(key, KEY_QUERY_VALUE) != ERROR_SUCCESS) return std::nullopt;
  std::wstring wname = widen(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(k.get(), wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  // Room for terminators a stored text may lack.
  std::vector<unsigned char> data(size + 2 * sizeof(wchar_t), 0);
  // Passes the stored size, not the larger buffer size, so the spare zeros at the end stay
  // untouched. A value that grew since the first query fails here and gives nullopt.
  DWORD got = size;
  if (RegQueryValueExW(k.get(), wname.c_str(), nullptr, &type, data.data(), &got) != ERROR_SUCCESS)
    return std::nullopt;
  RegValue v;
  const auto* text = reinterpret_cast<const wchar_t*>(data.data());
  size_t chars = got / sizeof(wchar_t);
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      v = RegValue::ofString(narrow(win32::boundedWide(text, chars)), type == REG_EXPAND_SZ);
      break;
    case REG_DWORD:
      if (got < sizeof(DWORD)) return std::nullopt;
      v = RegValue::ofDword(*reinterpret_cast<const DWORD*>(data.data()));
      break;
    case REG_MULTI_SZ:
      v = RegValue::ofMulti(multiFrom(text, chars));
      break;
    // Other types, such as REG_QWORD, come back as raw bytes marked Binary.
    default:
      v.type = RegType::Binary;
      v.bin.assign(data.begin(), data.begin() + got);
      break;
  }
  return v;
}

int32_t regSetValue(const std::string& key, const std::string& name, const RegValue& value) {
  Key k;
  // Does not create the key: if it is missing, the error of the open is returned.
  LONG st = k.open(key, KEY_SET_VALUE);
  if (st != ERROR_SUCCESS) return st;
  std::wstring wname = widen(name);
  std::vector<unsigned char> data;
  auto appendWide = [&](const std::wstring& w) {
    const auto* p = reinterpret_cast<const unsigned char*>(w.c_str());
    // The + 1 stores the terminator too: "ab" takes 6 bytes.
    data.insert(data.end(), p, p + (w.size() + 1) * sizeof(wchar_t));
  };
  switch (value.type) {
    case RegType::String:
    case RegType::ExpandString:
      appendWide(widen(value.str));
      break;
    case RegType::Dword: {
      const auto* p = reinterpret_cast<const unsigned char*>(&value.dword);
      data.assign(p, p + sizeof(value.dword));
      break;
    }
    case RegType::MultiString:
      for (const std::string& s : value.multi) appendWide(widen(s));
      // The extra empty string closes the list: "a" and "b" take 4 + 4 + 2 = 10 bytes.
      appendWide(std::wstring());
      break;
    case RegType::Binary:
      data = value.bin;
      break;
  }
  // The enumerator's number goes to Windows as the type, so RegType has to keep the values of the
  // REG_ constants.
  return RegSetValueExW(k.get(), wname.c_str(), 0, static_cast<DWORD>(value.type), data.data(),
                        static_cast<DWORD>(data.size()));
}

int32_t regDeleteValue(const std::string& key, const std::string& name) {
  Key k;
  LONG st = k.open(key, KEY_SET_VALUE);
  if (st != ERROR_SUCCESS) return st;
  std::wstring wname = widen(name);
  return RegDeleteValueW(k.get(), wname.c_str());
}

std::vector<std::string> regSubkeys(const std::string& key) {
  std::vector<std::string> out;
  Key k;
  // An unopenable key and one without subkeys both give an empty list.
  if (k.open(key, KEY_ENUMERATE_SUB_KEYS) != ERROR_SUCCESS) return out;
  wchar_t name[256];  // the longest key name is 255 characters
  for (DWORD i = 0;; ++i) {
    // len is room on entry and name length on return, so it is reset each round; otherwise a short
    // name would leave too little room for the next.
    DWORD len = static_cast<DWORD>(sizeof(name) / sizeof(name[0]));
    if (RegEnumKeyExW(k.get(), i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out.push_back(narrow(std::wstring_view(name, len)));
  }
  return out;
}

std::vector<std::string> regValueNames(const std::string& key) {
  std::vector<std::string> out;
  Key k;
  if (k.open(key, KEY_QUERY_VALUE) != ERROR_SUCCESS) return out;
  std::vector<wchar_t> name(16384);  // the longest value name is 16383 characters
  for (DWORD i = 0;; ++i) {
    DWORD len = static_cast<DWORD>(name.size());
    // Any error ends the loop, normally ERROR_NO_MORE_ITEMS. A key's default value, if set, is
    // listed as an empty name.
    if (RegEnumValueW(k.get(), i, name.data(), &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out.push_back(narrow(std::wstring_view(name.data(), len)));
  }
  return out;
}

}  // namespace plat
