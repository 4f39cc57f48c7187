// Shared parts of the teaming client library's units: the connection every
// operation opens and closes, the debug output, record helpers and the
// adapter capability checks.
#pragma once

#include "plat/netcfg.h"
#include "vknotify.h"
#include "wzvtapi.h"

#include <cstring>
#include <memory>
#include <new>

namespace wzvt {

// One connection to the network configuration and the notify object.
struct Connection {
  std::unique_ptr<plat::NetCfg> netCfg;
  void* unused = nullptr;
  std::unique_ptr<plat::NetCfgComponent> component;
  std::unique_ptr<plat::NetCfgLock> lock;  // write connections only
  std::unique_ptr<IVkNotify> notify;       // null: no connection open
  uint32_t lockHeld = 0;
};

WZVT_STATUS openConnection(Connection& c, bool write);
WZVT_STATUS closeConnection(Connection& c);

// Closes the connection on every way out of an operation.
class ScopedConnection {
 public:
  explicit ScopedConnection(bool write) : status_(openConnection(c_, write)) {}
  ~ScopedConnection() { closeConnection(c_); }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  WZVT_STATUS status() const { return status_; }
  IVkNotify* operator->() const { return c_.notify.get(); }
  IVkNotify* notify() const { return c_.notify.get(); }

 private:
  Connection c_;
  WZVT_STATUS status_;
};

// Windows debug output; the message is cut at 2048 characters.
void debugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Zero-filled heap buffers; null when none can be had.
template <class T>
std::unique_ptr<T> newRecord() {
  void* p = ::operator new(sizeof(T), std::nothrow);
  if (!p) return nullptr;
  std::memset(p, 0, sizeof(T));
  return std::unique_ptr<T>(static_cast<T*>(p));
}

inline bool sameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
bool isNilGuid(const GUID& g);
// Exact wide-text comparison within a field.
bool sameWide(const char16_t* a, const char16_t* b, size_t n);
// Copies at most max characters and terminates.
void copyWide(char16_t* dst, const char16_t* src, size_t max);
std::string narrow(const char16_t* text, size_t n);

// Reads through the notify object; counts above a list's room are refused.
WZVT_STATUS readTeams(IVkNotify* notify, vkTeamsList* list);
// A fresh teams list read through the notify object (50001 without memory).
WZVT_STATUS loadTeams(IVkNotify* notify, std::unique_ptr<vkTeamsList>& list);
WZVT_STATUS readUnteamed(IVkNotify* notify, vkAdapterList* list);
const vkTeam* findTeam(const vkTeamsList& list, const GUID& team);

// Adapter capabilities (NIC driver queries).
bool isR4VNic(const vkAdapter& a);
bool isDravent(const vkAdapter& a);
uint32_t is_direct_bind_adapter(const vkAdapter* a);
WZVT_STATUS get_adapter_cna_npar_flags(const vkAdapter& a, uint32_t& cna, uint32_t& npar);
WZVT_STATUS check_team_member_capabilities(const vkAdapter* const* adapters, uint32_t count, uint32_t teamType);
void refreshFlags(vkAdapter& a);
uint32_t lockWaitRetries();
uint32_t allow8023adOverCna();
bool teamHasCnaMember(const vkTeam& t);

}  // namespace wzvt

namespace wzvt {
// A team MAC text (12 hexadecimal digits, one separator between digits at
// most) as bytes; 50059, 50011, 50060 or 50061 for a text that is refused.
WZVT_STATUS parseTeamMac(const char16_t* text, size_t max, uint8_t mac[6]);
}  // namespace wzvt
