// Process-wide state of the library frame (defined in netMIVOAPIState.cpp):
// the loaded flag, the directory texts recorded by cnaLoadLibrary and the
// flags other units read. The life cycle writes them under gProcessLock (the
// teaming flag is also rewritten by the teaming driver query); every other
// unit only reads them.
#pragma once

#include "cnaCommon.h"

#include <cstddef>
#include <cstdint>

extern "C" {
extern uint32_t gLibraryLoaded;
extern char gSystemDirectory[256];
extern char gWindowsDirectory[256];
extern char gModuleDirectory[256];
extern uint32_t gTeamingLibraryAvailable;
extern uint32_t gNparMgmtFuncPresent;
extern uint32_t gDemoMode;
}

// The API feature word (field bitmask1) and its bits.
struct cnaAPIFeatures_t {
  uint32_t bitmask1;
};
extern cnaAPIFeatures_t cnaAPIFeatures;

constexpr uint32_t CNA_API_FEATURE_BM1_USE_WZMIVO = 0x2;
constexpr uint32_t CNA_API_FEATURE_BM1_DRIVER_PLACEHOLDERS = 0x4;
constexpr uint32_t CNA_API_FEATURE_BM1_SKIP_NIC_DRIVERS = 0x8;
constexpr uint32_t CNA_API_FEATURE_BM1_SKIP_FC_DRIVERS = 0x10;
constexpr uint32_t CNA_API_FEATURE_BM1_SKIP_ISCSI_DRIVERS = 0x20;
constexpr uint32_t CNA_API_FEATURE_BM1_TEAMING_WIN2012 = 0x40;

uint32_t initAPIFeaturesDefault();

// Cuts the host executable's path to its folder (C:\\Tools\\host.exe -> C:\\Tools).
void cutModuleDirectory(char* path);

// The frame's allocation functions (trace-level messages); the utility unit
// has the warning-level copies that the flash code uses.
namespace cnaMain {
void* CoreMalloc(size_t n);
void* CoreCalloc(size_t n);
}  // namespace cnaMain

// The life cycle's cnaLoadLibrary, for a unit below it that loads the library
// when a call comes before the load (installed at attach; unset: nothing).
void cnaSetLibraryLoad(CNA_STATUS (*load)());
void cnaEnsureLibraryLoaded();
