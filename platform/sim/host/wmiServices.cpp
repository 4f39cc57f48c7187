// COM and the WMI services of the simulated host: every query and method
// reads and changes the host state, so tools in other processes see the same.
#include "sim/wmi.h"

#include "sim/hostCalls.h"
#include "sim/interfaces.h"
#include "store.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

namespace sim {
namespace {

using namespace plat;

// ---- COM ----------------------------------------------------------------------

struct ThreadCom {
  uint32_t count = 0;
  uint32_t mode = 0;
};
thread_local ThreadCom tlCom;

std::mutex gComMutex;
uint32_t gThreadsWithCom = 0;
bool gSecuritySet = false;

std::optional<HResult> fault(std::string_view entry, std::string_view target = {}) {
  if (auto f = currentFault(entry, target)) return static_cast<HResult>(*f);
  return std::nullopt;
}

bool threadHasCom() { return tlCom.count > 0; }

// ---- objects from the state ---------------------------------------------------------

// One key of a relative path: ".Name=value" for the first, ",Name=value" after.
void appendKey(std::u16string& rel, const std::u16string& name, const Variant& v) {
  rel.push_back(rel.find(u'=') == std::u16string::npos ? u'.' : u',');
  rel += name + u"=";
  if (v.vt == VT_BSTR) {
    rel += u"\"";
    for (char16_t c : v.s) {
      if (c == u'\\' || c == u'"') rel.push_back(u'\\');
      rel.push_back(c);
    }
    rel += u"\"";
  } else {
    rel += toU16(std::to_string(v.i));
  }
}

void addInstanceProperty(WmiObject& o, const WmiClassDecl& decl, const WmiPropertyDecl& d, const Node& inst) {
  const Node* p = inst.find("prop", "name", d.name, true);
  Variant v = p ? readVariant(*p) : Variant::null();
  // CIM classes name themselves in CreationClassName.
  if (v.vt == VT_NULL && iequals(d.name, "CreationClassName")) v = Variant::ofStr(toU16(decl.name));
  o.addProperty(toU16(d.name), d.vt(), v);
}

std::shared_ptr<WmiObject> signature(const std::u16string& name, const std::vector<WmiPropertyDecl>& decls) {
  if (decls.empty()) return nullptr;
  auto o = std::make_shared<WmiObject>(name, true);
  for (const auto& d : decls) o->addProperty(toU16(d.name), d.vt(), Variant::null());
  return o;
}

std::unique_ptr<WmiObject> classObject(const WmiClassDecl& decl) {
  auto o = std::make_unique<WmiObject>(toU16(decl.name), true);
  for (const auto& d : decl.properties) o->addProperty(toU16(d.name), d.vt(), Variant::null());
  for (const auto& m : decl.methods) {
    std::vector<WmiPropertyDecl> out = m.out;
    bool hasReturn = false;
    for (const auto& x : out) hasReturn = hasReturn || iequals(x.name, "ReturnValue");
    if (!hasReturn) out.push_back({"ReturnValue", CIM_UINT32, false});
    o->addMethod({toU16(m.name), signature(u"__PARAMETERS", m.in), signature(u"__PARAMETERS", out)});
  }
  o->setPaths(toU16(decl.name), u"\\\\SIMHOST\\" + toU16(decl.ns) + u":" + toU16(decl.name));
  return o;
}

template <class N>
N* namespaceNode(N& root, std::string_view ns) {
  N* w = root.child("wmi");
  return w ? w->find("namespace", "name", ns, true) : nullptr;
}

bool isInstanceOf(const Node& n, std::string_view cls) {
  if (n.name != "instance") return false;
  const std::string* c = n.attr("class");
  return c && iequals(*c, cls);
}

template <class N>
std::vector<N*> instancesOf(N& root, std::string_view ns, std::string_view cls) {
  std::vector<N*> out;
  if (N* n = namespaceNode(root, ns))
    for (auto& i : n->children)
      if (isInstanceOf(i, cls)) out.push_back(&i);
  return out;
}

bool integerLike(uint16_t vt) { return vt != VT_BSTR && vt != VT_UNKNOWN && vt != VT_NULL && vt != VT_EMPTY; }

char16_t lower16(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// WQL and object paths compare texts without regard to case.
bool valueEquals(const Variant& a, const Variant& b) {
  if (a.vt == VT_BSTR && b.vt == VT_BSTR) {
    if (a.s.size() != b.s.size()) return false;
    for (size_t i = 0; i < a.s.size(); ++i)
      if (lower16(a.s[i]) != lower16(b.s[i])) return false;
    return true;
  }
  if (integerLike(a.vt) && integerLike(b.vt) && !a.isArray() && !b.isArray()) {
    if (a.vt == VT_BOOL || b.vt == VT_BOOL) return (a.i != 0) == (b.i != 0);
    return a.i == b.i;
  }
  return false;
}

// ---- enumerator -----------------------------------------------------------------

// The instances of a query: which ones match is settled when the query runs,
// each object is built when Next asks for it, so a caller that stops at the
// first match pays for what it took. Matches are kept as places in the
// namespace; a change of the host in between finds them again.
struct Query {
  std::string ns;
  WmiClassDecl decl;
  std::vector<std::string> select;
  std::vector<WqlCondition> where;
  std::vector<std::string> texts;  // the literals of where in UTF-8
  std::vector<bool> asText;        // where a condition may compare stored texts
};

// Settled once a query: a text literal against a declared text property.
bool comparesTexts(const WmiClassDecl& decl, const WqlCondition& c) {
  if (c.literal.vt != VT_BSTR || iequals(c.property, "CreationClassName")) return false;
  for (const auto& d : decl.properties)
    if (iequals(d.name, c.property) && d.vt() != VT_BSTR) return false;
  return true;
}

// A text property tested against a text: the stored text compared as is,
// without building the value; nothing when the general test is needed.
std::optional<bool> textEquals(const Query& q, const WqlCondition& c, const Node& inst) {
  if (!q.asText[size_t(&c - q.where.data())]) return std::nullopt;
  const Node* p = inst.find("prop", "name", c.property, true);
  if (!p) return false;
  const std::string* type = p->attr("type");
  if (!type || *type != "VT_BSTR" || p->has("null")) return std::nullopt;
  const std::string* value = p->attr("value");
  return iequals(value ? *value : std::string(), q.texts[size_t(&c - q.where.data())]) != c.notEqual;
}

// Only the properties the conditions name are read.
bool matches(const Query& q, const Node& inst) {
  for (const auto& c : q.where) {
    if (auto eq = textEquals(q, c, inst)) {
      if (!*eq) return false;
      continue;
    }
    WmiObject probe(u"", false);
    for (const auto& d : q.decl.properties)
      if (iequals(d.name, c.property)) addInstanceProperty(probe, q.decl, d, inst);
    Variant v;
    probe.get(toU16(c.property), v);
    if (v.vt == VT_NULL || valueEquals(v, c.literal) == c.notEqual) return false;
  }
  return true;
}

// The places of a namespace's instances by class, and by the stored text of
// a property (built for a class and property when first asked), kept while
// nothing in the namespace changes: a keyed query looks at its candidates
// only, not at every instance of every class.
class NamespaceIndex {
 public:
  // Places that may match q, in order, with every one that does: those of
  // the first text the conditions look for, else all of the class's.
  const std::vector<size_t>& candidates(const Node& ns, const Query& q) {
    if (&ns != node_ || ns.stamp() != stamp_) rebuild(ns);
    auto cls = byClass_.find(lowered(q.decl.name));
    if (cls == byClass_.end()) return none_;
    for (size_t i = 0; i < q.where.size(); ++i) {
      if (!q.asText[i] || q.where[i].notEqual) continue;
      const ByText& t = byText(ns, cls->first, cls->second, q.where[i].property);
      auto hit = t.byValue.find(lowered(q.texts[i]));
      const std::vector<size_t>& same = hit == t.byValue.end() ? none_ : hit->second;
      if (t.other.empty()) return same;
      merged_.clear();
      std::merge(same.begin(), same.end(), t.other.begin(), t.other.end(), std::back_inserter(merged_));
      return merged_;
    }
    return cls->second;
  }

 private:
  struct ByText {
    std::unordered_map<std::string, std::vector<size_t>> byValue;
    std::vector<size_t> other;  // instances whose value is not a stored text: tested in full
  };

  void rebuild(const Node& ns) {
    byClass_.clear();
    byText_.clear();
    for (size_t i = 0; i < ns.children.size(); ++i) {
      const Node& inst = ns.children[i];
      if (inst.name != "instance") continue;
      if (const std::string* c = inst.attr("class")) byClass_[lowered(*c)].push_back(i);
    }
    // Read after the walk: children it loaded are part of what is indexed.
    node_ = &ns;
    stamp_ = ns.stamp();
  }

  const ByText& byText(const Node& ns, const std::string& cls, const std::vector<size_t>& places,
                       const std::string& property) {
    auto [it, made] = byText_.try_emplace({cls, lowered(property)});
    if (!made) return it->second;
    ByText& t = it->second;
    for (size_t place : places) {
      const Node* p = ns.children[place].find("prop", "name", property, true);
      if (!p) continue;  // no such property: never equal
      const std::string* type = p->attr("type");
      if (!type || *type != "VT_BSTR" || p->has("null")) {
        t.other.push_back(place);
        continue;
      }
      const std::string* value = p->attr("value");
      t.byValue[lowered(value ? *value : std::string())].push_back(place);
    }
    return t;
  }

  const Node* node_ = nullptr;
  uint64_t stamp_ = 0;
  std::unordered_map<std::string, std::vector<size_t>> byClass_;
  std::map<std::pair<std::string, std::string>, ByText> byText_;
  std::vector<size_t> merged_;
  const std::vector<size_t> none_{};
};

std::vector<size_t> matchingPlaces(const Node& root, const Query& q) {
  std::vector<size_t> out;
  const Node* n = namespaceNode(root, q.ns);
  if (!n) return out;
  if (Store::isCurrentRoot(root)) {
    // Used under the host lock only, as the current root is.
    static auto* indexes = new std::unordered_map<std::string, NamespaceIndex>;
    for (size_t i : (*indexes)[lowered(q.ns)].candidates(*n, q))
      if (matches(q, n->children[i])) out.push_back(i);
    return out;
  }
  for (size_t i = 0; i < n->children.size(); ++i) {
    const Node& inst = n->children[i];
    if (isInstanceOf(inst, q.decl.name) && matches(q, inst)) out.push_back(i);
  }
  return out;
}

// A class as its objects are built: the declaration, and its names in wide
// text made once for all its objects.
struct Shape {
  WmiClassDecl decl;
  std::u16string cls;
  std::u16string pathPrefix;  // \\SIMHOST\<namespace>:
  std::vector<std::u16string> names;
};

std::shared_ptr<const Shape> shapeOf(const WmiClassDecl& decl) {
  auto sh = std::make_shared<Shape>(Shape{decl, toU16(decl.name), u"\\\\SIMHOST\\" + toU16(decl.ns) + u":", {}});
  for (const auto& d : decl.properties) sh->names.push_back(toU16(d.name));
  return sh;
}

// Whether objects built for one declaration are those of the other.
bool sameObjects(const WmiClassDecl& a, const WmiClassDecl& b) {
  if (a.ns != b.ns || a.name != b.name || a.properties.size() != b.properties.size()) return false;
  for (size_t i = 0; i < a.properties.size(); ++i) {
    const WmiPropertyDecl& x = a.properties[i];
    const WmiPropertyDecl& y = b.properties[i];
    if (x.name != y.name || x.cim != y.cim || x.key != y.key) return false;
  }
  return true;
}

// Each property node is looked at once, the key values are taken from what
// was read.
WmiObject instanceObject(const Shape& sh, const Node& inst) {
  const WmiClassDecl& decl = sh.decl;
  const size_t n = decl.properties.size();
  std::vector<const Node*> props(n, nullptr);
  for (const Node& p : inst.children) {
    if (p.name != "prop") continue;
    const std::string* name = p.attr("name");
    if (!name) continue;
    for (size_t i = 0; i < n; ++i)
      if (!props[i] && iequals(decl.properties[i].name, *name)) {
        props[i] = &p;
        break;
      }
  }
  WmiObject o(sh.cls, false);
  std::u16string rel = sh.cls;
  for (size_t i = 0; i < n; ++i) {
    const WmiPropertyDecl& d = decl.properties[i];
    Variant v = props[i] ? readVariant(*props[i]) : Variant::null();
    // CIM classes name themselves in CreationClassName.
    if (v.vt == VT_NULL && iequals(d.name, "CreationClassName")) v = Variant::ofStr(sh.cls);
    o.addProperty(sh.names[i], d.vt(), std::move(v));
    if (!d.key) continue;
    Variant k;
    o.get(sh.names[i], k);
    appendKey(rel, sh.names[i], k);
  }
  o.setPaths(rel, sh.pathPrefix + rel);
  return o;
}

// The objects of a namespace's instances by place, each kept while its
// instance's stamp stays and its class is built the same way: a walk over
// the instances again hands out copies, which share what they hold. At most
// one object a child of the namespace is kept.
class NamespaceObjects {
 public:
  // The shape kept for decl's class while decl builds the same objects, so
  // the objects kept with it serve.
  std::shared_ptr<const Shape> shape(const WmiClassDecl& decl) {
    std::shared_ptr<const Shape>& kept = shapes_[lowered(decl.name)];
    if (!kept || !sameObjects(kept->decl, decl)) kept = shapeOf(decl);
    return kept;
  }

  const WmiObject& object(const Node& ns, size_t place, const std::shared_ptr<const Shape>& sh) {
    if (&ns != node_) {
      entries_.clear();
      node_ = &ns;
    }
    // Places moved by a change show as stamps that differ.
    if (entries_.size() != ns.children.size()) entries_.resize(ns.children.size());
    Entry& e = entries_[place];
    const Node& inst = ns.children[place];
    if (e.shape != sh || e.stamp != inst.stamp()) {
      e.object = instanceObject(*sh, inst);
      e.shape = sh;
      // Read after the build: children it loaded belong to what is kept.
      e.stamp = inst.stamp();
    }
    return e.object;
  }

 private:
  struct Entry {
    uint64_t stamp = 0;
    std::shared_ptr<const Shape> shape;
    WmiObject object;
  };
  const Node* node_ = nullptr;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::shared_ptr<const Shape>> shapes_;
};

// The kept objects of the current host's namespace; used under the host lock
// only, as the current root is.
NamespaceObjects& namespaceObjects(std::string_view ns) {
  static auto* kept = new std::unordered_map<std::string, NamespaceObjects>;
  return (*kept)[lowered(ns)];
}

// The class's shape for a query on root: the one kept for the current host.
std::shared_ptr<const Shape> shapeFor(const Node& root, std::string_view ns, const WmiClassDecl& decl) {
  return Store::isCurrentRoot(root) ? namespaceObjects(ns).shape(decl) : shapeOf(decl);
}

// The object of the instance at place of namespace node ns.
WmiObject objectAt(const Node& root, std::string_view nsName, const Node& ns, size_t place,
                   const std::shared_ptr<const Shape>& sh) {
  if (!Store::isCurrentRoot(root)) return instanceObject(*sh, ns.children[place]);
  return namespaceObjects(nsName).object(ns, place, sh);
}

// The places of decl's properties a query selects, in the order of the
// class, each as often as the selection names it.
std::vector<size_t> selectedPlaces(const WmiClassDecl& decl, const std::vector<std::string>& select) {
  std::vector<size_t> out;
  for (size_t i = 0; i < decl.properties.size(); ++i)
    for (const auto& s : select)
      if (iequals(decl.properties[i].name, s)) out.push_back(i);
  return out;
}

class Enumerator : public WmiEnumerator {
 public:
  Enumerator(Query q, std::shared_ptr<const Shape> shape, std::vector<size_t> places, uint64_t generation)
      : q_(std::move(q)),
        shape_(std::move(shape)),
        selected_(selectedPlaces(q_.decl, q_.select)),
        places_(std::move(places)),
        generation_(generation) {}
  HResult next(int32_t, uint32_t count, std::vector<std::unique_ptr<WmiObject>>& out) override {
    countHostCall(HostCall::WmiNext);
    if (!threadHasCom()) return kCO_E_NOTINITIALIZED;
    if (auto f = fault("wmi.Next", q_.decl.name)) return *f;
    uint32_t n = 0;
    read([&](const Node& root) {
      if (uint64_t g = generation(); g != generation_) {
        places_ = matchingPlaces(root, q_);
        generation_ = g;
        if (pos_ > places_.size()) pos_ = places_.size();
      }
      const Node* ns = namespaceNode(root, q_.ns);
      while (n < count && pos_ < places_.size()) {
        out.push_back(resultObject(objectAt(root, q_.ns, *ns, places_[pos_++], shape_)));
        ++n;
      }
    });
    return n == count ? kWBEM_S_NO_ERROR : kWBEM_S_FALSE;
  }

 private:
  std::unique_ptr<WmiObject> resultObject(WmiObject full) const {
    if (q_.select.empty()) return std::make_unique<WmiObject>(std::move(full));
    auto sel = std::make_unique<WmiObject>(full.className(), false);
    for (size_t i : selected_) {
      const WmiObject::Property& p = full.properties()[i];
      sel->addProperty(p.name, p.type, p.value);
    }
    Variant rel, path;
    full.get(u"__RELPATH", rel);
    full.get(u"__PATH", path);
    sel->setPaths(rel.s, path.s);
    return sel;
  }

  Query q_;
  std::shared_ptr<const Shape> shape_;
  std::vector<size_t> selected_;
  std::vector<size_t> places_;
  uint64_t generation_;
  size_t pos_ = 0;
};

// ---- methods --------------------------------------------------------------------

Node* findProp(Node& inst, std::string_view name) { return inst.find("prop", "name", name, true); }

void setProp(Node& inst, std::string_view name, const Variant& v) {
  Node* p = findProp(inst, name);
  if (!p) p = &inst.add("prop").set("name", name);
  writeVariant(*p, v);
}

Variant inParam(const WmiObject* in, std::u16string_view name) {
  Variant v = Variant::null();
  if (in) in->get(name, v);
  return v;
}

std::vector<std::string> textsOf(const Variant& v) {
  std::vector<std::string> out;
  if (!v.isArray()) return out;
  for (const Variant& e : v.elems) out.push_back(e.vt == VT_BSTR ? toUtf8(e.s) : std::string());
  return out;
}

std::optional<uint32_t> ipv4Value(const std::string& text) {
  unsigned a, b, c, d;
  char tail;
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 ||
      d > 255)
    return std::nullopt;
  return (a << 24) | (b << 16) | (c << 8) | d;
}

// The prefix of a contiguous mask; none for another text.
std::optional<uint32_t> prefixOfMask(const std::string& text) {
  auto m = ipv4Value(text);
  if (!m) return std::nullopt;
  uint32_t prefix = 0;
  while (prefix < 32 && (*m & (0x80000000u >> prefix))) ++prefix;
  if (prefix == 0 || (prefix < 32 && (*m << prefix) != 0)) return std::nullopt;
  return prefix;
}

void replaceIPv4(Node& iface, std::string_view child, const std::vector<std::string>& ips,
                 const std::function<void(Node&, size_t)>& more = {}) {
  iface.removeIf([&](const Node& c) { return c.name == child && c.get("ip").find(':') == std::string::npos; });
  for (size_t i = 0; i < ips.size(); ++i) {
    Node& n = iface.add(child).set("ip", ips[i]);
    if (more) more(n, i);
  }
}

void setDhcp(Node& iface, bool on) {
  uint64_t flags = iface.getU("flags");
  iface.setU("flags", on ? (flags | 0x4u) : (flags & ~uint64_t(0x4u)));
}

// Win32_NetworkAdapterConfiguration: the method changes the interface the
// instance names and answers what Windows answers (0, 66 invalid subnet
// mask, 70 invalid IP address, 84 IP not enabled on the adapter).
uint32_t runAdapterConfiguration(Node& root, Node& inst, std::string_view method, const WmiObject* in) {
  const Node* idProp = findProp(inst, "SettingID");
  Node* iface = idProp ? findInterface(root, toUtf8(readVariant(*idProp).s)) : nullptr;
  if (!iface) return 0;
  const bool ipEnabled = (iface->getU("flags") & 0x80u) != 0;
  if (iequals(method, "EnableStatic")) {
    auto ips = textsOf(inParam(in, u"IPAddress"));
    auto masks = textsOf(inParam(in, u"SubnetMask"));
    if (ips.empty() || ips.size() != masks.size()) return 66;
    std::vector<uint32_t> prefixes;
    for (size_t i = 0; i < ips.size(); ++i) {
      if (!ipv4Value(ips[i])) return 70;
      auto p = prefixOfMask(masks[i]);
      if (!p) return 66;
      prefixes.push_back(*p);
    }
    if (!ipEnabled) return 84;
    replaceIPv4(*iface, "addr", ips, [&](Node& n, size_t i) { n.setU("prefix", prefixes[i]).setU("origin", 1); });
    setDhcp(*iface, false);
  } else if (iequals(method, "EnableDHCP")) {
    if (!ipEnabled) return 84;
    // The lease replaces the manual addresses.
    iface->removeIf([](const Node& c) {
      return c.name == "addr" && c.getU("origin") == 1 && c.get("ip").find(':') == std::string::npos;
    });
    setDhcp(*iface, true);
  } else if (iequals(method, "ReleaseDHCPLease")) {
    if (!(iface->getU("flags") & 0x4u)) return 82;  // DHCP is not enabled
  } else if (iequals(method, "SetGateways")) {
    auto gateways = textsOf(inParam(in, u"DefaultIPGateway"));
    Variant metric = inParam(in, u"GatewayCostMetric");
    for (const auto& g : gateways)
      if (!g.empty() && !ipv4Value(g)) return 70;
    if (!ipEnabled) return 84;
    std::vector<std::string> kept;
    std::vector<uint64_t> metrics;
    for (size_t i = 0; i < gateways.size(); ++i) {
      if (gateways[i].empty()) continue;
      kept.push_back(gateways[i]);
      metrics.push_back(metric.isArray() && i < metric.elems.size() ? static_cast<uint64_t>(metric.elems[i].i) : 1);
    }
    replaceIPv4(*iface, "gateway", kept, [&](Node& n, size_t i) { n.setU("metric", metrics[i]); });
  } else if (iequals(method, "SetDNSServerSearchOrder")) {
    auto servers = textsOf(inParam(in, u"DNSServerSearchOrder"));
    for (const auto& d : servers)
      if (!ipv4Value(d)) return 70;
    if (!ipEnabled) return 84;
    replaceIPv4(*iface, "dns", servers);
  }
  syncAdapterConfiguration(root, *iface);
  return 0;
}

// What the host does when a method runs; answers the ReturnValue.
uint32_t runBuiltin(Node& root, Node& inst, std::string_view cls, std::string_view method, const WmiObject* in) {
  if (iequals(cls, "Win32_NetworkAdapter")) {
    if (iequals(method, "Enable")) setProp(inst, "NetEnabled", Variant::ofBool(true));
    if (iequals(method, "Disable")) setProp(inst, "NetEnabled", Variant::ofBool(false));
    return 0;
  }
  if (iequals(cls, "Win32_NetworkAdapterConfiguration")) return runAdapterConfiguration(root, inst, method, in);
  return 0;
}

// ---- services ---------------------------------------------------------------------

class Services : public WmiServices {
 public:
  explicit Services(std::string ns) : ns_(std::move(ns)) {}

