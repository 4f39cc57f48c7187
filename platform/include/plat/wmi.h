// What the library expects of COM and WMI: per-thread COM initialisation,
// process COM security, a locator that connects to a namespace, WQL queries
// that give objects, typed properties held in variants, and methods with in-
// and out-parameters. Our own shape of the Windows services: objects are
// owned through std::unique_ptr (releasing one is destroying it), texts are
// UTF-16 (char16_t), results are HRESULT values as Windows gives them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using HResult = int32_t;

// ---- result values -----------------------------------------------------------
constexpr HResult kS_OK = 0;
constexpr HResult kS_FALSE = 1;
constexpr HResult kE_UNEXPECTED = static_cast<HResult>(0x8000FFFFu);
constexpr HResult kE_INVALIDARG = static_cast<HResult>(0x80070057u);
constexpr HResult kE_OUTOFMEMORY = static_cast<HResult>(0x8007000Eu);
constexpr HResult kE_POINTER = static_cast<HResult>(0x80004003u);
constexpr HResult kRPC_E_CHANGED_MODE = static_cast<HResult>(0x80010106u);
constexpr HResult kRPC_E_TOO_LATE = static_cast<HResult>(0x80010119u);
constexpr HResult kCO_E_NOTINITIALIZED = static_cast<HResult>(0x800401F0u);

constexpr HResult kWBEM_S_NO_ERROR = 0;
constexpr HResult kWBEM_S_FALSE = 1;
constexpr HResult kWBEM_S_TIMEDOUT = 0x40004;
constexpr HResult kWBEM_E_FAILED = static_cast<HResult>(0x80041001u);
constexpr HResult kWBEM_E_NOT_FOUND = static_cast<HResult>(0x80041002u);
constexpr HResult kWBEM_E_TYPE_MISMATCH = static_cast<HResult>(0x80041005u);
constexpr HResult kWBEM_E_INVALID_PARAMETER = static_cast<HResult>(0x80041008u);
constexpr HResult kWBEM_E_INVALID_NAMESPACE = static_cast<HResult>(0x8004100Eu);
constexpr HResult kWBEM_E_INVALID_CLASS = static_cast<HResult>(0x80041010u);
constexpr HResult kWBEM_E_INVALID_OPERATION = static_cast<HResult>(0x80041016u);
constexpr HResult kWBEM_E_INVALID_QUERY = static_cast<HResult>(0x80041017u);
constexpr HResult kWBEM_E_INVALID_QUERY_TYPE = static_cast<HResult>(0x80041018u);
constexpr HResult kWBEM_E_INVALID_METHOD = static_cast<HResult>(0x8004102Eu);
constexpr HResult kWBEM_E_INVALID_METHOD_PARAMETERS = static_cast<HResult>(0x8004102Fu);
constexpr HResult kWBEM_E_INVALID_OBJECT_PATH = static_cast<HResult>(0x8004103Au);

constexpr bool failed(HResult hr) { return hr < 0; }

// ---- COM ----------------------------------------------------------------------
constexpr uint32_t kCoInitMultithreaded = 0x0;
constexpr uint32_t kCoInitApartmentThreaded = 0x2;

// Counted per thread: the first call of a thread answers S_OK, further calls
// in the same mode S_FALSE (both must be matched by coUninitialize), a call in
// the other mode RPC_E_CHANGED_MODE (not counted).
HResult coInitializeEx(uint32_t coInit);
void coUninitialize();

constexpr int32_t kAuthnServicesAll = -1;
constexpr uint32_t kAuthnLevelDefault = 0;
constexpr uint32_t kAuthnLevelCall = 3;
constexpr uint32_t kImpLevelImpersonate = 3;
constexpr uint32_t kEoacNone = 0;
constexpr uint32_t kAuthnWinNT = 10;
constexpr uint32_t kAuthzNone = 0;
// Process-wide, once per COM lifetime of the process: a second call while any
// thread still has COM answers RPC_E_TOO_LATE. The calling thread needs COM.
HResult coInitializeSecurity(int32_t authnServices, uint32_t authnLevel, uint32_t impLevel,
                             uint32_t capabilities);

// ---- variants -------------------------------------------------------------------
enum VarType : uint16_t {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_ARRAY = 0x2000,
};

