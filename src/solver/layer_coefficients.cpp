// Layer coefficients in the transform domain. The surface conditions are
// carried down through every bonded interface as 2 x 2 blocks; summing the
// products over all selections of image layers gives a 2 x 2 surface system
// whose solution fixes the bottom layer, and the interface blocks then give
// every layer above it.
#include "solver/layer_coefficients.h"

#include <cmath>

#include "solver/single_precision.h"

namespace lamso5::solver {
namespace {

// Row r of the interface blocks as the 2 x 2 block [[c0, c2], [c1, c3]].
Matrix2 interfaceBlock(const LayerSystemTables& tables, int row) {
  const auto& r = tables.interfaceBlocks[row];
  return {{{r[0], r[2]}, {r[1], r[3]}}};
}

// Sums each entry in double and rounds once to single. The order of the factors matters: callers
// put the blocks nearer the surface on the left.
Matrix2 multiply(const Matrix2& a, const Matrix2& b) {
  Matrix2 c;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) c[i][j] = toFloat(double(a[i][0]) * b[0][j] + double(a[i][1]) * b[1][j]);
  return c;
}

// Block row r applied to the coefficient pair (p, q).
struct Pair {
  float first;
  float second;
};
// Uses the same column-wise layout as interfaceBlock, so back substitution and the surface system
// read one block alike.
Pair applyBlock(const LayerSystemTables& tables, int row, float p, float q) {
  const auto& r = tables.interfaceBlocks[row];
  return {toFloat(double(r[0]) * p + double(r[2]) * q), toFloat(double(r[1]) * p + double(r[3]) * q)};
}

// The solver:: qualifier is needed: inside this function the plain name finds this overload and
// hides the one that takes a StructureBottom.
bool hasRigidBase(const SolverWorkArea& work) { return solver::hasRigidBase(work.bottom); }

// A semi-infinite bottom layer has no image: the selections that hold its
// doubled thickness (the odd ones, its digit being the lowest) are skipped.
int selectionStride(StructureBottom bottom) { return solver::hasRigidBase(bottom) ? 1 : 2; }

// Computes what does not depend on m for the interface between layers i and i + 1. Two equal
// layers are a useful check: ratio is 1, blocks 4i and 4i + 3 become the identity and every
// interface constant is 0, so the coefficients pass through unchanged.
void prepareInterface(SolverWorkArea& work, int i) {
  LayerSystemTables& t = work.layerTables;
  const double vi = work.poissonRatio[i];
  const double vj = work.poissonRatio[i + 1];
  const double depth = work.bottomDepth[i];
  const float f = toFloat(1.0 / ((1.0 - vi) * 4.0));
  // The ratio of the shear moduli, upper layer over lower. With equal Poisson's ratios and moduli
  // of 400 over 100 it is 4; at a Poisson's ratio of 0.5, f is then 0.5 and both diagonal entries
  // below are 2.5.
  const float ratio = toFloat((1.0 + vj) * work.modulus[i] / ((1.0 + vi) * work.modulus[i + 1]));
  const int k = 4 * i;
  // Blocks 4i and 4i + 3 differ only in entry 2, which depends on m and is left to setLayerBlocks;
  // the other three entries are set here once.
  t.interfaceBlocks[k][0] = t.interfaceBlocks[k + 3][0] = toFloat((3.0 - 4.0 * vi + ratio) * f);
  t.interfaceBlocks[k][3] = t.interfaceBlocks[k + 3][3] = toFloat((1.0 + (3.0 - 4.0 * vj) * ratio) * f);
  t.interfaceBlocks[k][1] = t.interfaceBlocks[k + 3][1] = 0.0f;
  auto& u = t.interfaceConstants[i];
  u[0] = toFloat(2.0 * depth * (1.0 - 2.0 * vi + (2.0 * vj - 1.0) * ratio) * f);
  u[1] = toFloat((1.0 - 4.0 * vi) * (1.0 - ratio) * f);
  u[2] = toFloat(4.0 * depth * (vj - vi) * (1.0 - ratio) * f);
  u[3] = toFloat((1.0 - 4.0 * vj) * (1.0 - ratio) * f);
  u[4] = toFloat((1.0 + 2.0 * vj * (4.0 * vi - 3.0) - (1.0 + 2.0 * vi * (4.0 * vj - 3.0)) * ratio) * f);
  u[5] = toFloat((1.0 - 2.0 * vj * (4.0 * vi - 1.0) - (1.0 - 2.0 * vi * (4.0 * vj - 1.0)) * ratio) * f);
  // Comes before u[6] and u[7], which are built from its rounded value.
  u[8] = toFloat(-2.0 * (1.0 - ratio) * f);
  u[6] = toFloat(-double(u[8]) * depth);
  u[7] = toFloat(-double(u[8]) * depth * depth);
}

// Constants of the full-friction base; setBaseBlocks does not read them for the other rigid base.
// For a Poisson's ratio of 0.35, s is 1.6 and b[0], b[1], b[2] are -0.25, -0.75 and 1.25; a depth
// of 10 then makes b[3] 12.5 and b[4] 125.
void prepareRigidBase(SolverWorkArea& work) {
  auto& b = work.layerTables.baseConstants;
  const double vb = work.poissonRatio[work.layerCount - 1];
  const double depth = work.bottomDepth[work.finiteLayerCount - 1];
  const float s = toFloat(3.0 - 4.0 * vb);
  b[0] = toFloat((1.0 - 4.0 * vb) / s);
  b[1] = toFloat(4.0 * (2.0 * vb - 1.0) / s);
  b[2] = toFloat(2.0 / s);
  b[3] = toFloat(double(b[2]) * depth);
  b[4] = toFloat(double(b[3]) * depth);
}

// Builds the block that turns the bottom layer's A and B into its C and D, without the decay
// factor exp(-2 m depth), which solveLayerCoefficients applies.
void setBaseBlocks(SolverWorkArea& work, float m, float u) {
  LayerSystemTables& t = work.layerTables;
  const auto& b = t.baseConstants;
  if (work.bottom == StructureBottom::RigidFullFriction) {
    t.baseBlock = {{{toFloat(b[0] - double(m) * b[3]), toFloat(double(u) * b[1] - double(m) * b[4])},
                    {toFloat(double(m) * b[2]), toFloat(b[0] + double(m) * b[3])}}};
  } else {
    const float depth = work.bottomDepth[work.finiteLayerCount - 1];
    // Without full friction the relation is C = -(A + 2 depth B) and D = B, before the decay
    // factor.
    t.baseBlock = {{{-1.0f, toFloat(-2.0 * depth)}, {0.0f, 1.0f}}};
  }
  // Folding the base into the last interface's two image blocks lets the surface system keep the
  // bottom layer's A and B as its only unknowns.
  t.baseRows[0] = multiply(interfaceBlock(t, t.lastInterfaceRow + 1), t.baseBlock);
  t.baseRows[1] = multiply(interfaceBlock(t, t.lastInterfaceRow + 3), t.baseBlock);
}

// The four blocks of every interface as one selection uses them: entry
// [i][q] is block row 4i + q, except that the bottom layer's image (odd q at
// the last interface) goes through the rigid base.
using SelectionBlocks = std::array<std::array<Matrix2, 4>, MaxInterfaces>;

// Copies the blocks of the current m, so it has to follow setLayerBlocks for that m.
void collectSelectionBlocks(const SolverWorkArea& work, SelectionBlocks& blocks) {
  const LayerSystemTables& t = work.layerTables;
  for (int i = 0; i < work.interfaceCount; ++i)
    for (int q = 0; q < 4; ++q) blocks[i][q] = interfaceBlock(t, 4 * i + q);
  if (hasRigidBase(work)) {
    blocks[work.interfaceCount - 1][1] = t.baseRows[0];
    blocks[work.interfaceCount - 1][3] = t.baseRows[1];
  }
}

void storeCoefficients(SolverWorkArea& work, int layer, int slot, float a, float b, float c, float d) {
  auto& row = work.layerCoefficients[layer];
  row[slot] = a;
  row[slot + 1] = b;
  row[slot + 2] = c;
  row[slot + 3] = d;
}

}  // namespace

