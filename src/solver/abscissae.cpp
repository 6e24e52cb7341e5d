// The 46 integration intervals and their Gauss-Legendre abscissae.
#include "solver/abscissae.h"

namespace lamso5::solver {

// Each entry closes one interval and opens the next; the first interval opens at 0, which is not
// listed. The values must stay ascending, or buildAbscissae would get a negative width.
const std::array<float, IntervalCount> breakPoint = {
    1.0f,       2.4048254f, 3.831706f,  5.520078f,  7.015587f,  8.653728f,
    10.173468f, 11.791534f, 13.323692f, 14.930918f, 16.47063f,  18.071064f,
    19.615858f, 21.211637f, 22.760084f, 24.352472f, 25.903671f, 27.493479f,
    29.04683f,  30.634607f, 32.18968f,  33.77582f,  35.332306f, 36.9171f,
    38.474766f, 40.058426f, 41.617096f, 43.19979f,  44.75932f,  46.341187f,
    47.901463f, 49.48261f,  51.043533f, 52.62405f,  54.185555f, 55.76551f,
    57.327526f, 58.906982f, 60.46946f,  62.04847f,  63.611355f, 65.189964f,
    66.75323f,  68.33147f,  69.89507f,  71.472984f};

const std::array<float, PointsPerInterval> gaussNode = {-0.43056816f, -0.16999052f,
                                                        0.16999052f, 0.43056816f};
// The halved weights add up to 1, so an interval's integral is its full width times the weighted
// sum of the four values.
const std::array<float, PointsPerInterval> gaussWeight = {0.17392743f, 0.32607257f,
                                                          0.32607257f, 0.17392743f};

void buildAbscissae(AbscissaTable& abscissa, int intervalCount, int pointsPerInterval) {
  // Larger counts are cut to the table sizes, so that breakPoint and gaussNode are not read past
  // their ends.
  if (intervalCount > IntervalCount) intervalCount = IntervalCount;
  if (pointsPerInterval > PointsPerInterval) pointsPerInterval = PointsPerInterval;
  float lower = 0.0f;
  for (int i = 0; i < intervalCount; ++i) {
    const float upper = breakPoint[i];
    // For the first interval, 0 to 1, the midpoint is 0.5 and the width 1, which gives about
    // 0.0694, 0.3300, 0.6700 and 0.9306.
    const float mid = (upper + lower) / 2.0f;
    // The halved nodes make the full width, not half of it, the multiplier.
    const float width = upper - lower;
    for (int j = 0; j < pointsPerInterval; ++j)
      abscissa[i * pointsPerInterval + j] =
          static_cast<float>(double(gaussNode[j]) * width + mid);
    lower = upper;
  }
}

}  // namespace lamso5::solver
