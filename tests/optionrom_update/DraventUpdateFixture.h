// A host with one Dravent adapter whose flash has room for a whole
// multi-boot image and holds a VPD per port and function, the library
// loaded and the adapter open; builders of the image and of the VPDs.
#pragma once

#include "EventLogCapture.h"
#include "ImageFixtures.h"
#include "TestHost.h"
#include "cnaHandles.h"
#include "cnaWZMIVO.h"
#include "cnaOptionRomUpdate.h"
#include "netMIVOAPI.h"
#include "sim/dravent.h"
#include "sim/draventFlash.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace drvfix {

using Bytes = std::vector<uint8_t>;

inline constexpr const char* kSerial = "DRVOU00001";

// The versions a built image carries: the image (multi-boot) version, the
// boot code (x86.major.minor of the FCoE chain; its FCode and EFI follow
// with minor + 1 and + 2), the FC firmware.
struct ImageParts {
  uint8_t major = 5, minor = 7, subMinor = 9;
  uint8_t bootMajor = 3, bootMinor = 4;
  uint32_t fcMajor = 8, fcMinor = 2, fcSubMinor = 3;
  uint16_t cardTypeMask = 0;  // of every region
  std::string signature = "WFIM";
  uint16_t listSsdid = 0xFFFF;  // the board the card-type list names (0xFFFF: any)
};
// Every component the update writes: NIC and FCoE boot code (x86, FCode and
// EFI chains with a locator), MPI configuration and firmware, EDC firmware
// and FC firmware.
Bytes draventImage(const ImageParts& parts = {});
// The codes the image's components go to, in the order of its regions.
inline constexpr uint32_t kComponentRegions[] = {0x2E, 0x07, 0x41, 0x40, 0x45, 0x01};
// Offset and size of the component of region record `index`.
size_t componentAt(const Bytes& image, size_t index);
size_t componentSize(const Bytes& image, size_t index);
// Room the flash gives each component region.
inline constexpr uint32_t kRegionRoom = 0x4000;
inline constexpr uint32_t kVpdRoom = 512;

// An FC VPD with the four version keywords (room for three-digit firmware
// numbers in "V3") and "RM", and a NIC VPD with "RM".
Bytes fcVpd(bool withV1 = true, bool withRm = true);
Bytes nicVpd();
// The data of keyword kw of a VPD.
std::string keywordText(const Bytes& vpd, const char* kw);

class DraventUpdateTest : public TestHost {
 protected:
  sim::SimHost buildHost(const std::string& folder) override;
  // Changes to the adapter before it is added, and further builder calls.
  virtual void customize(sim::DraventAdapterSpec&) {}
  virtual void more(sim::SimHost&) {}
  void SetUp() override;
  // The adapter the test updates: the interface's first adapter.
  virtual uint32_t openAdapter();
  // An adapter handle whose record names one instance of the adapter (the
  // interface opens only the adapter's converged function by index).
  static uint32_t adapterAt(uint32_t instance);
  void TearDown() override;

  // The region's bytes now.
  static Bytes region(uint32_t code);
  // The regions written successfully, in order.
  static std::vector<uint32_t> writtenRegions();
  // Makes an entry point of the library stand-in answer status from now on.
  static void failNow(const std::string& entry, uint32_t status);
  uint32_t load(const Bytes& image) {
    return cnaLoadFlashImageBufferV3(adapter_, image.data(), uint32_t(image.size()), 0, 0, 0, nullptr);
  }

  sim::DraventAdapterSpec spec_;
  uint32_t adapter_ = 0;
  std::unique_ptr<EventLogCapture> log_;
};

}  // namespace drvfix
