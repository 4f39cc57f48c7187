// A process named so that another one can tell later whether it is gone: its
// pid with its start time, as a recycled pid starts at another time.
#pragma once

#include <string>

namespace sim::owner {

// "pid:start" of this process.
std::string self();
// False once the process of that mark has ended (or is a zombie); a mark of
// a pid alone is alive while a process of that pid runs.
bool alive(const std::string& mark);

}  // namespace sim::owner
