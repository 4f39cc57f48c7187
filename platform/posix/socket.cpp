// Raw ICMP sockets over BSD sockets.
#include "plat/socket.h"

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {
namespace {

sockaddr_in addressOf(const uint8_t ipv4[4]) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  std::memcpy(&a.sin_addr, ipv4, 4);
  return a;
}

}  // namespace

Socket openRawIcmpSocket() {
  int s = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  return s < 0 ? kNoSocket : s;
}

bool setSocketTtl(Socket s, int ttl) { return setsockopt(int(s), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0; }

bool bindSocket(Socket s, const uint8_t ipv4[4]) {
  sockaddr_in a = addressOf(ipv4);
  return bind(int(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

bool sendTo(Socket s, const void* data, uint32_t size, const uint8_t ipv4[4]) {
  sockaddr_in a = addressOf(ipv4);
  return sendto(int(s), data, size, 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) >= 0;
}

int waitReadable(Socket s, uint32_t timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(int(s), &readable);
  timeval tv{static_cast<time_t>(timeoutMs / 1000), static_cast<suseconds_t>((timeoutMs % 1000) * 1000)};
  int ready = select(int(s) + 1, &readable, nullptr, nullptr, &tv);
  return ready < 0 ? -1 : ready > 0 ? 1 : 0;
}

int64_t receiveFrom(Socket s, void* buffer, uint32_t size) {
  sockaddr_in from{};
  socklen_t length = sizeof from;
  return recvfrom(int(s), buffer, size, 0, reinterpret_cast<sockaddr*>(&from), &length);
}

void closeSocket(Socket s) {
  if (s != kNoSocket) close(int(s));
}

int socketError() { return errno; }

}  // namespace plat
