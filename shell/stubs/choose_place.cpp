// Stand-in until place selection is built: the current place stays.
#include "shell/actions.h"

namespace tw {

void choose_place(Session&) {}

}  // namespace tw
