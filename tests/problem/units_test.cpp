// Units: one structure given in US units, in SI units and in a mixed set
// reaches both engines as the same problem.
#include "problem/units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "converged/converged_engine.h"
#include "problem/classic_conversion.h"
#include "results/converged_conversion.h"
#include "problem_text.h"

namespace lamso5::problem {
namespace {

// Three layers under dual tires: 6 in, 12 in and the subgrade, 9000 lbf at
// 80 psi on each tire, 13.5 in apart.
const char* const usDualTires = R"({"format": "lamso5-problem/1", "units": "US",
  "layers": [{"thickness": 6, "modulus": 400000, "poisson": 0.35},
             {"thickness": 12, "modulus": 30000, "poisson": 0.4},
             {"modulus": 7500, "poisson": 0.45}],
  "loads": [{"x": 0, "y": 0, "force": 9000, "pressure": 80}, {"x": 13.5, "y": 0, "force": 9000, "pressure": 80}],
  "points": [{"x": 0, "y": 0}, {"x": 6.75, "y": 0}],
  "depths": [0, 6, {"layer": 2, "at": "top"}, 18]})";

// The same, converted by hand with 1 in = 25.4 mm, 1 psi = 6894.757293168361 Pa
// and 1 lbf = 4.4482216152605 N.
const char* const siDualTires = R"({"format": "lamso5-problem/1", "units": "SI",
  "layers": [{"thickness": 152.4, "modulus": 2757.9029172673444, "poisson": 0.35},
             {"thickness": 304.8, "modulus": 206.84271879505083, "poisson": 0.4},
             {"modulus": 51.710679698762708, "poisson": 0.45}],
  "loads": [{"x": 0, "y": 0, "force": 40.0339945373445, "pressure": 0.55158058345346888},
            {"x": 342.9, "y": 0, "force": 40.0339945373445, "pressure": 0.55158058345346888}],
  "points": [{"x": 0, "y": 0}, {"x": 171.45, "y": 0}],
  "depths": [0, 152.4, {"layer": 2, "at": "top"}, 457.2]})";

// Each value is the SI one shifted by a power of ten: 152.4 mm becomes 0.1524 m, 2757.9 MPa
// becomes 2757902.9 kPa, and 40.034 kN becomes 40033.99 N. Length, stress and force are named one
// by one here, so a converter that ties them to a whole system fails on this text.
const char* const mixedDualTires = R"({"format": "lamso5-problem/1",
  "units": {"length": "m", "stress": "kPa", "force": "N"},
  "layers": [{"thickness": 0.1524, "modulus": 2757902.9172673444, "poisson": 0.35},
             {"thickness": 0.3048, "modulus": 206842.71879505083, "poisson": 0.4},
             {"modulus": 51710.679698762708, "poisson": 0.45}],
  "loads": [{"x": 0, "y": 0, "force": 40033.9945373445, "pressure": 551.58058345346888},
            {"x": 0.3429, "y": 0, "force": 40033.9945373445, "pressure": 551.58058345346888}],
  "points": [{"x": 0, "y": 0}, {"x": 0.17145, "y": 0}],
  "depths": [0, 0.1524, {"layer": 2, "at": "top"}, 0.4572]})";

// Compares the whole array, including slots past the layers, loads or points in use, so both
// conversions must leave the same values there too. EXPECT_FLOAT_EQ allows 4 units in the last
// place, which takes up the rounding of converting to US units in double and storing as float.
template <std::size_t N>
void expectSameFloats(const std::array<float, N>& a, const std::array<float, N>& b, const char* what) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_FLOAT_EQ(a[i], b[i]) << what << "[" << i << "]";
}

