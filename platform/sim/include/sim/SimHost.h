// Builds a simulated host in a few lines, for tests and for the embedded
// default host:
//   auto h = sim::SimHost::create(dir);
//   h.addR4VAdapter(sim::makeAdapter(wzhw::kR4VIds[0], "R4V0001", 2));
//   h.setOsVersion(6, 1, 7601, 3).setTimeScale(0);
//   h.install();
#pragma once

#include "plat/host.h"
#include "sim/model.h"
#include "sim/state.h"

#include <functional>
#include <string>

namespace sim {

class SimHost {
 public:
  // An empty host (server Windows 6.1, time scale 1, no adapters) in folder.
  static SimHost create(std::string folder);
  // The embedded default host: adapters of each R4V-generation family.
  static SimHost defaultHost(std::string folder);

  SimHost& setOsVersion(uint32_t major, uint32_t minor, uint32_t build, uint8_t productType);
  SimHost& setTimeScale(double scale);

  // Adapters of the R4V generation; the family follows from the device ID
  // (addCorlaAdapter and addBrisaAdapter only check that it fits).
  SimHost& addR4VAdapter(const AdapterSpec& spec);
  SimHost& addCorlaAdapter(const AdapterSpec& spec);
  SimHost& addBrisaAdapter(const AdapterSpec& spec);

  SimHost& setRegValue(const std::string& key, const std::string& name, const plat::RegValue& value);
  SimHost& createRegKey(const std::string& key);

  // Makes one entry point of a stand-in answer status (for every device, or
  // for the device of that name only).
  SimHost& fail(const std::string& entry, uint32_t status, const std::string& device = {});

  // Free-form changes for state that has no builder call yet.
  SimHost& edit(const std::function<void(Node& root)>& fn);
  Node& root() { return root_; }
  const std::string& folder() const { return folder_; }

  // Persists the host and makes it the current host of this process
  // (NETMIVO_SIM_HOST is set so child processes use it too). Also creates the
  // native folders of C:\Windows\system32.
  SimHost& install();

 private:
  SimHost(std::string folder);
  SimHost& addAdapter(const AdapterSpec& spec, const char* family);
  std::string folder_;
  Node root_;
};

}  // namespace sim
