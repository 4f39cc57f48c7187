// The IPv4 ping test: ICMP echo requests over a raw socket bound to the
// port's address, one echo per worker iteration, each reply or time-out
// posted as a ping event.
#include "cnaPortTests.h"

#include "cnaHandles.h"

#include "plat/kernel.h"
#include "plat/socket.h"

#include <cstdlib>
#include <cstring>

#define CNA_LOG_UNIT "cnaDiagnostics"
#include "cnaLog.h"

namespace {

constexpr uint32_t kMinPacket = 12, kMaxPacket = 2048;
constexpr uint32_t kMaxPings = 1000, kMaxTTL = 255;
constexpr uint32_t kIpHeader = 20;
constexpr uint8_t kEchoReply = 0, kUnreachable = 3, kEchoRequest = 8, kTimeExceeded = 11;

struct cnaPingThreadData {
  uint32_t testHandle;
  plat::Socket socket;
  uint32_t packetSize;
  uint32_t pingCount;
  uint32_t timeoutMs;
  uint8_t send[kMaxPacket];
  uint8_t receive[kMaxPacket + kIpHeader];
  uint8_t destination[4];
  uint8_t source[4];
  uint32_t sequence;
  uint32_t sentTick;  // when the current request was built
};

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void putLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t processIdentifier() { return static_cast<uint16_t>(plat::currentProcessId() & 0xFFFF); }

void releasePingData(void* p) {
  auto* data = static_cast<cnaPingThreadData*>(p);
  plat::closeSocket(data->socket);
  std::free(data);
}

struct Reply {
  uint32_t result = CNA_PING_TIMEOUT;
  uint32_t hops = 0;
  uint32_t roundTrip = 0;
};

}  // namespace

const uint8_t* cnaPingAnsweredEcho(const uint8_t* ip, uint32_t length, uint32_t* needed) {
  const uint32_t ihl = (ip[0] & 0x0F) * 4u;
  const uint8_t* icmp = ip + ihl;
  *needed = ihl + 12;
  if (length < kIpHeader || length < *needed) return nullptr;
  if (icmp[0] != kTimeExceeded && icmp[0] != kUnreachable) return icmp;
  // ICMP header (8), the original IP header, the original ICMP header (8).
  *needed = ihl + 8 + kIpHeader;
  if (length < *needed) return nullptr;
  const uint32_t innerIhl = (icmp[8] & 0x0F) * 4u;
  *needed = ihl + 8 + innerIhl + 8;
  if (innerIhl < kIpHeader || length < *needed) return nullptr;
  return icmp + 8 + innerIhl;
}