  HResult execQuery(std::u16string_view language, std::u16string_view query, int32_t,
                    std::unique_ptr<WmiEnumerator>& out) override {
    countHostCall(HostCall::WmiQuery);  // CreateInstanceEnum's too
    out.reset();
    if (!threadHasCom()) return kCO_E_NOTINITIALIZED;
    if (!iequals(toUtf8(language), "WQL")) return kWBEM_E_INVALID_QUERY_TYPE;
    auto q = parseWql(toUtf8(query));
    if (!q) return kWBEM_E_INVALID_QUERY;
    if (auto f = fault("wmi.ExecQuery", q->className)) return *f;
    HResult hr = kS_OK;
    std::unique_ptr<Enumerator> made;
    read([&](const Node& root) {
      auto decl = wmiClass(root, ns_, q->className);
      if (!decl) {
        hr = kWBEM_E_INVALID_CLASS;
        return;
      }
      auto declared = [&](const std::string& name) {
        for (const auto& d : decl->properties)
          if (iequals(d.name, name)) return true;
        return false;
      };
      for (const auto& c : q->where)
        if (!declared(c.property)) hr = kWBEM_E_INVALID_QUERY;
      for (const auto& s : q->select)
        if (!declared(s) && !s.starts_with("__")) hr = kWBEM_E_INVALID_QUERY;
      if (failed(hr)) return;
      Query query{ns_, std::move(*decl), q->select, q->where, {}, {}};
      for (const auto& c : query.where) {
        query.texts.push_back(c.literal.vt == VT_BSTR ? toUtf8(c.literal.s) : "");
        query.asText.push_back(comparesTexts(query.decl, c));
      }
      std::vector<size_t> places = matchingPlaces(root, query);
      std::shared_ptr<const Shape> shape = shapeFor(root, ns_, query.decl);
      made = std::make_unique<Enumerator>(std::move(query), std::move(shape), std::move(places), generation());
    });
    if (failed(hr)) return hr;
    out = std::move(made);
    return kS_OK;
  }

