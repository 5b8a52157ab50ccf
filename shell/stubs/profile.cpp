// Stand-in until the user profile is built: the program starts as if there
// were no profile (place 0, 0, 0, printer 46 on LPT1) and writes none.
#include "shell/actions.h"

namespace tw {

void read_profile(Session&) {}

bool create_profile_file(Session&) { return true; }

void write_profile(Session&) {}

}  // namespace tw