// Needs at least one interface, since the last one is indexed directly. It must run again when
// moduli, Poisson's ratios or depths change, and before setLayerBlocks, which completes these
// tables for each m.
void prepareLayerSystem(SolverWorkArea& work) {
  LayerSystemTables& t = work.layerTables;
  const int interfaces = work.interfaceCount;
  for (int i = 0; i < interfaces; ++i) prepareInterface(work, i);
  t.digitWeight[interfaces - 1] = 1;
  // Each weight is twice the next, not four times, so neighbouring base-4 digits share a bit: the
  // layer between two interfaces is either direct or image for both. Four interfaces give 8, 4, 2,
  // 1.
  for (int i = interfaces - 2; i >= 0; --i) t.digitWeight[i] = 2 * t.digitWeight[i + 1];
  t.lastInterfaceRow = 4 * (interfaces - 1);
  t.pathCount = work.imageCount / 2;
  const double v1 = work.poissonRatio[0];
  // Only the second columns are constant; setLayerBlocks writes the first ones, which are m or -m.
  t.surfaceBlocks[0][1] = toFloat(-2.0 * v1);
  t.surfaceBlocks[1][1] = toFloat(2.0 * v1);
  t.surfaceBlocks[2][1] = toFloat(2.0 * v1 - 1.0);
  t.surfaceBlocks[3][1] = toFloat(2.0 * v1 - 1.0);
  if (hasRigidBase(work)) prepareRigidBase(work);
}

