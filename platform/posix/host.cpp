// The host registered with the kernel services, and their questions to it.
#include "kobject.h"
#include "plat/posixHost.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<const PosixHost*> gHost{nullptr};  // constant-initialised: usable from any static initialiser
}  // namespace

// The release store pairs with the acquire loads below: a thread that sees the new pointer also
// sees the members filled in before registration.
void registerPosixHost(const PosixHost* host) { gHost.store(host, std::memory_order_release); }

namespace detail {

// The pointer is loaded once per call, so the check and the call use the same host even if another
// is registered meanwhile.
std::string hostNativePath(const std::string& windowsPath) {
  const PosixHost* h = gHost.load(std::memory_order_acquire);
  return h && h->toNativePath ? h->toNativePath(windowsPath) : windowsPath;
}

// A direct native answer wins. Otherwise both the Windows path and its mapping are needed, and
// lacking either gives nullopt, so callers skip this folder.
std::optional<std::string> hostSystemFolder() {
  const PosixHost* h = gHost.load(std::memory_order_acquire);
  if (h && h->nativeSystemDirectory) return h->nativeSystemDirectory();
  if (!h || !h->systemDirectory || !h->toNativePath) return std::nullopt;
  return h->toNativePath(h->systemDirectory());
}

std::optional<std::string> hostExecutable() {
  const PosixHost* h = gHost.load(std::memory_order_acquire);
  if (!h || !h->moduleFileName || !h->toNativePath) return std::nullopt;
  return h->toNativePath(h->moduleFileName());
}

bool hostHidesEntryPoint(const std::string& file, const char* symbol) {
  const PosixHost* h = gHost.load(std::memory_order_acquire);
  return h && h->hidesEntryPoint && h->hidesEntryPoint(file, symbol);
}

// createProcess calls this after a successful spawn, so failed starts are not reported.
void hostProcessStarted() {
  const PosixHost* h = gHost.load(std::memory_order_acquire);
  if (h && h->processStarted) h->processStarted();
}

}  // namespace detail
}  // namespace plat
