// Stand-in until the special places editor is built: there are none.
#include "shell/actions.h"

namespace tw {

void edit_special_places(Session&) {}

}  // namespace tw
