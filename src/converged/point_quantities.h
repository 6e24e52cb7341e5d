// The 27 result quantities of a point from its stresses and displacements
// in the X-Y-Z frame and the elastic constants of its layer.
#pragma once

#include <vector>

#include "converged/converged_problem.h"
#include "converged/half_space_surface.h"
#include "converged/principal_lanes.h"

namespace lamso5::converged {

struct FieldValues {
  double sxx = 0, syy = 0, szz = 0, sxy = 0, sxz = 0, syz = 0;
  double ux = 0, uy = 0, uz = 0;
};

// Adds a circular load's axisymmetric response (per unit pressure) at the
// offset (dx, dy) from its centre: the radial and tangential components
// turned into the X-Y frame.
void addCircularLoad(FieldValues& field, const AxisymmetricResponse& response, double pressure, double dx, double dy);
// The same with the distance hypot(dx, dy) known; inline, for the loops
// that superpose many loads at many points.
inline void addCircularLoad(FieldValues& f, const AxisymmetricResponse& r, double pressure, double dx, double dy,
                            double distance) {
  if (distance == 0) {
    f.sxx += pressure * r.radial;
    f.syy += pressure * r.hoop;
    f.szz += pressure * r.vertical;
    f.uz += pressure * r.w;
    return;
  }
  const double c = dx / distance, s = dy / distance;
  f.sxx += pressure * (c * c * r.radial + s * s * r.hoop);
  f.syy += pressure * (s * s * r.radial + c * c * r.hoop);
  f.szz += pressure * r.vertical;
  f.sxy += pressure * (r.radial - r.hoop) * c * s;
  f.sxz += pressure * c * r.shear;
  f.syz += pressure * s * r.shear;
  f.ux += pressure * c * r.u;
  f.uy += pressure * s * r.u;
  f.uz += pressure * r.w;
}

// Principal stresses largest first, principal shear stresses
// (PS1-PS3)/2, (PS1-PS2)/2, (PS2-PS3)/2, strains by Hooke's law, shear
// strains as engineering strains (stress / G), principal strains and
// principal shear strains likewise.
Quantities pointQuantities(const FieldValues& field, double modulus, double nu);
// The same with the principal stresses known (largest first).
Quantities pointQuantities(const FieldValues& field, double modulus, double nu, const std::array<double, 3>& principal);

// Eigenvalues of a symmetric 3 x 3 matrix, largest first.
std::array<double, 3> principalValues(double xx, double yy, double zz, double xy, double xz, double yz);
// The same for n matrices at once, into first, second and third (n each):
// the closed form in vector lanes, rotations where two values nearly
// coincide. `flags` is scratch.
void principalValues(const SymmetricStates& states, std::size_t n, double* first, double* second, double* third,
                     std::vector<unsigned char>& flags);

}  // namespace lamso5::converged
