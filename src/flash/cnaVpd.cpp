#define CNA_LOG_UNIT "cnaVpd"
#include "cnaVpd.h"

#include <cstring>

#include "cnaLog.h"

void cnaVpdLogLine(bool error, uint32_t line, const char* text) {
  if (error)
    cnaLogError(CNA_LOG_UNIT, line, "%s", text);
  else
    cnaLogTrace(CNA_LOG_UNIT, line, "%s", text);
}

uint32_t cnaGetVPDInfoFromBuffer(const uint8_t* buffer, uint32_t size, vpdKeywordList* out) {
  return vpdParse(WzfuCopy::Interface, buffer, size, out);
}

uint32_t cnaGetVpdFieldFromBuf(const uint8_t* buffer, uint32_t size, const char* keyword, char* out,
                               uint32_t outSize) {
  const char* kw = keyword ? keyword : "";
  if (uint32_t s = vpdFindStartTag(WzfuCopy::Interface, buffer, size); s != 0) {
    LOG_ERROR("cnaGetVpdFieldFromBuf(%s) : No start tag found", kw);
    return s;
  }
  if (uint32_t s = vpdFindEndTag(WzfuCopy::Interface, buffer, nullptr, size); s != 0) {
    LOG_ERROR("cnaGetVpdFieldFromBuf(%s) : No end tag found", kw);
    return s;
  }
  if (out == nullptr || outSize == 0 || kw[0] == 0 || kw[1] == 0) return CNA_STATUS_INVALID_PARAMETER;
  // Only keyword positions count: the two characters inside the identifier
  // text or inside another keyword's data are no keyword.
  auto found = vpdFindKeyword(buffer, size, kw);
  if (!found) return CNA_STATUS_NOT_FOUND;
  uint32_t n = found->length;
  if (n > 79) n = 79;
  if (n > outSize - 1) n = outSize - 1;
  std::memcpy(out, buffer + found->pos + 3, n);
  out[n] = 0;
  LOG_TRACE("cnaGetVpdFieldFromBuf(%s) : found [%s]", kw, out);
  return CNA_STATUS_SUCCESS;
}
