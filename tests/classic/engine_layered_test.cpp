// Responses of layered systems that must agree with simpler ones or meet
// their boundary conditions: identical layers behave as one layer of the
// total thickness, a rigid base holds the bottom in place, and stresses and
// displacements pass continuously through a bonded interface.
#include <gtest/gtest.h>

#include <cmath>

#include "classic/engine_test_data.h"

namespace lamso5::classic {
namespace {

using namespace testdata;

// Tolerance of a result group: stresses in psi, displacements in inches,
// strains as the stress tolerance over the modulus.
double groupTolerance(int group, double stress, double displacement, double modulus) {
  if (group <= PrincipalShearStresses) return stress;
  if (group == Displacements) return displacement;
  return 3 * stress / modulus;
}

void expectSameResults(const AnalysisWorkArea& layered, const AnalysisWorkArea& single, double stress,
                       double displacement) {
  ASSERT_EQ(layered.depthCount, single.depthCount);
  for (int d = 0; d < layered.depthCount; ++d)
    for (int p = 0; p < layered.pointCount; ++p)
      for (int g = 0; g < ResultGroupCount; ++g)
        for (int c = 0; c < ResultComponentCount; ++c)
          EXPECT_NEAR(value(layered, d, p, ResultGroup(g), c), value(single, d, p, ResultGroup(g), c),
                      groupTolerance(g, stress, displacement, layered.modulus[0]))
              << "depth " << layered.depthZ[d] << ", position " << p << ", group " << g << ", component " << c;
}

TEST(IdenticalLayers, RespondAsOneLayerOfTheTotalThickness) {
  struct Case {
    const char* base;
    float bottomThickness;  // 0: semi-infinite
  };
  const Case cases[] = {{"  ", 0}, {"FF", 12}, {"NF", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const float nu = 0.35f, e = 30000;
    auto layered = analyse(makeDataSet({{e, nu, 4}, {e, nu, 6}, {e, nu, 8}, {e, nu, c.bottomThickness}}, c.base,
                                       standardLoad, {{0, 0}, {13.5f, 0}},
                                       {{0, 0}, {4, 0}, {10, 5}, {6.75f, 0}, {25, -3}},
                                       {0, 2, 4.0005f, 7, 13, 20, 26, 29.5f}));
    auto single = analyse(makeDataSet({{e, nu, c.bottomThickness == 0 ? 0.0f : 30.0f}}, c.base, standardLoad,
                                      {{0, 0}, {13.5f, 0}}, {{0, 0}, {4, 0}, {10, 5}, {6.75f, 0}, {25, -3}},
                                      {0, 2, 4.0005f, 7, 13, 20, 26, 29.5f}));
    expectSameResults(*layered, *single, 1e-3, 2e-8);
  }
}

// A rigid base at depth 20 under one layer and under three unlike layers,
// on and off the load axis.
TEST(RigidBase, HoldsTheBottomOfTheStructure) {
  const Layer one[] = {{30000, 0.35f, 20}};
  const Layer three[] = {{250000, 0.3f, 5}, {40000, 0.35f, 7}, {9000, 0.4f, 8}};
  for (const char* friction : {"FF", "NF"}) {
    for (int layers : {1, 3}) {
      SCOPED_TRACE(testing::Message() << friction << ", " << layers << " layer(s)");
      ProblemDataSet data = layers == 1 ? makeDataSet({one[0]}, friction, standardLoad, {{0, 0}},
                                                      {{0, 0}, {5, 0}, {12, 9}}, {0, 20})
                                        : makeDataSet({three[0], three[1], three[2]}, friction, standardLoad,
                                                      {{0, 0}}, {{0, 0}, {5, 0}, {12, 9}}, {0, 20});
      auto work = analyse(data);
      ASSERT_EQ(work->depthCount, 2);
      const double surface = value(*work, 0, 0, Displacements, 2);
      ASSERT_GT(surface, 0.005);
      for (int p = 0; p < 3; ++p) {
        const double ux = value(*work, 1, p, Displacements, 0), uy = value(*work, 1, p, Displacements, 1);
        const double uz = value(*work, 1, p, Displacements, 2);
        const double shear = std::hypot(value(*work, 1, p, ShearStresses, 1), value(*work, 1, p, ShearStresses, 2));
        EXPECT_NEAR(uz, 0.0, 1e-5 * surface) << "position " << p;
        if (friction[0] == 'F') {
          EXPECT_NEAR(std::hypot(ux, uy), 0.0, 1e-5 * surface) << "position " << p;
        } else {
          EXPECT_NEAR(shear, 0.0, 1e-3) << "position " << p;
          if (p > 0) {
            EXPECT_GT(std::hypot(ux, uy), 1e-3 * surface) << "the frictionless base lets it slide";
          }
        }
      }
    }
  }
}

// Depths 0.0005 and 0.002 below each interface fall in the upper and the
// lower layer; the vertical and shear stresses and both displacements must
// agree across the interface up to their change over 0.0015 inches.
TEST(BondedInterface, PassesStressesAndDisplacementsOn) {
  const char* bases[] = {"  ", "FF", "NF"};
  for (const char* base : bases) {
    SCOPED_TRACE(base);
    const float bottom = base[0] == ' ' ? 0 : 10;
    auto work = analyse(makeDataSet({{400000, 0.25f, 4}, {50000, 0.35f, 6}, {12000, 0.45f, bottom}}, base,
                                    standardLoad, {{0, 0}, {13.5f, 0}}, {{0, 0}, {6.75f, 0}, {9, 4}},
                                    {4.0005f, 4.002f, 10.0005f, 10.002f}));
    for (int i = 0; i < 2; ++i) {
      const int upper = 2 * i, lower = 2 * i + 1;
      EXPECT_EQ(work->depthResults[upper].layerNumber, i + 1);
      EXPECT_EQ(work->depthResults[lower].layerNumber, i + 2);
      for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(testing::Message() << "interface " << i + 1 << ", position " << p);
        const struct {
          ResultGroup group;
          int component;
          double tolerance;
        } continuous[] = {{NormalStresses, 2, 0.05}, {ShearStresses, 1, 0.05}, {ShearStresses, 2, 0.05},
                          {Displacements, 0, 5e-6}, {Displacements, 1, 5e-6}, {Displacements, 2, 5e-6}};
        for (const auto& c : continuous)
          EXPECT_NEAR(value(*work, upper, p, c.group, c.component), value(*work, lower, p, c.group, c.component),
                      c.tolerance)
              << "group " << c.group << ", component " << c.component;
        // The horizontal stresses jump where the moduli do.
        EXPECT_GT(std::fabs(value(*work, upper, p, NormalStresses, 0) - value(*work, lower, p, NormalStresses, 0)),
                  1.0);
      }
    }
  }
}

}  // namespace
}  // namespace lamso5::classic
