// COM and WMI over IWbemLocator / IWbemServices. Objects cross into the
// platform's WmiObject values (every property, the system paths, and for a
// class its methods' signatures); a method call turns its in-parameters back
// into the class's own in-parameter instance.
#include "plat/wmi.h"
#include "com.h"
#include "wtext.h"

#include <objbase.h>
#include <oleauto.h>
#include <wbemcli.h>

namespace plat {
namespace {

using win32::Com;
using win32::u16;
using win32::wide16;

// A BSTR freed on every path, made from the text's real length.
class Bstr {
 public:
  explicit Bstr(std::u16string_view text)
      : b_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return b_; }

 private:
  BSTR b_;
};

std::u16string fromBstr(BSTR b) {
  return b ? std::u16string(reinterpret_cast<const char16_t*>(b), SysStringLen(b)) : std::u16string();
}

std::shared_ptr<const WmiObject> toObject(IWbemClassObject* o, bool withMethods);

Variant scalarOf(VARTYPE vt, const void* data) {
  Variant v;
  v.vt = vt;
  switch (vt) {
    case VT_I1: v.i = *static_cast<const signed char*>(data); break;
    case VT_UI1: v.i = *static_cast<const unsigned char*>(data); break;
    case VT_I2: v.i = *static_cast<const SHORT*>(data); break;
    case VT_UI2: v.i = *static_cast<const USHORT*>(data); break;
    case VT_I4: v.i = *static_cast<const LONG*>(data); break;
    case VT_UI4: v.i = *static_cast<const ULONG*>(data); break;
    case VT_I8: v.i = *static_cast<const LONGLONG*>(data); break;
    case VT_UI8: v.i = static_cast<int64_t>(*static_cast<const ULONGLONG*>(data)); break;
    case VT_BOOL: v.i = *static_cast<const VARIANT_BOOL*>(data) ? -1 : 0; break;
    case VT_R4: v.r = *static_cast<const FLOAT*>(data); break;
    case VT_R8: v.r = *static_cast<const DOUBLE*>(data); break;
    case VT_BSTR: v.s = fromBstr(*static_cast<const BSTR*>(data)); break;
    case VT_UNKNOWN: {
      IUnknown* unknown = *static_cast<IUnknown* const*>(data);
      Com<IWbemClassObject> embedded;
      if (unknown && SUCCEEDED(unknown->QueryInterface(IID_IWbemClassObject, reinterpret_cast<void**>(embedded.put()))))
        v.obj = toObject(embedded.get(), false);
      break;
    }
    default: v.vt = plat::VT_NULL; break;
  }
  return v;
}

Variant fromVariant(const VARIANT& var) {
  if (var.vt == VT_EMPTY || var.vt == VT_NULL) return Variant::null();
  if (var.vt & VT_ARRAY) {
    VARTYPE elem = var.vt & ~VT_ARRAY;
    SAFEARRAY* sa = var.parray;
    std::vector<Variant> elems;
    if (sa && SafeArrayGetDim(sa) == 1) {
      LONG lo = 0, hi = -1;
      SafeArrayGetLBound(sa, 1, &lo);
      SafeArrayGetUBound(sa, 1, &hi);
      void* data = nullptr;
      if (hi >= lo && SUCCEEDED(SafeArrayAccessData(sa, &data))) {
        auto* bytes = static_cast<const unsigned char*>(data);
        UINT size = SafeArrayGetElemsize(sa);
        for (LONG i = 0; i <= hi - lo; ++i) elems.push_back(scalarOf(elem, bytes + static_cast<size_t>(i) * size));
        SafeArrayUnaccessData(sa);
      }
    }
    return Variant::ofArray(elem, std::move(elems));
  }
  return scalarOf(var.vt, &var.lVal);
}

// The platform value as a VARIANT of the property's CIM type; the caller
// clears it.
bool toVariant(const Variant& v, VARIANT* out) {
  VariantInit(out);
  if (v.vt == plat::VT_NULL || v.vt == plat::VT_EMPTY) {
    out->vt = VT_NULL;
    return true;
  }
  if (v.isArray()) {
    VARTYPE elem = v.elemType();
    if (elem != VT_UI1 && elem != VT_I4 && elem != VT_BSTR && elem != VT_UI4 && elem != VT_UI2 && elem != VT_I2 &&
        elem != VT_BOOL && elem != VT_R4 && elem != VT_R8)
      return false;
    SAFEARRAY* sa = SafeArrayCreateVector(elem, 0, static_cast<ULONG>(v.elems.size()));
    if (!sa) return false;
    for (LONG i = 0; i < static_cast<LONG>(v.elems.size()); ++i) {
      const Variant& e = v.elems[static_cast<size_t>(i)];
      HRESULT hr;
      if (elem == VT_BSTR) {
        Bstr b(e.s);
        hr = SafeArrayPutElement(sa, &i, b.get());  // copies the text
      } else if (elem == VT_BOOL) {
        VARIANT_BOOL value = e.i ? VARIANT_TRUE : VARIANT_FALSE;
        hr = SafeArrayPutElement(sa, &i, &value);
      } else if (elem == VT_R4) {
        FLOAT value = static_cast<FLOAT>(e.r);
        hr = SafeArrayPutElement(sa, &i, &value);
      } else if (elem == VT_R8) {
        DOUBLE value = e.r;
        hr = SafeArrayPutElement(sa, &i, &value);
      } else {
        int64_t value = e.i;  // little-endian: the low bytes are the element
        hr = SafeArrayPutElement(sa, &i, &value);
      }
      if (FAILED(hr)) {
        SafeArrayDestroy(sa);
        return false;
      }
    }
    out->vt = VT_ARRAY | elem;
    out->parray = sa;
    return true;
  }
  switch (v.vt) {
    case VT_BSTR:
      out->vt = VT_BSTR;
      out->bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(v.s.data()), static_cast<UINT>(v.s.size()));
      return out->bstrVal != nullptr;
    case VT_BOOL:
      out->vt = VT_BOOL;
      out->boolVal = v.i ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case VT_R4:
      out->vt = VT_R4;
      out->fltVal = static_cast<FLOAT>(v.r);
      return true;
    case VT_R8:
      out->vt = VT_R8;
      out->dblVal = v.r;
      return true;
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
      // WMI takes the small integer types as VT_I4 (and VT_UI1 as such).
      out->vt = v.vt == VT_UI1 ? VT_UI1 : v.vt == VT_I2 ? VT_I2 : VT_I4;
      if (out->vt == VT_UI1) out->bVal = static_cast<BYTE>(v.i);
      else if (out->vt == VT_I2) out->iVal = static_cast<SHORT>(v.i);
      else out->lVal = static_cast<LONG>(v.i);
      return true;
    case VT_I8: case VT_UI8: {
      // 64-bit integers travel as decimal texts in WMI.
      std::wstring text = v.vt == VT_UI8 ? std::to_wstring(static_cast<uint64_t>(v.i)) : std::to_wstring(v.i);
      out->vt = VT_BSTR;
      out->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      return out->bstrVal != nullptr;
    }
    default:
      return false;
  }
}

