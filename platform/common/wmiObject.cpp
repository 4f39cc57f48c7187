// Variants and WMI objects: plain values, shared by the provider and callers.
#include "plat/wmi.h"

#include <string>

namespace plat {

namespace {

struct CimTypeRow {
  uint16_t cim;
  const char* name;
  uint16_t vt;
};
// How WMI hands out each CIM type to automation callers.
constexpr CimTypeRow kCimTypes[] = {
    {CIM_UINT8, "uint8", VT_UI1},       {CIM_SINT8, "sint8", VT_I2},        {CIM_SINT16, "sint16", VT_I2},
    {CIM_CHAR16, "char16", VT_I2},      {CIM_UINT16, "uint16", VT_I4},      {CIM_SINT32, "sint32", VT_I4},
    {CIM_UINT32, "uint32", VT_I4},      {CIM_SINT64, "sint64", VT_BSTR},    {CIM_UINT64, "uint64", VT_BSTR},
    {CIM_DATETIME, "datetime", VT_BSTR}, {CIM_REAL32, "real32", VT_R4},     {CIM_REAL64, "real64", VT_R8},
    {CIM_BOOLEAN, "boolean", VT_BOOL},  {CIM_STRING, "string", VT_BSTR},    {CIM_REFERENCE, "ref", VT_BSTR},
    {CIM_OBJECT, "object", VT_UNKNOWN},
};

const CimTypeRow* cimRow(uint16_t cim) {
  for (const CimTypeRow& r : kCimTypes)
    if (r.cim == (cim & ~CIM_FLAG_ARRAY)) return &r;
  return nullptr;
}

char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

bool iequals16(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool isInteger(uint16_t t) {
  switch (t) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8:
      return true;
    default:
      return false;
  }
}

bool isReal(uint16_t t) { return t == VT_R4 || t == VT_R8; }

// Whether a scalar of type given may be stored in a property of type declared.
bool scalarFits(uint16_t declared, uint16_t given) {
  if (declared == given) return true;
  if (isInteger(declared)) return isInteger(given) || given == VT_BOOL;
  if (declared == VT_BOOL) return isInteger(given);
  if (isReal(declared)) return isReal(given) || isInteger(given);
  return false;
}

// Keeps the value, but under the declared type (an integer under a text
// type, as a provider may build a 64-bit value, becomes its decimal text).
Variant coerce(uint16_t declared, Variant v) {
  if (v.vt == VT_NULL || v.vt == VT_EMPTY) return Variant::null();
  if (declared & VT_ARRAY) {
    v.vt = declared;
    for (Variant& e : v.elems) e = coerce(static_cast<uint16_t>(declared & ~VT_ARRAY), std::move(e));
    return v;
  }
  if (declared == VT_BSTR && isInteger(v.vt)) {
    std::string text = v.vt == VT_UI8 ? std::to_string(static_cast<uint64_t>(v.i)) : std::to_string(v.i);
    v.s.assign(text.begin(), text.end());
  } else if (isReal(declared) && isInteger(v.vt)) {
    v.r = static_cast<double>(v.i);
  }
  if (declared == VT_R4) v.r = static_cast<float>(v.r);
  v.vt = declared;
  if (declared == VT_BOOL) v.i = v.i != 0 ? -1 : 0;
  return v;
}

}  // namespace

uint16_t variantTypeOf(uint16_t cimType) {
  const CimTypeRow* r = cimRow(cimType);
  uint16_t vt = r ? r->vt : static_cast<uint16_t>(VT_BSTR);
  return (cimType & CIM_FLAG_ARRAY) ? static_cast<uint16_t>(vt | VT_ARRAY) : vt;
}

std::string cimTypeName(uint16_t cimType) {
  const CimTypeRow* r = cimRow(cimType);
  std::string name = r ? r->name : std::to_string(cimType & ~CIM_FLAG_ARRAY);
  return (cimType & CIM_FLAG_ARRAY) ? name + "[]" : name;
}

bool cimTypeFromName(std::string_view name, uint16_t& cimType) {
  uint16_t flags = 0;
  if (name.ends_with("[]")) {
    flags = CIM_FLAG_ARRAY;
    name.remove_suffix(2);
  }
  for (const CimTypeRow& r : kCimTypes)
    if (name == r.name) {
      cimType = static_cast<uint16_t>(r.cim | flags);
      return true;
    }
  return false;
}

Variant Variant::null() {
  Variant v;
  v.vt = VT_NULL;
  return v;
}
Variant Variant::ofStr(std::u16string text) {
  Variant v;
  v.vt = VT_BSTR;
  v.s = std::move(text);
  return v;
}
static Variant ofInt(uint16_t vt, int64_t i) {
  Variant v;
  v.vt = vt;
  v.i = i;
  return v;
}
Variant Variant::ofI4(int32_t x) { return ofInt(VT_I4, x); }
Variant Variant::ofUI4(uint32_t x) { return ofInt(VT_UI4, x); }
Variant Variant::ofUI2(uint16_t x) { return ofInt(VT_UI2, x); }
Variant Variant::ofUI1(uint8_t x) { return ofInt(VT_UI1, x); }
Variant Variant::ofI2(int16_t x) { return ofInt(VT_I2, x); }
Variant Variant::ofBool(bool x) { return ofInt(VT_BOOL, x ? -1 : 0); }
Variant Variant::ofR4(float x) {
  Variant v;
  v.vt = VT_R4;
  v.r = x;
  return v;
}
Variant Variant::ofR8(double x) {
  Variant v;
  v.vt = VT_R8;
  v.r = x;
  return v;
}
Variant Variant::ofObject(std::shared_ptr<const WmiObject> o) {
  Variant v;
  v.vt = VT_UNKNOWN;
  v.obj = std::move(o);
  return v;
}
Variant Variant::ofArray(uint16_t elemType, std::vector<Variant> elems) {
  Variant v;
  v.vt = static_cast<uint16_t>(VT_ARRAY | elemType);
  v.elems = std::move(elems);
  return v;
}
Variant Variant::ofBytes(std::span<const uint8_t> bytes) {
  std::vector<Variant> e;
  for (uint8_t b : bytes) e.push_back(ofUI1(b));
  return ofArray(VT_UI1, std::move(e));
}
Variant Variant::ofI4Array(std::span<const int32_t> values) {
  std::vector<Variant> e;
  for (int32_t x : values) e.push_back(ofI4(x));
  return ofArray(VT_I4, std::move(e));
}
Variant Variant::ofStrArray(const std::vector<std::u16string>& texts) {
  std::vector<Variant> e;
  for (const auto& t : texts) e.push_back(ofStr(t));
  return ofArray(VT_BSTR, std::move(e));
}

WmiObject::WmiObject(std::u16string className, bool isClass) : body_(new Body) {
  body_->className = std::move(className);
  body_->isClass = isClass;
}

WmiObject::WmiObject(const WmiObject& o) noexcept : body_(o.body_) {
  if (body_) body_->refs.fetch_add(1, std::memory_order_relaxed);
}

WmiObject& WmiObject::operator=(const WmiObject& o) noexcept {
  if (o.body_) o.body_->refs.fetch_add(1, std::memory_order_relaxed);
  release(body_);
  body_ = o.body_;
  return *this;
}

WmiObject& WmiObject::operator=(WmiObject&& o) noexcept {
  if (this != &o) {
    release(body_);
    body_ = o.body_;
    o.body_ = nullptr;
  }
  return *this;
}

const WmiObject::Body& WmiObject::emptyBody() {
  static const Body empty;
  return empty;
}

void WmiObject::release(Body* b) noexcept {
  // The last owner sees every other owner's use of the body before it goes.
  if (b && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
}

WmiObject::Body& WmiObject::edit() {
  if (!body_) {
    body_ = new Body;
  } else if (body_->refs.load(std::memory_order_acquire) != 1) {
    // Acquire: the other owners' reads of the body came before their release.
    Body* own = new Body(*body_);
    release(body_);
    body_ = own;
  }
  return *body_;
}

const WmiObject::Property* WmiObject::find(std::u16string_view name) const {
  for (const Property& p : body().props)
    if (iequals16(p.name, name)) return &p;
  return nullptr;
}

HResult WmiObject::get(std::u16string_view name, Variant& out) const {
  const Body& b = body();
  if (iequals16(name, u"__CLASS")) {
    out = Variant::ofStr(b.className);
    return kS_OK;
  }
  if (iequals16(name, u"__RELPATH") || iequals16(name, u"__PATH")) {
    const std::u16string& p = iequals16(name, u"__PATH") ? b.path : b.relPath;
    out = p.empty() ? Variant::null() : Variant::ofStr(p);
    return kS_OK;
  }
  const Property* p = find(name);
  if (!p) return kWBEM_E_NOT_FOUND;
  out = p->value.vt == VT_EMPTY ? Variant::null() : p->value;
  return kS_OK;
}

HResult WmiObject::put(std::u16string_view name, const Variant& value) {
  const Property* found = find(name);
  if (!found) return kWBEM_E_NOT_FOUND;
  const size_t at = static_cast<size_t>(found - body().props.data());
  const uint16_t type = found->type;
  if (value.vt != VT_NULL && value.vt != VT_EMPTY) {
    bool declaredArray = (type & VT_ARRAY) != 0;
    if (declaredArray != value.isArray()) return kWBEM_E_TYPE_MISMATCH;
    uint16_t d = static_cast<uint16_t>(type & ~VT_ARRAY);
    if (declaredArray) {
      for (const Variant& e : value.elems)
        if (!scalarFits(d, e.vt)) return kWBEM_E_TYPE_MISMATCH;
    } else if (!scalarFits(d, value.vt)) {
      return kWBEM_E_TYPE_MISMATCH;
    }
  }
  Variant stored = coerce(type, value);
  edit().props[at].value = std::move(stored);
  return kS_OK;
}

HResult WmiObject::getMethod(std::u16string_view name, std::unique_ptr<WmiObject>* in,
                             std::unique_ptr<WmiObject>* out) const {
  if (!isClass()) return kWBEM_E_INVALID_OPERATION;
  for (const Method& m : methods()) {
    if (!iequals16(m.name, name)) continue;
    if (in) *in = m.in ? m.in->clone() : nullptr;
    if (out) *out = m.out ? m.out->clone() : nullptr;
    return kS_OK;
  }
  return kWBEM_E_NOT_FOUND;
}

HResult WmiObject::spawnInstance(std::unique_ptr<WmiObject>& out) const {
  auto o = std::make_unique<WmiObject>(className(), false);
  for (const Property& p : properties()) o->addProperty(p.name, p.type, Variant::null());
  out = std::move(o);
  return kS_OK;
}

void WmiObject::addProperty(std::u16string name, uint16_t type, Variant value) {
  Variant stored = coerce(type, std::move(value));
  edit().props.push_back(Property{std::move(name), type, std::move(stored)});
}

}  // namespace plat
