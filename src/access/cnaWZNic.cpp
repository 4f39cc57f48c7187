// The wznic.exe runner.
#include "cnaWZNic.h"

#include "cnaCommon.h"
#include "cnaConversions.h"
#include "cnaDriverUtilPath.h"
#include "cnaMVCacheFlags.h"
#include "cnaSubProc.h"
#include "plat/host.h"
#include "wzLock.h"

#define CNA_LOG_UNIT "cnaWZNic"
#include "cnaLog.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <new>
#include <string>

namespace {

constexpr const char* kTool = "wznic.exe";
constexpr size_t kToolPathSize = 1024;
constexpr size_t kCommandSize = 1024;
constexpr size_t kMaxLine = 1023;

// Serialises the runs of wznic.exe that share one output file.
std::mutex gOutputFileMutex;

// One line of at most kMaxLine characters; false at the end or at a line
// that cannot be read whole.
bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() <= kMaxLine;
}

std::string outputPath() { return plat::toNativePath(wznicOutputFile()); }

void deleteOutput() { std::remove(outputPath().c_str()); }

// Finds the tool; 5 (not found) becomes 35.
uint32_t findTool(const char* caller, char* path) {
  uint32_t st = getDriverUtilPathCached(kTool, path, kToolPathSize);
  if (st == CNA_STATUS_SUCCESS) return st;
  LOG_TRACE("%s: error finding file wznic.exe %lu", caller, static_cast<unsigned long>(st));
  return st == CNA_STATUS_NOT_FOUND ? CNA_STATUS_WZNIC_NOT_FOUND : st;
}

// The command line, with the tool path quoted so that a path with blanks
// names the program; false when it does not fit the command buffer.
template <class... Args>
bool buildCommand(std::string& command, const char* caller, const char* format, Args... args) {
  char buf[kCommandSize];
  int n = std::snprintf(buf, sizeof buf, format, args...);
  if (n < 0 || static_cast<size_t>(n) >= sizeof buf) {
    LOG_TRACE("%s: command line too long", caller);
    return false;
  }
  command = buf;
  return true;
}

// A line that names the parameter: its name, then a separator (so that
// "VlanID" does not take the line of "VlanIDFilter").
bool namesParam(const std::string& line, const char* name, size_t nameLen) {
  if (line.compare(0, nameLen, name, nameLen) != 0) return false;
  if (line.size() == nameLen) return true;
  char next = line[nameLen];
  return next == ' ' || next == '\t' || next == '[' || next == '=' || next == ':';
}

}  // namespace

std::unique_lock<std::mutex> wznicLockOutputFile() { return std::unique_lock<std::mutex>(gOutputFileMutex); }

std::string wznicOutputFile() { return cnaToolOutputFile("wznic.out"); }

uint32_t wznicLoadList(wznicNicEntry** first, uint32_t* count) {
  if (!first || !count) return CNA_STATUS_INVALID_PARAMETER;
  *first = nullptr;
  *count = 0;

  char tool[kToolPathSize];
  uint32_t st = findTool("wznicLoadList", tool);
  if (st != CNA_STATUS_SUCCESS) return st;
  std::string command;
  if (!buildCommand(command, "wznicLoadList", "\"%.512s\" -list", tool)) return CNA_STATUS_INVALID_PARAMETER;

  wznicNicEntry* tail = nullptr;
  {
    auto lock = wznicLockOutputFile();
    disableSubProcessErrorDialog(kTool);
    executeCommand(command.c_str(), wznicOutputFile().c_str());  // a run without output ends at the open below
    enableSubProcessErrorDialog(kTool);

    std::ifstream in(outputPath(), std::ios::in | std::ios::binary);
    if (!in.is_open()) return CNA_STATUS_FILE_ACCESS;
    std::string line;
    for (int number = 1; readLine(in, line); ++number) {
      LOG_TRACE("wznicLoadList_%d: %s", number, line.c_str());
      if (line.size() < 6 || line.compare(0, 3, "eth") != 0 || line.find("nic is disabled") != std::string::npos)
        continue;
      size_t blank = line.find(' ');
      if (blank == std::string::npos) {
        LOG_TRACE("Error parsing ethX in wznic response");
        continue;
      }
      static const char kMacTag[] = "mac addr: ";
      size_t tag = line.find(kMacTag, blank);
      if (tag == std::string::npos) {
        LOG_TRACE("Error finding mac addr: in wznic response");
        continue;
      }
      size_t macStart = tag + sizeof kMacTag - 1;
      std::string macText = line.substr(macStart, 12);
      if (macStart + 12 > line.size()) {
        LOG_TRACE("Error macaddr too short in wznic response, \"%s\"  %d  %d", macText.c_str(),
                  static_cast<int>(macStart + 12), static_cast<int>(line.size()));
        continue;
      }
      LOG_TRACE("Parsing macaddr in wznic response, \"%s\"", macText.c_str());
      MACADDR mac{};
      if (!cnaStrToMACAddr(macText.c_str(), &mac)) continue;
      auto* node = new (std::nothrow) wznicNicEntry{};
      if (!node) continue;
      std::string name = line.substr(0, std::min<size_t>(blank, sizeof node->instanceName - 1));
      std::memcpy(node->instanceName, name.c_str(), name.size() + 1);
      node->mac = mac;
      node->next = nullptr;
      (tail ? tail->next : *first) = node;
      tail = node;
      ++*count;
    }
    in.close();
    deleteOutput();
  }
  sleepMs(1000);
  return CNA_STATUS_SUCCESS;
}

