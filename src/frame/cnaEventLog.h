// The event log's internals: the line writer, the time stamp and the building
// of a line's format. The level functions are in cnaLog.h.
#pragma once

#include <cstdint>

extern "C" {

// Appends the line and a newline to the event-log file (or standard error);
// nothing when no file has been named or the file cannot be opened.
void cnaWriteEventLogLine(const char* line);
// "HH:MM:SS.mmm" into buffer; empty when size is 12 or less; NULL for a NULL
// buffer or size 0.
char* cnaGetLogTimeStamp(char* buffer, uint32_t size);
// Time stamp, file name (after the last '\' of path) and line number followed
// by format, as a new format text (release with free); NULL when memory runs
// out. '%' in the file name is doubled, so only format's conversions remain.
char* cnaReFormat(const char* path, uint32_t line, const char* format);

}  // extern "C"
