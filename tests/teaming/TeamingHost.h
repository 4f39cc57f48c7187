// A host with the teaming driver and five adapters: two CNA-capable NIC
// functions of the maker (one CNA-enabled), two NPAR partitions of one
// physical port, and a NIC of another maker. One failsafe team of the first
// two carries a tagged and an untagged VLAN.
#pragma once

#include "TestHost.h"
#include "sim/teaming.h"
#include "vknotify.h"

#include <string>

class TeamingHost : public TestHost {
 public:
  static constexpr const char* kCna = "{6B1D0001-0000-4A00-8000-000000000001}";
  static constexpr const char* kPlain = "{6B1D0001-0000-4A00-8000-000000000002}";
  static constexpr const char* kPart1 = "{6B1D0001-0000-4A00-8000-000000000003}";
  static constexpr const char* kPart2 = "{6B1D0001-0000-4A00-8000-000000000004}";
  static constexpr const char* kForeign = "{6B1D0001-0000-4A00-8000-000000000005}";

 protected:
  sim::SimHost buildHost(const std::string& folder) override;

  static GUID guid(const std::string& text);
  static std::string text(const GUID& g);
  // The host state's teaming subtree (read on the current host).
  static std::string attr(const std::string& teamGuid, const std::string& key);
  static uint64_t teamingValue(const std::string& key);
  // Another configuration client takes the write lock.
  static void holdLock(const std::string& holder);
  static void setLockWait(uint32_t retries);

  std::string team_;  // the failsafe team's GUID text
};
