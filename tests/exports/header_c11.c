/* The public header compiles as plain C11 (this file is built with
 * -std=c11 -pedantic-errors) and its layout checks hold there too. */
#include "netMIVOAPI.h"

int netmivo_header_c11_compiled(void) { return (int)sizeof(CNA_STATUS); }
