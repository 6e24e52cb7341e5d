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

}  // namespace lamso5::testsupport
