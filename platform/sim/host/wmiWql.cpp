// WQL queries and object paths as WMI reads them, and UTF-8/UTF-16 texts.
#include "sim/wmi.h"

#include "plat/text.h"

#include <cctype>
#include <cstdlib>

namespace sim {

// The host keeps its texts in UTF-8; decoded and encoded by the text rule.
std::u16string toU16(std::string_view s) { return plat::utf8ToUtf16(s); }

std::string toUtf8(std::u16string_view s) { return plat::utf16ToUtf8(s); }

namespace {

// A small scanner over the query text.
struct Scanner {
  std::string_view s;
  size_t pos = 0;

  void skipBlanks() {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }
  bool atEnd() {
    skipBlanks();
    return pos >= s.size();
  }
  bool peek(char c) {
    skipBlanks();
    return pos < s.size() && s[pos] == c;
  }
  bool take(char c) {
    if (!peek(c)) return false;
    ++pos;
    return true;
  }
  std::optional<std::string> identifier() {
    skipBlanks();
    size_t b = pos;
    if (pos >= s.size() || !(std::isalpha(static_cast<unsigned char>(s[pos])) || s[pos] == '_')) return std::nullopt;
    while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_')) ++pos;
    return std::string(s.substr(b, pos - b));
  }
  bool keyword(std::string_view kw) {
    size_t save = pos;
    auto id = identifier();
    if (id && iequals(*id, kw)) return true;
    pos = save;
    return false;
  }
  // A quoted text with the escapes \\ \' \" (the quote kind is the opener).
  std::optional<std::string> quoted() {
    skipBlanks();
    if (pos >= s.size() || (s[pos] != '\'' && s[pos] != '"')) return std::nullopt;
    char q = s[pos++];
    std::string out;
    while (pos < s.size()) {
      char c = s[pos++];
      if (c == q) return out;
      if (c == '\\') {
        if (pos >= s.size()) return std::nullopt;
        char e = s[pos++];
        if (e != '\\' && e != '\'' && e != '"') return std::nullopt;
        out.push_back(e);
        continue;
      }
      out.push_back(c);
    }
    return std::nullopt;  // unterminated
  }
  std::optional<int64_t> number() {
    skipBlanks();
    size_t b = pos;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
    size_t digits = pos;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
    if (pos == digits || (pos < s.size() && (std::isalpha(static_cast<unsigned char>(s[pos])) || s[pos] == '_'))) {
      pos = b;
      return std::nullopt;
    }
    return std::strtoll(std::string(s.substr(b, pos - b)).c_str(), nullptr, 10);
  }
};

std::optional<plat::Variant> literal(Scanner& sc) {
  if (sc.peek('\'') || sc.peek('"')) {
    auto q = sc.quoted();
    if (!q) return std::nullopt;
    return plat::Variant::ofStr(toU16(*q));
  }
  if (sc.keyword("TRUE")) return plat::Variant::ofBool(true);
  if (sc.keyword("FALSE")) return plat::Variant::ofBool(false);
  if (auto n = sc.number()) {
    if (*n >= INT32_MIN && *n <= INT32_MAX) return plat::Variant::ofI4(static_cast<int32_t>(*n));
    plat::Variant v;
    v.vt = plat::VT_I8;
    v.i = *n;
    return v;
  }
  return std::nullopt;
}

bool isKeyword(const std::string& id) {
  return iequals(id, "SELECT") || iequals(id, "FROM") || iequals(id, "WHERE") || iequals(id, "AND") ||
         iequals(id, "OR") || iequals(id, "NOT");
}

}  // namespace

std::optional<WqlQuery> parseWql(std::string_view text) {
  Scanner sc{text};
  WqlQuery q;
  if (!sc.keyword("SELECT")) return std::nullopt;
  if (!sc.take('*')) {
    do {
      auto id = sc.identifier();
      if (!id || isKeyword(*id)) return std::nullopt;
      q.select.push_back(*id);
    } while (sc.take(','));
  }
  if (!sc.keyword("FROM")) return std::nullopt;
  auto cls = sc.identifier();
  if (!cls || isKeyword(*cls)) return std::nullopt;
  q.className = *cls;
  if (sc.keyword("WHERE")) {
    do {
      WqlCondition c;
      auto prop = sc.identifier();
      if (!prop || isKeyword(*prop)) return std::nullopt;
      c.property = *prop;
      if (sc.take('=')) {
      } else if (sc.take('<')) {
        if (!sc.take('>')) return std::nullopt;
        c.notEqual = true;
      } else if (sc.take('!')) {
        if (sc.pos >= sc.s.size() || sc.s[sc.pos] != '=') return std::nullopt;
        ++sc.pos;
        c.notEqual = true;
      } else {
        return std::nullopt;
      }
      auto lit = literal(sc);
      if (!lit) return std::nullopt;
      c.literal = std::move(*lit);
      q.where.push_back(std::move(c));
    } while (sc.keyword("AND"));
  }
  if (!sc.atEnd()) return std::nullopt;
  return q;
}

std::string wqlQuote(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '\'' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::optional<WmiObjectPath> parseObjectPath(std::string_view text) {
  WmiObjectPath p;
  std::string_view rest = text;
  if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '\\') {
    size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view server = rest.substr(2, colon - 2);
    size_t slash = server.find('\\');
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;
    p.ns = std::string(server.substr(slash + 1));
    rest = rest.substr(colon + 1);
  } else if (size_t colon = rest.find(':'); colon != std::string_view::npos && rest.find('.') > colon) {
    p.ns = std::string(rest.substr(0, colon));
    rest = rest.substr(colon + 1);
  }
  Scanner sc{rest};
  auto cls = sc.identifier();
  if (!cls) return std::nullopt;
  p.className = *cls;
  if (sc.pos < rest.size() && rest[sc.pos] == '.') {
    ++sc.pos;
    do {
      auto key = sc.identifier();
      if (!key || !sc.take('=')) return std::nullopt;
      std::optional<plat::Variant> v;
      if (sc.peek('"')) {
        auto q = sc.quoted();
        if (!q) return std::nullopt;
        v = plat::Variant::ofStr(toU16(*q));
      } else {
        v = literal(sc);
      }
      if (!v) return std::nullopt;
      p.keys.emplace_back(*key, std::move(*v));
    } while (sc.take(','));
  } else if (sc.take('=')) {
    if (!sc.take('@')) return std::nullopt;  // singleton
  }
  if (!sc.atEnd()) return std::nullopt;
  return p;
}

}  // namespace sim
