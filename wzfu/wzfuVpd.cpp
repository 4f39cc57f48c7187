#include "wzfuVpd.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "wzfuLogSink.h"
#include "wzfuRomCommon.h"

namespace {

void vpdLog(WzfuCopy copy, bool error, uint32_t line, const char* format, ...) ROM_PRINTF(4, 5);
void vpdLog(WzfuCopy copy, bool error, uint32_t line, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  switch (copy) {
    case WzfuCopy::Interface:
      if (const WzfuLogSink* sink = wzfuLogSink(); sink && sink->interfaceVpd) sink->interfaceVpd(error, line, text);
      break;
    case WzfuCopy::Library: romLog(WzfuCopy::Library, error ? RomLevel::Error : RomLevel::Trace, "%s", text); break;
    case WzfuCopy::RomUpdate:
      romLog(WzfuCopy::RomUpdate, error ? RomLevel::Error : RomLevel::Trace, "%s", text);
      break;
  }
}
#define VTRACE(copy, ...) vpdLog(copy, false, __LINE__, __VA_ARGS__)
#define VERROR(copy, ...) vpdLog(copy, true, __LINE__, __VA_ARGS__)

using Bytes = std::span<const uint8_t>;

Bytes bytesOf(const uint8_t* buffer, uint32_t size) { return buffer ? Bytes(buffer, size) : Bytes(); }

const char* parserName(WzfuCopy copy) {
  return copy == WzfuCopy::Library ? "wzfuGetVPDInfoFromBuf" : "cnaGetVPDInfoFromBuffer";
}

uint32_t parseFailure(WzfuCopy copy) { return copy == WzfuCopy::Library ? 13 : 47; }

// Walks the keywords of the read-only and read/write sections, by the
// sections' own lengths, so that only keyword positions are looked at: never
// the identifier text or a keyword's data. visit(position, length) answers
// whether to go on; keywords whose data would leave the buffer end the walk.
template <class Visit>
void forEachKeyword(Bytes buf, Visit&& visit) {
  size_t pos = 0;
  while (pos < buf.size()) {
    const uint8_t tag = buf[pos];
    if (tag == kVpdEndTag) return;
    auto len = readU16(buf, pos + 1);
    if (!len) return;
    const size_t body = pos + 3;
    if (tag == kVpdIdTag) {
      pos = body + *len;
      continue;
    }
    if (tag != kVpdReadOnlyTag && tag != kVpdReadWriteTag) return;
    const size_t end = body + *len;
    for (size_t k = body; k + 3 <= end;) {
      if (!inBuffer(buf, k, 3)) return;
      const uint8_t n = buf[k + 2];
      if (!inBuffer(buf, k + 3, n)) return;
      if (!visit(k, n)) return;
      k += 3 + size_t(n);
    }
    pos = end;
  }
}

bool keywordIs(Bytes buf, size_t pos, const char* keyword) {
  return keyword && keyword[0] && keyword[1] && buf[pos] == uint8_t(keyword[0]) && buf[pos + 1] == uint8_t(keyword[1]);
}

void setRecord(vpdKeywordRecord& r, const char* keyword, const char* data) {
  std::memset(&r, 0, sizeof r);
  std::snprintf(r.keyword, sizeof r.keyword, "%s", keyword);
  std::snprintf(r.data, sizeof r.data, "%s", data);
  std::snprintf(r.description, sizeof r.description, "%s", vpdKeywordDescription(keyword));
}

}  // namespace

uint32_t vpdFindStartTag(WzfuCopy copy, const uint8_t* buffer, uint32_t size) {
  const uint32_t absent = copy == WzfuCopy::Interface ? 47 : copy == WzfuCopy::Library ? 13 : 1;
  if (buffer == nullptr) return copy == WzfuCopy::Library ? 13 : 1;
  return std::memchr(buffer, kVpdIdTag, size) ? 0 : absent;
}

