// Stand-in until the chart is built: nothing is shown.
#include "shell/actions.h"

namespace tw {

void show_chart(Session&) {}

}  // namespace tw