// The CIM type of a property (the numbers are WMI's CIMTYPE values).
enum CimType : uint16_t {
  CIM_SINT16 = 2,
  CIM_SINT32 = 3,
  CIM_REAL32 = 4,
  CIM_REAL64 = 5,
  CIM_STRING = 8,
  CIM_BOOLEAN = 11,
  CIM_OBJECT = 13,
  CIM_SINT8 = 16,
  CIM_UINT8 = 17,
  CIM_UINT16 = 18,
  CIM_UINT32 = 19,
  CIM_SINT64 = 20,
  CIM_UINT64 = 21,
  CIM_DATETIME = 101,
  CIM_REFERENCE = 102,
  CIM_CHAR16 = 103,
  CIM_FLAG_ARRAY = 0x2000,
};

// The variant type WMI hands out a value of that CIM type in: small integers
// widened to VT_I2 or VT_I4, 64-bit integers and dates as decimal texts.
uint16_t variantTypeOf(uint16_t cimType);
// The name of a CIM type ("uint32", "string[]"), and back.
std::string cimTypeName(uint16_t cimType);
bool cimTypeFromName(std::string_view name, uint16_t& cimType);

class WmiObject;

// One value: a scalar of the type vt, or (vt has VT_ARRAY) an array of
// elements of type vt & ~VT_ARRAY.
struct Variant {
  uint16_t vt = VT_EMPTY;
  int64_t i = 0;                          // integer types; VT_BOOL: -1 true, 0 false
  double r = 0;                           // VT_R4, VT_R8
  std::u16string s;                       // VT_BSTR
  std::shared_ptr<const WmiObject> obj;   // VT_UNKNOWN (an embedded object)
  std::vector<Variant> elems;             // arrays

  bool isArray() const { return (vt & VT_ARRAY) != 0; }
  uint16_t elemType() const { return static_cast<uint16_t>(vt & ~VT_ARRAY); }
  void clear() { *this = Variant{}; }

  static Variant null();
  static Variant ofStr(std::u16string text);
  static Variant ofI4(int32_t v);
  static Variant ofUI4(uint32_t v);
  static Variant ofUI2(uint16_t v);
  static Variant ofUI1(uint8_t v);
  static Variant ofI2(int16_t v);
  static Variant ofBool(bool v);
  static Variant ofR4(float v);
  static Variant ofR8(double v);
  static Variant ofObject(std::shared_ptr<const WmiObject> o);
  static Variant ofBytes(std::span<const uint8_t> bytes);          // VT_ARRAY | VT_UI1
  static Variant ofI4Array(std::span<const int32_t> values);       // VT_ARRAY | VT_I4
  static Variant ofStrArray(const std::vector<std::u16string>& texts);  // VT_ARRAY | VT_BSTR
  static Variant ofArray(uint16_t elemType, std::vector<Variant> elems);
};

// ---- objects ---------------------------------------------------------------------
// A class or an instance (or a method's parameter object): named, typed
// properties, and for a class its methods with their parameter signatures.
// Property names compare without regard to case, as in WMI. The system
// properties __CLASS, __RELPATH and __PATH are answered by get.
class WmiObject {
 public:
  struct Property {
    std::u16string name;
    uint16_t type = VT_NULL;  // the declared type (values may be VT_NULL)
    Variant value;
  };
  struct Method {
    std::u16string name;
    std::shared_ptr<const WmiObject> in;   // null: no in-parameters
    std::shared_ptr<const WmiObject> out;  // null: no out-parameters
  };

  WmiObject() = default;
  WmiObject(std::u16string className, bool isClass);
  WmiObject(const WmiObject& o) noexcept;
  WmiObject(WmiObject&& o) noexcept : body_(o.body_) { o.body_ = nullptr; }
  WmiObject& operator=(const WmiObject& o) noexcept;
  WmiObject& operator=(WmiObject&& o) noexcept;
  ~WmiObject() { release(body_); }

  const std::u16string& className() const { return body().className; }
  bool isClass() const { return body().isClass; }

