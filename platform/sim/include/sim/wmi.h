// The simulated host's WMI: namespaces, classes and instances kept in the
// host state, a WQL parser, object paths, and the methods the library calls.
//
// State subtree (texts are UTF-8; a value's type is its VarType name):
//   wmi
//     namespace [name]                       namespaces beyond root\wmi and root\cimv2
//       class [name]                         classes beyond the built-in ones
//         property [name, cim, key]          cim: the CIM type's name ("uint32")
//         method [name] / in / property [name, cim]
//                       / out / property [name, cim]
//       instance [class]
//         prop [name, type, value, null]     arrays: e [value] children;
//                                            embedded objects: object [class] / prop ...
//         method [name]                      answers of a method on this instance:
//           prop [...]                       out-parameters (ReturnValue and others)
//     calls / call [namespace, path, method] every method run, in order
//       prop [...]                           its in-parameters
// Faults (sim::setFault, SimHost::fail) with these entries make a call answer
// the fault's status as its HRESULT; the device names the target:
//   wmi.CoInitializeEx, wmi.CoInitializeSecurity, wmi.CoCreateInstance,
//   wmi.ConnectServer (namespace), wmi.ExecQuery, wmi.Next,
//   wmi.CreateInstanceEnum, wmi.GetObject (class), wmi.ExecMethod (method).
#pragma once

#include "plat/wmi.h"
#include "sim/state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// Properties of an instance in the order given.
using WmiProps = std::vector<std::pair<std::string, plat::Variant>>;

// A property is declared by its CIM type; the variant type its values come in
// follows from that alone (plat::variantTypeOf).
struct WmiPropertyDecl {
  std::string name;
  uint16_t cim = plat::CIM_STRING;
  bool key = false;
  uint16_t vt() const { return plat::variantTypeOf(cim); }
};
struct WmiMethodDecl {
  std::string name;
  std::vector<WmiPropertyDecl> in;
  std::vector<WmiPropertyDecl> out;  // ReturnValue (uint32) is added when missing
};
struct WmiClassDecl {
  std::string ns;
  std::string name;
  std::vector<WmiPropertyDecl> properties;
  std::vector<WmiMethodDecl> methods;
};

constexpr const char* kNsWmi = "root\\wmi";
constexpr const char* kNsCimv2 = "root\\cimv2";
constexpr const char* kNsVirtualization = "root\\virtualization";

// ---- schema ------------------------------------------------------------------
// The class of that name (built-in or from the state); case-insensitive.
std::optional<WmiClassDecl> wmiClass(const Node& root, std::string_view ns, std::string_view name);
bool wmiNamespaceExists(const Node& root, std::string_view ns);

// ---- state edits (what the builder calls) --------------------------------------
void addWmiNamespace(Node& root, std::string_view ns);
void addWmiClass(Node& root, const WmiClassDecl& decl);
// Throws std::invalid_argument for an unknown class or a property the class
// does not declare; declared properties not given are VT_NULL.
void addWmiInstance(Node& root, std::string_view ns, std::string_view cls, const WmiProps& props);
// Removes the instances of the class whose property equals value (all when
// property is empty); answers how many.
size_t removeWmiInstances(Node& root, std::string_view ns, std::string_view cls, std::string_view property = {},
                          std::string_view value = {});
// Out-parameters a method answers when run on the instance whose key
// property keyProp equals keyValue.
void setWmiMethodResult(Node& root, std::string_view ns, std::string_view cls, std::string_view keyProp,
                        std::string_view keyValue, std::string_view method, const WmiProps& outParams);

// The NDIS objects of one network adapter in root\wmi: MSNdis_EnumerateAdapter
// (DeviceName "\\DEVICE\\" + guid), the permanent and current address, VLAN ID,
// media-connect and hardware status, receive and transmit errors.
struct NdisAdapterSpec {
  std::string instanceName;
  std::string guid;  // "{...}"
  Mac permanentMac{};
  Mac currentMac{};
  uint32_t vlanId = 0;
  bool connected = true;      // NdisMediaConnectStatus 0
  bool hardwareReady = true;  // NdisHardwareStatus 0
  bool active = true;
  uint32_t receiveErrors = 0;
  uint32_t transmitErrors = 0;
};
void addNdisAdapter(Node& root, const NdisAdapterSpec& desc);
// Takes the NDIS objects of the adapter with that interface GUID away again,
// as when Windows disables it.
void removeNdisAdapter(Node& root, std::string_view guid);

// ---- variants in the state ------------------------------------------------------
std::string varTypeName(uint16_t vt);              // "VT_UI4", "VT_ARRAY|VT_UI1"
std::optional<uint16_t> varTypeFromName(std::string_view name);
void writeVariant(Node& prop, const plat::Variant& v);  // sets type/value/null and children
plat::Variant readVariant(const Node& prop);

// ---- texts ------------------------------------------------------------------------
std::u16string toU16(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

// ---- WQL -------------------------------------------------------------------------
struct WqlCondition {
  std::string property;
  bool notEqual = false;   // <> or !=
  plat::Variant literal;   // VT_BSTR, VT_I4 (VT_I8 for large numbers), VT_BOOL or VT_NULL
};
struct WqlQuery {
  std::vector<std::string> select;  // empty: *
  std::string className;
  std::vector<WqlCondition> where;  // joined by AND
};
// SELECT list FROM class [WHERE property op literal [AND ...]]. Literals are
// quoted with ' or " and take the escapes \\ \' \"; any other backslash, an
// unterminated literal or a trailing token makes the query malformed.
std::optional<WqlQuery> parseWql(std::string_view text);
// The body of a WQL string literal for text (inverse of the parser's rules).
std::string wqlQuote(std::string_view text);

// ---- object paths -----------------------------------------------------------------
struct WmiObjectPath {
  std::string ns;                                    // empty when not given
  std::string className;
  std::vector<std::pair<std::string, plat::Variant>> keys;  // empty: the class itself
};
// [\\host\namespace:]Class[.Key="text"[,Key=number]...] with \\ and \" in
// quoted values.
std::optional<WmiObjectPath> parseObjectPath(std::string_view text);

// ---- COM observation (for tests) -----------------------------------------------------
// The calling thread's COM initialisation count.
uint32_t comInitCount();
// Whether the process's COM security is set.
bool comSecuritySet();

}  // namespace sim
