// The four level functions of the event log and the macros every unit logs
// through. A unit names itself once before including this header:
//   #define CNA_LOG_UNIT "cnaHandles"
// so its lines read "hh:mm:ss.mmm:cnaHandles(0399):message".
#pragma once

#include <cstdint>

#define CNA_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

extern "C" {
void cnaLogTrace(const char* path, uint32_t line, const char* format, ...) CNA_PRINTF(3, 4);
void cnaLogInfo(const char* path, uint32_t line, const char* format, ...) CNA_PRINTF(3, 4);
void cnaLogWarning(const char* path, uint32_t line, const char* format, ...) CNA_PRINTF(3, 4);
void cnaLogError(const char* path, uint32_t line, const char* format, ...) CNA_PRINTF(3, 4);
}

#ifndef CNA_LOG_UNIT
#error "define CNA_LOG_UNIT (the unit's name in log lines) before including cnaLog.h"
#endif

#define LOG_TRACE(...) cnaLogTrace(CNA_LOG_UNIT, __LINE__, __VA_ARGS__)
#define LOG_INFO(...) cnaLogInfo(CNA_LOG_UNIT, __LINE__, __VA_ARGS__)
#define LOG_WARNING(...) cnaLogWarning(CNA_LOG_UNIT, __LINE__, __VA_ARGS__)
#define LOG_ERROR(...) cnaLogError(CNA_LOG_UNIT, __LINE__, __VA_ARGS__)