  // WBEM_E_NOT_FOUND for a property the object does not have.
  HResult get(std::u16string_view name, Variant& out) const;
  // The property must exist; a value of an incompatible type answers
  // WBEM_E_TYPE_MISMATCH. Integers are stored as the declared type.
  HResult put(std::u16string_view name, const Variant& value);
  // Class objects only: the in- and out-signatures of a method (in may come
  // back null when the method takes none); WBEM_E_NOT_FOUND for no such method.
  HResult getMethod(std::u16string_view name, std::unique_ptr<WmiObject>* in,
                    std::unique_ptr<WmiObject>* out) const;
  // A new instance with the class's properties, every value VT_NULL.
  HResult spawnInstance(std::unique_ptr<WmiObject>& out) const;
  std::unique_ptr<WmiObject> clone() const { return std::make_unique<WmiObject>(*this); }

  // For the provider that builds objects.
  void addProperty(std::u16string name, uint16_t type, Variant value);
  void addMethod(Method m) { edit().methods.push_back(std::move(m)); }
  void setPaths(std::u16string relPath, std::u16string path) {
    Body& b = edit();
    b.relPath = std::move(relPath);
    b.path = std::move(path);
  }
  const std::vector<Property>& properties() const { return body().props; }
  const std::vector<Method>& methods() const { return body().methods; }

 private:
  // Copies share one body until one of them changes, which then takes a
  // body of its own: a provider hands out copies of objects it keeps for
  // the price of a count.
  struct Body {
    std::atomic<uint32_t> refs{1};
    std::u16string className;
    bool isClass = false;
    std::u16string relPath;
    std::u16string path;
    std::vector<Property> props;
    std::vector<Method> methods;

    Body() = default;
    Body(const Body& o)
        : className(o.className), isClass(o.isClass), relPath(o.relPath), path(o.path), props(o.props),
          methods(o.methods) {}
  };
  static const Body& emptyBody();
  static void release(Body* b) noexcept;
  const Body& body() const { return body_ ? *body_ : emptyBody(); }
  Body& edit();  // this object's own body, copied first while shared
  const Property* find(std::u16string_view name) const;

  Body* body_ = nullptr;  // null: an empty object
};

// ---- services ----------------------------------------------------------------------
constexpr int32_t kWbemFlagReturnImmediately = 0x10;
constexpr int32_t kWbemFlagForwardOnly = 0x20;
constexpr int32_t kWbemInfinite = -1;

class WmiEnumerator {
 public:
  virtual ~WmiEnumerator() = default;
  // Up to count further objects appended to out: WBEM_S_NO_ERROR when count
  // came, WBEM_S_FALSE when fewer did (the end), or a failure.
  virtual HResult next(int32_t timeoutMs, uint32_t count, std::vector<std::unique_ptr<WmiObject>>& out) = 0;
};

// Calls need COM on the calling thread (CO_E_NOTINITIALIZED otherwise).
class WmiServices {
 public:
  virtual ~WmiServices() = default;
  // language "WQL"; a malformed query answers WBEM_E_INVALID_QUERY, an
  // unknown class WBEM_E_INVALID_CLASS.
  virtual HResult execQuery(std::u16string_view language, std::u16string_view query, int32_t flags,
                            std::unique_ptr<WmiEnumerator>& out) = 0;
  virtual HResult createInstanceEnum(std::u16string_view className, int32_t flags,
                                     std::unique_ptr<WmiEnumerator>& out) = 0;
  // A class name gives the class object; an object path
  // (Class.Key="text",Key2=7, with or without \\host\namespace:) an instance.
  virtual HResult getObject(std::u16string_view path, std::unique_ptr<WmiObject>& out) = 0;
  // Runs the method on the object the path names; in may be null; out
  // (when given) receives the out-parameters.
  virtual HResult execMethod(std::u16string_view path, std::u16string_view method, const WmiObject* in,
                             std::unique_ptr<WmiObject>* out) = 0;
  // CoSetProxyBlanket on the services proxy.
  virtual HResult setProxyBlanket(uint32_t authnService, uint32_t authzService, uint32_t authnLevel,
                                  uint32_t impLevel, uint32_t capabilities) = 0;
};

class WmiLocator {
 public:
  virtual ~WmiLocator() = default;
  // Namespace as "root\\wmi"; an unknown one answers WBEM_E_INVALID_NAMESPACE.
  virtual HResult connectServer(std::u16string_view ns, std::unique_ptr<WmiServices>& out) = 0;
};

// CoCreateInstance of the WMI locator (in-process or local server).
HResult createWbemLocator(std::unique_ptr<WmiLocator>& out);

}  // namespace plat
