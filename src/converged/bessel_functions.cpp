// J0 and J1 from Boost.Math's rational approximations (Cody-style minimax
// forms, about one unit in the last place), instantiated for double: the
// public entry points promote to long double by default, several times
// slower for no gain at the accuracy the engine needs.
#include "converged/bessel_functions.h"

#include <boost/math/special_functions/detail/bessel_j0.hpp>
#include <boost/math/special_functions/detail/bessel_j1.hpp>

namespace lamso5::converged {

double besselJ0(double x) { return boost::math::detail::bessel_j0(x); }

double besselJ1(double x) { return boost::math::detail::bessel_j1(x); }

}  // namespace lamso5::converged
