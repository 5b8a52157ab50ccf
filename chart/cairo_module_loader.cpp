// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart/cairo_module.h"

#include "platform/module_loader.h"

namespace tw {

// Looks up the module's entry by name, then calls it to get the function table.
const CairoRendering* load_cairo_rendering(std::string& error) {
  void* entry = platform::load_module_entry(CAIRO_MODULE_FILE, CAIRO_MODULE_ENTRY, error);
  // Nothing checks this cast: CairoModuleEntry must match the exported function's signature.
  return entry != nullptr ? reinterpret_cast<CairoModuleEntry*>(entry)() : nullptr;
}

}  // namespace tw