std::shared_ptr<const WmiObject> toObject(IWbemClassObject* o, bool withMethods) {
  VARIANT var;
  VariantInit(&var);
  std::u16string className, relPath, path;
  bool isClass = false;
  if (SUCCEEDED(o->Get(L"__CLASS", 0, &var, nullptr, nullptr)) && var.vt == VT_BSTR) className = fromBstr(var.bstrVal);
  VariantClear(&var);
  if (SUCCEEDED(o->Get(L"__GENUS", 0, &var, nullptr, nullptr)) && var.vt == VT_I4) isClass = var.lVal == WBEM_GENUS_CLASS;
  VariantClear(&var);
  if (SUCCEEDED(o->Get(L"__RELPATH", 0, &var, nullptr, nullptr)) && var.vt == VT_BSTR) relPath = fromBstr(var.bstrVal);
  VariantClear(&var);
  if (SUCCEEDED(o->Get(L"__PATH", 0, &var, nullptr, nullptr)) && var.vt == VT_BSTR) path = fromBstr(var.bstrVal);
  VariantClear(&var);

  auto obj = std::make_shared<WmiObject>(className, isClass);
  obj->setPaths(relPath, path);
  if (SUCCEEDED(o->BeginEnumeration(WBEM_FLAG_NONSYSTEM_ONLY))) {
    BSTR name = nullptr;
    CIMTYPE cim = 0;
    while (o->Next(0, &name, &var, &cim, nullptr) == WBEM_S_NO_ERROR) {
      // The value stays in the variant type WMI gave for its CIM type, as the
      // simulated host hands it out.
      obj->addProperty(fromBstr(name), variantTypeOf(static_cast<uint16_t>(cim)), fromVariant(var));
      SysFreeString(name);
      name = nullptr;
      VariantClear(&var);
    }
    o->EndEnumeration();
  }
  if (withMethods && isClass && SUCCEEDED(o->BeginMethodEnumeration(0))) {
    BSTR name = nullptr;
    IWbemClassObject* in = nullptr;
    IWbemClassObject* out = nullptr;
    while (o->NextMethod(0, &name, &in, &out) == WBEM_S_NO_ERROR) {
      WmiObject::Method m;
      m.name = fromBstr(name);
      if (in) m.in = toObject(in, false);
      if (out) m.out = toObject(out, false);
      obj->addMethod(std::move(m));
      SysFreeString(name);
      if (in) in->Release();
      if (out) out->Release();
      name = nullptr;
      in = out = nullptr;
    }
    o->EndMethodEnumeration();
  }
  return obj;
}

