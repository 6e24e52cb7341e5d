// Assembly and solution of the layer equations for one Hankel parameter:
// two surface conditions, four conditions at every interface and two at a
// rigid base, in a band matrix (each row touches two adjacent layers).
//
// With f(z) the depth part of the Love function (f = m^-3 [g1(s) + g2(u)],
// g1 = (A + B s) e^-s, g2 = (C + D u) e^-u, s and u measured from the top
// and from the bottom of the layer), the transformed fields are
//   vertical stress      (1-nu) f''' - (2-nu) m^2 f'
//   shear stress          m (nu f'' + (1-nu) m^2 f)
//   2 G radial displ.     m f'
//   2 G vertical displ.   (1-2nu) f'' - 2 (1-nu) m^2 f
// which give the linear forms in (A, B, C, D) of `fieldForms`. Nothing
// divides by 1 - 2 nu, so nu = 0.5 needs no special case.
#include "converged/layer_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lamso5::converged {
namespace {

enum Field { Vertical, Shear, Radial, Deflection, FieldCount };

// Coefficients of A, B, C, D in the four fields at local coordinates s, u
// (e = e^-s, eu = e^-u), per unit of m^0; displacements still carry 2 G m.
using Forms = std::array<std::array<double, 4>, FieldCount>;

Forms fieldForms(double nu, double s, double e, double u, double eu) {
  const double c = 1 - 2 * nu;
  Forms f;
  f[Vertical] = {e, (c + s) * e, -eu, -(c + u) * eu};
  f[Shear] = {e, (s - 2 * nu) * e, eu, (u - 2 * nu) * eu};
  f[Radial] = {-e, (1 - s) * e, eu, -(1 - u) * eu};
  f[Deflection] = {-e, -(2 * c + s) * e, -eu, -(2 * c + u) * eu};
  return f;
}

}  // namespace

LayerSystem::LayerSystem(const Structure& structure)
    : layers_(structure.layers), interfaces_(structure.interfaces), bottomKind_(structure.bottom),
      semiInfinite_(structure.bottom == Bottom::SemiInfinite) {
  const int n = layerCount();
  interfaces_.resize(std::max(0, n - 1));
  double depth = 0;
  for (int i = 0; i < n; ++i) {
    top_.push_back(depth);
    if (finite(i)) depth += layers_[i].thickness;
    bottom_.push_back(finite(i) ? depth : std::numeric_limits<double>::infinity());
    shear_.push_back(layers_[i].modulus / (2 * (1 + layers_[i].poisson)));
  }
  const int unknowns = 4 * n - (semiInfinite_ ? 2 : 0);
  matrix_ = BandedMatrix(unknowns, 5, 5);
  rhs_.assign(unknowns, 0.0);
}

void LayerSystem::assemble(double m) {
  const int n = layerCount();
  matrix_.clear();
  std::fill(rhs_.begin(), rhs_.end(), 0.0);
  const int unknowns = matrix_.size();
  // Columns of the layer's unknowns that exist (C, D only in finite layers).
  auto put = [&](int row, int layer, const std::array<double, 4>& form, double scale) {
    const int count = finite(layer) ? 4 : 2;
    for (int c = 0; c < count; ++c)
      if (4 * layer + c < unknowns) matrix_.at(row, 4 * layer + c) += scale * form[c];
  };
  auto topForms = [&](int i) {
    const double u = finite(i) ? m * layers_[i].thickness : 0.0;
    return fieldForms(layers_[i].poisson, 0, 1, u, finite(i) ? std::exp(-u) : 0.0);
  };
  auto bottomForms = [&](int i) {
    const double s = m * layers_[i].thickness;
    return fieldForms(layers_[i].poisson, s, std::exp(-s), 0, 1);
  };

  const Forms surface = topForms(0);
  put(0, 0, surface[Vertical], 1);
  rhs_[0] = -1;
  put(1, 0, surface[Shear], 1);

  for (int i = 0; i + 1 < n; ++i) {
    const int row = 2 + 4 * i;
    const Forms above = bottomForms(i), below = topForms(i + 1);
    const double gi = shear_[i], gj = shear_[i + 1], g = std::min(gi, gj);
    // Displacement rows scaled by the smaller shear modulus: entries <= 1.
    put(row, i, above[Vertical], 1);
    put(row, i + 1, below[Vertical], -1);
    put(row + 1, i, above[Deflection], g / gi);
    put(row + 1, i + 1, below[Deflection], -g / gj);
    const Interface& joint = interfaces_[i];
    switch (joint.bond) {
      case Bond::Bonded:
        put(row + 2, i, above[Shear], 1);
        put(row + 2, i + 1, below[Shear], -1);
        put(row + 3, i, above[Radial], g / gi);
        put(row + 3, i + 1, below[Radial], -g / gj);
        break;
      case Bond::Frictionless:
        put(row + 2, i, above[Shear], 1);
        put(row + 3, i + 1, below[Shear], 1);
        break;
      case Bond::Spring: {
        // tau = k (u_below - u_above), u = radial form / (2 G m); divided
        // by 1 + kappa so that the row tends to the bonded one as k grows
        // and to the frictionless one as k vanishes.
        const double kappa = joint.stiffness / (2 * m * g);
        const double w = 1 / (1 + kappa);
        put(row + 2, i, above[Shear], 1);
        put(row + 2, i + 1, below[Shear], -1);
        put(row + 3, i, above[Shear], w);
        put(row + 3, i, above[Radial], w * kappa * g / gi);
        put(row + 3, i + 1, below[Radial], -w * kappa * g / gj);
        break;
      }
    }
  }
  if (!semiInfinite_) {
    const int row = 2 + 4 * (n - 1);
    const Forms base = bottomForms(n - 1);
    put(row, n - 1, base[Deflection], 1);
    put(row + 1, n - 1, bottomKind_ == Bottom::RigidFullFriction ? base[Radial] : base[Shear], 1);
  }
}

void LayerSystem::solve(double m, std::vector<LayerCoefficients>& coefficients) {
  assemble(m);
  matrix_.solve(rhs_);
  const int n = layerCount();
  coefficients.resize(n);
  for (int i = 0; i < n; ++i) {
    const double* x = &rhs_[4 * i];
    coefficients[i] = finite(i) ? LayerCoefficients{x[0], x[1], x[2], x[3]} : LayerCoefficients{x[0], x[1], 0, 0};
  }
}

DepthKernel LayerSystem::kernelAt(double m, int layer, double z, const LayerCoefficients& k) const {
  const double nu = layers_[layer].poisson;
  const double s = m * (z - top_[layer]);
  const double e = std::exp(-s);
  double u = 0, eu = 0;
  if (finite(layer)) {
    u = m * (bottom_[layer] - z);
    eu = std::exp(-u);
  }
  const Forms f = fieldForms(nu, s, e, u, eu);
  auto apply = [&](Field field) {
    const auto& r = f[field];
    return r[0] * k.a + r[1] * k.b + r[2] * k.c + r[3] * k.d;
  };
  const double twoGm = 2 * shear_[layer] * m;
  DepthKernel out;
  out.vertical = apply(Vertical);
  out.shear = apply(Shear);
  out.radialExtra = apply(Radial);
  out.radialDisplacement = out.radialExtra / twoGm;
  out.verticalDisplacement = apply(Deflection) / twoGm;
  out.hoop = 2 * nu * (k.b * e - k.d * eu);
  return out;
}

}  // namespace lamso5::converged
