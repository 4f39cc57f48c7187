// Builds a simulated host in a few lines, for tests and for the embedded
// default host:
//   auto h = sim::SimHost::create(dir);
//   h.addR4VAdapter(sim::makeAdapter(wzhw::kR4VIds[0], "R4V0001", 2));
//   h.setOsVersion(6, 1, 7601, 3).setTimeScale(0);
//   h.install();
#pragma once

#include "plat/host.h"
#include "sim/interfaces.h"
#include "sim/dravent.h"
#include "sim/model.h"
#include "sim/state.h"
#include "sim/wmi.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class SimHost {
 public:
  // An empty host (server Windows 6.1, time scale 1, no adapters) in folder.
  static SimHost create(std::string folder);
  // The embedded default host: adapters of each R4V-generation family, a
  // Dravent adapter with its NIC functions and a plain NIC of another maker.
  static SimHost defaultHost(std::string folder);

  SimHost& setOsVersion(uint32_t major, uint32_t minor, uint32_t build, uint8_t productType);
  SimHost& setTimeScale(double scale);

  // Adapters of the R4V generation; the family follows from the device ID
  // (addCorlaAdapter and addBrisaAdapter only check that it fits).
  SimHost& addR4VAdapter(const AdapterSpec& desc);
  SimHost& addCorlaAdapter(const AdapterSpec& desc);
  SimHost& addBrisaAdapter(const AdapterSpec& desc);
  // Adapters of the Dravent family, reached through the device-management
  // library stand-in (sim/dravent.h). Its NIC functions come from
  // addDraventNicFunctions (sim/nicdriver.h).
  SimHost& addDraventAdapter(const DraventAdapterSpec& desc);
  // Puts a transceiver module with those pages (A0h then A2h, 512 bytes, see
  // transceiverPages in sim/dravent.h) into a Dravent port's cage, or empties
  // the cage (nullopt).
  SimHost& setTransceiverModule(const std::string& serial, uint32_t portNumber,
                                const std::optional<std::vector<uint8_t>>& pages);

  // Host interfaces and network-class devices (sim/interfaces.h).
  SimHost& addInterface(const InterfaceSpec& desc);
  SimHost& addNetDevice(const NetDeviceSpec& desc);

  // The version resource of a file (Windows path), "a.b.c.d"; an empty
  // version removes it (the file has no version to read).
  SimHost& setFileVersion(const std::string& windowsPath, const std::string& version);

  SimHost& setRegValue(const std::string& key, const std::string& name, const plat::RegValue& value);
  SimHost& createRegKey(const std::string& key);

  // Makes one entry point of a stand-in answer status (for every device, or
  // for the device of that name only).
  SimHost& fail(const std::string& entry, uint32_t status, const std::string& device = {});
  // Makes the loader resolve no symbol of that name in the library of that
  // file name ("wzmivo.dll"), as if the library lacked the entry point.
  SimHost& hideEntryPoint(const std::string& module, const std::string& symbol);

  // WMI namespaces, classes and instances (SimWmi.cpp; the state is described
  // in sim/wmi.h). Faults of WMI calls go through fail("wmi.<call>", hresult, target).
  SimHost& addWmiNamespace(const std::string& ns);
  SimHost& addWmiClass(const WmiClassDecl& decl);
  SimHost& addWmiInstance(const std::string& ns, const std::string& cls, const WmiProps& props);
  SimHost& setWmiMethodResult(const std::string& ns, const std::string& cls, const std::string& keyProp,
                              const std::string& keyValue, const std::string& method, const WmiProps& outParams);
  SimHost& addNdisAdapter(const NdisAdapterSpec& desc);

  // Leaves one of the stand-ins (a library such as "wer.dll" or a tool such as
  // "wznic.exe") out of the system directory at install, as if the host did
  // not have it.
  SimHost& omitSystemFile(const std::string& fileName);

  // Free-form changes for state that has no builder call yet.
  SimHost& edit(const std::function<void(Node& root)>& fn);
  Node& root() { return root_; }
  const std::string& folder() const { return folder_; }

  // Persists the host and makes it the current host of this process
  // (NETMIVO_SIM_HOST is set so child processes use it too). Also creates the
  // native folders of C:\Windows\system32 and links the build's stand-ins of
  // system-directory libraries into it (sim/libraries.h).
  SimHost& install();

 private:
  SimHost(std::string folder);
  SimHost& addAdapter(const AdapterSpec& desc, const char* family);
  std::string folder_;
  Node root_;
};

}  // namespace sim