// Both descriptions go through dataSetFromDescription and must meet in one data set, the US text
// serving as the reference.
TEST(UnitsTest, EveryUnitSystemGivesTheSameClassicDataSet) {
  for (const char* text : {siDualTires, mixedDualTires}) {
    ProblemDescription description = readValid(text);
    // The top of layer 2 is not for the classic engine; its bottom is.
    description.depths[2] = 18.0 * millimetresPer(LengthUnit::Inch) / millimetresPer(description.units.length);
    ProblemDescription usDescription = readValid(usDualTires);
    // 18 in is the bottom of layer 2, 6 + 12. The other description gets the same depth in its own
    // unit: 18 x 25.4 / 1 = 457.2 for millimetres, 18 x 25.4 / 1000 = 0.4572 for metres.
    usDescription.depths[2] = 18.0;
    const DataSetConversion converted = dataSetFromDescription(description, ClassicTarget::DataFile);
    const DataSetConversion expected = dataSetFromDescription(usDescription, ClassicTarget::DataFile);
    // Stops the test before a data set is read from a refused conversion; the message joins both
    // reasons.
    ASSERT_TRUE(converted.ok() && expected.ok()) << converted.whyNot << expected.whyNot;
    const ProblemDataSet& a = converted.dataSet;
    const ProblemDataSet& b = expected.dataSet;
    EXPECT_EQ(a.layerCount, b.layerCount);
    expectSameFloats(a.thickness, b.thickness, "thickness");
    expectSameFloats(a.modulus, b.modulus, "modulus");
    expectSameFloats(a.loadX, b.loadX, "loadX");
    expectSameFloats(a.pointX, b.pointX, "pointX");
    expectSameFloats(a.depthZ, b.depthZ, "depthZ");
    // The numbers of the US text, whatever the file's units: the classic data set holds lbf and
    // psi, so 40.034 kN must come back as 9000.
    EXPECT_FLOAT_EQ(a.totalLoad, 9000.0f);
    EXPECT_FLOAT_EQ(a.contactPressure, 80.0f);
    // The load is passed on as force and pressure, and the radius stays at an exact 0 instead of
    // the completed value.
    EXPECT_EQ(a.loadRadius, 0.0f);
  }
}

// The converged engine works in the file's length and stress: the SI
// problem is the US one with lengths x 25.4 and stresses x 0.006894757...,
// the load radius (completed from force and pressure) included.
TEST(UnitsTest, TheConvergedProblemIsInTheFilesLengthAndStress) {
  const converged::Problem us = results::toConvergedProblem(readValid(usDualTires)).problem;
  for (const char* text : {siDualTires, mixedDualTires}) {
    const ProblemDescription description = readValid(text);
    // File units per US unit: length is 25.4 for the SI text and 0.0254 for the metre text, stress
    // 0.006894757 for MPa and 6.894757 for kPa. Multiplying a US value by its factor gives the
    // value expected in the file's units.
    const double length = millimetresPer(LengthUnit::Inch) / millimetresPer(description.units.length);
    const double stress = pascalsPer(StressUnit::Psi) / pascalsPer(description.units.stress);
    const converged::Problem p = results::toConvergedProblem(description).problem;
    // The tolerance is relative to b, so when b is 0 only an exact 0 passes.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); };
    ASSERT_EQ(p.structure.layers.size(), us.structure.layers.size());
    for (std::size_t i = 0; i < p.structure.layers.size(); ++i) {
      EXPECT_TRUE(near(p.structure.layers[i].thickness, us.structure.layers[i].thickness * length)) << i;
      EXPECT_TRUE(near(p.structure.layers[i].modulus, us.structure.layers[i].modulus * stress)) << i;
    }
    ASSERT_EQ(p.loads.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      // Adding 1 to both sides gives a coordinate at or near 0 a tolerance of about 1e-12 instead
      // of none.
      EXPECT_TRUE(near(p.loads[i].x + 1, (us.loads[i].x * length) + 1)) << i;
      EXPECT_TRUE(near(p.loads[i].pressure, us.loads[i].pressure * stress)) << i;
      // 9000 lbf at 80 psi gives a radius of sqrt(9000 / (80 pi)) = 5.984 in, which is 151.997 mm
      // in the SI problem.
      EXPECT_TRUE(near(p.loads[i].radius, us.loads[i].radius * length)) << p.loads[i].radius;
    }
    ASSERT_EQ(p.points.size(), us.points.size());
    for (std::size_t i = 0; i < p.points.size(); ++i) {
      EXPECT_TRUE(near(p.points[i].x + 1, us.points[i].x * length + 1)) << i;
      EXPECT_TRUE(near(p.points[i].z + 1, us.points[i].z * length + 1)) << i;
      // Depth 6 and the top of layer 2 share z = 6 in, so z alone does not tell these points
      // apart. The side has no unit and is compared without a factor.
      EXPECT_EQ(p.points[i].side, us.points[i].side) << i;
    }
  }
}