class WinEnumerator : public WmiEnumerator {
 public:
  explicit WinEnumerator(IEnumWbemClassObject* e) : e_(e) {}
  HResult next(int32_t timeoutMs, uint32_t count, std::vector<std::unique_ptr<WmiObject>>& out) override {
    for (uint32_t i = 0; i < count; ++i) {
      IWbemClassObject* o = nullptr;
      ULONG got = 0;
      HRESULT hr = e_->Next(timeoutMs, 1, &o, &got);
      if (FAILED(hr)) return hr;
      if (got == 0) return hr == WBEM_S_TIMEDOUT ? kWBEM_S_TIMEDOUT : kWBEM_S_FALSE;
      Com<IWbemClassObject> held(o);
      out.push_back(toObject(o, false)->clone());
    }
    return kWBEM_S_NO_ERROR;
  }

 private:
  Com<IEnumWbemClassObject> e_;
};

class WinServices : public WmiServices {
 public:
  explicit WinServices(IWbemServices* s) : s_(s) {}
  HResult execQuery(std::u16string_view language, std::u16string_view query, int32_t flags,
                    std::unique_ptr<WmiEnumerator>& out) override {
    Bstr lang(language), q(query);
    IEnumWbemClassObject* e = nullptr;
    HRESULT hr = s_->ExecQuery(lang.get(), q.get(), flags, nullptr, &e);
    if (SUCCEEDED(hr)) out = std::make_unique<WinEnumerator>(e);
    return hr;
  }
  HResult createInstanceEnum(std::u16string_view className, int32_t flags,
                             std::unique_ptr<WmiEnumerator>& out) override {
    Bstr cls(className);
    IEnumWbemClassObject* e = nullptr;
    HRESULT hr = s_->CreateInstanceEnum(cls.get(), flags, nullptr, &e);
    if (SUCCEEDED(hr)) out = std::make_unique<WinEnumerator>(e);
    return hr;
  }
  HResult getObject(std::u16string_view path, std::unique_ptr<WmiObject>& out) override {
    Bstr p(path);
    Com<IWbemClassObject> o;
    HRESULT hr = s_->GetObject(p.get(), 0, nullptr, o.put(), nullptr);
    if (SUCCEEDED(hr) && o) out = toObject(o.get(), true)->clone();
    return hr;
  }
  HResult execMethod(std::u16string_view path, std::u16string_view method, const WmiObject* in,
                     std::unique_ptr<WmiObject>* out) override {
    Bstr p(path), m(method);
    Com<IWbemClassObject> inInstance;
    if (in != nullptr) {
      HRESULT hr = inParameters(path, method, *in, inInstance);
      if (FAILED(hr)) return hr;
    }
    Com<IWbemClassObject> result;
    HRESULT hr = s_->ExecMethod(p.get(), m.get(), 0, nullptr, inInstance.get(), out ? result.put() : nullptr, nullptr);
    if (SUCCEEDED(hr) && out && result) *out = toObject(result.get(), false)->clone();
    return hr;
  }
  HResult setProxyBlanket(uint32_t authnService, uint32_t authzService, uint32_t authnLevel, uint32_t impLevel,
                          uint32_t capabilities) override {
    return CoSetProxyBlanket(s_.get(), authnService, authzService, nullptr, authnLevel, impLevel, nullptr,
                             capabilities);
  }