uint32_t vpdFindEndTag(WzfuCopy copy, const uint8_t* buffer, uint32_t* index, uint32_t size) {
  const uint32_t nullStatus = copy == WzfuCopy::Interface ? 1 : copy == WzfuCopy::Library ? 13 : 2;
  const uint32_t absent = copy == WzfuCopy::Interface ? 47 : copy == WzfuCopy::Library ? 13 : 2;
  if (buffer == nullptr) return nullStatus;
  const void* at = std::memchr(buffer, kVpdEndTag, size);
  if (at == nullptr) return absent;
  if (index) *index = uint32_t(static_cast<const uint8_t*>(at) - buffer);
  return 0;
}

const char* vpdKeywordDescription(const char* keyword) {
  static const struct {
    const char* keyword;
    const char* description;
  } kDescriptions[] = {
      {"PN", "Part Number"},
      {"00", "Description"},
      {"CC", "Custom Card Identification"},
      {"EC", "Engineering Date Code"},
      {"SN", "Serial Number"},
      {"V0", "Misc. Information"},
      {"V2", "Manufacturing Date Code"},
      {"MN", "Manufacturing Id"},
      {"RV", "Checksum & Reserved"},
      {"V1", "EFI Driver Version"},
      {"V3", "Firmware Version"},
      {"V4", "BIOS Version"},
      {"V5", "FCode Version"},
      {"YA", "Asset Tag"},
      {"RW", "Remaining RW Data"},
      {"RM", "Flash Image Version"},
      {"FF", "Flash Image Version"},
      {"V9", "Flash Image Version"},
      {"FN", "FRU Number"},
      {"FC", "FC Code"},
  };
  if (keyword == nullptr || keyword[0] == 0) return "UNKNOWN";
  for (const auto& d : kDescriptions)
    if (std::strncmp(keyword, d.keyword, 2) == 0) return d.description;
  return "UNKNOWN";
}

int vpdHasKeyword(const vpdKeywordList* list, const char* keyword) {
  if (list == nullptr || keyword == nullptr) return 0;
  char want[4] = {};
  std::strncpy(want, keyword, 2);
  const uint32_t n = list->count < kVpdMaxRecords ? list->count : kVpdMaxRecords;
  for (uint32_t i = 0; i < n; ++i)
    if (std::memcmp(list->records[i].keyword, want, 4) == 0) return 1;
  return 0;
}

uint32_t vpdParse(WzfuCopy copy, const uint8_t* buffer, uint32_t size, vpdKeywordList* out) {
  const char* fn = parserName(copy);
  if (uint32_t s = vpdFindStartTag(copy, buffer, size); s != 0) {
    VERROR(copy, "%s() : No start tag found", fn);
    return s;
  }
  uint32_t endData = 0;
  if (uint32_t s = vpdFindEndTag(copy, buffer, &endData, size); s != 0) {
    VERROR(copy, "%s() : No end tag found", fn);
    return s;
  }
  VTRACE(copy, "%s() : endData @ %d", fn, int(endData));
  if (out == nullptr) return 1;
  std::memset(out, 0, sizeof *out);
  const Bytes buf(buffer, size);

  // Identifier string.
  auto idLength = readU16(buf, 1);
  if (!idLength) return parseFailure(copy);
  char work[256] = {};
  for (size_t i = 0; i < 255 && i < *idLength && 3 + i < buf.size() && buf[3 + i] != 0; ++i) work[i] = char(buf[3 + i]);
  setRecord(out->records[0], "00", work);
  uint32_t count = 1;
  VTRACE(copy, "%s: Tag:00, Field:%s", fn, out->records[0].data);

  // Read-only section: its tag is taken as found right after the identifier.
  const size_t tag = 3 + size_t(*idLength);
  auto sectionLength = readU16(buf, tag + 1);
  if (!sectionLength) return parseFailure(copy);
  const size_t sectionEnd = tag + 3 + *sectionLength;
  if (sectionEnd > buf.size()) return parseFailure(copy);
  size_t indx = tag + 3;
  VTRACE(copy, "%s: vpdBuffer[indx]=0x%x, indx=%d, endData=%d", fn, indx < buf.size() ? unsigned(buf[indx]) : 0u,
         int(indx), int(endData));
  while (indx < sectionEnd && buf[indx] != kVpdEndTag) {
    if (!inBuffer(buf, indx, 3)) return parseFailure(copy);
    const uint8_t n = buf[indx + 2];
    if (!inBuffer(buf, indx + 3, n)) return parseFailure(copy);
    if (count >= kVpdMaxRecords) break;
    char keyword[4] = {char(buf[indx]), char(buf[indx + 1]), 0, 0};
    char data[256] = {};
    for (size_t i = 0; i < n && buf[indx + 3 + i] != 0; ++i) data[i] = char(buf[indx + 3 + i]);
    indx += 3 + size_t(n);
    VTRACE(copy, "%s: i=%d len=%d Tag:%s, Field:%s", fn, int(count), int(n), keyword, data);
    setRecord(out->records[count], keyword, data);
    ++count;
    VTRACE(copy, "%s: vpdBuffer[indx]=0x%x, indx=%d, endData=%d", fn, indx < buf.size() ? unsigned(buf[indx]) : 0u,
           int(indx), int(endData));
  }
  out->count = count;

  // Flash image version given as "FFVxx.yy.zz" inside a vendor keyword.
  if (!vpdHasKeyword(out, "RM") && !vpdHasKeyword(out, "V9")) {
    for (uint32_t i = 0; i < count; ++i) {
      const vpdKeywordRecord& r = out->records[i];
      if (r.keyword[0] != 'V' || std::strncmp(r.data, "FFV", 3) != 0) continue;
      char digits[7] = {};
      const int at[6] = {3, 4, 6, 7, 9, 10};
      for (int k = 0; k < 6; ++k) digits[k] = r.data[at[k]];
      VTRACE(copy, "%s: ThisTag=%s, BeforeStr=%s, TrimStr=%s", fn, r.keyword, r.data, digits);
      if (count < kVpdMaxRecords) {
        setRecord(out->records[count], "RM", digits);
        out->count = ++count;
      }
      break;
    }
  }
  VTRACE(copy, "%s: Num VPD Entries Total=%d", fn, int(count));
  for (uint32_t i = 0; i < count; ++i)
    VTRACE(copy, "Tag: %.3s=Descripion: %sData: %s \n", out->records[i].keyword, out->records[i].description,
           out->records[i].data);
  return 0;
}