namespace {

// Waits for the reply to the current request until the time-out.
Reply awaitReply(cnaPingThreadData* d) {
  Reply reply;
  uint32_t deadline = 0;
  timerNow(&deadline);
  timerAddMs(&deadline, d->timeoutMs);
  for (;;) {
    uint32_t now = 0;
    timerNow(&now);
    const int32_t remaining = static_cast<int32_t>(timerRemainingMs(&deadline, &now));
    if (remaining < 1) return reply;
    // The network answers in real time, whatever the host clock's scale.
    const int ready = plat::waitReadable(d->socket, static_cast<uint32_t>(remaining));
    if (ready < 0) {
      LOG_TRACE("IPv4PingThreadFunction: select() failed with socket error");
      sleepMs(static_cast<uint32_t>(remaining) / 2);
      continue;
    }
    if (ready == 0) return reply;
    const int64_t got = plat::receiveFrom(d->socket, d->receive, sizeof d->receive);
    if (got < 0) {
      LOG_TRACE("IPv4PingThreadFunction: recvfrom() failed with error %d", plat::socketError());
      continue;
    }
    const uint32_t length = static_cast<uint32_t>(got);
    uint32_t needed = 0;
    const uint8_t* echo = length >= 1 ? cnaPingAnsweredEcho(d->receive, length, &needed) : nullptr;
    if (!echo) {
      LOG_ERROR("IPv4PingThreadFunction: response too small (%u bytes)", length);
      continue;
    }
    const uint8_t* icmp = d->receive + (d->receive[0] & 0x0F) * 4u;
    // A raw socket also sees requests, our own included: they answer nothing.
    if (icmp[0] == kEchoRequest) continue;
    const uint32_t sequence = le16(echo + 6);
    if (sequence != (d->sequence & 0xFFFF)) {
      LOG_ERROR("IPv4PingThreadFunction: bad sequence number (%u instead of %u) in response", sequence, d->sequence);
      continue;
    }
    if (le16(echo + 4) != processIdentifier()) {
      LOG_TRACE("Received ICMP response meant for another process");
      continue;
    }
    timerNow(&now);
    reply.hops = cnaPingHops(d->receive[8]);
    // A reply echoes the request's time stamp; an error quotes only its header.
    const uint32_t stamp = icmp[0] == kEchoReply && length >= needed ? le32(icmp + 8) : d->sentTick;
    reply.roundTrip = now - stamp;
    LOG_TRACE("IPv4PingThreadFunction: response time was %u ms with %d hops where timestamp was %u", reply.roundTrip,
              static_cast<int>(reply.hops), stamp);
    switch (icmp[0]) {
      case kEchoReply:
        reply.result = CNA_PING_ECHO_REPLY;
        break;
      case kTimeExceeded:
        LOG_TRACE("IPv4PingThreadFunction: TTL Expired in response");
        reply.result = CNA_PING_TTL_EXPIRED;
        break;
      case kUnreachable:
        LOG_TRACE("IPv4PingThreadFunction: Destination Unreachable in response");
        reply.result = CNA_PING_DEST_UNREACHABLE;
        break;
      default:
        LOG_TRACE("IPv4PingThreadFunction: Unknown ICMP packet type %u", icmp[0]);
        reply.result = CNA_PING_OTHER;
        break;
    }
    return reply;
  }
}

// The record's counts after one echo, under gProcessLock; false when the
// test is gone or stopped (nothing is posted then).
bool recordEcho(cnaPingThreadData* d, const Reply* reply, int* done) {
  bool counted = false;
  const bool found = cnaWithTestRecord("IPv4PingThreadFunction", d->testHandle, [&](cnaPortTestRecord& rec) {
    cnaPortTestStatus& s = rec.status;
    // A stopped test keeps its state: a late echo changes nothing.
    if (s.state == CNA_PORT_TEST_STOPPED) return;
    counted = true;
    if (reply && reply->result == CNA_PING_ECHO_REPLY)
      ++s.passed;
    else
      ++s.failed;
    if (reply && reply->result == CNA_PING_TIMEOUT) ++s.timeouts;
    if (d->sequence >= d->pingCount) {
      s.state = s.failed == 0 && s.passed == d->pingCount ? CNA_PORT_TEST_PASSED : CNA_PORT_TEST_FAILED;
      *done = 1;
    }
  });
  if (!found || !counted) *done = 1;
  return counted;
}

void IPv4PingThreadFunction(wzThread*, void* context, int* done) {
  auto* d = static_cast<cnaPingThreadData*>(context);
  ++d->sequence;
  cnaBuildICMPEchoRequest(d->send, d->packetSize, d->sequence);
  d->sentTick = le32(d->send + 8);
  if (!plat::sendTo(d->socket, d->send, d->packetSize, d->destination)) {
    LOG_ERROR("IPv4PingThreadFunction: sendto() failed with error %d", plat::socketError());
    recordEcho(d, nullptr, done);
    return;
  }
  const Reply reply = awaitReply(d);
  if (!recordEcho(d, &reply, done)) return;
  auto* event = static_cast<cnaEventRecord*>(std::calloc(1, sizeof(cnaEventRecord)));
  if (!event) {
    LOG_WARNING("IPv4PingThreadFunction: alloc ping event failed");
    return;
  }
  event->type = CNA_EVENT_PING_REPLY;
  event->testHandle = d->testHandle;
  event->data.ping.sequence = d->sequence;
  event->data.ping.roundTripMs = reply.roundTrip;
  event->data.ping.hops = reply.hops;
  event->data.ping.result = reply.result;
  cnaPostEvent(event);
}

}  // namespace

uint32_t cnaPingHops(uint8_t ttl) {
  const uint32_t hops = 256u - ttl;
  if (hops == 192) return 1;
  if (hops == 128) return 0;
  return hops;
}

uint16_t cnaICMPChecksum(const uint8_t* buffer, uint32_t length) {
  uint32_t sum = 0;
  uint32_t i = 0;
  for (; i + 1 < length; i += 2) sum += le16(buffer + i);
  if (i < length) sum += buffer[i];
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<uint16_t>(~sum);
}

void cnaBuildICMPEchoRequest(uint8_t* buffer, uint32_t size, uint32_t sequence) {
  std::memset(buffer, 0, size);
  buffer[0] = kEchoRequest;
  buffer[1] = 0;
  putLe16(buffer + 4, processIdentifier());
  putLe16(buffer + 6, sequence);
  uint32_t tick = 0;
  timerNow(&tick);
  putLe32(buffer + 8, tick);
  static constexpr uint8_t kPattern[4] = {0xEF, 0xBE, 0xAD, 0xDE};
  for (uint32_t i = 12; i < size; ++i) buffer[i] = kPattern[(i - 12) % 4];
  putLe16(buffer + 2, cnaICMPChecksum(buffer, size));
}