// Needs m above 0, because of 1 / m. Block 4i + 3 is block 4i with the sign of m reversed, and 4i
// + 2 is 4i + 1 likewise, so a change to one formula must be mirrored in its partner.
void setLayerBlocks(SolverWorkArea& work, float m) {
  LayerSystemTables& t = work.layerTables;
  const float u = 1.0f / m;
  const double dm = m;
  for (int i = 0; i < work.interfaceCount; ++i) {
    const auto& c = t.interfaceConstants[i];
    const int k = 4 * i;
    t.interfaceBlocks[k][2] = toFloat(c[0] + double(u) * c[4]);
    t.interfaceBlocks[k + 3][2] = toFloat(c[0] - double(u) * c[4]);
    t.interfaceBlocks[k + 1] = {toFloat(c[1] + dm * c[6]), toFloat(dm * c[8]),
                                toFloat(c[2] + dm * c[7] + double(u) * c[5]), toFloat(c[3] - dm * c[6])};
    t.interfaceBlocks[k + 2] = {toFloat(c[1] - dm * c[6]), toFloat(-dm * c[8]),
                                toFloat(c[2] - dm * c[7] - double(u) * c[5]), toFloat(c[3] + dm * c[6])};
  }
  t.surfaceBlocks[0][0] = m;
  t.surfaceBlocks[1][0] = m;
  t.surfaceBlocks[2][0] = -m;
  t.surfaceBlocks[3][0] = m;
  // Comes last because the base rows are products with the last interface's blocks, which must
  // already belong to this m.
  if (hasRigidBase(work)) setBaseBlocks(work, m, u);
}

