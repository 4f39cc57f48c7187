// Wrappers of the NIC-partitioning library.
#pragma once

#include <cstdint>

#include "wznpar.h"

#include "netMIVOAPI.h"

static_assert(sizeof(cnaNparMgmtFuncEntry) == sizeof(wzNparMgmtFuncName));
static_assert(sizeof(cnaNparPCIFunctionConfig) == WZ_NPAR_PCI_FUNCTION_CONFIG_SIZE);
static_assert(sizeof(cnaNparAdapterCapabilities) == WZ_NPAR_ADAPTER_CAPS_SIZE);
static_assert(sizeof(cnaNparESwitchConfig) == WZ_NPAR_ESWITCH_CONFIG_SIZE);
static_assert(sizeof(cnaNparESwitchStats) == WZ_NPAR_ESWITCH_STATS_SIZE);
static_assert(sizeof(cnaNparConfig) == WZ_NPAR_CONFIG_SIZE);
static_assert(sizeof(cnaNparPortMirrorConfig) == WZ_NPAR_PORT_MIRROR_CONFIG_SIZE);
static_assert(sizeof(cnaNparCamRamMacList) == WZ_NPAR_CAMRAM_MAC_LIST_SIZE);
static_assert(CNA_NPAR_SERIAL_ID_SIZE == WZ_NPAR_SERIAL_ID_SIZE);
static_assert(CNA_NPAR_ACTIVE_REGION_SIZE == WZ_NPAR_ACTIVE_REGION_SIZE);

uint32_t cnaMapNparStatus(uint32_t wzStatus);

// Bytes of one entry of the NPAR configuration regions.
constexpr uint32_t kNparEntrySize = 256;
constexpr uint32_t kNparPersonalityAt = 4;
constexpr uint32_t kNparMaxBandwidthAt = 16;
constexpr uint32_t kNparMinBandwidthAt = 18;

// The negated sum of the first (length - 2) / 2 little-endian u16 words: stored
// in the entry's last word it makes all words add up to 0 modulo 65536.
uint16_t cnaNparEntryChecksum(const uint8_t* words, uint32_t length);
// The first region entry of PCI function 0 to 7 (0 beyond).
uint32_t cnaNparFunctionEntryBase(uint32_t function);
