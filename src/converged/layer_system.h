// The layered system in the transform domain: for one Hankel parameter m,
// the coefficients of every layer's solution under a unit surface pressure
// transform, and the transformed responses at any depth from them.
#pragma once

#include <array>
#include <vector>

#include "converged/banded_solver.h"
#include "converged/converged_problem.h"

namespace lamso5::converged {

// In layer i (top t_i, bottom b_i, s = m (z - t_i), u = m (b_i - z)) the
// Love strain function is m^-3 J0(m r) [(A + B s) e^-s + (C + D u) e^-u].
// Only decaying exponentials appear, each no larger than 1 inside its
// layer, so no thickness (0.01 or 1000) and no m can overflow, and the
// matrix entries stay of order one at every m.
struct LayerCoefficients {
  double a = 0, b = 0, c = 0, d = 0;
};

// The transformed responses at one depth, per unit pressure transform
// (multiply by q a J1(m a) dm and the Bessel factor of the distance):
// vertical stress (J0), shear stress (J1), radial displacement (J1),
// vertical displacement (J0); `hoop` is the J0 part of the tangential
// stress, `radialExtra` = 2 G m x radial displacement (the radial stress's
// J0 part is hoop + radialExtra, and -/+ radialExtra / m x J1(m r) / r
// completes radial / tangential stress).
struct DepthKernel {
  double vertical = 0, shear = 0, radialDisplacement = 0, verticalDisplacement = 0, hoop = 0,
         radialExtra = 0;
};

// The structure prepared once: depths of the layer tops and bottoms, shear
// moduli, and the band matrix and right-hand side reused for every m.
class LayerSystem {
 public:
  explicit LayerSystem(const Structure& structure);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  double top(int layer) const { return top_[layer]; }
  // The bottom of a finite layer; +infinity for a semi-infinite last layer.
  double bottom(int layer) const { return bottom_[layer]; }
  double shearModulus(int layer) const { return shear_[layer]; }
  const Layer& layer(int i) const { return layers_[i]; }
  bool semiInfinite() const { return semiInfinite_; }

  // Solves for every layer's coefficients at parameter m > 0.
  void solve(double m, std::vector<LayerCoefficients>& coefficients);

  // The responses at depth z of `layer` (z within the layer) from the
  // solved coefficients.
  DepthKernel kernelAt(double m, int layer, double z, const LayerCoefficients& k) const;

 private:
  bool finite(int layer) const { return !(semiInfinite_ && layer + 1 == layerCount()); }
  void assemble(double m);

  std::vector<Layer> layers_;
  std::vector<Interface> interfaces_;
  Bottom bottomKind_;
  bool semiInfinite_;
  std::vector<double> top_, bottom_, shear_;
  BandedMatrix matrix_;
  std::vector<double> rhs_;
};

}  // namespace lamso5::converged
