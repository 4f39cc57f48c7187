// A second process of the host: prints the bandwidth shares of the active
// NPAR region of a management function and the personality word of one
// entry of an option-ROM region, read through the library.
//   netmivo_npar_helper <function name> <NIC device name> <region> <entry>
#include "cnaHandles.h"
#include "netMIVOAPI.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  if (cnaLoadLibrary() != 0) return 3;
  std::vector<uint8_t> active(CNA_NPAR_ACTIVE_REGION_SIZE);
  if (cnaNparR4VReadActiveNparRegion(argv[1], uint32_t(active.size()), active.data()) != 0) return 4;
  for (int k = 0; k < 8; ++k) {
    const uint8_t* e = active.data() + 256 * k;
    std::printf("bw %d %u %u\n", k, unsigned(e[18] | e[19] << 8), unsigned(e[16] | e[17] << 8));
  }
  portData rec{};
  rec.portBackEnd = CNA_BACKEND_NICDRV;
  std::strncpy(rec.nicInstanceName, argv[2], sizeof rec.nicInstanceName - 1);
  uint32_t port = 0;
  if (cnaCreatePortHandle(&port, &rec) != 0) return 5;
  const uint32_t region = uint32_t(std::strtoul(argv[3], nullptr, 0));
  const uint32_t entry = uint32_t(std::strtoul(argv[4], nullptr, 0));
  std::vector<uint8_t> flash(region == 0x93 ? 65536 : 4096);
  if (cnaMVGetOptionRomRegion(port, region, uint32_t(flash.size()), flash.data()) != 0) return 6;
  uint32_t word = 0;
  std::memcpy(&word, flash.data() + 256 * entry + 4, 4);
  std::printf("word %08x\n", word);
  cnaFreeLibrary();
  return 0;
}
