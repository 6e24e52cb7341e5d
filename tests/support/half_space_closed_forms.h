// Closed forms of the elastic half-space under a uniform circular pressure
// (stresses positive in tension, displacements outwards and downwards),
// the independent reference of the engine tests.
#pragma once

namespace lamso5::testsupport {

struct HalfSpaceLoad {
  double pressure, radius, modulus, poisson;
};

// On the load axis at depth z (Timoshenko and Goodier; the displacement
// integrates the Boussinesq point load over the circle).
struct AxisResponse {
  double vertical, radial, w;
};
AxisResponse halfSpaceOnAxis(const HalfSpaceLoad& load, double z);

// On the surface at distance r != radius (complete elliptic integrals for
// the vertical displacement).
struct SurfaceResponse {
  double vertical, radial, hoop, u, w;
};
SurfaceResponse halfSpaceOnSurface(const HalfSpaceLoad& load, double r);

// Stresses and displacements in the X-Y-Z frame.
struct FieldResponse {
  double sxx, syy, szz, sxy, sxz, syz, ux, uy, uz;
};

// The Boussinesq point load of unit force, at a field point (x, y) from the
// load and at depth z (the pressure and radius of `material` unused).
FieldResponse boussinesqPointLoad(const HalfSpaceLoad& material, double x, double y, double z);

// The point load integrated over the loaded circle centred at (0, 0):
// Gauss-Legendre panels in the radius, the periodic trapezoid rule in the
// angle; converged to rounding for points not close to the loaded circle.
FieldResponse integratedCircularLoad(const HalfSpaceLoad& load, double x, double y, double z);

}  // namespace lamso5::testsupport
