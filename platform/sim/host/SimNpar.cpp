// Partitioning of the simulated adapters (the builder side; the library
// stand-in in sim/wznpar reads and writes the same nodes).
#include "sim/npar.h"

#include <stdexcept>

namespace sim {

// Builds, stores and reads back the partitioning kept in an adapter's "npar" node. defaultNpar
// gives a spec of eight functions, addNpar writes a spec below the adapter with the given serial,
// and currentNparFunctions turns the function nodes back into specs. The field names written and
// read must match, or a value is lost on the way.
NparSpec defaultNpar() {
  NparSpec s;
  for (uint32_t f = 0; f < 8; ++f) {
    NparFunctionSpec fn;
    // Functions 0 to 3 get type 1, 4 and 5 type 2, 6 and 7 type 3. Ports alternate, so each type
    // is present on both.
    fn.type = f < 4 ? 1 : f < 6 ? 2 : 3;
    fn.physicalPort = f % 2;
    // One bit per function, from 0x10 for function 0 to 0x800 for function 7.
    fn.capMask = 0x10u << f;
    s.functions.push_back(fn);
  }
  s.adapterCaps.assign(48, 0);
  s.adapterCaps[0] = 1;
  s.adapterCaps[1] = 7;   // any non-zero flag reads as 1
  s.adapterCaps[4] = 8;   // u32 at 4
  s.adapterCaps[24] = 2;
  s.adapterCaps[26] = 1;
  s.adapterCaps[40] = 4;  // u32 at 40
  return s;
}

SimHost& addNpar(SimHost& host, std::string_view serial, const NparSpec& spec) {
  host.edit([&](Node& root) {
    Node* adapter = findAdapterBySerial(root, serial);
    if (adapter == nullptr) throw std::invalid_argument("no adapter with serial " + std::string(serial));
    // A repeat call replaces the old partitioning instead of adding a second node.
    adapter->removeIf([](const Node& n) { return n.name == "npar"; });
    Node& npar = adapter->add("npar");
    npar.setU("port", 0)
        .setU("busId", spec.busId)
        .setU("featureMask", spec.featureMask)
        .setU("exclusivityMask", spec.exclusivityMask)
        .setU("interfaceVersion", spec.interfaceVersion)
        .setU("sriovStatus", spec.sriovStatus);
    for (size_t i = 0; i < spec.functions.size(); ++i) {
      const NparFunctionSpec& f = spec.functions[i];
      npar.add("function")
          .setU("index", i)
          .setU("type", f.type)
          .setU("physicalPort", f.physicalPort)
          .setU("minBw", f.minBw)
          .setU("maxBw", f.maxBw)
          .setU("capMask", f.capMask);
    }
    if (!spec.adapterCaps.empty())
      npar.add("record").set("kind", "adapterCaps").setU("index", 0).set("data", asText(spec.adapterCaps));
    // Created only when absent, so existing flash contents survive a repeat call.
    if (!flashRegion(*adapter, 0x93)) setFlashRegion(*adapter, 0x93, Bytes(65536, 0));
    if (!flashRegion(*adapter, 0x91)) setFlashRegion(*adapter, 0x91, Bytes(4096, 0));
  });
  return host;
}

std::vector<NparFunctionSpec> currentNparFunctions(std::string_view serial) {
  std::vector<NparFunctionSpec> out;
  read([&](const Node& root) {
    const Node* adapter = findAdapterBySerial(root, serial);
    const Node* npar = adapter ? adapter->child("npar") : nullptr;
    // An unknown serial gives an empty list here, where addNpar throws.
    if (npar == nullptr) return;
    for (const Node* f : npar->all("function")) {
      NparFunctionSpec s;
      s.type = uint32_t(f->getU("type"));
      s.physicalPort = uint32_t(f->getU("physicalPort"));
      s.minBw = uint16_t(f->getU("minBw"));
      s.maxBw = uint16_t(f->getU("maxBw"));
      s.capMask = uint32_t(f->getU("capMask"));
      out.push_back(s);
    }
  });
  return out;
}

}  // namespace sim
