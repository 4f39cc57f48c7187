// The maker's teaming notify object. Its class is the notify object that the
// teaming protocol component "vk_team_p" names in its network-class key
// (Ndi\ClsID). The identifier of its private interface is the maker's and
// not known to this build, so on a host that has the component the object
// is not handed out (E_NOINTERFACE); without it the answer is Windows' own
// for a class that is not registered.
#include "vknotify.h"
#include "plat/netcfg.h"
#include "plat/host.h"
#include "wtext.h"

#include <objbase.h>

namespace {

constexpr char kNetServiceClassKey[] =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E975-E325-11CE-BFC1-08002BE10318}";

bool teamingComponentInstalled() {
  for (const std::string& instance : plat::regSubkeys(kNetServiceClassKey)) {
    std::string key = std::string(kNetServiceClassKey) + "\\" + instance;
    auto id = plat::regGetValue(key, "ComponentId");
    if (!id || id->type != plat::RegType::String) continue;
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, id->str.c_str(), -1, "vk_team_p", -1) != CSTR_EQUAL)
      continue;
    if (plat::regGetValue(key + "\\Ndi", "ClsID")) return true;
  }
  return false;
}

}  // namespace

plat::HResult vkCreateNotifyObject(std::unique_ptr<IVkNotify>& out) {
  out.reset();
  APTTYPE type;
  APTTYPEQUALIFIER qualifier;
  if (CoGetApartmentType(&type, &qualifier) == CO_E_NOTINITIALIZED) return plat::kCO_E_NOTINITIALIZED;
  if (!teamingComponentInstalled()) return plat::kREGDB_E_CLASSNOTREG;
  return static_cast<plat::HResult>(E_NOINTERFACE);
}