std::optional<VpdKeywordPos> vpdFindKeyword(const uint8_t* buffer, uint32_t size, const char* keyword) {
  std::optional<VpdKeywordPos> found;
  if (buffer == nullptr || keyword == nullptr || keyword[0] == 0 || keyword[1] == 0) return found;
  const Bytes buf(buffer, size);
  forEachKeyword(buf, [&](size_t pos, uint8_t n) {
    if (!keywordIs(buf, pos, keyword)) return true;
    found = VpdKeywordPos{pos, n};
    return false;
  });
  return found;
}

int IsBlankVpd(const uint8_t* buffer, uint32_t size, WzfuCopy copy) {
  VTRACE(copy, "IsBlankVpd: Enter");
  int blank = 0;
  if (buffer && size > 0 && (buffer[0] == 0xFF || buffer[0] == 0)) {
    blank = 1;
    for (uint32_t i = 0; i < size && blank; ++i) blank = buffer[i] == buffer[0];
  }
  VTRACE(copy, "IsBlankVpd: Exit, bVpdIsBlank=%d", blank);
  return blank;
}

namespace {

// Position of the checksum byte: the first data byte of the first RV keyword.
std::optional<size_t> checksumPosition(Bytes buf) {
  std::optional<size_t> at;
  forEachKeyword(buf, [&](size_t pos, uint8_t n) {
    if (buf[pos] == 'R' && buf[pos + 1] == 'V' && n >= 1) {
      at = pos + 3;
      return false;
    }
    return true;
  });
  return at;
}

uint8_t byteSum(Bytes buf, size_t count) {
  uint8_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum = uint8_t(sum + buf[i]);
  return sum;
}

}  // namespace

uint32_t verifyVpdChecksum(const uint8_t* buffer, uint32_t size) {
  const WzfuCopy copy = WzfuCopy::RomUpdate;
  const Bytes buf = bytesOf(buffer, size);
  if (buffer == nullptr || std::memchr(buffer, kVpdEndTag, size) == nullptr) {
    VTRACE(copy, "verifyVpdChecksum: No end tag found");
    return 161;
  }
  auto at = checksumPosition(buf);
  if (!at) {
    VTRACE(copy, "verifyVpdChecksum: no checksum tag found");
    return 161;
  }
  if (byteSum(buf, *at + 1) == 0) return 0;
  VTRACE(copy, "verifyVpdChecksum: checksum verification failed, chk_sum= ");
  return 162;
}

