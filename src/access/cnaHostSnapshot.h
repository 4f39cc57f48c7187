// What one call of an export that walks every port reads of the host once and
// reuses for each port: the whole WMI class listings, the present net-class
// devices and the net-class registry key. A HostSnapshotScope makes one for
// its thread (a nested scope uses the outer one); outside a scope, and on
// other threads, every lookup asks the host itself. The lists are read
// lazily, as far as a lookup needs, so a walk that stops at its match still
// stops there. A scope holds no host write: a writer inside one calls
// cnaForgetHostSnapshot first.
#pragma once

#include "plat/host.h"
#include "plat/setupapi.h"
#include "plat/wmi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A value read from a device's driver key below the class root, or the step
// that failed (so the failure's log line can be written again).
struct DriverKeyRead {
  enum class Fail { None, NoClassRoot, NoKey, NoValue, WrongType };
  Fail fail = Fail::None;
  int error = 0;     // NoValue: the registry's error (value missing or too long)
  int dataType = 0;  // WrongType: the value's type
  std::string value;
};

struct HostSnapshot {
  // One "SELECT * FROM <class>": the query's answer, whether it gave an
  // enumerator, and every object in order.
  struct WmiList {
    plat::HResult hr = 0;
    bool enumerated = false;
    std::vector<std::unique_ptr<plat::WmiObject>> objects;
  };
  std::map<std::u16string, std::shared_ptr<const WmiList>> wmiLists;

  // The present net-class devices, each with what the lookup by GUID reads.
  struct NetDevice {
    plat::DevInfoData data;
    std::string deviceId;  // empty when the ID could not be read
    std::optional<std::string> driverKey;
    DriverKeyRead netCfgInstanceId;  // read only when there is a driver key
  };
  struct NetDevices {
    bool listed = false;
    uint32_t error = 0;
    plat::DevInfoSet set;
    std::vector<NetDevice> devices;
    bool complete = false;  // the enumeration reached its end
  };
  std::shared_ptr<NetDevices> netDevices;

  // The net-class key's subkeys (their full paths) and their NetCfgInstanceId.
  struct NetClassKeys {
    bool exists = false;
    std::vector<std::string> paths;
    std::vector<std::optional<plat::RegValue>> netCfgInstanceIds;  // read in order, as far as needed
  };
  std::shared_ptr<NetClassKeys> netClassKeys;
};

// The snapshot of this thread's open scope, or null.
HostSnapshot* cnaHostSnapshot();

// Drops what the open scope has read (after a host write inside it).
void cnaForgetHostSnapshot();

class HostSnapshotScope {
 public:
  HostSnapshotScope();
  ~HostSnapshotScope();
  HostSnapshotScope(const HostSnapshotScope&) = delete;
  HostSnapshotScope& operator=(const HostSnapshotScope&) = delete;

 private:
  std::unique_ptr<HostSnapshot> owned_;
};
