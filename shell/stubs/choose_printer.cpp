// Stand-in until printer selection is built: the default printer and port stay.
#include "shell/actions.h"

namespace tw {

void choose_printer(Session&) {}

}  // namespace tw
