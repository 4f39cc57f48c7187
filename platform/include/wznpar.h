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

#ifdef __cplusplus
}
#endif

#endif
