// Where m r >= 25 on the pieces of one length, the Hankel asymptotic
// expansion J(x) = sqrt(2 / (pi x)) (P cos chi - Q sin chi), truncated
// after eight terms of P and of Q at most (the first term left out is
// below 3e-16 there), with cos and sin of m r carried from one piece to the
// next by a rotation through the angle (piece length) r: a few
// multiplications per node instead of a sine, a cosine and two rational
// approximations. The phases are computed afresh every 32 pieces, so
// rounding in the rotation never builds up beyond a few units in the last
// place. Elsewhere the rational approximations of besselJ0 and besselJ1.
#include "converged/grid_bessel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "converged/bessel_functions.h"

namespace lamso5::converged {
namespace {

constexpr double asymptoticFrom = 25;
constexpr int reseedEvery = 32;

// P and Q of order 0 and 1 in powers of y = 1 / x^2 (Q times x).
constexpr double p0[] = {1.0, -0.0703125, 0.112152099609375, -0.5725014209747314, 6.074042001273483,
                         -110.01714026924674, 3038.090510922384, -118838.42625678325};
constexpr double q0[] = {-0.125, 0.0732421875, -0.22710800170898438, 1.7277275025844574, -24.380529699556064,
                         551.3358961220206, -18257.755474293175, 832859.3040162893};
constexpr double p1[] = {1.0, 0.1171875, -0.144195556640625, 0.6765925884246826, -6.883914268109947,
                         121.59789187653587, -3302.2722944808525, 127641.2726461746};
constexpr double q1[] = {0.375, -0.1025390625, 0.2775764465332031, -1.993531733751297, 27.248827311268542,
                         -603.8440767050702, 19718.37591223663, -890297.8767070678};

template <int terms>
double horner(const double (&c)[8], double y) {
  double v = c[terms - 1];
  for (int i = terms - 2; i >= 0; --i) v = v * y + c[i];
  return v;
}

// From cos x and sin x: cos(x - pi/4) = (c + s) / sqrt 2, sin(x - pi/4) =
// (s - c) / sqrt 2, and for order 1 the phase x - 3 pi / 4.
template <int terms>
void asymptotic(double x, double c, double s, double* j0, double* j1) {
  const double inverse = 1 / x, y = inverse * inverse;
  const double amplitude = std::sqrt(inverse / std::numbers::pi);  // sqrt(2/(pi x)) / sqrt 2
  if (j0) *j0 = amplitude * (horner<terms>(p0, y) * (c + s) - horner<terms>(q0, y) * inverse * (s - c));
  if (j1) *j1 = amplitude * (horner<terms>(p1, y) * (s - c) + horner<terms>(q1, y) * inverse * (s + c));
}

// One piece's nodes from `from` on, with as many terms as its smallest
// argument x0 needs: the first term left out, of order 0.4 x^-8, 120
// x^-10, 3300 x^-12, 1e6 x^-16 for 4, 5, 6 and 8 terms, stays below 3e-16
// of the amplitude from x = 100, 60, 40 and 25 on.
void asymptoticPiece(const double* m, double r, int count, const double* c, const double* s, double* j0, double* j1) {
  const double x0 = m[0] * r;
  auto run = [&]<int terms>() {
    for (int i = 0; i < count; ++i) asymptotic<terms>(m[i] * r, c[i], s[i], j0 ? j0 + i : nullptr, j1 ? j1 + i : nullptr);
  };
  if (x0 >= 100) {
    run.operator()<4>();
  } else if (x0 >= 60) {
    run.operator()<5>();
  } else if (x0 >= 40) {
    run.operator()<6>();
  } else {
    run.operator()<8>();
  }
}

}  // namespace

void tabulateBessel(const HankelGrid& grid, double r, int from, int to, double* j0, double* j1) {
  const int n = grid.nodesPerPiece;
  if (to <= from) return;
  if (r == 0) {
    for (int k = 0; k < to - from; ++k) {
      if (j0) j0[k] = 1;
      if (j1) j1[k] = 0;
    }
    return;
  }
  // Direct evaluation up to the first uniform piece that lies wholly in
  // the asymptotic range.
  int piece = grid.firstUniformPiece;
  if (grid.uniformLength == 0) piece = to / n;
  while (piece * n < to && grid.pieceStart[piece] * r < asymptoticFrom) ++piece;
  const int direct = std::min(to, piece * n);
  if (direct > from) besselTable(grid.m.data() + from, r, direct - from, j0, j1);
  const int first = std::max(from, direct) / n;  // `from` starts a piece
  if (first * n >= to) return;
  const double turnCos = std::cos(grid.uniformLength * r), turnSin = std::sin(grid.uniformLength * r);
  double c[maxNodesPerPiece], s[maxNodesPerPiece];
  for (int p = first; p * n < to; ++p) {
    const int base = p * n;
    if ((p - first) % reseedEvery == 0) {
      for (int i = 0; i < n; ++i) {
        c[i] = std::cos(grid.m[base + i] * r);
        s[i] = std::sin(grid.m[base + i] * r);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        const double ci = c[i];
        c[i] = ci * turnCos - s[i] * turnSin;
        s[i] = s[i] * turnCos + ci * turnSin;
      }
    }
    const int offset = base - from;
    asymptoticPiece(grid.m.data() + base, r, std::min(n, to - base), c, s, j0 ? j0 + offset : nullptr,
                    j1 ? j1 + offset : nullptr);
  }
}

}  // namespace lamso5::converged
