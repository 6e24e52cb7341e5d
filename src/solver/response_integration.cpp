// Transform integrals of the six responses at one distance and depth,
// interval by interval over the abscissae, ending early once the last few
// intervals no longer move the vertical stress, or once the depth factor
// would overflow.
#include "solver/response_integration.h"

#include <cmath>

#include "solver/abscissae.h"
#include "solver/single_precision.h"

namespace lamso5::solver {
namespace {

// The four Poisson terms of the layer's ratio.
struct PoissonTerms {
  float twoNu;           // 2v
  float oneMinusTwoNu;   // 1 - 2v
  float twiceOneMinus;   // 2(1 - 2v)
  float onePlusTwoNu;    // 1 + 2v
};

// Each term is worked in double from v itself, so 1 - 2v does not inherit the rounding of the
// stored 2v. For v = 0.35 the terms are 0.7, 0.3, 0.6 and 1.7.
PoissonTerms poissonTerms(float nu) {
  return {toFloat(2.0 * nu), toFloat(1.0 - 2.0 * nu), toFloat(2.0 * (1.0 - 2.0 * nu)), toFloat(1.0 + 2.0 * nu)};
}

// Sums of one interval: s[0..5] are s1..s6.
using IntervalSums = std::array<float, 6>;

// Kernel weights of one abscissa.
struct PointWeights {
  float m;
  float g0;
  // Stays 0 on the axis, where the sums that would use it are skipped.
  float g1;
  float h;
};

// Adds one abscissa's share of the A and B terms, which the caller has already divided by exp(mz).
// On the axis s[1], s[2] and s[5] stay 0 and addInterval does not read them.
void addDecaying(IntervalSums& s, const PoissonTerms& p, const PointWeights& w, bool offAxis,
                 float bz, float az) {
  const double h = w.h;
  s[0] = toFloat(s[0] + (double(bz) * p.oneMinusTwoNu + az) * h);
  if (offAxis) {
    s[1] = toFloat(s[1] + (double(az) - double(p.twoNu) * bz) * w.m * w.g1);
    s[2] = toFloat(s[2] + (double(bz) - az) * w.g1);
    s[3] = toFloat(s[3] - (double(bz) * p.twiceOneMinus + az) * w.g0);
    s[4] = toFloat(s[4] + (double(bz) * p.onePlusTwoNu - az) * h);
    s[5] = toFloat(s[5] + h * bz);
  } else {
    s[3] = toFloat(s[3] + (-double(bz) * p.twiceOneMinus - az) * w.g0);
    // On the axis J1(mr)/r tends to m/2, so half of (bz - az)h is already taken off here: (1 +
    // 2v)bz - az - 0.5(bz - az) = (0.5 + 2v)bz - 0.5az. Off the axis addInterval does this by
    // dividing s[2] by the radius.
    s[4] = toFloat(s[4] + ((0.5 + double(p.twoNu)) * bz - 0.5 * az) * h);
  }
}

// Adds the C and D terms, already multiplied by exp(mz), to the same sums. The signs differ term
// by term from addDecaying, so the two cannot be merged by swapping arguments.
void addGrowing(IntervalSums& s, const PoissonTerms& p, const PointWeights& w, bool offAxis,
                float dz, float cz) {
  const double h = w.h;
  s[0] = toFloat(s[0] + (double(dz) * p.oneMinusTwoNu - cz) * h);
  s[3] = toFloat(s[3] + (double(dz) * p.twiceOneMinus - cz) * w.g0);
  if (offAxis) {
    s[1] = toFloat(s[1] + (double(p.twoNu) * dz + cz) * w.m * w.g1);
    s[2] = toFloat(s[2] + (double(dz) + cz) * w.g1);
    s[4] = toFloat(s[4] + (double(dz) * p.onePlusTwoNu + cz) * h);
    s[5] = toFloat(s[5] + h * dz);
  } else {
    s[4] = toFloat(s[4] + ((0.5 + double(p.twoNu)) * dz + 0.5 * cz) * h);
  }
}

// Off the axis the radius is a divisor and must not be 0; that case has to arrive with offAxis
// false.
void addInterval(ResponseSums& r, const IntervalSums& s, float delta, bool offAxis, float radius,
                 float twoNu) {
  const double d = delta;
  r.verticalStress = toFloat(r.verticalStress + s[0] * d);
  r.verticalDisplacement = toFloat(r.verticalDisplacement + s[3] * d);
  if (offAxis) {
    r.shearStress = toFloat(r.shearStress + s[1] * d);
    r.radialDisplacement = toFloat(r.radialDisplacement + s[2] * d);
    r.radialStress = toFloat(r.radialStress + (s[4] - double(s[2]) / radius) * d);
    r.tangentialStress = toFloat(r.tangentialStress + (double(s[5]) * twoNu + double(s[2]) / radius) * d);
  } else {
    r.radialStress = toFloat(r.radialStress + s[4] * d);
    // Both off-axis stress formulas have the same limit at r = 0, so one sum serves for both.
    r.tangentialStress = r.radialStress;
  }
}

// The early stop: each interval's change of 2a x SZ, less the tolerance, is
// kept for the last windowLength + 1 intervals; the integration may end once
// none of them is positive.
class ConvergenceWindow {
 public:
  ConvergenceWindow(int length, int lengthPlusOne) : length_(length), lengthPlusOne_(lengthPlusOne) {}

