// The responses under a unit circular pressure at given distances and
// depths: the transform integrals over the shared parameter grid, with the
// surface half-space taken out and added back in closed form.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "converged/half_space_surface.h"
#include "converged/layer_system.h"
#include "converged/work_area.h"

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

// The most memory one analysis may take, however many run at once: its grid
// and tables grow with the distance from a load to the farthest point, and
// a problem that would need more is refused before anything is allocated.
inline constexpr double analysisMemoryBudget = 256.0 * (1 << 20);

// What lies behind a distance key, for a refusal's message: its distance
// ("point 2 is 1e+09 from load 1") or its load ("load 1, of radius 1e+09").
// Without them the distance or the radius alone is named.
struct DistanceNames {
  std::function<std::string(int distance)> distance, load;
};

// Responses (per unit pressure) for every key, in order. The grid and the
// layer solutions are shared by all of them. Throws std::invalid_argument
// naming the farthest distance (or the widest load) when the integrals
// would take more than the memory budget or some tens of seconds.
std::vector<AxisymmetricResponse> axisymmetricResponses(LayerSystem& system, const std::vector<DepthKey>& depths,
                                                        const std::vector<DistanceKey>& distances,
                                                        const std::vector<ResponseKey>& keys, double tolerance,
                                                        Fields fields = Fields::All,
                                                        const DistanceNames& names = {});
// The same in a work area kept between calls: the responses are the work
// area's, valid until its next use.
const std::vector<AxisymmetricResponse>& axisymmetricResponses(WorkArea& work, LayerSystem& system,
                                                               const std::vector<DepthKey>& depths,
                                                               const std::vector<DistanceKey>& distances,
                                                               const std::vector<ResponseKey>& keys, double tolerance,
                                                               Fields fields = Fields::All,
                                                               const DistanceNames& names = {});

// A surface deflection basin's integration laid once: the grid and the
// Bessel products of its distances, for a layout structure whose kernels
// vary over the longest lengths of any structure it will serve (its
// stiffest layers at their stiffest, the last layer at its softest and
// thickest), with the same top layer thickness. Many structures are then
// evaluated on it, each at the cost of its layer solves and dot products.
// Immutable once made: any number of threads may evaluate on one plan.
class BasinPlan {
 public:
  BasinPlan(const LayerSystem& layout, const std::vector<DistanceKey>& distances, double tolerance,
            const DistanceNames& names = {});
  // Whether the plan holds for this structure (its top layer as thick).
  bool serves(const LayerSystem& system) const;
  // The vertical displacement under `pressure` at each distance, in a
  // work area the caller keeps (one per thread): the list is the work
  // area's, valid until its next use.
  const std::vector<double>& deflections(LayerSystem& system, double pressure, WorkArea& work) const;

 private:
  struct Plan;
  std::shared_ptr<const Plan> plan_;
};

}  // namespace lamso5::converged
