// The runner of the maker's NIC utility wznic.exe: the list of its NIC
// instances, the dump of one instance's advanced parameters with the lookup
// of one parameter in it, and the writing of one parameter.
#pragma once

#include "netMIVOAPI.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <sstream>

// One NIC instance of the utility's list.
struct wznicNicEntry {
  char instanceName[32];  // "eth0", at most 31 characters
  MACADDR mac;            // the 6 address bytes, then 2 zero bytes
  wznicNicEntry* next;    // NULL in the last node
};

// The list in the utility's order (possibly empty); release with wznicFreeList.
uint32_t wznicLoadList(wznicNicEntry** first, uint32_t* count);
uint32_t wznicFreeList(wznicNicEntry* first);

// Appends the utility's "-wparam --show" output of the instance to dump.
uint32_t wznicLoadWParamAll(const char* instanceName, std::stringstream& dump);
// The bracketed value of the line of parameter name in dump (the whole name
// must match): 0; 2 it has size characters or more; 36 no line gives one.
uint32_t wznicFindWParamVal(std::stringstream& dump, const char* name, char* out, uint32_t size);
// 37 when the utility answers with a line beginning with "Error".
uint32_t wznicWriteWParamVal(const char* instanceName, const char* name, const char* value);

// Every run of the utility writes, reads and deletes the process's one
// output file (wznicOutputFile) in the current directory. A run holds this
// lock from its start to the deletion of the file; other runs of the utility
// (loopback test, beacon) must take it too. Never take it while holding
// gProcessLock.
std::unique_lock<std::mutex> wznicLockOutputFile();

// The output file of every run of this process: "wznic.out" made the
// process's own (cnaToolOutputFile).
std::string wznicOutputFile();