  // Records one interval's measure; true when the integration may stop.
  bool settled(float measure) {
    // The first length_ calls only fill the history. With a length of 3 the fourth interval is the
    // first that can stop the integration; with 0 the first interval already can.
    if (count_ < lengthPlusOne_) {
      history_[count_] = measure;
      ++count_;
      return false;
    }
    history_[lengthPlusOne_] = measure;
    float largest = measure;
    // Finds the maximum and shifts the history in one pass, so each entry must be read before its
    // successor overwrites it. The newest measure moves down to length_, which frees the top slot
    // for the next call.
    for (int i = 1; i <= length_; ++i) {
      if (largest <= history_[i]) largest = history_[i];
      history_[i] = history_[i + 1];
    }
    return largest <= 0.0f;
  }

 private:
  int length_;
  int lengthPlusOne_;
  int count_ = 1;                 // entries are numbered from 1
  std::array<float, 12> history_{};  // entries 1..windowLengthPlusOne (at most 11)
};

}  // namespace

// Needs the abscissae, the Bessel tables, the layer's coefficients and the current distance and
// depth set beforehand. The sums are built locally and stored once at the end.
void integrateResponses(SolverWorkArea& work) {
  ResponseSums sums{};
  const int layer = work.currentLayer;
  const PoissonTerms p = poissonTerms(work.poissonRatio[layer]);
  const auto& coefficients = work.layerCoefficients[layer];
  const bool offAxis = work.distanceKind == DistanceKind::OffAxis;
  const bool atSurface = work.depthKind == DepthKind::AtSurface;
  const float z = work.currentDepth;
  const float scale = work.scaleLength;
  const int points = work.pointsPerInterval;
  // The clamp to 0..10 keeps the window's highest index, length + 1, within its 12 entries.
  const int window = work.windowLength < 0 ? 0 : (work.windowLength > 10 ? 10 : work.windowLength);
  ConvergenceWindow convergence(window, window + 1);
  bool growing = true;
  bool depthLimited = false;
  // Runs on across intervals and indexes every table, so it must advance even for a point that is
  // skipped.
  int k = -1;
  for (int interval = 0; interval < work.intervalCount; ++interval) {
    IntervalSums s{};
    for (int j = 0; j < points; ++j) {
      ++k;
      const float m = work.abscissa[k] / scale;
      float f = 1.0f;
      if (!atSurface) {
        const double x = double(m) * z;
        // Tested before exp is taken. With a limit of 68, m = 2 and z = 35 give 70 and the point
        // is left out, while z = 30 gives 60 and is kept.
        if (x > work.exponentLimit) {
          depthLimited = true;
          continue;
        }
        f = toFloat(std::exp(x));
      }
      PointWeights w;
      w.m = m;
      const float g = toFloat(double(gaussWeight[j]) * work.j1LoadTable[k] * m);
      if (offAxis) {
        w.g0 = toFloat(double(g) * work.j0RadiusTable[k]);
        w.g1 = toFloat(double(g) * work.j1RadiusTable[k]);
        w.h = toFloat(double(m) * w.g0);
      } else {
        w.g0 = g;
        w.g1 = 0.0f;
        w.h = toFloat(double(m) * g);
      }
      const float a = coefficients[4 * k];
      const float b = coefficients[4 * k + 1];
      const float c = coefficients[4 * k + 2];
      const float d = coefficients[4 * k + 3];
      const float bz = toFloat(double(b) / f);
      const float az = toFloat((double(b) * z + a) * m / f);
      addDecaying(s, p, w, offAxis, bz, az);
      if (growing) {
        // The first zero D switches the growing terms off for all later abscissae and intervals
        // too, not just for this point.
        if (d == 0.0f) {
          growing = false;
        } else {
          const float cz = toFloat((double(d) * z + c) * m * f);
          const float dz = toFloat(double(d) * f);
          addGrowing(s, p, w, offAxis, dz, cz);
        }
      }
    }
    // After the inner loop k is the interval's last point, so k - (points - 1) is its first. With
    // 4 points the first interval uses abscissa[3] - abscissa[0], and the node constant extends
    // that span to the interval's ends.
    const float delta =
        toFloat((double(work.abscissa[k]) - work.abscissa[k - (points - 1)]) /
            (double(largestGaussNode) * scale));
    addInterval(sums, s, delta, offAxis, work.currentRadius, p.twoNu);
    const float measure =
        toFloat(std::fabs(2.0 * work.loadRadius * s[0] * delta) - work.convergenceTolerance);
    if (convergence.settled(measure)) break;
    // The interval in which the limit was reached is still added with the points it has; only
    // later intervals are dropped.
    if (depthLimited) break;
  }
  work.responseSums = sums;
}

// Must follow integrateResponses for the same layer, radius and depth. The stored order differs
// from that of ResponseSums, so the indices cannot be taken from the struct.
void storeRadiusResults(SolverWorkArea& work) {
  const ResponseSums& s = work.responseSums;
  const double aq = work.loadScale;
  const double nu = work.poissonRatio[work.currentLayer];
  // Displacements carry (1 + v)/E besides the load scale: v = 0.5 and E = 1000 give 0.0015. The
  // modulus must not be 0.
  const float compliance = toFloat((1.0 + nu) / work.modulus[work.currentLayer]);
  auto store = [&](int response, double value) {
    work.radiusResults[response][work.radiusIndex][work.depthIndex] = toFloat(value);
  };
  store(0, aq * s.radialStress);
  store(1, aq * s.tangentialStress);
  store(2, aq * s.verticalStress);
  store(3, aq * s.shearStress);
  store(4, double(compliance) * s.radialDisplacement * aq);
  store(5, double(compliance) * s.verticalDisplacement * aq);
}

}  // namespace lamso5::solver
