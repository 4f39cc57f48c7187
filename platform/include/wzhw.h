// The maker's hardware constants: PCI vendor, device IDs per chip family and
// PCI function numbers. One list shared by the library, the stand-ins and the
// test hosts, so a fixture adapter is recognised exactly as the library sees it.
#pragma once

#include <cstdint>

namespace wzhw {

constexpr uint16_t kVendorId = 0x1D5A;
constexpr uint16_t kOtherVendorId = 0x1E7A;  // a plain NIC of another maker

// Each R4V-generation family's IDs are one consecutive run, its PCI functions
// in the order NIC, FCoE, iSCSI, then a fourth NIC function.
// R4V family: four device IDs.
constexpr uint16_t kR4VIds[4] = {0x8020, 0x8021, 0x8022, 0x8023};
// Corla family: one consecutive run of four; its FC function stands apart and
// is known only to the flash-update library's family test.
constexpr uint16_t kCorlaIds[4] = {0x8030, 0x8031, 0x8032, 0x8033};
constexpr uint16_t kCorlaFcId = 0x8038;

// The generation before R4V; its flash is not written by this library.
constexpr uint16_t kR4Id = 0x8010;
// Brisa family: four device IDs. The flash-update library's family test takes
// the run one further (kBrisaFlashRun IDs from kBrisaIds[0]).
constexpr uint16_t kBrisaIds[4] = {0x8040, 0x8041, 0x8042, 0x8043};
constexpr uint16_t kBrisaFlashRun = 5;
// Dravent family: the adapter's own ID and, next to it, its converged
// (FCoE) function's ID.
constexpr uint16_t kDraventAdapterId = 0x0710;
constexpr uint16_t kDraventConvergedId = 0x0711;

// PCI function kinds as the NIC library reports them (wz_get_functn_id).
constexpr uint32_t kFunctionNic = 0;
constexpr uint32_t kFunctionFcoe = 1;
constexpr uint32_t kFunctionIscsi = 2;

constexpr bool contains(const uint16_t (&set)[4], uint16_t id) {
  for (uint16_t v : set)
    if (v == id) return true;
  return false;
}
constexpr bool isR4V(uint16_t id) { return contains(kR4VIds, id); }
constexpr bool isCorla(uint16_t id) { return contains(kCorlaIds, id); }
constexpr bool isBrisa(uint16_t id) { return contains(kBrisaIds, id); }
constexpr bool isDravent(uint16_t id) { return id == kDraventAdapterId || id == kDraventConvergedId; }

// Device sets of the teaming client library, by the device ID in an
// adapter's hardware ID: the R4V-generation NIC functions whose capabilities
// the NIC driver is asked for, and the three of them that count as the
// maker's adapters for teaming.
constexpr uint16_t kTeamingNicIds[4] = {kR4VIds[0], kCorlaIds[1], kBrisaIds[0], kR4VIds[3]};
constexpr uint16_t kTeamingCnaCapableIds[3] = {kR4VIds[0], kCorlaIds[1], kBrisaIds[0]};
// The OEM whose boards of the CNA-capable set do not count as the maker's.
constexpr uint16_t kPzOemSubsysVendorId = 0x1F3C;

// The NIC driver's vendor-specific NDIS queries: the capability record
// (command, length and signature in the request) and the partition count.
constexpr uint32_t kOidCapabilities = 0xFF010147;
constexpr uint32_t kOidNparInfo = 0xFF010144;
constexpr uint32_t kCapabilityCommand = 0x8000002E;
constexpr uint32_t kCapabilitySignature = 0x54435641;
constexpr uint32_t kNparSignature = 0x5450524E;

// The option-ROM update's chip table: 16 chip models, each with a fixed index.
struct ChipRow {
  uint16_t deviceId;
  uint8_t index;
};
constexpr ChipRow kChipTable[16] = {
    {0x0700, 0},  {0x0701, 1},  {0x0702, 2},  {0x0703, 3},  {0x0704, 4},  {0x0705, 5},
    {0x0706, 6},  {0x0707, 7},  {0x0708, 8},  {0x0709, 9},  {0x070A, 10}, {0x070B, 11},
    {0x070C, 12}, {0x070D, 13}, {kDraventAdapterId, 14}, {kDraventConvergedId, 15},
};

// Boards of the Dravent family by their PCI subsystem IDs (read from the
// board's NVRAM), as the option-ROM update tells them apart.
constexpr uint16_t kKeltoOemSubsysVendorId = 0x1E2B;
constexpr uint16_t kOrsaOemSubsysVendorId = 0x1E44;
constexpr uint16_t kHarlOemSubsysVendorId = 0x1E90;
constexpr uint16_t kAnyVendor = 0;  // a row that matches on the device ID alone

struct BoardRow {
  uint16_t subsysId;
  uint16_t subsysVendorId;
  uint8_t answer;  // card type or port-update class
};
// Card types 1 to 7, one row each, tested in this order.
constexpr BoardRow kCardTypeBoards[7] = {
    {0x0A01, kAnyVendor, 1},           {0x0A02, kVendorId, 2}, {0x0A03, kVendorId, 3}, {0x0A04, kVendorId, 4},
    {0x0A05, kVendorId, 5},            {0x0B06, kKeltoOemSubsysVendorId, 6}, {0x0A07, kVendorId, 7},
};
constexpr BoardRow kPortUpdateBoards[28] = {
    {0x0B10, kKeltoOemSubsysVendorId, 1}, {0x0B11, kKeltoOemSubsysVendorId, 1}, {0x0C10, kHarlOemSubsysVendorId, 1},
    {0x0C11, kHarlOemSubsysVendorId, 1},  {0x0D10, kPzOemSubsysVendorId, 1},    {0x0E20, kOrsaOemSubsysVendorId, 2},
    {0x0C20, kHarlOemSubsysVendorId, 2},  {0x0A30, kVendorId, 3},               {0x0A31, kVendorId, 3},
    {0x0A32, kVendorId, 3},               {0x0A33, kVendorId, 3},               {0x0A34, kVendorId, 3},
    {0x0A35, kVendorId, 3},               {0x0A36, kVendorId, 3},               {0x0A37, kVendorId, 3},
    {0x0A38, kVendorId, 3},               {0x0A39, kVendorId, 3},               {0x0A3A, kVendorId, 3},
    {0x0A3B, kVendorId, 3},               {0x0A3C, kVendorId, 3},               {0x0A3D, kVendorId, 3},
    {0x0A3E, kVendorId, 3},               {0x0A3F, kVendorId, 3},               {0x0A40, kVendorId, 3},
    {0x0F30, kPzOemSubsysVendorId, 3},    {0x0F31, kPzOemSubsysVendorId, 3},    {0x0C30, kHarlOemSubsysVendorId, 3},
    {0x0C31, kHarlOemSubsysVendorId, 3},
};
// Boards of the maker's own subsystem vendor ID whose EDC PHY firmware may be written.
constexpr uint16_t kEdcBoards[8] = {0x0A10, 0x0A11, 0x0A18, 0x0A19, 0x0A1A, 0x0A1B, 0x0A1C, 0x0A1D};
// The HALVOR editions (model text with "-S"), of the maker's own subsystem vendor ID.
constexpr uint16_t kHalvorBoards[23] = {0x0A50, 0x0A51, 0x0A52, 0x0A53, 0x0A54, 0x0A55, 0x0A56, 0x0A57,
                                        0x0A58, 0x0A59, 0x0A5A, 0x0A5B, 0x0A5C, 0x0A5D, 0x0A5E, 0x0A5F,
                                        0x0A60, 0x0A61, 0x0A62, 0x0A63, 0x0A64, 0x0A65, 0x0A66};

}  // namespace wzhw