uint32_t wzfuFindEmbeddedFFVTag(const uint8_t* buffer, uint32_t size, char keyword[3]) {
  const WzfuCopy copy = WzfuCopy::Library;
  VTRACE(copy, "wzfuFindEmbeddedFFVTag() searching for FFV in %d bytes", int(size));
  static const char kLetters[] = "VABCDEFGHIJKLMNOPQRSTUWXYZ";
  const Bytes buf = bytesOf(buffer, size);
  bool found = false;
  forEachKeyword(buf, [&](size_t pos, uint8_t n) {
    if (n < 3 || std::memcmp(buf.data() + pos + 3, "FFV", 3) != 0) return true;
    VTRACE(copy, "wzfuFindEmbeddedFFVTag() FFV found");
    const char second = char(buf[pos + 1]);
    if (buf[pos] == 'V' && second != 0 && std::strchr(kLetters, second)) {
      found = true;
      if (keyword) {
        keyword[0] = 'V';
        keyword[1] = second;
        keyword[2] = 0;
      }
      return false;
    }
    return true;
  });
  if (!found) return 15;
  VTRACE(copy, "wzfuFindEmbeddedFFVTag() returns [%s]", keyword ? keyword : "");
  return 0;
}

uint32_t UpdateVpdField(uint8_t* buffer, uint32_t size, const char* keyword, const uint8_t* data,
                        uint32_t dataLength) {
  const WzfuCopy copy = WzfuCopy::Library;
  const char* kw = keyword ? keyword : "";
  std::string shown = data ? std::string(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), dataLength)) : "";
  VTRACE(copy, "UpdateVpdField: Enter opcode=%s, Field data=%s", kw, shown.c_str());
  if (vpdFindStartTag(copy, buffer, size) != 0) {
    VERROR(copy, "UpdateVpdField: No start tag found");
    return 15;
  }
  if (vpdFindEndTag(copy, buffer, nullptr, size) != 0) {
    VERROR(copy, "UpdateVpdField: No end tag found");
    return 15;
  }
  const Bytes buf(buffer, size);
  if (size < 3) {
    VERROR(copy, "UpdateVpdField: VPD Buffer too small");
    return 15;
  }
  const size_t tag = size_t(buf[1] | (buf[2] << 8)) + 3;
  if (tag > size_t(size) - 3) {
    VERROR(copy, "UpdateVpdField: VPD Buffer too small");
    return 15;
  }
  const size_t sectionEnd = tag + 3 + size_t(buf[tag + 1] | (buf[tag + 2] << 8));
  if (sectionEnd >= size) {
    VERROR(copy, "UpdateVpdField: VPD Buffer too small");
    return 15;
  }
  bool updated = false;
  std::optional<size_t> checksumAt;
  for (size_t pos = tag + 3; pos + 3 < sectionEnd;) {
    const uint8_t n = buffer[pos + 2];
    const char here[3] = {char(buffer[pos]), char(buffer[pos + 1]), 0};
    if (keywordIs(buf, pos, kw) && n == dataLength) {
      if (pos + 3 + n >= size) {
        VERROR(copy, "UpdateVpdField: tag [%s] VPD Buffer too small", kw);
        return 15;
      }
      if (n) std::memcpy(buffer + pos + 3, data, n);
      updated = true;
    } else if (keywordIs(buf, pos, kw)) {
      VTRACE(copy, "UpdateVpdField: tag [%s] FOUND but not updated as field size may not change (without fixing code)",
             kw);
    } else if (here[0] == 'R' && here[1] == 'V' && n >= 1) {
      checksumAt = pos + 3;
      VTRACE(copy, "UpdateVpdField: tag [%s] found tag RV", kw);
    } else {
      VTRACE(copy, "UpdateVpdField: tag [%s] Skipping tag [%2.2s] vpdFieldLen=0x%x", kw, here, unsigned(n));
    }
    pos += 3 + size_t(n);
  }
  if (!updated) {
    VERROR(copy, "UpdateVpdField: Unable to find and update VPD data!");
    return 16;
  }
  if (!checksumAt || *checksumAt >= size) {
    VERROR(copy, "UpdateVpdField: Unable to find and update VPD checksum!");
    return 13;
  }
  const uint8_t sum = byteSum(buf, *checksumAt);
  VTRACE(copy, "UpdateVpdField: Computing checksum..., ichecksum=0x%x", unsigned(*checksumAt));
  VTRACE(copy, "UpdateVpdField: Checksum before compute=%x", unsigned(sum));
  buffer[*checksumAt] = uint8_t(256 - sum);
  VTRACE(copy, "UpdateVpdField: Checksum after compute=%x", unsigned(buffer[*checksumAt]));
  VTRACE(copy, "UpdateVpdField: Exit, status=%d", 0);
  return 0;
}