// Adds up, over the selections, the surface block times one block per interface, weighted by
// exp(-m imageSum). The sum acts on the bottom layer's A and B.
void assembleSurfaceSystem(SolverWorkArea& work, float m) {
  LayerSystemTables& t = work.layerTables;
  const int interfaces = work.interfaceCount;
  const int step = selectionStride(work.bottom);
  SelectionBlocks blocks;
  collectSelectionBlocks(work, blocks);
  // kept[i] is W0 x Blk(q0) x ... x Blk(qi) of the last selection multiplied
  // out; a selection recomputes only from its first differing interface.
  std::array<Matrix2, MaxInterfaces> kept;
  std::array<int, MaxInterfaces> keptRow{};
  Matrix2 sum{};
  int selection = 0;  // 0-based index into imageSum
  // The first pass starts from the surface terms of the top layer's A and B, the second from those
  // of its C and D. The selection index runs on between passes instead of restarting.
  for (int pass = 0; pass < 2; ++pass) {
    const Matrix2 start = {{{t.surfaceBlocks[pass][0], t.surfaceBlocks[pass][1]},
                            {t.surfaceBlocks[pass + 2][0], t.surfaceBlocks[pass + 2][1]}}};
    int validCount = 0;  // leading entries of kept that belong to this pass
    for (int n = 0; n < t.pathCount; ++n, selection += step) {
      const double exponent = double(m) * work.imageSum[selection];
      // A skipped selection leaves kept and keptRow alone, so the next one is compared with the
      // last selection really multiplied out.
      if (exponent > work.exponentLimit) continue;
      std::array<int, MaxInterfaces> row;
      int from = validCount;
      // Runs downwards so that from ends at the first interface that differs. With three
      // interfaces, going from selection 0 to 1 changes the rows from 0, 0, 0 to 0, 0, 1, and only
      // the last product is redone.
      for (int i = interfaces - 1; i >= 0; --i) {
        // Takes two adjacent bits: the high one picks the image in the layer above the interface,
        // the low one in the layer below. For three interfaces, selection 5 gives rows 1, 2, 1.
        row[i] = (selection / t.digitWeight[i]) % 4;
        if (i < validCount && row[i] != keptRow[i]) from = i;
      }
      for (int i = from; i < interfaces; ++i) {
        keptRow[i] = row[i];
        kept[i] = multiply(i == 0 ? start : kept[i - 1], blocks[i][row[i]]);
      }
      validCount = interfaces;
      const double weight = std::exp(-exponent);
      const Matrix2& p = kept[interfaces - 1];
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) sum[r][c] = toFloat(sum[r][c] + weight * p[r][c]);
    }
  }
  t.systemMatrix = sum;
}

// Solves the surface system for the right-hand side (0, 1 / m^2), which gives A and B of the
// bottom layer, then works upwards. It needs the blocks and systemMatrix of the same m.
void solveLayerCoefficients(SolverWorkArea& work, float m, int slot) {
  const LayerSystemTables& t = work.layerTables;
  const Matrix2& s = t.systemMatrix;
  const double u = 1.0f / m;
  const int bottom = work.layerCount - 1;
  float a = toFloat(-u * s[0][1] * u / (double(s[0][0]) * s[1][1] - double(s[1][0]) * s[0][1]));
  // The first equation has a zero right-hand side, so B follows from A alone.
  float b = toFloat(double(s[0][0]) * a / -double(s[0][1]));
  float c = 0.0f;
  float d = 0.0f;
  if (hasRigidBase(work)) {
    const double x = 2.0 * m * work.bottomDepth[work.finiteLayerCount - 1];
    // Beyond the limit the base's effect has decayed away, and C and D stay 0.
    if (x <= work.exponentLimit) {
      const float g = toFloat(std::exp(-x));
      const Matrix2& bb = t.baseBlock;
      c = toFloat((double(bb[0][0]) * a + double(bb[0][1]) * b) * g);
      d = toFloat((double(bb[1][0]) * a + double(bb[1][1]) * b) * g);
    }
  }
  storeCoefficients(work, bottom, slot, a, b, c, d);
  for (int layer = bottom - 1; layer >= 0; --layer) {
    const int k = 4 * layer;
    const double x = 2.0 * m * work.bottomDepth[layer];
    const float below[4] = {a, b, c, d};
    Pair ab = applyBlock(t, k, below[0], below[1]);
    Pair cd = {0.0f, 0.0f};
    // C and D of a layer carry the factor exp(-2 m depth) of its own lower boundary. Past the
    // limit they stay 0, and the division by g below is avoided.
    if (x <= work.exponentLimit) {
      const float g = toFloat(std::exp(-x));
      const Pair grown = applyBlock(t, k + 2, below[0], below[1]);
      cd = {toFloat(double(g) * grown.first), toFloat(double(g) * grown.second)};
      // A zero C stands for no image part in the layer below, as over a semi-infinite bottom or
      // after a cut-off.
      if (below[2] != 0.0f) {
        const Pair up = applyBlock(t, k + 1, below[2], below[3]);
        // Dividing by g swaps the lower layer's decay for the difference between the two. With m =
        // 1 and boundaries at 2 and 5, exp(-10) / exp(-4) leaves exp(-6), so the term remains
        // small.
        ab = {toFloat(ab.first + up.first / double(g)), toFloat(ab.second + up.second / double(g))};
        const Pair down = applyBlock(t, k + 3, below[2], below[3]);
        cd = {toFloat(double(cd.first) + down.first), toFloat(double(cd.second) + down.second)};
      }
    }
    a = ab.first;
    b = ab.second;
    c = cd.first;
    d = cd.second;
    storeCoefficients(work, layer, slot, a, b, c, d);
  }
}

