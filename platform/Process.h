// Facts about the running process and machine, from the operating system.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// The full path of the running executable (not found by searching process names).
std::string currentExecutablePath();
uint64_t physicalMemoryTotal();
uint64_t physicalMemoryAvailable();

}  // namespace plat
