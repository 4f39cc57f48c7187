// The order of the checks of the adapter-property exports: loaded library
// (11), pointers (1), handle (10).
#include "AdapterFixture.h"
#include "cnaHandles.h"
#include "cnaMVCache.h"
#include "netMIVOAPI.h"

#include <functional>

namespace {

struct Export {
  const char* name;
  std::function<CNA_STATUS(CNA_HANDLE, bool withOutput)> call;
};

const Export kExports[] = {
    {"cnaGetAdapterProperties",
     [](CNA_HANDLE h, bool out) {
       adapterProperties p{};
       return cnaGetAdapterProperties(h, out ? &p : nullptr);
     }},
    {"cnaGetAdapterPorts",
     [](CNA_HANDLE h, bool out) {
       cnaPortProperties* ports = reinterpret_cast<cnaPortProperties*>(0x1);
       uint32_t count = 7;
       CNA_STATUS st = cnaGetAdapterPorts(h, out ? &ports : nullptr, out ? &count : nullptr);
       if (st == 10) {
         EXPECT_EQ(ports, nullptr);  // outputs cleared before the handle is looked at
         EXPECT_EQ(count, 0u);
       }
       return st;
     }},
    {"cnaGetAdapterVPDInfo",
     [](CNA_HANDLE h, bool out) {
       vpdKeywordList list{};
       return cnaGetAdapterVPDInfo(h, out ? &list : nullptr);
     }},
};

class NotLoaded : public TestHost {};

TEST_F(NotLoaded, EveryExportAnswers11First) {
  for (const Export& e : kExports) {
    EXPECT_EQ(e.call(12345, false), 11u) << e.name;
    EXPECT_EQ(e.call(12345, true), 11u) << e.name;
  }
}

class Checks : public AdapterFixture {};

TEST_F(Checks, NullOutputBeforeHandleThenHandleOfTheRightType) {
  portData port{};
  uint32_t portHandle = 0;
  ASSERT_EQ(cnaCreatePortHandle(&portHandle, &port), 0u);
  for (const Export& e : kExports) {
    EXPECT_EQ(e.call(12345, false), 1u) << e.name;
    EXPECT_EQ(e.call(12345, true), 10u) << e.name;
    EXPECT_EQ(e.call(portHandle, true), 10u) << e.name << " with a port handle";
  }
}

TEST_F(Checks, PortsNeedBothOutputs) {
  cnaPortProperties* ports = nullptr;
  uint32_t count = 0;
  EXPECT_EQ(cnaGetAdapterPorts(1, &ports, nullptr), 1u);
  EXPECT_EQ(cnaGetAdapterPorts(1, nullptr, &count), 1u);
}

}  // namespace
