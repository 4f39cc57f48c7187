// The driver inventory of the maker's NIC, iSCSI and Fibre Channel or FCoE
// drivers: one working list per family.
#pragma once

#include "cnaCommon.h"

#include <vector>

struct cnaDriverItem {
  char name[32];
  char version[32];
};
static_assert(sizeof(cnaDriverItem) == 64);
using cnaDriverItemList = std::vector<cnaDriverItem>;

// Each adds its family's items, an equal item once; 0, or -1 when memory
// runs out (the items found until then stay).
int getTarvexNicDrivers(cnaDriverItemList* list);
int getTarvexIscsiDrivers(cnaDriverItemList* list);
int getTarvexFCDrivers(cnaDriverItemList* list);
