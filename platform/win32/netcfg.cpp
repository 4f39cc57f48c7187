// Network configuration over INetCfg and its write lock.
#include "plat/netcfg.h"
#include "com.h"
#include "wtext.h"

#include <objbase.h>
#include <netcfgx.h>

namespace plat {
namespace {

using win32::Com;

class WinComponent : public NetCfgComponent {
 public:
  explicit WinComponent(INetCfgComponent* c) : c_(c) {}

 private:
  Com<INetCfgComponent> c_;
};

class WinLock : public NetCfgLock {
 public:
  explicit WinLock(INetCfgLock* l) : l_(l) {}
  HResult acquireWriteLock(uint32_t timeoutMs, std::u16string_view clientDescription,
                           std::u16string* holder) override {
    std::wstring desc = win32::wide16(clientDescription);
    LPWSTR by = nullptr;
    HRESULT hr = l_->AcquireWriteLock(timeoutMs, desc.c_str(), &by);
    if (holder) *holder = win32::u16(by);
    CoTaskMemFree(by);
    return hr;
  }
  HResult releaseWriteLock() override { return l_->ReleaseWriteLock(); }

 private:
  Com<INetCfgLock> l_;
};

class WinNetCfg : public NetCfg {
 public:
  explicit WinNetCfg(INetCfg* n) : n_(n) {}
  HResult queryLock(std::unique_ptr<NetCfgLock>& out) override {
    INetCfgLock* l = nullptr;
    HRESULT hr = n_->QueryInterface(IID_INetCfgLock, reinterpret_cast<void**>(&l));
    if (SUCCEEDED(hr)) out = std::make_unique<WinLock>(l);
    return hr;
  }
  HResult initialize() override { return n_->Initialize(nullptr); }
  HResult uninitialize() override { return n_->Uninitialize(); }
  HResult findComponent(std::u16string_view infId, std::unique_ptr<NetCfgComponent>& out) override {
    std::wstring id = win32::wide16(infId);
    INetCfgComponent* c = nullptr;
    HRESULT hr = n_->FindComponent(id.c_str(), &c);
    if (hr == S_OK && c) out = std::make_unique<WinComponent>(c);
    else if (c) c->Release();
    return hr;
  }
  HResult apply() override { return n_->Apply(); }
  HResult cancel() override { return n_->Cancel(); }

 private:
  Com<INetCfg> n_;
};

}  // namespace

HResult createNetCfg(std::unique_ptr<NetCfg>& out) {
  INetCfg* n = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_CNetCfg, nullptr, CLSCTX_INPROC_SERVER, IID_INetCfg, reinterpret_cast<void**>(&n));
  if (SUCCEEDED(hr)) out = std::make_unique<WinNetCfg>(n);
  return hr;
}

}  // namespace plat