// The issue's promise: the same structure in SI and US units gives the same
// results once they are converted.
TEST(UnitsTest, TheConvergedEngineGivesTheSameResultsInEveryUnitSystem) {
  const results::ConvergedConversion us = results::toConvergedProblem(readValid(usDualTires));
  const converged::Results usResults = converged::analyze(us.problem);
  for (const char* text : {siDualTires, mixedDualTires}) {
    const ProblemDescription description = readValid(text);
    const results::ConvergedConversion converted = results::toConvergedProblem(description);
    const converged::Results results = converged::analyze(converted.problem);
    ASSERT_EQ(results.points.size(), usResults.points.size());
    for (std::size_t i = 0; i < results.points.size(); ++i) {
      // Origins count layers from 1 and the engine's results from 0, hence the minus 1.
      EXPECT_EQ(results.points[i].layer, converted.origins[i].layer - 1) << i;
      EXPECT_EQ(results.points[i].layer, usResults.points[i].layer) << i;
      // From here to the end of the loop body this name hides the outer conversion, so anything
      // that needs its origins must come before this line.
      const results::QuantityValues converted =
          results::quantitiesInUnits(results::QuantityValues(results.points[i].values), description.units, usUnits);
      const converged::Quantities& inUs = converted.inOrder();
      const converged::Quantities& expected = usResults.points[i].values;
      // Within the engine's tolerance of the largest stress (80 psi), and of
      // the largest displacement or strain of the point.
      for (int q = 0; q < converged::QuantityCount; ++q) {
        // Quantities 0 to 11 are stresses and are held to 1e-5 x 80 = 0.0008 psi. Quantities 12 to
        // 14 share the largest of their own three as scale, and those from 15 on the largest of
        // the rest; for q = 13, k runs over 12, 13 and 14. Mixing the two groups would let the
        // larger one hide errors in the smaller.
        double scale = 80;
        if (q >= 12) {
          scale = 0;
          for (int k = q < 15 ? 12 : 15; k < (q < 15 ? 15 : converged::QuantityCount); ++k)
            scale = std::max(scale, std::fabs(expected[k]));
        }
        EXPECT_NEAR(inUs[q], expected[q], 1e-5 * scale) << "point " << i << " quantity " << q;
      }
    }
  }
}

// The tolerances of the first three are one unit in the last digit written.
TEST(UnitsTest, KnownEquivalents) {
  EXPECT_NEAR(convertForce(1, ForceUnit::Kilonewton, ForceUnit::PoundForce), 224.8089431, 1e-7);
  EXPECT_NEAR(convertStress(1, StressUnit::Megapascal, StressUnit::Psi), 145.0377377, 1e-7);
  EXPECT_NEAR(convertLength(1, LengthUnit::Metre, LengthUnit::Inch), 39.37007874, 1e-8);
  // 1 psi on 1 in^2 is 1 lbf; 1 MPa on 1 mm^2 is 1 N = 0.001 kN.
  EXPECT_NEAR(forceInStressArea(1, usUnits), 1.0, 1e-12);
  // The force goes in and stress times area comes out: 1 kN is 1000 N, or 1000 MPa mm^2.
  EXPECT_NEAR(forceInStressArea(1, siUnits), 1000.0, 1e-9);
  // An inch is 25.4 mm, so the stress over one inch of travel is 25.4 times that over one
  // millimetre: about 3683.96 psi/in.
  EXPECT_NEAR(convertStiffness(1, siUnits, usUnits), 145.0377377 * 25.4, 1e-5);  // MPa/mm in psi/in
}

// Covers one value of each kind: thickness, modulus, force, depth and the completed radius.
TEST(UnitsTest, ConvertingAProblemAndBackGivesItsValues) {
  const ProblemDescription si = readValid(siDualTires);
  const ProblemDescription back = convertUnits(convertUnits(si, usUnits), siUnits);
  EXPECT_NEAR(*back.layers[1].thickness, 304.8, 1e-10);
  EXPECT_NEAR(back.layers[2].modulus, 51.710679698762708, 1e-12);
  EXPECT_NEAR(*back.loads[1].force, 40.0339945373445, 1e-12);
  // This depth was given as a number, and std::get throws if the conversion turned it into a layer
  // reference like depths[2].
  EXPECT_NEAR(std::get<double>(back.depths[3]), 457.2, 1e-10);
  EXPECT_NEAR(back.loads[0].completed.radius, si.loads[0].completed.radius, 1e-10);
}

}  // namespace
}  // namespace lamso5::problem
