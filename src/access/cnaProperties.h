// The property file agent.properties (shared with the management agent): the
// store, the typed accessors the demo data and settings are read through,
// the getters with defaults, and the demo switch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "netMIVOAPI.h"

// Process-wide state kept by the library frame.
extern "C" {
extern char gModuleDirectory[256];
extern uint32_t gDemoMode;
}

// An open property file: the stream and the path it was opened from, so a
// write can replace the file whole and reopen it.
struct cnaPropertyFile;

constexpr char kPropertyFileName[] = "agent.properties";
constexpr char kAgentServiceKey[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\VEVozideroruVerorOvud";

// ---- store ------------------------------------------------------------------
// A file argument of nullptr makes the function open agent.properties in the
// current directory itself and close it again.
cnaPropertyFile* openPropertiesFileByName(const char* path);
int closePropertiesFile(cnaPropertyFile* file);
void releasePropertiesFile(cnaPropertyFile* file);
cnaPropertyFile* openSharedPropertiesFile();
// The value text stays valid until the next call on this thread.
const char* findPropertyValue(cnaPropertyFile* file, const char* key);
// 0 or -1. The file is replaced whole or left as it was.
int setPropertyValue(cnaPropertyFile* file, const char* key, const char* value);
int stripQuotes(char* text);
// The agent's property file path: "<module directory>\\agent.properties", or
// beside the agent's service executable when its ImagePath names it.
std::string cnaAgentPropertiesPath(bool consultRegistry, bool removeQuotes);

struct cnaPropertyFileCloser {
  void operator()(cnaPropertyFile* file) const { releasePropertiesFile(file); }
};
using cnaPropertyFilePtr = std::unique_ptr<cnaPropertyFile, cnaPropertyFileCloser>;

// "true"/"false" in any case, else a number that is true when not 0.
uint8_t propertyTextToBool(const char* text);

// A key with its hba (and port) numbers put in, cut to 127 characters.
std::string cnaPropertyKey(const char* format, uint32_t a);
std::string cnaPropertyKey(const char* format, uint32_t a, uint32_t b);

// ---- typed accessors (nullptr file: the shared property file) ---------------
CNA_STATUS demoGetUINT32(cnaPropertyFile* file, const char* key, uint32_t* out);
CNA_STATUS demoGetUINT64(cnaPropertyFile* file, const char* key, uint64_t* out);
CNA_STATUS demoGetBOOLEAN(cnaPropertyFile* file, const char* key, uint8_t* out);
CNA_STATUS demoGetString(cnaPropertyFile* file, const char* key, char* out, size_t size);
CNA_STATUS demoGetMACADDR(cnaPropertyFile* file, const char* key, MACADDR* out);
CNA_STATUS demoGetWWN(cnaPropertyFile* file, const char* key, uint8_t out[8]);
CNA_STATUS demoGetIPAddr(cnaPropertyFile* file, const char* key, cnaIPAddr* out);
CNA_STATUS demoSetUINT32(cnaPropertyFile* file, const char* key, uint32_t value, uint8_t create);
CNA_STATUS demoSetUINT8(cnaPropertyFile* file, const char* key, uint8_t value);
CNA_STATUS demoSetUINT64(cnaPropertyFile* file, const char* key, uint64_t value);
CNA_STATUS demoSetMACADDR(cnaPropertyFile* file, const char* key, const MACADDR* value, uint8_t create);
CNA_STATUS demoSetString(cnaPropertyFile* file, const char* key, const char* text, uint8_t create);

// ---- demo switch ------------------------------------------------------------
void cnaInitDemoMode();

// ---- getters with defaults (selector 1: the agent's property file) ----------
CNA_STATUS getPropertyString(uint32_t selector, const char* key, char* out, size_t size, const char* defaultText);
CNA_STATUS getPropertyBOOLEAN(uint32_t selector, const char* key, uint8_t* out, uint8_t defaultValue);
CNA_STATUS getPropertyUINT32(uint32_t selector, const char* key, uint32_t* out, uint32_t defaultValue);
cnaPropertyFile* openPropertyFile(uint32_t selector);
uint32_t getAgentPropertiesPath(char* out, size_t size);
