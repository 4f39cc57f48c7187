// A raw IPv4 ICMP socket (the ping test): datagrams are sent to and received
// from IPv4 addresses given as four bytes in network order; what is received
// starts with the IP header.
#pragma once

#include <cstdint>

namespace plat {

using Socket = intptr_t;
constexpr Socket kNoSocket = -1;

Socket openRawIcmpSocket();  // kNoSocket on failure
bool setSocketTtl(Socket s, int ttl);
bool bindSocket(Socket s, const uint8_t ipv4[4]);
bool sendTo(Socket s, const void* data, uint32_t size, const uint8_t ipv4[4]);
// 1 readable, 0 the time-out passed, -1 failure.
int waitReadable(Socket s, uint32_t timeoutMs);
// The bytes received, -1 on failure.
int64_t receiveFrom(Socket s, void* buffer, uint32_t size);
void closeSocket(Socket s);
// The system's error number of the calling thread's last failed socket call.
int socketError();

}  // namespace plat