uint32_t wznicFreeList(wznicNicEntry* first) {
  while (first) {
    wznicNicEntry* next = first->next;
    delete first;
    first = next;
  }
  return CNA_STATUS_SUCCESS;
}

uint32_t wznicLoadWParamAll(const char* instanceName, std::stringstream& dump) {
  if (!instanceName) return CNA_STATUS_INVALID_PARAMETER;
  char tool[kToolPathSize];
  uint32_t st = findTool("wznicLoadWParamAll", tool);
  if (st != CNA_STATUS_SUCCESS) return st;
  std::string command;
  if (!buildCommand(command, "wznicLoadWParamAll", "\"%.512s\" %.256s -wparam --show", tool, instanceName))
    return CNA_STATUS_INVALID_PARAMETER;

  {
    auto lock = wznicLockOutputFile();
    disableSubProcessErrorDialog(kTool);
    st = executeCommand(command.c_str(), wznicOutputFile().c_str());
    if (st == CNA_STATUS_SUCCESS) {
      std::ifstream in(outputPath(), std::ios::in | std::ios::binary);
      if (!in.is_open()) {
        LOG_TRACE("wznicLoadWParamAll: error opening file wznic.out");
        st = CNA_STATUS_FILE_ACCESS;
      } else {
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool whole = !in.bad();
        size_t nul = content.find('\0');
        if (nul != std::string::npos) {
          content.resize(nul);
          whole = false;
        }
        dump.seekp(0, std::ios::end);
        dump << content;
        if (!whole) {
          LOG_TRACE("wznicLoadWParamAll: error reading file wznic.out");
          st = CNA_STATUS_FILE_ACCESS;
        }
        in.close();
        deleteOutput();
      }
    }
    enableSubProcessErrorDialog(kTool);
  }

  dump.clear();
  dump.seekg(0);
  std::string line;
  for (int number = 1; readLine(dump, line); ++number) LOG_TRACE("wznicLoadWParamAll_%d: %s", number, line.c_str());
  dump.clear();
  dump.seekg(0);

  if (!isFirstCacheRefreshPending()) sleepMs(1000);
  return st;
}

uint32_t wznicFindWParamVal(std::stringstream& dump, const char* name, char* out, uint32_t size) {
  if (!name || !out || size == 0) return CNA_STATUS_INVALID_PARAMETER;
  out[0] = '\0';
  uint32_t st = CNA_STATUS_WZNIC_READ_PARAM;
  size_t nameLen = std::strlen(name);

  dump.clear();
  dump.seekg(0);
  std::string line;
  while (readLine(dump, line)) {
    if (!namesParam(line, name, nameLen)) continue;
    size_t open = line.find('[');
    size_t close = open == std::string::npos ? std::string::npos : line.find(']', open + 1);
    if (close == std::string::npos) {
      LOG_TRACE("Error parsing %s param in wznic response", name);
      continue;
    }
    std::string value = line.substr(open + 1, close - open - 1);
    if (value.size() < size) {
      std::memcpy(out, value.c_str(), value.size() + 1);
      st = CNA_STATUS_SUCCESS;
      LOG_INFO("****** wznicFindWParamVal(%s) returns: %s", name, out);
    } else {
      st = CNA_STATUS_BUFFER_TOO_SMALL;
    }
    break;
  }
  dump.clear();
  return st;
}

uint32_t wznicWriteWParamVal(const char* instanceName, const char* name, const char* value) {
  if (!instanceName || !name || !value) return CNA_STATUS_INVALID_PARAMETER;
  char tool[kToolPathSize];
  uint32_t st = findTool("wznicWriteWParamVal", tool);
  if (st != CNA_STATUS_SUCCESS) return st;
  sleepMs(3000);
  std::string command;
  if (!buildCommand(command, "wznicWriteWParamVal", "\"%.512s\" %.256s -wparam --write %s  %s", tool, instanceName,
                    name, value))
    return CNA_STATUS_INVALID_PARAMETER;

  auto lock = wznicLockOutputFile();
  disableSubProcessErrorDialog(kTool);
  executeCommand(command.c_str(), wznicOutputFile().c_str());  // the output tells how the write went
  enableSubProcessErrorDialog(kTool);

  std::ifstream in(outputPath(), std::ios::in | std::ios::binary);
  if (!in.is_open()) return CNA_STATUS_FILE_ACCESS;
  st = CNA_STATUS_SUCCESS;
  std::string line;
  for (int number = 1; readLine(in, line); ++number) {
    LOG_TRACE("wznicWriteWParamVal_%d: %s", number, line.c_str());
    if (line.compare(0, 5, "Error") == 0) {
      st = CNA_STATUS_WZNIC_WRITE_PARAM;
      break;
    }
  }
  in.close();
  deleteOutput();
  return st;
}
