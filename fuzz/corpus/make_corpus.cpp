// Writes the fuzzers' starting inputs from the test fixture builders:
//   c++ -std=c++20 -I../../tests/support make_corpus.cpp ../../tests/support/OptionRomFixtures.cpp -o mk && ./mk
#include <fstream>
#include <string>

#include "OptionRomFixtures.h"

using namespace romfix;

// The temporary stream closes at the end of the statement, so the file is complete when put
// returns. An ofstream creates no folders: both target folders must already exist under the
// current directory.
static void put(const std::string& path, const Bytes& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

int main() {
  const std::string rom = "fuzz_optionrom_chain/", vpd = "fuzz_vpd/";
  put(rom + "x86_efi.bin", Chain().x86(0x0711, 4, 3, 5).efi(0x0711, 8, 3, 0x12).build());
  put(rom + "x86_fcode_efi_flt.bin",
      Chain().x86(0x0710, 2).fcode(0x0710, 1).efi(0x0710, 2).tail(fltLocator(0x370000)).build());
  put(rom + "x86_pxe_efi.bin", Chain().x86(0x8022, 2).pxe(0x8022, 1).efi(0x8022, 1).build());
  // This image is filled in field by field and handed over with add, ahead of the EFI image.
  Image common;
  common.common = true;
  common.svid = true;
  common.svidValue = 0x1D5A;
  common.defaults = true;
  common.units = 4;
  put(rom + "common_bios_defaults.bin", Chain().add(common).efi(0x0711, 1).build());
  // Only this VPD input has an rw field and padding to 256 bytes; the last one alone is built with
  // noChecksum.
  put(vpd + "full.bin", Vpd().ro("PN", "PN-0001").ro("SN", "SN123456").ro("V9", "031005").rw("YA", "tag").padTo(256).build());
  put(vpd + "ffv.bin", Vpd().ro("EC", "A1").ro("VA", "FFV03.10.05").build());
  put(vpd + "no_rv.bin", Vpd().ro("SN", "S").noChecksum().build());
  return 0;
}
