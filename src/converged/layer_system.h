// The layered system in the transform domain: for one Hankel parameter m,
// the coefficients of every layer's solution under a unit surface pressure
// transform, and the transformed responses at any depth from them.
#pragma once

#include <array>
#include <vector>

#include "converged/converged_problem.h"

namespace lamso5::converged {

// In layer i (top t_i, bottom b_i, s = m (z - t_i), u = m (b_i - z)) the
// Love strain function is m^-3 J0(m r) [(A + B s) e^-s + (C + D u) e^-u].
// Only decaying exponentials appear, each no larger than 1 inside its
// layer, so no thickness (0.01 or 1000) and no m can overflow, and the
// matrix entries stay of order one at every m.
// Row by row: {m00, m01, m10, m11}.
using Matrix2 = std::array<double, 4>;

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
// moduli, and the per-layer matrices reused for every m.
class LayerSystem {
 public:
  explicit LayerSystem(const Structure& structure);

  int layerCount() const { return static_cast<int>(layers_.size()); }
  double top(int layer) const { return places_[layer].top; }
  // The bottom of a finite layer; +infinity for a semi-infinite last layer.
  double bottom(int layer) const { return places_[layer].bottom; }
  double shearModulus(int layer) const { return places_[layer].shear; }
  const Layer& layer(int i) const { return layers_[i]; }
  bool semiInfinite() const { return semiInfinite_; }

  Bottom bottomKind() const { return bottomKind_; }
  // The interface below `layer` (layer + 1 < layerCount()).
  const Interface& interfaceBelow(int layer) const { return interfaces_[layer]; }
  // Whether the layer has a bottom (all but a semi-infinite last layer).
  bool finite(int layer) const { return !(semiInfinite_ && layer + 1 == layerCount()); }

  // Solves for every layer's coefficients at parameter m > 0.
  void solve(double m, std::vector<LayerCoefficients>& coefficients) const;
  // The same for count parameters at once, in the processor's widest
  // vector lanes: out[k * layerCount() + layer].
  void solveBatch(const double* m, int count, LayerCoefficients* out) const;
  // The surface vertical displacement kernel (per unit pressure transform,
  // the top layer's half-space kernel taken out when `lessHalfSpace`) at
  // count parameters: what a deflection basin integrates. `decays`, when
  // given, holds decays() of these parameters for a structure of the same
  // thicknesses (a grid's, made once for the many structures of a fit).
  void surfaceDeflections(const double* m, int count, bool lessHalfSpace, double* out,
                          const double* decays = nullptr) const;
  // e^(-m_j h_i) of each layer at count parameters, layer by layer: out[i
  // count + j] (0 for a semi-infinite layer).
  void decays(const double* m, int count, double* out) const;

  // Where depthKernels writes: node j of each row at row[j]; radialExtraOverM
  // is radialExtra / m (the J1(m r) / r part of the horizontal stresses).
  struct KernelRows {
    double *vertical, *shear, *radialDisplacement, *verticalDisplacement, *hoop, *radialExtra, *radialExtraOverM;
  };
  // kernelAt at depth z of `layer` for count parameters at once, from
  // solveBatch's coefficients (parameter j's at k[j * layerCount() +
  // layer]), less the top layer's half-space kernel when `lessHalfSpace`
  // (layer 0 only).
  void depthKernels(int layer, double z, bool lessHalfSpace, const double* m, const LayerCoefficients* k, int count,
                    const KernelRows& out) const;

  // Rows of the four fields (vertical stress, shear stress, 2 G m radial
  // and 2 G m vertical displacement) over the coefficients A, B, C, D.
  enum Field { Vertical, Shear, Radial, Deflection, FieldCount };
  using Forms4 = std::array<std::array<double, 4>, FieldCount>;

  // The responses at depth z of `layer` (z within the layer) from the
  // solved coefficients.
  DepthKernel kernelAt(double m, int layer, double z, const LayerCoefficients& k) const;
  // Its vertical displacement alone, what a deflection basin needs.
  double deflectionAt(double m, int layer, double z, const LayerCoefficients& k) const;

  // The constant half of an interface's elimination (see prepareEliminations).
  struct Elimination {
    bool constant = false;                       // false: a spring, solved in full each time
    std::array<std::array<double, 4>, 4> transform{};  // E
    Matrix2 upper{};                             // 1 / u00, u01, -, 1 / u11
    // E applied to the columns that vary with m, split into their constant
    // and linear parts (e, s: the decay and m h of the layer above; eu, u:
    // of the layer below): the upper layer's A column is e fallA, its B
    // column e (fallB + s fallBs); the lower layer's A and B columns are
    // belowA, belowB, its C column eu belowC, its D column eu (belowD + u
    // belowDu).
    using Column = std::array<double, 4>;
    Column fallA{}, fallB{}, fallBs{}, belowA{}, belowB{}, belowC{}, belowD{}, belowDu{};
  };
  const Elimination& elimination(int interface) const { return eliminations_[interface]; }

 private:
  void prepareEliminations();

  std::vector<Layer> layers_;
  std::vector<Interface> interfaces_;
  Bottom bottomKind_;
  bool semiInfinite_;
  // Each layer's top and bottom depth and shear modulus, in one list: a
  // fit makes a layer system for every structure it tries.
  struct Place {
    double top = 0, bottom = 0, shear = 0;
  };
  std::vector<Place> places_;
  std::vector<Elimination> eliminations_;
};

}  // namespace lamso5::converged
