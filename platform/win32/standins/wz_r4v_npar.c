/* The maker's NIC-partitioning library on a host without the maker's
 * adapters: no management functions, no board to tell of. */
#include <stdint.h>

#define WZ_API_EXPORT __declspec(dllexport)

WZ_API_EXPORT uint32_t wz_npar_get_mgmt_func(void* names, uint32_t* port, uint32_t* count) {
  if (!names || !port || !count) return 1u;
  *port = 0;
  *count = 0;
  return 0u;
}

WZ_API_EXPORT uint32_t wz_npar_get_board_info(const char* name, uint32_t size, void* info) {
  (void)size;
  if (!name || !info) return 1u;
  return 5u; /* not found */
}