  HResult createInstanceEnum(std::u16string_view className, int32_t flags,
                             std::unique_ptr<WmiEnumerator>& out) override {
    out.reset();
    if (!threadHasCom()) return kCO_E_NOTINITIALIZED;
    std::string cls = toUtf8(className);
    if (auto f = fault("wmi.CreateInstanceEnum", cls)) return *f;
    if (!parseWql("SELECT * FROM " + cls)) return kWBEM_E_INVALID_CLASS;
    return execQuery(u"WQL", toU16("SELECT * FROM " + cls), flags, out);
  }

  HResult getObject(std::u16string_view path, std::unique_ptr<WmiObject>& out) override {
    out.reset();
    if (!threadHasCom()) return kCO_E_NOTINITIALIZED;
    auto p = parseObjectPath(toUtf8(path));
    if (!p) return kWBEM_E_INVALID_OBJECT_PATH;
    if (auto f = fault("wmi.GetObject", p->className)) return *f;
    HResult hr = kWBEM_E_NOT_FOUND;
    read([&](const Node& root) {
      auto decl = wmiClass(root, ns_, p->className);
      if (!decl) {
        hr = kWBEM_E_INVALID_CLASS;
        return;
      }
      if (p->keys.empty()) {
        out = classObject(*decl);
        hr = kS_OK;
        return;
      }
      const Node* ns = namespaceNode(root, ns_);
      if (!ns) return;
      std::shared_ptr<const Shape> shape = shapeFor(root, ns_, *decl);
      for (size_t i = 0; i < ns->children.size(); ++i) {
        if (!isInstanceOf(ns->children[i], decl->name)) continue;
        WmiObject o = objectAt(root, ns_, *ns, i, shape);
        if (matchesKeys(o, p->keys)) {
          out = std::make_unique<WmiObject>(std::move(o));
          hr = kS_OK;
          return;
        }
      }
    });
    return hr;
  }

