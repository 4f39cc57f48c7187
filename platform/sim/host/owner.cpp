#include "owner.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim::owner {

namespace {

// The state and start time (clock ticks after boot) of a running process.
bool processStart(long pid, char& state, std::string& start) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!f || !std::getline(f, text)) return false;
  // The command name may hold spaces and parentheses: fields count from the last ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  std::string field;
  rest >> state;
  // Field 3 is the state; the start time is field 22.
  for (int i = 4; i <= 22; ++i)
    if (!(rest >> field)) return false;
  start = field;
  return true;
}

}  // namespace

std::string self() {
  char state = 0;
  std::string start;
  const long pid = static_cast<long>(::getpid());
  return std::to_string(pid) + ":" + (processStart(pid, state, start) ? start : std::string("0"));
}

bool alive(const std::string& mark) {
  char* end = nullptr;
  const long pid = std::strtol(mark.c_str(), &end, 10);
  if (end == mark.c_str() || pid <= 0) return false;
  char state = 0;
  std::string start;
  if (!processStart(pid, state, start)) return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
  if (state == 'Z' || state == 'X') return false;
  return *end != ':' || start == std::string(end + 1);
}

}  // namespace sim::owner