void solveSingleLayer(SolverWorkArea& work) {
  const double v = work.poissonRatio[0];
  const double h = work.bottomDepth[0];
  const bool rigid = hasRigidBase(work);
  const bool fullFriction = work.bottom == StructureBottom::RigidFullFriction;
  for (int k = 0; k < AbscissaCount; ++k) {
    const float m = work.abscissa[k] / work.scaleLength;
    const double dm = m;
    const double u = 1.0f / m;
    const double exponent = dm * work.imageSum[1];
    // Without a base, or with its image decayed, the surface system has a closed solution: A = -2v
    // / m^3 and B = -1 / m^2. For v = 0.35 and m = 2 they are -0.0875 and -0.25.
    if (!rigid || exponent > work.exponentLimit) {
      // The half-space.
      storeCoefficients(work, 0, 4 * k, toFloat(-(u * u) * 2.0 * v * u), toFloat(-(u * u)), 0.0f, 0.0f);
      continue;
    }
    const double g = toFloat(std::exp(-exponent));
    const double s = 3.0 - 4.0 * v;
    float b11 = 0, b12 = 0, b21 = 0, b22 = 0;
    float s11, s12, s21, s22;
    // Here g is already multiplied into b11 to b22, so C and D below take no further factor; the
    // other branch applies g when it forms C and D.
    if (fullFriction) {
      b11 = toFloat((1.0 - 4.0 * v - 2.0 * dm * h) / s * g);
      b12 = toFloat((4.0 * (2.0 * v - 1.0) - 2.0 * dm * dm * h * h) / s * u * g);
      b21 = toFloat(2.0 * dm / s * g);
      b22 = toFloat((2.0 * dm * h + 1.0 - 4.0 * v) / s * g);
      s11 = toFloat(dm * b11 + 2.0 * v * b21 + dm);
      s12 = toFloat(-2.0 * v + dm * b12 + 2.0 * v * b22);
      s21 = toFloat(dm * b11 + (2.0 * v - 1.0) * b21 - dm);
      s22 = toFloat(dm * b12 + (2.0 * v - 1.0) + (2.0 * v - 1.0) * b22);
    } else {
      s11 = toFloat(dm - dm * g);
      s12 = toFloat(-2.0 * v + (2.0 * v - 2.0 * h * dm) * g);
      s21 = toFloat(-dm - dm * g);
      s22 = toFloat((2.0 * v - 1.0 - 2.0 * h * dm) * g + (2.0 * v - 1.0));
    }
    // The same elimination as in solveLayerCoefficients, with s11 to s22 as the surface system.
    const float a = toFloat(-(double(s12) * u * u) / (double(s22) * s11 - double(s12) * s21));
    const float b = toFloat(double(s11) * a / -double(s12));
    float c, d;
    if (fullFriction) {
      c = toFloat(double(b11) * a + double(b12) * b);
      d = toFloat(double(b21) * a + double(b22) * b);
    } else {
      c = toFloat(-(2.0 * h * b + a) * g);
      d = toFloat(double(b) * g);
    }
    storeCoefficients(work, 0, 4 * k, a, b, c, d);
  }
}

// A single layer has no interface, which prepareLayerSystem requires, hence the separate path.
void solveAllLayerCoefficients(SolverWorkArea& work) {
  if (work.layerCase == LayerCase::SingleLayer) {
    solveSingleLayer(work);
    return;
  }
  prepareLayerSystem(work);
  for (int k = 0; k < AbscissaCount; ++k) {
    const float m = work.abscissa[k] / work.scaleLength;
    // The tables hold one m at a time, so these three calls must keep their order and finish
    // before the next abscissa. Each abscissa fills its own four columns, from 4k.
    setLayerBlocks(work, m);
    assembleSurfaceSystem(work, m);
    solveLayerCoefficients(work, m, 4 * k);
  }
}

}  // namespace lamso5::solver
