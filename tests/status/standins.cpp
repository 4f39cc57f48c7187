// Sets the simulated host's Windows version for the host-version tests.
#include "standins.h"

#include "sim/SimHost.h"

#include <cstdlib>
#include <string>

namespace standin {
void setOsVersion(uint32_t major, uint32_t minor, uint8_t productType) {
  static const std::string folder = [] {
    char dir[] = "/tmp/cna-util-host-XXXXXX";
    return std::string(mkdtemp(dir) ? dir : "/tmp/cna-util-host");
  }();
  auto host = sim::SimHost::create(folder);
  host.setOsVersion(major, minor, 0, productType).setTimeScale(0).install();
}
}  // namespace standin
