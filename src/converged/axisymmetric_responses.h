// The responses under a unit circular pressure at given distances and
// depths: the transform integrals over the shared parameter grid, with the
// surface half-space taken out and added back in closed form.
#pragma once

#include <vector>

#include "converged/half_space_surface.h"
#include "converged/layer_system.h"

namespace lamso5::converged {

struct DepthKey {
  int layer = 0;
  double z = 0;
};

struct DistanceKey {
  double r = 0;       // distance from the load centre
  double radius = 0;  // load radius
};

// One response wanted: a distance key with a depth key.
struct ResponseKey {
  int distance = 0;
  int depth = 0;
};

enum class Fields { All, VerticalDisplacementOnly };

// Responses (per unit pressure) for every key, in order. The grid and the
// layer solutions are shared by all of them.
std::vector<AxisymmetricResponse> axisymmetricResponses(LayerSystem& system, const std::vector<DepthKey>& depths,
                                                        const std::vector<DistanceKey>& distances,
                                                        const std::vector<ResponseKey>& keys, double tolerance,
                                                        Fields fields = Fields::All);

}  // namespace lamso5::converged