  HResult execMethod(std::u16string_view path, std::u16string_view method, const WmiObject* in,
                     std::unique_ptr<WmiObject>* out) override {
    if (out) out->reset();
    if (!threadHasCom()) return kCO_E_NOTINITIALIZED;
    auto p = parseObjectPath(toUtf8(path));
    if (!p) return kWBEM_E_INVALID_OBJECT_PATH;
    std::string m = toUtf8(method);
    if (auto f = fault("wmi.ExecMethod", m)) return *f;
    HResult hr = kWBEM_E_NOT_FOUND;
    const bool written = update([&](Node& root) {
      auto decl = wmiClass(root, ns_, p->className);
      if (!decl) {
        hr = kWBEM_E_INVALID_CLASS;
        return;
      }
      auto cls = classObject(*decl);
      std::unique_ptr<WmiObject> inSig, outSig;
      if (failed(cls->getMethod(toU16(m), &inSig, &outSig))) {
        hr = kWBEM_E_INVALID_METHOD;
        return;
      }
      if (in) {
        for (const auto& ip : in->properties()) {
          Variant probe;
          if (!inSig || failed(inSig->get(ip.name, probe))) {
            hr = kWBEM_E_INVALID_METHOD_PARAMETERS;
            return;
          }
        }
      }
      if (p->keys.empty()) {
        hr = kWBEM_E_INVALID_METHOD_PARAMETERS;  // the host's methods are not static
        return;
      }
      Node* target = nullptr;
      const std::shared_ptr<const Shape> shape = shapeOf(*decl);
      for (Node* inst : instancesOf(root, ns_, decl->name)) {
        if (matchesKeys(instanceObject(*shape, *inst), p->keys)) {
          target = inst;
          break;
        }
      }
      if (!target) return;
      Node& call = root.ensure("wmi").ensure("calls").add("call");
      call.set("namespace", ns_).set("path", toUtf8(path)).set("method", decl->name + "." + m);
      if (in)
        for (const auto& ip : in->properties()) writeVariant(call.add("prop").set("name", toUtf8(ip.name)), ip.value);
      // Answers set for this instance come first; a set ReturnValue other than
      // 0 is a method that failed, so the host is left as it was.
      std::unique_ptr<WmiObject> result = outSig ? outSig->clone() : std::make_unique<WmiObject>(u"__PARAMETERS", false);
      bool refused = false;
      if (const Node* answers = target->find("method", "name", m, true))
        for (const Node* a : answers->all("prop")) {
          Variant v = readVariant(*a);
          result->put(toU16(a->get("name")), v);
          if (iequals(a->get("name"), "ReturnValue") && v.i != 0) refused = true;
        }
      // The instance node moves when the method rewrites the class's instances.
      const std::string className = decl->name;
      if (!refused) result->put(u"ReturnValue", Variant::ofUI4(runBuiltin(root, *target, className, m, in)));
      hr = kS_OK;
      if (out) {
        std::unique_ptr<WmiObject> inst;
        result->spawnInstance(inst);
        for (const auto& rp : result->properties()) inst->put(rp.name, rp.value);
        *out = std::move(inst);
      }
    });
    // A method whose change the store could not keep did not run.
    if (!written && hr == kS_OK) {
      if (out) out->reset();
      hr = kWBEM_E_FAILED;
    }
    return hr;
  }

