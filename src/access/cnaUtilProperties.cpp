// Property getters with defaults: default port settings read from the agent's
// property file, falling back to the caller's default.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cnaCommon.h"
#include "cnaProperties.h"
#include "cnaUtil.h"

#define CNA_LOG_UNIT "cnaUtil"
#include "cnaLog.h"

namespace {

// The one selector openPropertyFile maps to a file; with another value no path is built and the
// getters below end up with the caller's default.
constexpr uint32_t kAgentPropertyFile = 1;

// Looks key up in the selected file. Answers false when the file does not
// open; value is nullptr when the key is missing.
bool lookUp(uint32_t selector, const char* key, std::string& value, bool& found) {
  // The value is copied into a std::string before file goes out of scope, so the caller's text
  // does not depend on the open file.
  cnaPropertyFilePtr file(openPropertyFile(selector));
  found = false;
  if (!file) return false;
  if (const char* text = findPropertyValue(file.get(), key)) {
    value = text;
    found = true;
  }
  // True with found still false means the file opened but lacks the key; the getters log the two
  // cases differently.
  return true;
}

}  // namespace

uint32_t getAgentPropertiesPath(char* out, size_t size) {
  if (out == nullptr || size < 17) return CNA_STATUS_INVALID_PARAMETER;
  safeStrCopy(out, cnaAgentPropertiesPath(true, false).c_str(), size);
  return CNA_STATUS_SUCCESS;
}

// Returns null for an unknown selector as well as for a file that does not open. The caller owns
// the result; lookUp hands it to a cnaPropertyFilePtr.
cnaPropertyFile* openPropertyFile(uint32_t selector) {
  std::string path;
  cnaPropertyFile* file = nullptr;
  if (selector == kAgentPropertyFile) {
    path = cnaAgentPropertiesPath(true, false);
    file = openPropertiesFileByName(path.c_str());
  }
  if (file != nullptr)
    LOG_TRACE("openPropertyFile( %u ) - [%s], success", selector, path.c_str());
  else
    LOG_WARNING("openPropertyFile( %u ) - [%s], Failed", selector, path.c_str());
  return file;
}

// The default goes into out before the look-up, so an unopened file or a missing key still leaves
// usable text and the answer is success. A null defaultText is refused with out untouched.
CNA_STATUS getPropertyString(uint32_t selector, const char* key, char* out, size_t size, const char* defaultText) {
  if (key == nullptr || out == nullptr || defaultText == nullptr || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  safeStrCopy(out, defaultText, size);
  std::string value;
  bool found = false;
  if (!lookUp(selector, key, value, found))
    LOG_WARNING("getPropertyString(%s) - unable to open property file %d", key, int(selector));
  else if (!found)
    LOG_WARNING("getPropertyString(%s) - Property was not found", key);
  else
    safeStrCopy(out, value.c_str(), size);
  LOG_TRACE("getPropertyString(%s) - returns value [%s]", key, out);
  return CNA_STATUS_SUCCESS;
}

// Success does not prove the key exists: with defaultValue 1 and no such key, out is 1 and the
// status is still success.
CNA_STATUS getPropertyBOOLEAN(uint32_t selector, const char* key, uint8_t* out, uint8_t defaultValue) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *out = defaultValue;
  std::string value;
  bool found = false;
  if (!lookUp(selector, key, value, found))
    LOG_WARNING("getPropertyBOOLEAN(%s) - unable to open property file %d", key, int(selector));
  else if (!found)
    LOG_WARNING("getPropertyBOOLEAN(%s) - Property key was not found", key);
  else
    *out = propertyTextToBool(value.c_str());
  LOG_TRACE("getPropertyBOOLEAN(%s) - returns value [%s]", key, *out ? "true " : "false");
  return CNA_STATUS_SUCCESS;
}

// Base 0 lets the text choose its radix: "10" gives 10, "0x10" gives 16 and "010" gives 8. A key
// whose text holds no number gives 0, not defaultValue, since the default stands only when the
// look-up fails.
CNA_STATUS getPropertyUINT32(uint32_t selector, const char* key, uint32_t* out, uint32_t defaultValue) {
  if (key == nullptr || out == nullptr) return CNA_STATUS_INVALID_PARAMETER;
  *out = defaultValue;
  std::string value;
  bool found = false;
  if (!lookUp(selector, key, value, found))
    LOG_WARNING("getPropertyUINT32(%s) - unable to open property file %d", key, int(selector));
  else if (!found)
    LOG_WARNING("getPropertyUINT32(%s) - Property key was not found", key);
  else
    *out = uint32_t(std::strtoul(value.c_str(), nullptr, 0));
  LOG_TRACE("getPropertyUINT32(%s) - returns value [%u]", key, *out);
  return CNA_STATUS_SUCCESS;
}

// The format must take exactly one unsigned value: "port.%u" with 3 gives "port.3". Keys longer
// than 127 characters are cut.
std::string cnaPropertyKey(const char* format, uint32_t a) {
  char text[128];
  std::snprintf(text, sizeof text, format, a);
  return text;
}
// As above for a format that takes two unsigned values, filled in the order a, b.
std::string cnaPropertyKey(const char* format, uint32_t a, uint32_t b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}
