#include "EventLogCapture.h"

#include "netMIVOAPI.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

EventLogCapture::EventLogCapture() {
  char path[] = "/tmp/netmivo-log-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  path_ = path;
  cnaSetEventLogFile(path_.c_str());
  cnaSetEventLogFilter(0);
}

EventLogCapture::~EventLogCapture() {
  cnaSetEventLogFilter(5);
  std::remove(path_.c_str());
}

std::vector<std::string> EventLogCapture::lines() const {
  std::vector<std::string> out;
  std::ifstream in(path_);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

bool EventLogCapture::contains(const std::string& text) const { return count(text) > 0; }

size_t EventLogCapture::count(const std::string& text) const {
  size_t n = 0;
  for (const auto& l : lines())
    if (l.find(text) != std::string::npos) ++n;
  return n;
}
