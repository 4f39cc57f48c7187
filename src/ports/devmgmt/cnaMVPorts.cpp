// The device-management back-end (kind 2) of the port front end. Not built
// yet: the table is empty, so every operation on such a port answers 29.
#include "cnaPortBackEnd.h"

namespace {

const cnaPortBackEnd kMVPortBackEnd{};

}  // namespace

const cnaPortBackEnd* mvPortBackEnd() { return &kMVPortBackEnd; }
