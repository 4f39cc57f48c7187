// The device-management back-end (kind 2) of the port front end. Only the
// port tests and the beacon are built yet; every other operation on such a
// port answers 29.
#include "cnaPortBackEnd.h"
#include "cnaMVPortTests.h"

namespace {

const cnaPortBackEnd kMVPortBackEnd{
    .getPortTestCapabilities = mvGetPortTestCapabilities,
    .startPortTest = mvStartPortTest,
    .setPortBeaconStatus = mvSetPortBeaconStatus,
};

}  // namespace

const cnaPortBackEnd* mvPortBackEnd() { return &kMVPortBackEnd; }
