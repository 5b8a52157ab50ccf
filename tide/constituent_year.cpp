#include "tide/constituent_year.h"

#include "tide/constituents.h"

namespace tw {

ConstituentYear constituent_year(int) {
  ConstituentYear table{};
  for (std::size_t j = 0; j < constituents.size(); ++j)
    table[j] = {constituents[j].node_factor, constituents[j].equilibrium_argument};
  return table;
}

}  // namespace tw
