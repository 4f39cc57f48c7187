// What the teaming client library expects of the Windows network-configuration
// interface: the configuration object (INetCfg), its system-wide write lock
// (INetCfgLock) and the components it finds by their INF ID. Our own shape of
// the services, in the style of plat/wmi.h: objects are owned through
// std::unique_ptr (releasing one is destroying it), texts are UTF-16, results
// are HRESULT values.
#pragma once

#include "plat/wmi.h"

#include <memory>
#include <string>
#include <string_view>

namespace plat {

constexpr HResult kNETCFG_S_REBOOT = 0x0004A020;
constexpr HResult kREGDB_E_CLASSNOTREG = static_cast<HResult>(0x80040154u);
constexpr HResult kNETCFG_E_NO_WRITE_LOCK = static_cast<HResult>(0x80004024u);

class NetCfgComponent {
 public:
  virtual ~NetCfgComponent() = default;
};

class NetCfgLock {
 public:
  virtual ~NetCfgLock() = default;
  // S_OK: the lock is taken for clientDescription. S_FALSE: another client
  // holds it; its description is given in holder (when not null).
  virtual HResult acquireWriteLock(uint32_t timeoutMs, std::u16string_view clientDescription,
                                   std::u16string* holder) = 0;
  virtual HResult releaseWriteLock() = 0;
};

class NetCfg {
 public:
  virtual ~NetCfg() = default;
  virtual HResult queryLock(std::unique_ptr<NetCfgLock>& out) = 0;
  virtual HResult initialize() = 0;
  virtual HResult uninitialize() = 0;
  // S_OK with the component, S_FALSE when no component has that INF ID.
  virtual HResult findComponent(std::u16string_view infId, std::unique_ptr<NetCfgComponent>& out) = 0;
  virtual HResult apply() = 0;
  virtual HResult cancel() = 0;
};

// CoCreateInstance(CLSID_CNetCfg); the calling thread needs COM.
HResult createNetCfg(std::unique_ptr<NetCfg>& out);

}  // namespace plat
