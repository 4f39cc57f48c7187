/* The maker's NIC-partitioning library (wz_r4v_npar.dll): the calls the
 * library makes of it. Statuses are WZ_STATUS values (0 success). */
#ifndef WZNPAR_H
#define WZNPAR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One management-function name in a 64-byte entry. */
typedef struct {
  char name[64];
} wzNparMgmtFuncName;

/* Fills up to the caller's room (256 entries in every caller) with the names
 * of the NPAR management functions, the port they sit on and their count. */
uint32_t wz_npar_get_mgmt_func(wzNparMgmtFuncName* names, uint32_t* port, uint32_t* count);

/* Board information of the adapter of the NPAR function `name`, into a block
 * of `size` bytes; from byte 2048 one 8-byte entry per PCI function 0 to 7:
 * u32 MAC bytes 2..5 (most significant first), u32 MAC bytes 0..1 in bits
 * 15..0. */
uint32_t wz_npar_get_board_info(const char* name, uint32_t size, void* info);

#ifdef __cplusplus
}
#endif

#endif
