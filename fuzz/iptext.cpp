// IP address texts from outside: dotted decimal and IPv6 parse without a
// sanitizer report, and an address parsed, written out and parsed again is
// the same address.
#include "FuzzCorpus.h"
#include "ipv6addr.h"
#include "netMIVOAPI.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return writeInputsIfAsked({"192.168.1.10", "10.0.0.1/24", "fe80::1:2/64", "::ffff:192.168.0.1", "1:2:3:4:5:6:7:8",
                            "::", "1::", "2001:db8:0:0:1:0:0:1", "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16",
                            "0:0:0:0:0:0:0:0/128"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  uint8_t out[16];
  uint32_t kind = 0;
  parseIPAddressString(text.c_str(), out, 4, &kind);
  parseIPAddressString(text.c_str(), out, 6, &kind);
  if (parseIPAddressString(text.c_str(), out, 0, &kind) != 0) return 0;

  // Dotted text of sixteen numbers has no record kind of its own.
  const size_t dots = std::count(text.c_str(), text.c_str() + std::strlen(text.c_str()), '.');
  if (kind == kIPKindDotted && dots != 3) return 0;
  cnaIPAddr record{};
  std::memcpy(record.address, out, sizeof out);
  record.kind = kind == kIPKindDotted ? CNA_IPADDR_IPV4 : CNA_IPADDR_IPV6;
  const std::string written = cnaIPAddrToStr(&record);
  uint8_t again[16];
  uint32_t againKind = 0;
  if (parseIPAddressString(written.c_str(), again, 0, &againKind) != 0 || againKind != kind) std::abort();
  if (std::memcmp(again, out, kind == kIPKindDotted ? 4 : 16) != 0) std::abort();
  return 0;
}
