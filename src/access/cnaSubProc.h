// Child processes of the maker's command-line utilities: runs a command line
// without a window with its standard output copied into a file, and keeps
// the error-reporting dialog away while a utility runs.
#pragma once

#include "plat/kernel.h"

#include <cstdint>
#include <mutex>
#include <string>

// Process and thread handles and ids of a running child.
using cnaProcessInfo = plat::ProcessInformation;

// 0 when the child ran and its output was copied into outputFile (created
// anew); 14 when the pipe, the process or the output file could not be made.
// *info is filled while the child runs, so another thread can end it; both
// handles are closed (and cleared in *info) before the function returns.
uint32_t executeCommand(const char* commandLine, const char* outputFile, cnaProcessInfo* info);
uint32_t executeCommand(const char* commandLine, const char* outputFile);

// This process's own name for a tool's output file in the current folder:
// "wznic.out" becomes "wznic.<process id>.out", so that two processes started
// in one folder never read or delete each other's output.
std::string cnaToolOutputFile(const char* name);
// As above; guard (when given) is held while *info is filled and while it is
// cleared, so a thread that holds it sees either the running child or none.
uint32_t executeCommand(const char* commandLine, const char* outputFile, cnaProcessInfo* info, std::mutex* guard);

// Add the program to / remove it from the error-reporting exclusion list of
// the current user; always 0 (a missing wer.dll is logged).
uint32_t disableSubProcessErrorDialog(const char* programName);
uint32_t enableSubProcessErrorDialog(const char* programName);
