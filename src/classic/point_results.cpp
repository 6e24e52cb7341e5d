// Superposition of the axisymmetric responses of every load at each
// evaluation position, and the values derived from the stress state there.
#include "classic/point_results.h"

#include <cmath>
#include <utility>

#include "classic/engine.h"
#include "solver/principal_values.h"
#include "solver/single_precision.h"

namespace lamso5::classic {
namespace {

using solver::toFloat;

// A position closer than this to a load centre is on that load's axis.
constexpr float axisDistance = 0.001f;

void addLoad(const AnalysisWorkArea& work, int depthIndex, int point, int load, PointResults& r) {
  // Must match the layout deriveDistances fills: with 3 loads, position 2 and load 1 give pair 2 *
  // 3 + 1 = 7.
  const int pair = point * work.loadCount + load;
  const int ir = work.pairRadius[pair];
  const auto& rr = work.radiusResults;
  const float radial = rr[0][ir][depthIndex];
  const float tangential = rr[1][ir][depthIndex];
  const float vertical = rr[2][ir][depthIndex];
  const float shear = rr[3][ir][depthIndex];
  const float u = rr[4][ir][depthIndex];
  const float w = rr[5][ir][depthIndex];
  const float distance = work.radius[ir];
  auto& normal = r[NormalStresses];
  auto& shearing = r[ShearStresses];
  auto& moved = r[Displacements];
  // The direction has no meaning here and a zero distance would be divided by below, so radial is
  // taken along X and tangential along Y. The test uses the merged distance: a pair 0.015 apart
  // that was merged into distance 0 also takes this branch.
  if (distance - axisDistance <= 0.0f) {
    normal[0][point] += radial;
    normal[1][point] += tangential;
    normal[2][point] += vertical;
    shearing[1][point] += shear;
    moved[0][point] += u;
    moved[2][point] += w;
    return;
  }
  // Cosine and sine of the direction from the load centre to the position.
  const float cx = toFloat((double(work.pointX[point]) - work.loadX[load]) / distance);
  const float sy = toFloat((double(work.pointY[point]) - work.loadY[load]) / distance);
  // Squares of cosine and sine turn the radial and tangential stresses into the X-Y frame. For a
  // position 3 along X and 4 along Y from the load, cx = 0.6 and sy = 0.8; radial 10 and
  // tangential 5 then add 0.36 * 10 + 0.64 * 5 = 6.8 to SXX, 8.2 to SYY and 5 * 0.48 = 2.4 to SXY.
  // The sum of the normal stresses stays 15.
  const double c = double(cx) * cx;
  const double s = double(sy) * sy;
  normal[0][point] = toFloat(c * radial + normal[0][point] + s * tangential);
  normal[1][point] = toFloat(c * tangential + normal[1][point] + s * radial);
  normal[2][point] = toFloat(double(vertical) + normal[2][point]);
  shearing[0][point] = toFloat((double(radial) - tangential) * cx * sy + shearing[0][point]);
  shearing[1][point] = toFloat(double(cx) * shear + shearing[1][point]);
  shearing[2][point] = toFloat(double(sy) * shear + shearing[2][point]);
  moved[0][point] = toFloat(double(cx) * u + moved[0][point]);
  moved[1][point] = toFloat(double(sy) * u + moved[1][point]);
  moved[2][point] = toFloat(double(w) + moved[2][point]);
}

// The principal values of a stress state, largest first.
std::array<float, 3> principalStresses(const PointResults& r, int point) {
  const float sxx = r[NormalStresses][0][point], syy = r[NormalStresses][1][point],
              szz = r[NormalStresses][2][point];
  const float sxy = r[ShearStresses][0][point], sxz = r[ShearStresses][1][point],
              syz = r[ShearStresses][2][point];
  // Column by column with leading dimension 3.
  solver::Matrix3 m = {sxx, sxy, sxz, sxy, syy, syz, sxz, syz, szz};
  solver::principalValues(m, 3);
  // The principal values are read from the diagonal, entries 0, 4 and 8. Their order is not relied
  // on, hence the exchanges: 2, -5, 7 becomes 7, -5, 2 and then 7, 2, -5.
  std::array<float, 3> v = {m[0], m[4], m[8]};
  for (int a = 0; a < 2; ++a)
    for (int b = a + 1; b < 3; ++b)
      if (v[a] < v[b]) std::swap(v[a], v[b]);
  return v;
}

// Normal strains of three normal stresses by Hooke's law.
std::array<float, 3> normalStrains(float s1, float s2, float s3, float modulus, float nu) {
  // Each strain is the stress along its own axis less nu times the other two, over the modulus:
  // 100, 0, 0 with modulus 1000 and nu 0.25 gives 0.1, -0.025, -0.025.
  return {toFloat((double(s1) - (double(s2) + s3) * nu) / modulus),
          toFloat((double(s2) - (double(s1) + s3) * nu) / modulus),
          toFloat((double(s3) - (double(s1) + s2) * nu) / modulus)};
}

void setGroup(PointResults& r, int group, int point, const std::array<float, 3>& values) {
  for (int c = 0; c < 3; ++c) r[group][c][point] = values[c];
}

}  // namespace

void superposeLoads(const AnalysisWorkArea& work, int depthIndex, PointResults& results) {
  // addLoad only adds to what is there, so the sums must start at zero or an earlier depth would
  // leak into this one.
  results = PointResults{};
  const int points = clampCount(work.pointCount, MaxPoints);
  const int loads = clampCount(work.loadCount, MaxLoads);
  for (int p = 0; p < points; ++p)
    for (int l = 0; l < loads; ++l) addLoad(work, depthIndex, p, l, results);
}

void completePointResults(PointResults& r, int point, float modulus, float nu) {
  // The factor from shear stress to shear strain, 2(1 + nu) / modulus: nu 0.25 and modulus 1000
  // give 0.0025. checkLayers refuses a modulus of zero or less, so an accepted data set never
  // divides by zero here.
  const float cg = toFloat((1.0 + nu) * 2.0 / modulus);
  const std::array<float, 3> ps = principalStresses(r, point);
  // Relies on ps being sorted, which puts the largest shear first; the other two are in no order
  // of size. Principal stresses 7, 2, -5 give 6, 2.5, 3.5.
  const std::array<float, 3> pss = {toFloat((double(ps[0]) - ps[2]) * 0.5), toFloat((double(ps[0]) - ps[1]) * 0.5),
                                    toFloat((double(ps[1]) - ps[2]) * 0.5)};
  setGroup(r, PrincipalStresses, point, ps);
  setGroup(r, PrincipalShearStresses, point, pss);
  const auto& normal = r[NormalStresses];
  setGroup(r, NormalStrains, point,
           normalStrains(normal[0][point], normal[1][point], normal[2][point], modulus, nu));
  const auto& shear = r[ShearStresses];
  setGroup(r, ShearStrains, point,
           {toFloat(double(cg) * shear[0][point]), toFloat(double(cg) * shear[1][point]),
            toFloat(double(cg) * shear[2][point])});
  // The same law serves the principal axes because the layer is isotropic; the strains keep the
  // descending order of the stresses.
  setGroup(r, PrincipalStrains, point, normalStrains(ps[0], ps[1], ps[2], modulus, nu));
  setGroup(r, PrincipalShearStrains, point,
           {toFloat(double(cg) * pss[0]), toFloat(double(cg) * pss[1]), toFloat(double(cg) * pss[2])});
}

void evaluatePointResults(AnalysisWorkArea& work, int depthIndex) {
  if (depthIndex < 0 || depthIndex >= clampCount(work.depthCount, MaxDepths)) return;
  work.depthIndex = depthIndex;
  // integrateDepths records this layer, so computeResponses must have run on the work area first.
  // A depth on an interface takes the modulus and Poisson's ratio of the upper layer.
  const int layer = work.depthLayer[depthIndex];
  work.currentLayer = layer;
  superposeLoads(work, depthIndex, work.results);
  const int points = clampCount(work.pointCount, MaxPoints);
  for (int p = 0; p < points; ++p)
    completePointResults(work.results, p, work.modulus[layer], work.poissonRatio[layer]);
  DepthResult& kept = work.depthResults[depthIndex];
  kept.depth = work.depthZ[depthIndex];
  kept.layerNumber = layer + 1;
  kept.values = {};
  kept.allFinite = true;
  for (int p = 0; p < points; ++p)
    for (int g = 0; g < ResultGroupCount; ++g)
      for (int c = 0; c < ResultComponentCount; ++c) {
        // The index order changes from group, component, position to position, group, component.
        // Positions past the count keep the zeros set above.
        kept.values[p][g][c] = work.results[g][c][p];
        // One infinite or NaN value marks the whole depth, which resultDoubts reports as
        // notFinite.
        kept.allFinite = kept.allFinite && std::isfinite(kept.values[p][g][c]);
      }
}

}  // namespace lamso5::classic
