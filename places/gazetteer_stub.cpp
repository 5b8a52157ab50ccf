// Stand-in gazetteer until the generated tables exist: the state's name and
// box, no regions and no towns.
#include "places/gazetteer.h"

namespace tw {

const Gazetteer gazetteer = {"New Jersey", 0, 0, 3800, 4200, 7300, 7600, nullptr, nullptr, nullptr};

}  // namespace tw
