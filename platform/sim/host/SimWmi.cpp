// Builder calls of the simulated host's WMI.
#include "sim/SimHost.h"
#include "sim/wmi.h"

namespace sim {

// Forwards each builder call to the free function of the same name in namespace sim, passing root_
// along and returning the host so that calls can be chained.
SimHost& SimHost::addWmiNamespace(const std::string& ns) {
  // The sim:: qualifier is needed: inside the member, the bare name finds the member itself and
  // hides the free function.
  sim::addWmiNamespace(root_, ns);
  return *this;
}

SimHost& SimHost::addWmiClass(const WmiClassDecl& decl) {
  sim::addWmiClass(root_, decl);
  return *this;
}

SimHost& SimHost::addWmiInstance(const std::string& ns, const std::string& cls, const WmiProps& props) {
  sim::addWmiInstance(root_, ns, cls, props);
  return *this;
}

SimHost& SimHost::setWmiMethodResult(const std::string& ns, const std::string& cls, const std::string& keyProp,
                                     const std::string& keyValue, const std::string& method,
                                     const WmiProps& outParams) {
  sim::setWmiMethodResult(root_, ns, cls, keyProp, keyValue, method, outParams);
  return *this;
}

SimHost& SimHost::addNdisAdapter(const NdisAdapterSpec& desc) {
  sim::addNdisAdapter(root_, desc);
  return *this;
}

}  // namespace sim
