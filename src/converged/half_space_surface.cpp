// Closed forms of the loaded half-space surface, obtained from the transform
// integrals int J0(mr) J1(ma) dm (1/a, 1/(2a), 0 inside, on, outside the
// circle), int J1(mr) J1(ma) / m dm (r/(2a) inside, a/(2r) outside) and
// int J0(mr) J1(ma) / m dm (elliptic integrals); and the complete elliptic
// integrals that these and the closed forms at depth take.
#include "converged/half_space_surface.h"

#include <cmath>
#include <numbers>

namespace lamso5::converged {

// Bulirsch's cel(k', p, a, b) = int (a cos^2 + b sin^2) / ((cos^2 + p sin^2)
// Delta), by his arithmetic-geometric iteration (quadratic: five or six
// steps), for B and D at p = 1 and for J at p = 1 - n, which share the
// iteration on k'. `oneMinusN` must be positive.
CompleteIntegrals completeIntegrals(double complement, double oneMinusN) {
  double qc = std::sqrt(complement), e = qc, em = 1;
  double pp = 1, ab = 1, bb = 0, ad = 0, bd = 1;          // p = 1: (a, b) = (1, 0) and (0, 1)
  double pn = std::sqrt(oneMinusN), aj = 0, bj = 1 / pn;  // p = 1 - n: (0, 1)
  for (int step = 0; step < 40; ++step) {
    const double g1 = e / pp, gn = e / pn;
    double f = ab;
    ab += bb / pp;
    bb = 2 * (bb + f * g1);
    f = ad;
    ad += bd / pp;
    bd = 2 * (bd + f * g1);
    pp += g1;
    f = aj;
    aj += bj / pn;
    bj = 2 * (bj + f * gn);
    pn += gn;
    const double g = em;
    em += qc;
    if (std::fabs(g - qc) <= 1e-9 * g) break;  // the next step would be within 1e-18
    qc = 2 * std::sqrt(e);
    e = qc * em;
  }
  const double h = std::numbers::pi / 2 / em;
  return {h * (bb + ab * em) / (em + pp), h * (bd + ad * em) / (em + pp), h * (bj + aj * em) / (em + pn)};
}

AxisymmetricResponse halfSpaceSurface(double r, double a, double modulus, double nu) {
  AxisymmetricResponse out;
  const double c = 1 - 2 * nu;
  const double deflectionScale = 4 * (1 - nu * nu) / (std::numbers::pi * modulus);
  const double radialScale = -c * (1 + nu) / (2 * modulus);
  if (r < a) {
    out.vertical = -1;
    out.radial = out.hoop = -(1 + 2 * nu) / 2;
    out.u = radialScale * r;
    // E = B + k'^2 D.
    const double k = r / a, complement = (1 - k) * (1 + k);
    const CompleteIntegrals integrals = completeIntegrals(complement, 1);
    out.w = deflectionScale * a * (integrals.b + complement * integrals.d);
  } else if (r > a) {
    const double k = a / r;
    out.radial = c * k * k / 2;
    out.hoop = -out.radial;
    out.u = radialScale * a * k;
    // E - k'^2 K = k^2 B, without the cancellation of the difference far out.
    const CompleteIntegrals integrals = completeIntegrals((1 - k) * (1 + k), 1);
    out.w = deflectionScale * r * k * k * integrals.b;
  } else {
    out.vertical = -0.5;
    out.radial = -nu;
    out.hoop = -0.5;
    out.u = radialScale * a;
    out.w = deflectionScale * a;
  }
  return out;
}

}  // namespace lamso5::converged
