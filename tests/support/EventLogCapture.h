// Captures what the library logs during a test: names a fresh event-log file
// with the filter at trace level and reads its lines back.
#pragma once

#include <string>
#include <vector>

class EventLogCapture {
 public:
  EventLogCapture();
  ~EventLogCapture();
  EventLogCapture(const EventLogCapture&) = delete;
  EventLogCapture& operator=(const EventLogCapture&) = delete;

  std::vector<std::string> lines() const;
  // True when a line contains text.
  bool contains(const std::string& text) const;
  // The number of lines that contain text.
  size_t count(const std::string& text) const;

 private:
  std::string path_;
};
