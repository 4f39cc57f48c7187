// The port back-ends that are not in the library yet: the demo back-end and
// the device-management back-end. Without a table their kind answers 29.
// A back-end unit that defines its accessor deletes the entry here (the
// link refuses two definitions).
#include "cnaPortBackEnd.h"

const cnaPortBackEnd* demoPortBackEnd() { return nullptr; }
const cnaPortBackEnd* mvPortBackEnd() { return nullptr; }
