// Stand-in until the name search is built: nothing is searched.
#include "shell/actions.h"

namespace tw {

void search_by_name(Session&) {}

}  // namespace tw
