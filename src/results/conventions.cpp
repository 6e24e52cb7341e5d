// The conventions' words; each is what the engines compute (point_results.cpp
// and point_quantities.cpp): tension positive, z and UZ downward, shear
// strains the engineering ones, principal values largest first.
#include "results/conventions.h"

namespace lamso5::results {

const std::array<Convention, 5>& conventions() {
  static constexpr std::array<Convention, 5> entries{{
      {"stress", "positive in tension"},
      {"strain",
       "positive in extension; shear strains EXY, EXZ, EYZ and PSE1..3 are engineering strains (twice the "
       "tensor component); strains have no unit"},
      {"z", "depth, downward from the surface"},
      {"displacement", "UX, UY positive along +x, +y; UZ positive downward"},
      {"principal",
       "PS1 >= PS2 >= PS3, PE1 >= PE2 >= PE3; PSS1 = (PS1-PS3)/2, PSS2 = (PS1-PS2)/2, PSS3 = (PS2-PS3)/2; PSE "
       "likewise of the principal strains"},
  }};
  return entries;
}

}  // namespace lamso5::results
