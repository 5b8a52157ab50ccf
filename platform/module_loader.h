// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the program's modules from its own place: the display modules
// (display_module.h) and the modules that bring a large library only to the
// runs that need it (cairo for PDF and scaled PNG pictures, libcups for the
// system's printers).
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
std::string module_directory(std::string& error);

// Loads the module file `file` of that directory (once per process; a module
// stays loaded until the process ends) and gives the address of its
// exported `entry`, or nullptr and a reason in `error`: the file that is
// missing (`*missing` is then set, where given), or why the loader refused it.
void* load_module_entry(const char* file, const char* entry, std::string& error, bool* missing = nullptr);

// Loads `module` (once per process; a module stays loaded until the process
// ends) and gives its factory, or nullptr and a reason in `error`, as
// load_module_entry.
DisplayFactory* load_display_module(const DisplayModule& module, std::string& error, bool* missing = nullptr);

}  // namespace tw::platform
