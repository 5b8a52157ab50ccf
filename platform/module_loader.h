// Loading the display modules (display_module.h) from the program's own place.
//
// The modules' directory follows from where the running program is
// (/proc/self/exe), never from the environment or the working directory:
// PROGRAM_DIR/../lib/tidewicker for an installed program, wherever its tree
// was installed or moved to; for a program at the top of the build tree that
// made it (beside the build's CMakeCache.txt), PROGRAM_DIR/lib/tidewicker,
// where the build puts the modules.  No path of the build is compiled in,
// and the source tree is never looked at.
#pragma once

#include <string>

#include "platform/display_module.h"

namespace tw::platform {

// The directory the modules are loaded from (without a final '/'), or ""
// and a reason in `error` when the program cannot tell where it is.
std::string display_module_directory(std::string& error);

// Loads `module` (once per process; a module stays loaded until the process
// ends) and gives its factory, or nullptr and a reason in `error`: the file
// that is missing (`missing` is then set), or why the loader refused it.
DisplayFactory* load_display_module(const DisplayModule& module, std::string& error, bool& missing);

}  // namespace tw::platform
