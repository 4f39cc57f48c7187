// Host interfaces: the interface list and the lookups of one interface. The
// device records behind an interface are cnaDeviceAttr.h's.
#pragma once

#include "cnaDeviceAttr.h"
#include "netMIVOAPI.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

int compareInterfaceDescription(const cnaInterface* a, const cnaInterface* b);

// ---- lookups --------------------------------------------------------------------
uint32_t getPortInterface(CNA_HANDLE port, cnaInterface* out, uint8_t refresh);
uint32_t findInterfaceByName(const char* name, cnaInterface* out);