uint32_t UpdateVpdField(uint8_t* buffer, uint32_t size, const char* keyword, const char* data) {
  const WzfuCopy copy = WzfuCopy::RomUpdate;
  const char* kw = keyword ? keyword : "";
  VTRACE(copy, "UpdateVpdField: Enter opcode=%s, Field data=%s", kw, data ? data : "");
  if (buffer == nullptr || std::memchr(buffer, kVpdIdTag, size) == nullptr) {
    VTRACE(copy, "UpdateVpdField: No start tag found");
    return 160;
  }
  if (std::memchr(buffer, kVpdEndTag, size) == nullptr) {
    VTRACE(copy, "UpdateVpdField: No end tag found");
    return 160;
  }
  const Bytes buf(buffer, size);
  bool updated = false;
  std::optional<size_t> checksumAt;
  const char k0 = kw[0], k1 = k0 ? kw[1] : 0;
  forEachKeyword(buf, [&](size_t pos, uint8_t n) {
    const char c0 = char(buf[pos]), c1 = char(buf[pos + 1]);
    if (keywordIs(buf, pos, kw)) {
      VTRACE(copy, "UpdateVpdField: vpd[%d]-\"%c%c\" == \"%c%c\"", int(pos), c0, c1, k0, k1);
      // The caller's text is read only up to its end; a shorter text leaves zeros.
      const size_t have = data ? strnlen(data, n) : 0;
      std::memcpy(buffer + pos + 3, data ? data : "", have);
      std::memset(buffer + pos + 3 + have, 0, n - have);
      updated = true;
      VTRACE(copy, "UpdateVpdField: VPD \"%c%c\" updated!", c0, c1);
    } else {
      VTRACE(copy, "UpdateVpdField: vpd[%d]-\"%c%c\" != \"%c%c\"", int(pos), c0, c1, k0, k1);
      if (c0 == 'R' && c1 == 'V' && n >= 1 && !checksumAt) {
        checksumAt = pos + 3;
        VTRACE(copy, "UpdateVpdField: vpd[%d]-\"%c%c\" == \"%c%c\"", int(pos), c0, c1, 'R', 'V');
      }
    }
    return true;
  });
  if (!updated) {
    VTRACE(copy, "UpdateVpdField: Unable to find and update VPD data!");
    return 164;
  }
  if (!checksumAt) {
    VTRACE(copy, "UpdateVpdField: Unable to find and update VPD checksum!");
    return 161;
  }
  const uint8_t sum = byteSum(buf, *checksumAt);
  VTRACE(copy, "UpdateVpdField: Computing checksum..., ichecksum=%d", int(*checksumAt));
  VTRACE(copy, "UpdateVpdField: Checksum before compute=%x", unsigned(sum));
  buffer[*checksumAt] = uint8_t(256 - sum);
  VTRACE(copy, "UpdateVpdField: Checksum after compute=%x", unsigned(buffer[*checksumAt]));
  if (verifyVpdChecksum(buffer, size) != 0) {
    VTRACE(copy, "UpdateVpdField: Detected bad checksum!");
    return 162;
  }
  VTRACE(copy, "UpdateVpdField: New checksum has been verified successfully!");
  VTRACE(copy, "UpdateVpdField: Exit, status=%d", 0);
  return 0;
}