  HResult setProxyBlanket(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return threadHasCom() ? kS_OK : kCO_E_NOTINITIALIZED;
  }

 private:
  static bool matchesKeys(const WmiObject& o, const std::vector<std::pair<std::string, Variant>>& keys) {
    for (const auto& [k, v] : keys) {
      Variant have;
      if (failed(o.get(toU16(k), have)) || !valueEquals(have, v)) return false;
    }
    return true;
  }
  std::string ns_;
};

class Locator : public WmiLocator {
 public:
  HResult connectServer(std::u16string_view ns, std::unique_ptr<WmiServices>& out) override {
    out.reset();
    if (!threadHasCom()) return kCO_E_NOTINITIALIZED;
    std::string name = toUtf8(ns);
    if (auto f = fault("wmi.ConnectServer", name)) return *f;
    bool exists = readValue<bool>([&](const Node& r) { return wmiNamespaceExists(r, name); });
    if (!exists) return kWBEM_E_INVALID_NAMESPACE;
    out = std::make_unique<Services>(name);
    return kS_OK;
  }
};

}  // namespace

uint32_t comInitCount() { return tlCom.count; }

bool comSecuritySet() {
  std::lock_guard<std::mutex> g(gComMutex);
  return gSecuritySet;
}

}  // namespace sim