CNA_STATUS cnaValidateIPv4PingTestConfig(const testCfg* config) {
  const auto& p = config->Ping;
  if (p.PacketSize < kMinPacket) {
    LOG_ERROR("cnaValidateIPv4PingTestConfig: testCfg.Ping.PacketSize is too small %u < %u", p.PacketSize, kMinPacket);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  if (p.PacketSize > kMaxPacket) {
    LOG_ERROR("cnaValidateIPv4PingTestConfig: testCfg.Ping.PacketSize is too large %u < %u", p.PacketSize, kMaxPacket);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  if (p.PingCount == 0) {
    LOG_ERROR("cnaValidateIPv4PingTestConfig: testCfg.Ping.PingCount is too small %u < %u", p.PingCount, 1u);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  if (p.PingCount > kMaxPings) {
    LOG_ERROR("cnaValidateIPv4PingTestConfig: testCfg.Ping.PingCount is too large %u < %u", p.PingCount, kMaxPings);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  if (p.TargetAddress.kind != CNA_IPADDR_IPV4) {
    LOG_ERROR("cnaValidateIPv4PingTestConfig: testCfg.Ping.TargetAddress must be ipv4 [%s]",
              cnaIPAddrToStr(&p.TargetAddress));
    return CNA_STATUS_OUT_OF_RANGE;
  }
  if (p.TTL > kMaxTTL) {
    LOG_ERROR("cnaValidateIPv4PingTestConfig: testCfg.Ping.TTL is too large %u < %u", p.TTL, kMaxTTL);
    return CNA_STATUS_OUT_OF_RANGE;
  }
  return CNA_STATUS_SUCCESS;
}

CNA_STATUS startIPV4PingTest(uint32_t testHandle, const uint8_t sourceAddress[4]) {
  cnaPortTestRecord copy;
  if (CNA_STATUS st = cnaParseTestHandle(testHandle, &copy)) return st;
  auto* d = static_cast<cnaPingThreadData*>(std::calloc(1, sizeof(cnaPingThreadData)));
  if (!d) return cnaStartTestWorker("startIPV4PingTest", testHandle, IPv4PingThreadFunction, nullptr, nullptr);
  d->socket = plat::kNoSocket;
  d->testHandle = testHandle;
  d->packetSize = copy.config.Ping.PacketSize;
  d->pingCount = copy.config.Ping.PingCount;
  d->timeoutMs = copy.config.Ping.Timeout;
  std::memcpy(d->destination, copy.config.Ping.TargetAddress.address, 4);
  std::memcpy(d->source, sourceAddress, 4);
  d->socket = plat::openRawIcmpSocket();
  if (d->socket == plat::kNoSocket) {
    LOG_ERROR("startIPV4PingTest: Failed to create raw socket: %d", plat::socketError());
    releasePingData(d);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  const int ttl = copy.config.Ping.TTL;
  if (!plat::setSocketTtl(d->socket, ttl)) {
    LOG_ERROR("startIPV4PingTest: TTL (%d) setsockopt failed: %d", ttl, plat::socketError());
    releasePingData(d);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  if (!plat::bindSocket(d->socket, d->source)) {
    LOG_ERROR("startIPV4PingTest: bind() failed.");
    releasePingData(d);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  return cnaStartTestWorker("startIPV4PingTest", testHandle, IPv4PingThreadFunction, d, releasePingData);
}

namespace {
// Installed at attach by the interfaces layer, read afterwards.
cnaPortIPv4Lookup gPortIPv4Lookup = nullptr;
}  // namespace

void cnaSetPortIPv4Lookup(cnaPortIPv4Lookup lookup) { gPortIPv4Lookup = lookup; }

CNA_STATUS cnaStartPingForPort(const char* who, uint32_t portHandle, uint32_t testHandle, const testCfg* config) {
  if (gPortIPv4Lookup == nullptr) return CNA_STATUS_NOT_SUPPORTED;
  cnaIPAddr source{};
  if (CNA_STATUS st = gPortIPv4Lookup(who, portHandle, &source)) return st;
  LOG_TRACE("%s, source=ipProperties->IPv4Address %s", who, cnaIPAddrToStr(&source));
  LOG_TRACE("%s,  dest=testCfg.Ping.TargetAddress %s", who, cnaIPAddrToStr(&config->Ping.TargetAddress));
  CNA_STATUS st = startIPV4PingTest(testHandle, source.address);
  if (st != CNA_STATUS_SUCCESS) LOG_TRACE("%s: startIPV4PingTest() failed with error %u", who, st);
  return st;
}
