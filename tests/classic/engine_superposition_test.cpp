// Superposition of the loads at the evaluation positions and the values
// derived from the stress state there.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "classic/engine_test_data.h"
#include "classic/point_results.h"

namespace lamso5::classic {
namespace {

using namespace testdata;

// Top layer 5 in thick on a semi-infinite one, so depths 0 and 3 fall in the upper layer and 9 in
// the lower. The tests below loop over exactly these three depths.
ProblemDataSet twoLayerSet(std::initializer_list<Position> loads, std::initializer_list<Position> points) {
  return makeDataSet({{150000, 0.3f, 5}, {20000, 0.4f, 0}}, "  ", standardLoad, loads, points, {0, 3, 9});
}

// The stored axisymmetric response r (radial stress, tangential, vertical,
// shear, radial displacement, vertical displacement) of distance index i.
float stored(const AnalysisWorkArea& w, int response, int distance, int depth) {
  // The index order is response, distance, depth, whereas depthResults is indexed by depth first.
  return w.radiusResults[response][distance][depth];
}

TEST(Superposition, TurnsTheAxisymmetricResponsesIntoTheGlobalFrame) {
  // One load at the origin; the same distance along +X, +Y and -X.
  auto work = analyse(twoLayerSet({{0, 0}}, {{8, 0}, {0, 8}, {-8, 0}}));
  // The three positions lie 8 in from the load and must share one stored distance. The reads at
  // distance index 0 below stand for all three positions only if this holds.
  ASSERT_EQ(work->radiusCount, 1);
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(testing::Message() << "depth " << work->depthZ[d]);
    const float sr = stored(*work, 0, 0, d), st = stored(*work, 1, 0, d), sz = stored(*work, 2, 0, d);
    const float trz = stored(*work, 3, 0, d), u = stored(*work, 4, 0, d), w = stored(*work, 5, 0, d);
    // The radial direction is X for points 0 and 2 and Y for point 1, so sr and st swap there and
    // trz and u move to the Y components. At -X the cosine is -1: the normal stresses, which
    // depend on its square, keep their values, while shear and radial displacement change sign.
    const struct {
      int point;
      float sxx, syy, sxy, sxz, syz, ux, uy;
    } expected[] = {
        {0, sr, st, 0, trz, 0, u, 0},
        {1, st, sr, 0, 0, trz, 0, u},
        {2, sr, st, 0, -trz, 0, -u, 0},
    };
    for (const auto& e : expected) {
      const int p = e.point;
      EXPECT_FLOAT_EQ(value(*work, d, p, NormalStresses, 0), e.sxx) << p;
      EXPECT_FLOAT_EQ(value(*work, d, p, NormalStresses, 1), e.syy) << p;
      EXPECT_FLOAT_EQ(value(*work, d, p, NormalStresses, 2), sz) << p;
      // An absolute tolerance, because many of these expected values are zero and a rounding
      // residue of the rotation would fail a comparison in units of the last place.
      EXPECT_NEAR(value(*work, d, p, ShearStresses, 0), e.sxy, 1e-5) << p;
      EXPECT_NEAR(value(*work, d, p, ShearStresses, 1), e.sxz, 1e-5) << p;
      EXPECT_NEAR(value(*work, d, p, ShearStresses, 2), e.syz, 1e-5) << p;
      EXPECT_NEAR(value(*work, d, p, Displacements, 0), e.ux, 1e-9) << p;
      EXPECT_NEAR(value(*work, d, p, Displacements, 1), e.uy, 1e-9) << p;
      EXPECT_FLOAT_EQ(value(*work, d, p, Displacements, 2), w) << p;
    }
  }
}

TEST(Superposition, SymmetricLoadsCancelTheirHorizontalResponses) {
  // Dual tyres 13.5 inches apart; both positions lie on their plane of
  // symmetry x = 0.
  auto work = analyse(twoLayerSet({{-6.75f, 0}, {6.75f, 0}}, {{0, 0}, {0, 5}}));
  for (int d = 0; d < 3; ++d) {
    for (int p = 0; p < 2; ++p) {
      // At (0, 5) each load is about 8.40 in away with direction cosines of about +0.80 and -0.80
      // along X, so the X parts cancel in pairs. SYZ and the Y displacement add up there instead
      // and are not checked.
      EXPECT_NEAR(value(*work, d, p, ShearStresses, 1), 0.0, 1e-4);
      EXPECT_NEAR(value(*work, d, p, ShearStresses, 0), 0.0, 1e-4);
      EXPECT_NEAR(value(*work, d, p, Displacements, 0), 0.0, 1e-9);
    }
    // Midway, both loads add the same vertical response.
    EXPECT_FLOAT_EQ(value(*work, d, 0, NormalStresses, 2), 2 * stored(*work, 2, 0, d));
    // Distance index 0 is the 6.75 in from position 0 to either load; position 1 lies at a
    // different distance.
    EXPECT_FLOAT_EQ(value(*work, d, 0, Displacements, 2), 2 * stored(*work, 5, 0, d));
  }
}

TEST(Superposition, APositionCloseToACentreIsOnItsAxis) {
  // Compared bit for bit with the position on the axis, so the 0.0005 in offset must be dropped
  // before it selects a distance or a direction.
  auto work = analyse(twoLayerSet({{0, 0}}, {{0.0005f, 0}, {0, 0}}));
  for (int d = 0; d < 3; ++d) {
    for (int group = 0; group < ResultGroupCount; ++group)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(value(*work, d, 0, ResultGroup(group), c), value(*work, d, 1, ResultGroup(group), c));
    EXPECT_EQ(value(*work, d, 0, ShearStresses, 0), 0.0f);
    EXPECT_EQ(value(*work, d, 0, ShearStresses, 2), 0.0f);
    EXPECT_EQ(value(*work, d, 0, Displacements, 1), 0.0f);
    // On the axis radial and tangential stress coincide, so X and Y must agree exactly.
    EXPECT_EQ(value(*work, d, 0, NormalStresses, 0), value(*work, d, 0, NormalStresses, 1));
  }
}

TEST(PointResults, DeriveThePrincipalValuesAndStrainsOfTheStressState) {
  auto work = analyse(twoLayerSet({{-6.75f, 0}, {6.75f, 0}}, {{0, 0}, {3, 2}, {10, -4}, {-6.75f, 0}}));
  for (int d = 0; d < 3; ++d) {
    // layerNumber counts from 1, the modulus and ratio arrays from 0. Depth 9 thus takes 20000 psi
    // and 0.4.
    const int layer = work->depthResults[d].layerNumber - 1;
    const double e = work->modulus[layer], nu = work->poissonRatio[layer];
    for (int p = 0; p < 4; ++p) {
      SCOPED_TRACE(testing::Message() << "depth " << d << ", position " << p);
      const auto& v = work->depthResults[d].values[p];
      const auto& ps = v[PrincipalStresses];
      // Principal values are ordered algebraically with compression negative, so ps[2] is the most
      // compressive.
      EXPECT_GE(ps[0], ps[1]);
      EXPECT_GE(ps[1], ps[2]);
      const double trace = double(v[NormalStresses][0]) + v[NormalStresses][1] + v[NormalStresses][2];
      EXPECT_NEAR(double(ps[0]) + ps[1] + ps[2], trace, 1e-3);
      // The principal values are the roots of the stress matrix.
      for (int i = 0; i < 3; ++i) {
        const double a = v[NormalStresses][0] - ps[i], b = v[NormalStresses][1] - ps[i],
                     c = v[NormalStresses][2] - ps[i];
        const double xy = v[ShearStresses][0], xz = v[ShearStresses][1], yz = v[ShearStresses][2];
        const double det = a * b * c + 2 * xy * xz * yz - a * yz * yz - b * xz * xz - c * xy * xy;
        // The determinant has the dimension of stress cubed, so the tolerance grows with the cube
        // of the stress level: for roots 0 and -100 it is 1e-4 * 101^3, about 103. The added 1
        // keeps it above zero for a nearly stress-free state.
        EXPECT_NEAR(det, 0.0, 1e-4 * std::pow(std::fabs(ps[0]) + std::fabs(ps[2]) + 1, 3)) << "root " << i;
      }
      const auto& pss = v[PrincipalShearStresses];
      EXPECT_FLOAT_EQ(pss[0], (ps[0] - ps[2]) / 2);
      EXPECT_GE(pss[0], pss[1]);
      EXPECT_GE(pss[0], pss[2]);
      // Hooke's law with the layer's constants, and its principal form.
      const double g = e / (2 * (1 + nu));
      EXPECT_NEAR(v[NormalStrains][2],
                  (v[NormalStresses][2] - nu * (v[NormalStresses][0] + v[NormalStresses][1])) / e, 1e-9);
      // Shear strains are the engineering ones, stress over G, not half of that.
      EXPECT_NEAR(v[ShearStrains][1], v[ShearStresses][1] / g, 1e-9);
      EXPECT_NEAR(v[PrincipalStrains][0], (ps[0] - nu * (ps[1] + ps[2])) / e, 1e-9);
      EXPECT_NEAR(v[PrincipalShearStrains][0], pss[0] / g, 1e-9);
      // The strain trace is invariant too.
      EXPECT_NEAR(double(v[PrincipalStrains][0]) + v[PrincipalStrains][1] + v[PrincipalStrains][2],
                  double(v[NormalStrains][0]) + v[NormalStrains][1] + v[NormalStrains][2], 1e-8);
    }
  }
}

TEST(PointResults, OfAUniaxialAndAPureShearState) {
  const float e = 20000, nu = 0.25f;
  // Here the position is the last index, after group and component. Zero initialization leaves
  // every stress not set below at zero.
  PointResults r{};
  r[NormalStresses][2][0] = -40;  // position 0: uniaxial
  r[ShearStresses][0][1] = 12;    // position 1: pure shear in X-Y
  completePointResults(r, 0, e, nu);
  completePointResults(r, 1, e, nu);
  // 0.25 * 40 / 20000 gives a lateral extension of 0.0005 against a vertical strain of -0.002.
  EXPECT_FLOAT_EQ(r[NormalStrains][0][0], nu * 40 / e);
  EXPECT_FLOAT_EQ(r[NormalStrains][1][0], nu * 40 / e);
  EXPECT_FLOAT_EQ(r[NormalStrains][2][0], -40 / e);
  EXPECT_EQ(r[PrincipalStresses][0][0], 0.0f);
  EXPECT_EQ(r[PrincipalStresses][2][0], -40.0f);
  // Half the spread of the principal stresses: (0 - (-40)) / 2 = 20.
  EXPECT_FLOAT_EQ(r[PrincipalShearStresses][0][0], 20);
  EXPECT_FLOAT_EQ(r[PrincipalStresses][0][1], 12);
  EXPECT_NEAR(r[PrincipalStresses][1][1], 0, 1e-6);
  EXPECT_FLOAT_EQ(r[PrincipalStresses][2][1], -12);
  // 12 * 2 * 1.25 / 20000 = 0.0015. The principal stresses 12 and -12 give a largest shear of 12
  // again, hence the same principal shear strain.
  EXPECT_FLOAT_EQ(r[ShearStrains][0][1], 12 * 2 * (1 + nu) / e);
  EXPECT_FLOAT_EQ(r[PrincipalShearStrains][0][1], 12 * 2 * (1 + nu) / e);
}

TEST(Engine, RunsTwoAnalysesAtOnceAsItRunsThemInTurn) {
  const ProblemDataSet first = makeDataSet({{400000, 0.3f, 4}, {50000, 0.35f, 8}, {10000, 0.45f, 0}}, "  ",
                                           {9000, 80, 0}, {{0, 0}, {13.5f, 0}}, {{0, 0}, {6.75f, 0}, {20, 3}},
                                           {0, 4, 12, 30});
  const ProblemDataSet second = makeDataSet({{300000, 0.25f, 6}, {20000, 0.4f, 14}}, "FF", standardLoad,
                                            {{0, 0}, {0, 12}, {30, 0}}, {{5, 5}, {15, 0}}, {2, 6, 20});
  // Each call works on its own copy of the data set and its own work area, so the threads share no
  // data through this test. EXPECT is needed because ASSERT cannot be used in a function that
  // returns a value.
  auto inTurn = [](ProblemDataSet d) {
    auto w = std::make_unique<AnalysisWorkArea>();
    EXPECT_EQ(runEngine(d, *w), InputError::None);
    return w;
  };
  const auto firstAlone = inTurn(first), secondAlone = inTurn(second);
  std::unique_ptr<AnalysisWorkArea> firstShared, secondShared;
  // Each thread assigns a different pointer, and both are read only after the joins.
  std::thread a([&] { firstShared = inTurn(first); });
  std::thread b([&] { secondShared = inTurn(second); });
  a.join();
  b.join();
  // Exact equality: running side by side may not alter even the last bit.
  for (int d = 0; d < 4; ++d) EXPECT_EQ(firstShared->depthResults[d].values, firstAlone->depthResults[d].values);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(secondShared->depthResults[d].values, secondAlone->depthResults[d].values);
  // The two problems must differ in their results, or the comparisons above could not reveal one
  // run's values turning up in the other.
  EXPECT_NE(firstAlone->depthResults[0].values, secondAlone->depthResults[0].values);
}

}  // namespace
}  // namespace lamso5::classic