namespace plat {

HResult coInitializeEx(uint32_t coInit) {
  using sim::tlCom;
  if (auto f = sim::fault("wmi.CoInitializeEx")) return *f;
  uint32_t mode = coInit & kCoInitApartmentThreaded;
  if (tlCom.count > 0) {
    if (tlCom.mode != mode) return kRPC_E_CHANGED_MODE;
    ++tlCom.count;
    return kS_FALSE;
  }
  tlCom.count = 1;
  tlCom.mode = mode;
  std::lock_guard<std::mutex> g(sim::gComMutex);
  ++sim::gThreadsWithCom;
  return kS_OK;
}

void coUninitialize() {
  using sim::tlCom;
  if (tlCom.count == 0) return;
  if (--tlCom.count > 0) return;
  std::lock_guard<std::mutex> g(sim::gComMutex);
  // The last apartment of the process goes: COM, and its security, end.
  if (sim::gThreadsWithCom > 0 && --sim::gThreadsWithCom == 0) sim::gSecuritySet = false;
}

HResult coInitializeSecurity(int32_t, uint32_t, uint32_t, uint32_t) {
  if (!sim::threadHasCom()) return kCO_E_NOTINITIALIZED;
  if (auto f = sim::fault("wmi.CoInitializeSecurity")) return *f;
  std::lock_guard<std::mutex> g(sim::gComMutex);
  if (sim::gSecuritySet) return kRPC_E_TOO_LATE;
  sim::gSecuritySet = true;
  return kS_OK;
}

HResult createWbemLocator(std::unique_ptr<WmiLocator>& out) {
  out.reset();
  if (!sim::threadHasCom()) return kCO_E_NOTINITIALIZED;
  if (auto f = sim::fault("wmi.CoCreateInstance")) return *f;
  out = std::make_unique<sim::Locator>();
  return kS_OK;
}

}  // namespace plat
