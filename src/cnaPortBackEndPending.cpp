// The port back-ends that are not in the library yet: the demo back-end and
// the device-management back-end. Each back-end unit defines its accessor; that definition replaces
// the weak one here at link time. Delete an entry when its unit lands.
#include "cnaPortBackEnd.h"

__attribute__((weak)) const cnaPortBackEnd* demoPortBackEnd() { return nullptr; }
__attribute__((weak)) const cnaPortBackEnd* mvPortBackEnd() { return nullptr; }
