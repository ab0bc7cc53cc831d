// The build id the linker stamps into each program and shared library (GNU build-id note): it changes
// whenever the module's code does, so it can key data that the code computes.
#pragma once

#include <string>

namespace tw {

// The build id, as hex, of the loaded module (program or shared library) whose code holds `address`;
// empty when that module has no build id or `address` lies in none.
std::string ModuleBuildId(const void* address);

}  // namespace tw
