/* The public header compiles as plain C11 (this file is built with
 * -std=c11 -pedantic-errors), so its layout checks hold for C callers too. */
#include "netMIVOAPI.h"
