// Stand-in until the date dialog is built: the date taken from the clock stays.
#include "shell/actions.h"

namespace tw {

void select_date(Session&) {}

}  // namespace tw