 private:
  // The class's in-parameter instance for the method, filled from in.
  HResult inParameters(std::u16string_view path, std::u16string_view method, const WmiObject& in,
                       Com<IWbemClassObject>& inst) {
    std::u16string className(path.substr(0, path.find(u'.')));
    size_t colon = className.rfind(u':');
    if (colon != std::u16string::npos) className.erase(0, colon + 1);
    Bstr cls(className);
    Com<IWbemClassObject> classObject;
    HRESULT hr = s_->GetObject(cls.get(), 0, nullptr, classObject.put(), nullptr);
    if (FAILED(hr)) return hr;
    std::wstring methodName = wide16(method);
    Com<IWbemClassObject> signature;
    hr = classObject->GetMethod(methodName.c_str(), 0, signature.put(), nullptr);
    if (FAILED(hr)) return hr;
    if (!signature) return kWBEM_E_INVALID_METHOD_PARAMETERS;
    hr = signature->SpawnInstance(0, inst.put());
    if (FAILED(hr)) return hr;
    for (const WmiObject::Property& prop : in.properties()) {
      if (prop.value.vt == plat::VT_NULL || prop.value.vt == plat::VT_EMPTY) continue;
      VARIANT var;
      if (!toVariant(prop.value, &var)) return kWBEM_E_TYPE_MISMATCH;
      std::wstring name = wide16(prop.name);
      hr = inst->Put(name.c_str(), 0, &var, 0);
      VariantClear(&var);
      if (FAILED(hr)) return hr;
    }
    return kS_OK;
  }

  Com<IWbemServices> s_;
};

class WinLocator : public WmiLocator {
 public:
  explicit WinLocator(IWbemLocator* l) : l_(l) {}
  HResult connectServer(std::u16string_view ns, std::unique_ptr<WmiServices>& out) override {
    Bstr name(ns);
    IWbemServices* s = nullptr;
    HRESULT hr = l_->ConnectServer(name.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, &s);
    if (SUCCEEDED(hr)) out = std::make_unique<WinServices>(s);
    return hr;
  }

 private:
  Com<IWbemLocator> l_;
};

}  // namespace

HResult coInitializeEx(uint32_t coInit) { return CoInitializeEx(nullptr, coInit); }
void coUninitialize() { CoUninitialize(); }

HResult coInitializeSecurity(int32_t authnServices, uint32_t authnLevel, uint32_t impLevel, uint32_t capabilities) {
  return CoInitializeSecurity(nullptr, authnServices, nullptr, nullptr, authnLevel, impLevel, nullptr, capabilities,
                              nullptr);
}

HResult createWbemLocator(std::unique_ptr<WmiLocator>& out) {
  IWbemLocator* l = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                reinterpret_cast<void**>(&l));
  if (SUCCEEDED(hr)) out = std::make_unique<WinLocator>(l);
  return hr;
}

}  // namespace plat
