// The work of each process in the tool-output tests, on one Dravent port:
// live reads of the port VLAN ID (each a wznic.exe run) on one thread and
// beacon switches on and off (another run each) on a second, at the same
// time. Each thread has a handle of its own (two threads on one port record
// may find its cached instance names being renewed, which is not tested
// here). Answers the number of calls that failed or read another value.
#pragma once

#include "cnaWMI.h"
#include "netMIVOAPI.h"

#include <atomic>
#include <thread>

inline int toolOutputRounds(uint32_t getterPort, uint32_t beaconPort, uint32_t expectedVlan, int rounds) {
  // Held across the rounds: the first WMI connections of two threads must
  // not race for the process's COM security, which is not tested here either.
  plat::WmiServices* wmi = nullptr;
  if (cnaConnectToWMIService(u"root\\wmi", &wmi) != CNA_STATUS_SUCCESS) return -1;
  std::atomic<int> wrong{0};
  std::thread getter([&] {
    for (int i = 0; i < rounds; ++i) {
      uint32_t vlan = 0;
      if (cnaGetPortVLANIDV2(getterPort, &vlan, 1) != CNA_STATUS_SUCCESS || vlan != expectedVlan) ++wrong;
    }
  });
  std::thread beacon([&] {
    for (int i = 0; i < rounds; ++i)
      if (cnaSetPortBeaconStatus(beaconPort, i % 2 == 0 ? 1u : 2u) != CNA_STATUS_SUCCESS) ++wrong;
  });
  getter.join();
  beacon.join();
  cnaDisconnectFromWMIService(wmi);
  return wrong.load();
}
