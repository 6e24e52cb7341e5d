// The layer equations for one Hankel parameter: two surface conditions,
// four at every interface and two at a rigid base, solved layer by layer
// (the arithmetic is in layer_solver-inl.h, shared with the vector lanes).
#include "converged/layer_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "converged/layer_lanes.h"

#define LAMSO5_LANES_NAMESPACE scalar
#include "converged/layer_solver-inl.h"
#undef LAMSO5_LANES_NAMESPACE

namespace lamso5::converged {
namespace {

using Forms = LayerSystem::Forms4;
using enum LayerSystem::Field;
using scalar::fieldForms;

}  // namespace

LayerSystem::LayerSystem(const Structure& structure)
    : layers_(structure.layers), interfaces_(structure.interfaces), bottomKind_(structure.bottom),
      semiInfinite_(structure.bottom == Bottom::SemiInfinite) {
  const int n = layerCount();
  interfaces_.resize(std::max(0, n - 1));
  places_.reserve(n);
  double depth = 0;
  for (int i = 0; i < n; ++i) {
    const double top = depth;
    if (finite(i)) depth += layers_[i].thickness;
    places_.push_back({top, finite(i) ? depth : std::numeric_limits<double>::infinity(),
                       layers_[i].modulus / (2 * (1 + layers_[i].poisson))});
  }
  prepareEliminations();
}

// The first two columns of an interface's system, the rising
// coefficients of the layer above at its bottom, do not depend on m unless
// the interface is a spring (whose stiffness enters as k / m). Their two
// elimination steps, with the pivots chosen on those constant values, are
// done here once: E X = [U; 0].
void LayerSystem::prepareEliminations() {
  const int n = layerCount();
  eliminations_.assign(std::max(0, n - 1), {});
  // The constant columns do not depend on m; any parameter gives them.
  const scalar::Solver<double> probe(*this, 1.0);
  for (int i = 0; i + 1 < n; ++i) {
    Elimination& el = eliminations_[i];
    el.constant = interfaces_[i].bond != Bond::Spring;
    if (!el.constant) continue;
    Forms4 upper, lower;
    probe.interfaceRows(i, upper, lower);
    std::array<std::array<double, 2>, 4> x;
    for (int row = 0; row < 4; ++row) x[row] = {upper[row][2], upper[row][3]};
    std::array<std::array<double, 4>, 4> e{};
    for (int row = 0; row < 4; ++row) e[row][row] = 1;
    scalar::eliminate(x, e, 2);
    el.transform = e;
    // U as 1 / u00, u01, 1 / u11: the solves multiply instead of divide.
    el.upper = {1 / x[0][0], x[0][1], 0, 1 / x[1][1]};
    // The forms are linear in s for e = 1 and in u for eu = 1: two probes
    // give each varying column's constant and linear parts.
    auto rowsAt = [&](double s, double u, Forms4& up, Forms4& down) {
      probe.rowsOf(i, fieldForms<double>(layers_[i].poisson, s, 1.0, 0.0, 1.0),
                   fieldForms<double>(layers_[i + 1].poisson, 0.0, 1.0, u, 1.0), up, down);
    };
    auto transformed = [&](const Forms4& rows, int column) {
      Elimination::Column out{};
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) out[r] += e[r][k] * rows[k][column];
      return out;
    };
    Forms4 up0, down0, up1, down1;
    rowsAt(0, 0, up0, down0);
    rowsAt(1, 1, up1, down1);
    el.fallA = transformed(up0, 0);
    el.fallB = transformed(up0, 1);
    el.belowA = transformed(down0, 0);
    el.belowB = transformed(down0, 1);
    el.belowC = transformed(down0, 2);
    el.belowD = transformed(down0, 3);
    const Elimination::Column fallB1 = transformed(up1, 1), belowD1 = transformed(down1, 3);
    for (int r = 0; r < 4; ++r) {
      el.fallBs[r] = fallB1[r] - el.fallB[r];
      el.belowDu[r] = belowD1[r] - el.belowD[r];
    }
  }
}

void LayerSystem::solve(double m, std::vector<LayerCoefficients>& coefficients) const {
  coefficients.resize(layerCount());
  scalar::Solver<double>(*this, m).run([&](int i, double a, double b, double c, double d) {
    coefficients[i] = {a, b, c, d};
    return true;
  });
}

void LayerSystem::solveBatch(const double* m, int count, LayerCoefficients* out) const {
  if (count > 0) solveInLanes(*this, m, count, out);
}

void LayerSystem::surfaceDeflections(const double* m, int count, bool lessHalfSpace, double* out,
                                     const double* decays) const {
  if (count > 0) surfaceDeflectionsInLanes(*this, m, count, lessHalfSpace, out, decays);
}

void LayerSystem::decays(const double* m, int count, double* out) const {
  if (count > 0) decaysInLanes(*this, m, count, out);
}

void LayerSystem::depthKernels(int layer, double z, bool lessHalfSpace, const double* m, const LayerCoefficients* k,
                               int count, const KernelRows& out) const {
  if (count > 0) depthKernelsInLanes(*this, layer, z, lessHalfSpace, m, k, count, out);
}

namespace {

// The exponentials of depth z in a layer: e^-s from its top, e^-u from its
// bottom (none below a semi-infinite layer's top). At a layer's top or
// bottom one exponential is 1: no need to call exp.
struct LocalDecay {
  double s = 0, e = 1, u = 0, eu = 0;
};

LocalDecay localDecay(double m, double z, double top, double bottom, bool finite) {
  LocalDecay d;
  d.s = m * (z - top);
  d.e = d.s == 0 ? 1.0 : std::exp(-d.s);
  if (finite) {
    d.u = m * (bottom - z);
    d.eu = d.u == 0 ? 1.0 : std::exp(-d.u);
  }
  return d;
}

}  // namespace

DepthKernel LayerSystem::kernelAt(double m, int layer, double z, const LayerCoefficients& k) const {
  const double nu = layers_[layer].poisson;
  const LocalDecay d = localDecay(m, z, top(layer), bottom(layer), finite(layer));
  const Forms f = fieldForms(nu, d.s, d.e, d.u, d.eu);
  auto apply = [&](Field field) {
    const auto& r = f[field];
    return r[0] * k.a + r[1] * k.b + r[2] * k.c + r[3] * k.d;
  };
  const double twoGm = 2 * shearModulus(layer) * m;
  DepthKernel out;
  out.vertical = apply(Vertical);
  out.shear = apply(Shear);
  out.radialExtra = apply(Radial);
  out.radialDisplacement = out.radialExtra / twoGm;
  out.verticalDisplacement = apply(Deflection) / twoGm;
  out.hoop = 2 * nu * (k.b * d.e - k.d * d.eu);
  return out;
}

double LayerSystem::deflectionAt(double m, int layer, double z, const LayerCoefficients& k) const {
  const double c2 = 2 * (1 - 2 * layers_[layer].poisson);
  const LocalDecay d = localDecay(m, z, top(layer), bottom(layer), finite(layer));
  // The deflection row of fieldForms.
  const double twoG = -(k.a + (c2 + d.s) * k.b) * d.e - (k.c + (c2 + d.u) * k.d) * d.eu;
  return twoG / (2 * shearModulus(layer) * m);
}

}  // namespace lamso5::converged
