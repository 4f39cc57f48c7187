// Raw ICMP sockets over Windows sockets. Each socket holds one start of the
// sockets layer (WSAStartup counts them), taken when it opens and given back
// when it closes: nothing of it runs in the DLL's attach, under the loader
// lock.
#include "plat/socket.h"
#include "wtext.h"

#include <ws2tcpip.h>

#include <cstring>

namespace plat {
namespace {

sockaddr_in addressOf(const uint8_t ipv4[4]) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  std::memcpy(&a.sin_addr, ipv4, 4);
  return a;
}

SOCKET S(Socket s) { return static_cast<SOCKET>(s); }

}  // namespace

Socket openRawIcmpSocket() {
  WSADATA data;
  if (int error = WSAStartup(MAKEWORD(2, 2), &data)) {
    WSASetLastError(error);
    return kNoSocket;
  }
  SOCKET s = WSASocketW(AF_INET, SOCK_RAW, IPPROTO_ICMP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) {
    int error = WSAGetLastError();
    WSACleanup();
    WSASetLastError(error);  // for socketError()
    return kNoSocket;
  }
  return static_cast<Socket>(s);
}

bool setSocketTtl(Socket s, int ttl) {
  return setsockopt(S(s), IPPROTO_IP, IP_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl) == 0;
}

bool bindSocket(Socket s, const uint8_t ipv4[4]) {
  sockaddr_in a = addressOf(ipv4);
  return bind(S(s), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

bool sendTo(Socket s, const void* data, uint32_t size, const uint8_t ipv4[4]) {
  sockaddr_in a = addressOf(ipv4);
  return sendto(S(s), static_cast<const char*>(data), static_cast<int>(size), 0, reinterpret_cast<const sockaddr*>(&a),
                sizeof a) != SOCKET_ERROR;
}

int waitReadable(Socket s, uint32_t timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(S(s), &readable);
  timeval tv{static_cast<long>(timeoutMs / 1000), static_cast<long>((timeoutMs % 1000) * 1000)};
  int ready = select(0, &readable, nullptr, nullptr, &tv);
  return ready == SOCKET_ERROR ? -1 : ready > 0 ? 1 : 0;
}

int64_t receiveFrom(Socket s, void* buffer, uint32_t size) {
  sockaddr_in from{};
  int length = sizeof from;
  int got = recvfrom(S(s), static_cast<char*>(buffer), static_cast<int>(size), 0, reinterpret_cast<sockaddr*>(&from),
                     &length);
  return got == SOCKET_ERROR ? -1 : got;
}

void closeSocket(Socket s) {
  if (s == kNoSocket) return;
  closesocket(S(s));
  WSACleanup();
}

int socketError() { return WSAGetLastError(); }

}  // namespace plat
