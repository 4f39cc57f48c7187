// The WMI classes the host knows, and the WMI part of the host state.
#include "sim/wmi.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace sim {

using namespace plat;

namespace {

// Keeps the simulated host's WMI classes and instances as nodes under the root's "wmi" child,
// beside a fixed table of built-in classes. Declarations are looked up in the state first and then
// in the table, and new instances are checked against them before anything is written. Property
// values go through writeVariant and readVariant, which turn a typed value into node attributes
// and children and back. The network adapter helpers at root\wmi level build on these calls, tying
// the instances of one adapter together by a common InstanceName.
constexpr uint16_t kBytes = CIM_FLAG_ARRAY | CIM_UINT8;
constexpr uint16_t kTexts = CIM_FLAG_ARRAY | CIM_STRING;

// Properties every class of root\wmi carries.
std::vector<WmiPropertyDecl> wmiBase(std::vector<WmiPropertyDecl> more) {
  // InstanceName is marked as the key, so it becomes part of an instance's object path. With an
  // empty list a class still gets these two properties.
  std::vector<WmiPropertyDecl> v{{"InstanceName", CIM_STRING, true}, {"Active", CIM_BOOLEAN, false}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// Each property with its CIM type as the classes declare it.
const std::vector<WmiClassDecl>& builtins() {
  // Built once, on the first call, and then shared by reference; wmiClass hands out copies, so
  // callers can change what they get without touching the table. Each entry gives namespace, name,
  // properties and methods, and each method its in and then its out parameters.
  static const std::vector<WmiClassDecl> classes = {
      {kNsWmi, "MSNdis_EnumerateAdapter", wmiBase({{"DeviceName", CIM_STRING}}), {}},
      {kNsWmi, "MSNdis_NetworkAddress", {{"Address", kBytes}}, {}},
      {kNsWmi, "MSNdis_EthernetPermanentAddress", wmiBase({{"NdisPermanentAddress", CIM_OBJECT}}), {}},
      {kNsWmi, "MSNdis_EthernetCurrentAddress", wmiBase({{"NdisCurrentAddress", CIM_OBJECT}}), {}},
      {kNsWmi, "MSNdis_VlanIdentifier", wmiBase({{"NdisVlanId", CIM_UINT32}}), {}},
      {kNsWmi, "MSNdis_MediaConnectStatus", wmiBase({{"NdisMediaConnectStatus", CIM_UINT32}}), {}},
      {kNsWmi, "MSNdis_HardwareStatus", wmiBase({{"NdisHardwareStatus", CIM_UINT32}}), {}},
      {kNsWmi, "MSNdis_ReceiveError", wmiBase({{"NdisReceiveError", CIM_UINT32}}), {}},
      {kNsWmi, "MSNdis_TransmitsError", wmiBase({{"NdisTransmitsError", CIM_UINT32}}), {}},
      {kNsWmi, "MSNdis_VendorDescription", wmiBase({{"NdisVendorDescription", CIM_STRING}}), {}},
      {kNsWmi, "WZ_FibrePortNPIVAttributes",
       wmiBase({{"WWPN", kBytes}, {"MPIFirmwareVersion", CIM_FLAG_ARRAY | CIM_UINT32}}), {}},
      {kNsWmi, "WZ_FibrePortNPIVAttributesV2", wmiBase({{"VLANID", CIM_UINT32}}), {}},
      {kNsWmi,
       "WZ_FibrePortNPIVMethods",
       wmiBase({}),
       {{"WZGetDCBXParameters",
         {},
         {{"Status", CIM_UINT32}, {"DCBXDataLength", CIM_UINT32}, {"DCBXDataBuffer", kBytes}}},
        {"WZGetXGMACStatistics",
         {{"DataLength", CIM_UINT32}},
         {{"Status", CIM_UINT32}, {"XGMACDataLength", CIM_UINT32}, {"XGMACDataBuffer", kBytes}}}}},
      {kNsCimv2,
       "Win32_NetworkAdapter",
       {{"DeviceID", CIM_STRING, true},
        {"CreationClassName", CIM_STRING},
        {"Name", CIM_STRING},
        {"Description", CIM_STRING},
        {"GUID", CIM_STRING},
        {"MACAddress", CIM_STRING},
        {"NetConnectionID", CIM_STRING},
        {"PNPDeviceID", CIM_STRING},
        {"Index", CIM_UINT32},
        {"NetEnabled", CIM_BOOLEAN},
        {"StatusInfo", CIM_UINT16}},
       {{"Enable", {}, {{"ReturnValue", CIM_UINT32}}}, {"Disable", {}, {{"ReturnValue", CIM_UINT32}}}}},
      {kNsCimv2,
       "Win32_NetworkAdapterConfiguration",
       {{"Index", CIM_UINT32, true},
        {"SettingID", CIM_STRING},
        {"Description", CIM_STRING},
        {"MACAddress", CIM_STRING},
        {"DHCPEnabled", CIM_BOOLEAN},
        {"IPEnabled", CIM_BOOLEAN},
        {"IPAddress", kTexts},
        {"IPSubnet", kTexts},
        {"DefaultIPGateway", kTexts},
        {"GatewayCostMetric", CIM_FLAG_ARRAY | CIM_UINT16},
        {"DNSServerSearchOrder", kTexts}},
       {{"EnableStatic", {{"IPAddress", kTexts}, {"SubnetMask", kTexts}}, {{"ReturnValue", CIM_UINT32}}},
        {"ReleaseDHCPLease", {}, {{"ReturnValue", CIM_UINT32}}},
        {"SetGateways",
         {{"DefaultIPGateway", kTexts}, {"GatewayCostMetric", CIM_FLAG_ARRAY | CIM_UINT16}},
         {{"ReturnValue", CIM_UINT32}}},
        {"EnableDHCP", {}, {{"ReturnValue", CIM_UINT32}}},
        {"SetDNSServerSearchOrder", {{"DNSServerSearchOrder", kTexts}}, {{"ReturnValue", CIM_UINT32}}}}},
  };
  return classes;
}

// Gives null while the state has no WMI part; unlike nsNodeMut, looking does not create it.
const Node* wmiRoot(const Node& root) { return root.child("wmi"); }

const Node* nsNode(const Node& root, std::string_view ns) {
  const Node* w = wmiRoot(root);
  return w ? w->find("namespace", "name", ns, true) : nullptr;
}

// Creates the "wmi" node and the namespace node when they are absent, so each caller that passes a
// new name also makes that namespace exist for wmiNamespaceExists.
Node& nsNodeMut(Node& root, std::string_view ns) {
  Node& w = root.ensure("wmi");
  if (Node* n = w.find("namespace", "name", ns, true)) return *n;
  return w.add("namespace").set("name", ns);
}

// A null node reads as an empty list, which is how a method without an "in" or "out" child comes
// to have no parameters.
std::vector<WmiPropertyDecl> readDecls(const Node* n) {
  std::vector<WmiPropertyDecl> out;
  if (!n) return out;
  // Only "property" children are taken, so a class node can be passed although its methods sit
  // beside its properties.
  for (const Node* p : n->all("property")) {
    WmiPropertyDecl d;
    d.name = p->get("name");
    // A type name that is missing or unknown is read as a string property instead of failing the
    // whole class.
    if (!cimTypeFromName(p->get("cim"), d.cim)) d.cim = CIM_STRING;
    d.key = p->getU("key") != 0;
    out.push_back(d);
  }
  return out;
}

// Only appends. Callers pass nodes that were just made, otherwise old declarations would stay in
// front of the new ones.
void writeDecls(Node& n, const std::vector<WmiPropertyDecl>& decls) {
  for (const auto& d : decls)
    n.add("property").set("name", d.name).set("cim", cimTypeName(d.cim)).setU("key", d.key ? 1 : 0);
}

}  // namespace

// The two built-in namespaces exist without a node in the state, since their classes come from the
// table; another one needs its node.
bool wmiNamespaceExists(const Node& root, std::string_view ns) {
  return iequals(ns, kNsWmi) || iequals(ns, kNsCimv2) || nsNode(root, ns) != nullptr;
}

// The state is searched before the table, so a class added with addWmiClass hides a built-in one
// of the same namespace and name. An unknown class gives nullopt, not an exception.
std::optional<WmiClassDecl> wmiClass(const Node& root, std::string_view ns, std::string_view name) {
  if (const Node* n = nsNode(root, ns)) {
    if (const Node* c = n->find("class", "name", name, true)) {
      // The namespace is kept as the caller spelled it, while a built-in class carries the table's
      // spelling. The services put this text into object paths and compare it exactly when they
      // decide whether built objects can be reused.
      WmiClassDecl d{std::string(ns), c->get("name"), readDecls(c), {}};
      for (const Node* m : c->all("method"))
        d.methods.push_back({m->get("name"), readDecls(m->child("in")), readDecls(m->child("out"))});
      return d;
    }
  }
  for (const WmiClassDecl& c : builtins())
    if (iequals(c.ns, ns) && iequals(c.name, name)) return c;
  return std::nullopt;
}

void addWmiNamespace(Node& root, std::string_view ns) { nsNodeMut(root, ns); }

// Replaces a class of the same name, compared without regard to case. Instances are separate
// children that refer to their class by name, so they stay and are read with the new declaration
// from then on.
void addWmiClass(Node& root, const WmiClassDecl& decl) {
  Node& ns = nsNodeMut(root, decl.ns);
  // Must come before the add: the new node has the same name and would be removed too.
  ns.removeIf([&](const Node& c) { return c.name == "class" && iequals(c.get("name"), decl.name); });
  Node& c = ns.add("class").set("name", decl.name);
  writeDecls(c, decl.properties);
  for (const WmiMethodDecl& m : decl.methods) {
    Node& mn = c.add("method").set("name", m.name);
    writeDecls(mn.ensure("in"), m.in);
    std::vector<WmiPropertyDecl> out = m.out;
    // Each stored method ends up with a ReturnValue among its out parameters. One declared by the
    // caller, in whatever case, is kept with its own type; otherwise a uint32 is appended after
    // the others.
    bool hasReturn = false;
    for (const auto& o : out) hasReturn = hasReturn || iequals(o.name, "ReturnValue");
    if (!hasReturn) out.push_back({"ReturnValue", CIM_UINT32, false});
    writeDecls(mn.ensure("out"), out);
  }
}

namespace {

// Lets WmiObject decide: a throwaway object gets one property of the declared type, and the value
// fits if put accepts it. Null and empty fit every type and skip the test. The probe is discarded,
// so the caller still stores the value with its original type.
bool fits(uint16_t declared, const Variant& v) {
  if (v.vt == VT_NULL || v.vt == VT_EMPTY) return true;
  WmiObject probe(u"x", false);
  probe.addProperty(u"p", declared, Variant::null());
  return !failed(probe.put(u"p", v));
}

}  // namespace

// All properties are checked before the first write, so an exception leaves the state without a
// half-made instance. Declared properties that are not given are simply not stored, and the
// services read them as null. Existing instances with the same key values are not looked for, so a
// second call adds a second instance.
void addWmiInstance(Node& root, std::string_view ns, std::string_view cls, const WmiProps& props) {
  auto decl = wmiClass(root, ns, cls);
  if (!decl) throw std::invalid_argument("unknown WMI class " + std::string(cls));
  for (const auto& [name, value] : props) {
    bool found = false;
    for (const auto& d : decl->properties) {
      if (!iequals(d.name, name)) continue;
      found = true;
      if (!fits(d.vt(), value)) throw std::invalid_argument("WMI property of another type: " + name);
    }
    if (!found) throw std::invalid_argument("WMI class " + decl->name + " has no property " + name);
  }
  // Stores the class name as declared, not as the caller typed it; removeNdisAdapter relies on
  // this when it tests the prefix with exact case.
  Node& inst = nsNodeMut(root, ns).add("instance").set("class", decl->name);
  for (const auto& [name, value] : props) {
    Node& p = inst.add("prop").set("name", name);
    writeVariant(p, value);
  }
}

// An empty property name removes all instances of the class. Otherwise only those go whose stored
// text equals value.
size_t removeWmiInstances(Node& root, std::string_view ns, std::string_view cls, std::string_view property,
                          std::string_view value) {
  Node& n = nsNodeMut(root, ns);
  return n.removeIf([&](const Node& i) {
    if (i.name != "instance" || !iequals(i.get("class"), cls)) return false;
    if (property.empty()) return true;
    const Node* p = i.find("prop", "name", property, true);
    // Compares with the text writeScalar stored, with exact case: an integer property holding 7
    // matches "7", not "07". An instance lacking the property is kept.
    return p && p->get("value") == value;
  });
}

// Stores the answer a later execMethod gives for this instance. The services copy these out
// parameters into the result, and a ReturnValue other than 0 also keeps the method from changing
// the host. Only the first instance whose key text matches exactly gets the answer; with none, it
// throws.
void setWmiMethodResult(Node& root, std::string_view ns, std::string_view cls, std::string_view keyProp,
                        std::string_view keyValue, std::string_view method, const WmiProps& outParams) {
  Node& n = nsNodeMut(root, ns);
  for (Node& i : n.children) {
    if (i.name != "instance" || !iequals(i.get("class"), cls)) continue;
    const Node* p = i.find("prop", "name", keyProp, true);
    if (!p || p->get("value") != keyValue) continue;
    // Drops the earlier answer for this method, so answers replace each other instead of adding
    // up. The pointer p refers to a child of the same node and is not used after this.
    i.removeIf([&](const Node& m) { return m.name == "method" && iequals(m.get("name"), method); });
    Node& m = i.add("method").set("name", method);
    for (const auto& [name, value] : outParams) writeVariant(m.add("prop").set("name", name), value);
    return;
  }
  throw std::invalid_argument("no WMI instance of " + std::string(cls) + " with " + std::string(keyProp) + " " +
                              std::string(keyValue));
}

// Adds one instance to each of eight classes, all with the same InstanceName and Active. That name
// is the only link between them, and removeNdisAdapter depends on it.
void addNdisAdapter(Node& root, const NdisAdapterSpec& s) {
  auto name = [&] { return std::pair<std::string, Variant>("InstanceName", Variant::ofStr(toU16(s.instanceName))); };
  auto active = [&] { return std::pair<std::string, Variant>("Active", Variant::ofBool(s.active)); };
  // The address properties are declared as objects, so the bytes are wrapped in an embedded
  // MSNdis_NetworkAddress whose Address is a byte array.
  auto address = [&](const Mac& mac) {
    auto o = std::make_shared<WmiObject>(u"MSNdis_NetworkAddress", false);
    o->addProperty(u"Address", VT_ARRAY | VT_UI1, Variant::ofBytes(mac));
    return Variant::ofObject(o);
  };
  // Keeps the 32 bits but stores them signed: a count of 4294967295 is written as -1.
  auto i4 = [](uint32_t v) { return Variant::ofI4(static_cast<int32_t>(v)); };
  // This is the only one of the instances that carries the GUID, as "\DEVICE\" plus the GUID in
  // DeviceName.
  addWmiInstance(root, kNsWmi, "MSNdis_EnumerateAdapter",
                 {name(), active(), {"DeviceName", Variant::ofStr(toU16("\\DEVICE\\" + s.guid))}});
  addWmiInstance(root, kNsWmi, "MSNdis_EthernetPermanentAddress",
                 {name(), active(), {"NdisPermanentAddress", address(s.permanentMac)}});
  addWmiInstance(root, kNsWmi, "MSNdis_EthernetCurrentAddress",
                 {name(), active(), {"NdisCurrentAddress", address(s.currentMac)}});
  addWmiInstance(root, kNsWmi, "MSNdis_VlanIdentifier", {name(), active(), {"NdisVlanId", i4(s.vlanId)}});
  // The status counts the other way round from the flag: connected is stored as 0, not connected
  // as 1. The hardware status below does the same.
  addWmiInstance(root, kNsWmi, "MSNdis_MediaConnectStatus",
                 {name(), active(), {"NdisMediaConnectStatus", i4(s.connected ? 0 : 1)}});
  addWmiInstance(root, kNsWmi, "MSNdis_HardwareStatus",
                 {name(), active(), {"NdisHardwareStatus", i4(s.hardwareReady ? 0 : 1)}});
  addWmiInstance(root, kNsWmi, "MSNdis_ReceiveError", {name(), active(), {"NdisReceiveError", i4(s.receiveErrors)}});
  addWmiInstance(root, kNsWmi, "MSNdis_TransmitsError",
                 {name(), active(), {"NdisTransmitsError", i4(s.transmitErrors)}});
}

// Works in two steps, because most of the instances do not hold the GUID: the enumeration instance
// gives the InstanceName for the device, then the instances with that name are removed.
void removeNdisAdapter(Node& root, std::string_view guid) {
  const std::string device = "\\DEVICE\\" + std::string(guid);
  // A copy of the text, not a pointer into the state, since the removal below destroys the nodes
  // it was read from.
  std::string instanceName;
  // Looks without creating anything, so asking for an adapter that does not exist leaves the state
  // unchanged.
  if (const Node* ns = root.child("wmi") ? root.child("wmi")->find("namespace", "name", kNsWmi, true) : nullptr)
    for (const Node* i : ns->all("instance")) {
      const Node* d = i->find("prop", "name", "DeviceName", true);
      const Node* n = i->find("prop", "name", "InstanceName", true);
      if (iequals(i->get("class"), "MSNdis_EnumerateAdapter") && d && n && iequals(d->get("value"), device))
        instanceName = n->get("value");
    }
  if (instanceName.empty()) return;
  Node& n = nsNodeMut(root, kNsWmi);
  n.removeIf([&](const Node& i) {
    // Takes in each class with this prefix, including MSNdis_VendorDescription, which
    // addNdisAdapter does not fill. Instances of the WZ_ classes stay even when they carry the
    // same InstanceName.
    if (i.name != "instance" || !i.get("class").starts_with("MSNdis_")) return false;
    const Node* p = i.find("prop", "name", "InstanceName", true);
    return p && p->get("value") == instanceName;
  });
}

// ---- variants in the state ---------------------------------------------------

namespace {
// Used in both directions, by varTypeName and varTypeFromName; a type must be listed here to
// survive being written and read.
const std::pair<uint16_t, const char*> kTypeNames[] = {
    {VT_EMPTY, "VT_EMPTY"}, {VT_NULL, "VT_NULL"}, {VT_I2, "VT_I2"},   {VT_I4, "VT_I4"}, {VT_R4, "VT_R4"}, {VT_R8, "VT_R8"},
    {VT_BSTR, "VT_BSTR"},   {VT_BOOL, "VT_BOOL"}, {VT_UNKNOWN, "VT_UNKNOWN"}, {VT_I1, "VT_I1"},
    {VT_UI1, "VT_UI1"},     {VT_UI2, "VT_UI2"},   {VT_UI4, "VT_UI4"}, {VT_I8, "VT_I8"},
    {VT_UI8, "VT_UI8"},
};
}  // namespace

// The array flag becomes a prefix, as in "VT_ARRAY|VT_UI1". A type outside the table gets its
// number, for example 7 gives "VT_7", which varTypeFromName does not accept and readVariant
// therefore turns into null.
std::string varTypeName(uint16_t vt) {
  uint16_t base = static_cast<uint16_t>(vt & ~VT_ARRAY);
  std::string name = "VT_" + std::to_string(base);
  for (const auto& [t, n] : kTypeNames)
    if (t == base) name = n;
  return (vt & VT_ARRAY) ? "VT_ARRAY|" + name : name;
}

std::optional<uint16_t> varTypeFromName(std::string_view name) {
  uint16_t flags = 0;
  if (name.starts_with("VT_ARRAY|")) {
    flags = VT_ARRAY;
    // Nine is the length of "VT_ARRAY|"; what remains is looked up as the element type and the
    // flag is put back on.
    name.remove_prefix(9);
  }
  for (const auto& [t, n] : kTypeNames)
    if (name == n) return static_cast<uint16_t>(t | flags);
  return std::nullopt;
}

namespace {

// Writes the value but not its type, which writeVariant puts on the property node. Array elements
// therefore have no type of their own.
void writeScalar(Node& n, const Variant& v) {
  if (v.vt == VT_BSTR) {
    n.set("value", toUtf8(v.s));
  } else if (v.vt == VT_UNKNOWN) {
    // A null object pointer writes no "object" child, and readScalar then gives back a VT_UNKNOWN
    // value without an object.
    if (v.obj) {
      Node& o = n.add("object").set("class", toUtf8(v.obj->className()));
      for (const auto& p : v.obj->properties()) {
        Node& pn = o.add("prop").set("name", toUtf8(p.name));
        // Calls back into writeVariant, so objects nested in objects are stored to any depth.
        writeVariant(pn, p.value.vt == VT_NULL ? Variant::null() : p.value);
        // The declared type is kept apart from the value's: a null property has the type VT_NULL
        // and would otherwise lose what it was declared as.
        pn.set("declared", varTypeName(p.type));
      }
    }
  } else if (v.vt == VT_R4 || v.vt == VT_R8) {
    char text[32];
    // Seventeen significant digits are enough for a double to read back as the same number, and
    // the longest such text fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", v.r);
    n.set("value", text);
  } else {
    n.set("value", std::to_string(v.i));
  }
}

// The text of an attribute, empty when it is missing, without a copy.
std::string_view attrText(const Node& n, std::string_view key) {
  // The view points into the node, so it may only be used while the attribute stays as it is.
  const std::string* v = n.attr(key);
  return v ? std::string_view(*v) : std::string_view();
}

// The inverse of writeScalar. The type comes from the caller because an array element does not
// store one.
Variant readScalar(const Node& n, uint16_t vt) {
  Variant v;
  v.vt = vt;
  if (vt == VT_BSTR) {
    v.s = toU16(attrText(n, "value"));
  } else if (vt == VT_UNKNOWN) {
    if (const Node* o = n.child("object")) {
      auto obj = std::make_shared<WmiObject>(toU16(o->get("class")), false);
      for (const Node* p : o->all("prop")) {
        Variant pv = readVariant(*p);
        // Without a readable declared type, the property takes the type of its value.
        uint16_t declared = varTypeFromName(p->get("declared")).value_or(pv.vt);
        obj->addProperty(toU16(p->get("name")), declared, pv);
      }
      v.obj = obj;
    }
  } else if (vt == VT_R4 || vt == VT_R8) {
    const std::string* text = n.attr("value");
    v.r = text ? std::strtod(text->c_str(), nullptr) : 0;
  } else {
    const std::string* text = n.attr("value");
    // Integers and booleans share this field. A missing value, or text that does not start with a
    // number, gives 0.
    v.i = text ? std::strtoll(text->c_str(), nullptr, 10) : 0;
  }
  return v;
}

}  // namespace

// May be called on a property that already holds a value: the type is overwritten and the old
// content cleared, while attributes such as the name stay.
void writeVariant(Node& prop, const Variant& v) {
  prop.set("type", varTypeName(v.vt));
  // Without this, elements of an earlier array or an earlier embedded object would remain and be
  // read along with the new value.
  prop.removeIf([](const Node&) { return true; });
  if (v.vt == VT_NULL || v.vt == VT_EMPTY) {
    prop.setU("null", 1);
    return;
  }
  // A property that was null before would otherwise still be read as null, since readVariant tests
  // this mark first.
  prop.unset("null");
  if (v.isArray()) {
    for (const Variant& e : v.elems) writeScalar(prop.add("e"), e);
    return;
  }
  writeScalar(prop, v);
}

// Never fails: a missing or unknown type, the null mark, and VT_EMPTY all read as null, so an
// empty value does not come back as VT_EMPTY.
Variant readVariant(const Node& prop) {
  uint16_t vt = varTypeFromName(attrText(prop, "type")).value_or(VT_NULL);
  if (prop.getU("null") != 0 || vt == VT_NULL || vt == VT_EMPTY) return Variant::null();
  if (vt & VT_ARRAY) {
    std::vector<Variant> elems;
    // An array without "e" children comes back as an array of no elements, which stays distinct
    // from null.
    for (const Node* e : prop.all("e")) elems.push_back(readScalar(*e, static_cast<uint16_t>(vt & ~VT_ARRAY)));
    return Variant::ofArray(static_cast<uint16_t>(vt & ~VT_ARRAY), std::move(elems));
  }
  return readScalar(prop, vt);
}

}  // namespace sim
