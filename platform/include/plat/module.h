// The library module's load and unload: the platform runs the module's
// attach when it is loaded into a process and its detach when it leaves
// (a shared object's constructor and destructor; a DLL's DllMain).
#pragma once

namespace plat {

// The platform's own part of a module's attach and detach (nothing on either
// platform today: what the library uses starts on first use, never under
// the loader lock).
void moduleAttach();
void moduleDetach();

}  // namespace plat

#if defined(_WIN32)
#include <type_traits>

namespace plat {
// Runs a module's attach: false when an attach that reports its outcome
// reports a failure.
template <class Attach>
bool runAttach(Attach attach) {
  if constexpr (std::is_same_v<decltype(attach()), bool>) {
    return attach();
  } else {
    attach();
    return true;
  }
}
}  // namespace plat

// DllMain answers FALSE, and the load fails, when the attach failed.
#define PLAT_MODULE_HOOKS(attach, detach)                                                        \
  extern "C" int __stdcall DllMain(void*, unsigned long reason, void* reserved) {               \
    if (reason == 1 /* process attach */) {                                                     \
      plat::moduleAttach();                                                                     \
      if (!plat::runAttach(attach)) {                                                           \
        plat::moduleDetach();                                                                   \
        return 0;                                                                               \
      }                                                                                         \
    } else if (reason == 0 /* process detach */ && reserved == nullptr /* not at process end */) { \
      detach();                                                                                 \
      plat::moduleDetach();                                                                     \
    }                                                                                           \
    return 1;                                                                                   \
  }
#else
#define PLAT_MODULE_HOOKS(attach, detach)                              \
  __attribute__((constructor)) static void platModuleAttachHook() {    \
    plat::moduleAttach();                                              \
    attach();                                                          \
  }                                                                    \
  __attribute__((destructor)) static void platModuleDetachHook() {     \
    detach();                                                          \
    plat::moduleDetach();                                              \
  }
#endif
