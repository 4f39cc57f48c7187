// The library module's load and unload: the platform runs the module's
// attach when it is loaded into a process and its detach when it leaves
// (a shared object's constructor and destructor; a DLL's DllMain).
#pragma once

namespace plat {

// The platform's own part of a module's attach and detach (start-up of the
// services the library uses, such as the sockets layer).
void moduleAttach();
void moduleDetach();

}  // namespace plat

#if defined(_WIN32)
#define PLAT_MODULE_HOOKS(attach, detach)                                                        \
  extern "C" int __stdcall DllMain(void*, unsigned long reason, void* reserved) {               \
    if (reason == 1 /* process attach */) {                                                     \
      plat::moduleAttach();                                                                     \
      attach();                                                                                 \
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
