// The records into which the image checks write the versions they find: the
// flash-update library's and the option-ROM update path's.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct wzfuBootVersion_t {  // boot-code image version
  uint8_t reserved[2];
  uint8_t major;
  uint8_t minor;
};
struct wzfuFwVersion_t {  // firmware component version
  uint8_t reserved[3];
  uint8_t major;
  uint8_t minor;
  uint8_t subMinor;
};
struct wzfuImageVersions {
  wzfuBootVersion_t nicBios, nicFcode, nicEfi;
  wzfuBootVersion_t iscsiEfi, iscsiFcode, iscsiBios;
  wzfuBootVersion_t fcBios, fcFcode, fcEfi;
  wzfuBootVersion_t fcoeBios, fcoeFcode, fcoeEfi;
  wzfuFwVersion_t fcRiscFw, fcoeFw, mpiFw, edcFw, multiBoot, mpiConfig, bootloader, crbinit, lumtune, firmware;
};
struct romUpdateImageVersions {
  wzfuBootVersion_t nicBios, nicFcode, nicEfi;
  wzfuBootVersion_t fcBios, fcFcode, fcEfi;
  wzfuFwVersion_t fcRiscFw, mpiFw, edcFw, multiBoot, mpiConfig;
};
#pragma pack(pop)

static_assert(sizeof(wzfuBootVersion_t) == 4 && offsetof(wzfuBootVersion_t, major) == 2);
static_assert(sizeof(wzfuFwVersion_t) == 6 && offsetof(wzfuFwVersion_t, major) == 3);
static_assert(sizeof(wzfuImageVersions) == 108);
static_assert(offsetof(wzfuImageVersions, fcoeEfi) == 44);
static_assert(offsetof(wzfuImageVersions, fcRiscFw) == 48);
static_assert(offsetof(wzfuImageVersions, multiBoot) == 72);
static_assert(offsetof(wzfuImageVersions, firmware) == 102);
static_assert(sizeof(romUpdateImageVersions) == 54);
static_assert(offsetof(romUpdateImageVersions, fcRiscFw) == 24);
static_assert(offsetof(romUpdateImageVersions, mpiConfig) == 48);

inline void wzfuSetVersion(wzfuFwVersion_t* slot, uint8_t major, uint8_t minor, uint8_t subMinor) {
  if (!slot) return;
  slot->major = major;
  slot->minor = minor;
  slot->subMinor = subMinor;
}

// The firmware slots the component checks write, from either record; slots
// the record lacks stay null and are not written.
struct wzfuFwVersionSlots {
  wzfuFwVersion_t* fcRiscFw = nullptr;
  wzfuFwVersion_t* fcoeFw = nullptr;
  wzfuFwVersion_t* mpiFw = nullptr;
  wzfuFwVersion_t* edcFw = nullptr;
  wzfuFwVersion_t* multiBoot = nullptr;
  wzfuFwVersion_t* mpiConfig = nullptr;
  wzfuFwVersion_t* bootloader = nullptr;
  wzfuFwVersion_t* crbinit = nullptr;
  wzfuFwVersion_t* lumtune = nullptr;
  wzfuFwVersion_t* firmware = nullptr;
};
inline wzfuFwVersionSlots wzfuSlotsOf(wzfuImageVersions* v) {
  if (!v) return {};
  return {&v->fcRiscFw, &v->fcoeFw,    &v->mpiFw,   &v->edcFw,   &v->multiBoot,
          &v->mpiConfig, &v->bootloader, &v->crbinit, &v->lumtune, &v->firmware};
}
inline wzfuFwVersionSlots wzfuSlotsOf(romUpdateImageVersions* v) {
  if (!v) return {};
  wzfuFwVersionSlots s;
  s.fcRiscFw = &v->fcRiscFw;
  s.mpiFw = &v->mpiFw;
  s.edcFw = &v->edcFw;
  s.multiBoot = &v->multiBoot;
  s.mpiConfig = &v->mpiConfig;
  return s;
}
