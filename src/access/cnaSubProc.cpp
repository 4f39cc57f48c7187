// The child-process runner and the error-reporting exclusion around it.
#include "cnaSubProc.h"

#include "cnaCommon.h"

#define CNA_LOG_UNIT "cnaSubProc"
#include "cnaLog.h"

#include <string>

namespace {

// Closes a handle of *info and clears it, so that a thread that ends the
// child through the record never uses a handle that is gone.
void closeAndClear(plat::Handle* h) {
  if (*h) plat::closeHandle(*h);
  *h = nullptr;
}

}  // namespace

uint32_t executeCommand(const char* commandLine, const char* outputFile, cnaProcessInfo* info) {
  return executeCommand(commandLine, outputFile, info, nullptr);
}

uint32_t executeCommand(const char* commandLine, const char* outputFile, cnaProcessInfo* info, std::mutex* guard) {
  std::unique_lock<std::mutex> held;
  if (guard) held = std::unique_lock<std::mutex>(*guard, std::defer_lock);
  auto lock = [&] {
    if (guard) held.lock();
  };
  auto unlock = [&] {
    if (guard) held.unlock();
  };
  if (!commandLine || !outputFile || !info) return CNA_STATUS_SYSTEM_CALL_FAILED;
  LOG_INFO("executeCommand: %s", commandLine);

  plat::Handle readEnd = nullptr, writeEnd = nullptr;
  if (!plat::createPipe(&readEnd, &writeEnd)) {
    LOG_ERROR("executeCommand: CreatePipe() failed with error %d", static_cast<int>(plat::lastError()));
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  lock();
  const bool started = plat::createProcess(commandLine, writeEnd, info);
  unlock();
  if (!started) {
    LOG_ERROR("executeCommand: CreateProcess(%s) failed with error %d", commandLine,
              static_cast<int>(plat::lastError()));
    plat::closeHandle(readEnd);
    plat::closeHandle(writeEnd);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }
  // Only the child holds the write end now, so the pipe closes when it ends.
  plat::closeHandle(writeEnd);

  plat::Handle file = plat::createFile(outputFile);
  if (!file) {
    LOG_ERROR("executeCommand: CreateFile(%s) failed with error %d", outputFile, static_cast<int>(plat::lastError()));
    lock();
    closeAndClear(&info->process);
    closeAndClear(&info->thread);
    unlock();
    plat::closeHandle(readEnd);
    return CNA_STATUS_SYSTEM_CALL_FAILED;
  }

  char block[1024];
  for (;;) {
    uint32_t got = 0;
    if (!plat::readFile(readEnd, block, sizeof block, &got) || got == 0) break;
    uint32_t written = 0;
    plat::writeFile(file, block, got, &written);
  }

  plat::closeHandle(file);
  lock();
  closeAndClear(&info->process);
  closeAndClear(&info->thread);
  unlock();
  plat::closeHandle(readEnd);
  return CNA_STATUS_SUCCESS;
}

uint32_t executeCommand(const char* commandLine, const char* outputFile) {
  cnaProcessInfo info;
  return executeCommand(commandLine, outputFile, &info);
}

std::string cnaToolOutputFile(const char* name) {
  const std::string text(name);
  const size_t dot = text.rfind('.');
  const std::string id = "." + std::to_string(plat::currentProcessId());
  return dot == std::string::npos ? text + id : text.substr(0, dot) + id + text.substr(dot);
}

namespace {

using WerExclusionFn = int32_t (*)(const char16_t* exeName, int32_t allUsers);

// Widens from the system code page (ASCII here), at most 256 wide characters.
std::u16string widen(const char* text) {
  std::u16string out;
  for (size_t i = 0; text && text[i] && out.size() < 255; ++i)
    out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
  return out;
}

void callWer(const char* caller, const char* entry, const char* programName) {
  plat::Handle wer = plat::loadLibrary("wer.dll");
  if (!wer) {
    LOG_ERROR("%s - wer.dll not found", caller);
    return;
  }
  auto fn = reinterpret_cast<WerExclusionFn>(plat::getProcAddress(wer, entry));
  if (!fn) {
    LOG_ERROR("%s - %s not foudn in wer.dll", caller, entry);
  } else {
    std::u16string wide = widen(programName);
    fn(wide.c_str(), 0);
  }
  plat::freeLibrary(wer);
}

}  // namespace

uint32_t disableSubProcessErrorDialog(const char* programName) {
  callWer("disableSubProcessErrorDialog", "WerAddExcludedApplication", programName);
  return 0;
}

uint32_t enableSubProcessErrorDialog(const char* programName) {
  callWer("enableSubProcessErrorDialog", "WerRemoveExcludedApplication", programName);
  return 0;
}
