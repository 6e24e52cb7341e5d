// The transfer functions against values worked by hand from their formulas,
// and the strain exponent each one states.
#include "design/transfer_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lamso5::design {
namespace {

// Builds transfer functions with small helpers and checks the repetitions, strain exponents, modes
// and flags computed from them. Calls to allowableRepetitions pass strain in m/m, modulus in MPa
// and asphalt thickness in mm, in that order; conversion to the units of a model's formula happens
// behind the call. Hand-worked values are held to a relative 5e-4, which suits their rounding,
// while ratios that follow from the power law are held to 1e-12.
TransferFunction model(ModelKind kind) {
  TransferFunction m;
  m.kind = kind;
  return m;
}

// Works on a copy, so the model passed in keeps its own mix values. Both volumes are in percent
// and are set together, since the mix factor C needs the two of them.
TransferFunction withMix(TransferFunction m) {
  m.binderVolume = 11;
  m.airVoids = 5;
  return m;
}

// Sets the coefficients of N = k1 C (1/e)^k2 (1/E)^k3. The two units say what e and E are measured
// in for these coefficients, not the units of the values passed to allowableRepetitions.
TransferFunction generic(double k1, double k2, double k3, StrainUnit strain, ModulusUnit modulus) {
  TransferFunction m = model(ModelKind::Generic);
  m.k1 = k1;
  m.k2 = k2;
  m.k3 = k3;
  m.strainUnit = strain;
  m.modulusUnit = modulus;
  return m;
}

// The reliability level selects the coefficient and leaves the exponent at 4. At 50 % and 400
// microstrain, N = (0.028 / 0.0004)^4 = 70^4 = 2.401e7.
TransferFunction shell(ShellReliability r) {
  TransferFunction m = model(ModelKind::ShellSubgrade);
  m.shell = r;
  return m;
}

// Worked by hand: 200 microstrain of tension at the bottom of 150 mm of
// asphalt of 3000 MPa (435113 psi), 400 microstrain of vertical compression;
// the mix of 11 % effective binder and 5 % air voids gives
// M = 4.84 (11/16 - 0.69) = -0.0121, C = 0.97252.
struct HandCase {
  const char* name;
  TransferFunction model;
  // In m/m and positive for tension and compression alike; the model decides which of the two it
  // stands for.
  double strain;
  double expected;
};

TEST(TransferFunctions, AgreeWithValuesWorkedByHand) {
  const HandCase cases[] = {
      {"Asphalt Institute fatigue, C = 1", model(ModelKind::AsphaltInstituteFatigue), 200e-6, 1.815e6},
      {"Asphalt Institute fatigue with the mix", withMix(model(ModelKind::AsphaltInstituteFatigue)), 200e-6, 1.765e6},
      {"Asphalt Institute rutting", model(ModelKind::AsphaltInstituteRutting), 400e-6, 2.227e6},
      {"Shell 50 %", shell(ShellReliability::Percent50), 400e-6, 2.401e7},
      {"Shell 85 %", shell(ShellReliability::Percent85), 400e-6, 7.597e6},
      {"Shell 95 %", shell(ShellReliability::Percent95), 400e-6, 4.101e6},
      {"IRC:37 fatigue", model(ModelKind::IrcFatigue), 200e-6, 5.807e7},
      {"IRC:37 rutting", model(ModelKind::IrcRutting), 400e-6, 1.059e8},
      // k1' = 1 / (0.000398 + 0.003602 / (1 + e^(11.02 - 3.49 x 5.906))) = 250.02
      {"guide fatigue with the mix", withMix(model(ModelKind::MepdgFatigue)), 200e-6, 2.548e7},
      {"generic in microstrain and MPa", generic(1e16, 4, 1, StrainUnit::Microstrain, ModulusUnit::Megapascal),
       200e-6, 2083.3},
      {"generic in m/m and psi with the mix",
       withMix(generic(2.5e-3, 4.2, 0.9, StrainUnit::PerUnit, ModulusUnit::Psi)), 200e-6, 7.027e7},
  };
  for (const HandCase& c : cases) {
    // The strain is converted where the coefficients ask for it: for the generic case in
    // microstrain, 200e-6 becomes 200, and N = 1e16 / 200^4 / 3000 = 2083.3.
    const Allowable a = allowableRepetitions(c.model, {c.strain, 3000, 150});
    // Dividing by the expected value makes the tolerance relative, which is needed with results
    // from about 2e3 to 1e8. Rounding to four digits can shift a value by up to 5e-4 of itself.
    EXPECT_NEAR(a.repetitions / c.expected, 1, 5e-4) << c.name << ": " << a.repetitions;
  }
}

TEST(TransferFunctions, GuideThicknessCorrectionFollowsTheAsphaltThickness) {
  // 50 mm = 1.969 in: k1' = 2203.1, N = 0.00432 x 2203.1 x (1/2e-4)^3.9492 x (1/435113)^1.281.
  const Allowable thin = allowableRepetitions(model(ModelKind::MepdgFatigue), {200e-6, 3000, 50});
  // No mix is set, so C = 1. Against the 150 mm case without its mix factor, 2.548e7 / 0.97252 =
  // 2.620e7, N grows by 2203.1 / 250.02 = 8.81, to 2.309e8.
  EXPECT_NEAR(thin.repetitions / 2.309e8, 1, 5e-4);
}

TEST(TransferFunctions, HalvingTheStrainMultipliesNByTwoToTheExponent) {
  TransferFunction calibrated = withMix(model(ModelKind::MepdgFatigue));
  // beta2 multiplies the strain exponent, giving 3.9492 x 1.2 = 4.73904 both in the stated
  // exponent and in N.
  calibrated.beta2 = 1.2;
  const TransferFunction models[] = {model(ModelKind::AsphaltInstituteFatigue),
                                     model(ModelKind::AsphaltInstituteRutting),
                                     shell(ShellReliability::Percent85),
                                     model(ModelKind::IrcFatigue),
                                     model(ModelKind::IrcRutting),
                                     calibrated,
                                     generic(1e16, 4.4, 1, StrainUnit::Microstrain, ModulusUnit::Kilopascal)};
  // Paired with the models above by position, so a model added there needs its exponent at the
  // same place here.
  const double exponents[] = {3.291, 4.477, 4, 3.89, 4.5337, 3.9492 * 1.2, 4.4};
  for (std::size_t i = 0; i < std::size(models); ++i) {
    EXPECT_DOUBLE_EQ(strainExponent(models[i]), exponents[i]) << modelName(models[i].kind);
    const double n = allowableRepetitions(models[i], {300e-6, 2500, 120}).repetitions;
    const double half = allowableRepetitions(models[i], {150e-6, 2500, 120}).repetitions;
    // Modulus and thickness are the same in both calls, so everything but the strain term cancels
    // and 2^k remains: 16 for the Shell exponent of 4.
    EXPECT_NEAR(half / n / std::pow(2, exponents[i]), 1, 1e-12) << modelName(models[i].kind);
  }
}

TEST(TransferFunctions, ModulusUnitsOfTheGenericFormAreConverted) {
  // The same coefficients stated for psi, kPa and MPa differ by the modulus
  // conversion raised to k3.
  const double k3 = 0.854;
  const double mpa = allowableRepetitions(generic(1, 3, k3, StrainUnit::PerUnit, ModulusUnit::Megapascal),
                                          {2e-4, 3000, 100}).repetitions;
  const double kpa = allowableRepetitions(generic(1, 3, k3, StrainUnit::PerUnit, ModulusUnit::Kilopascal),
                                          {2e-4, 3000, 100}).repetitions;
  const double psi = allowableRepetitions(generic(1, 3, k3, StrainUnit::PerUnit, ModulusUnit::Psi),
                                          {2e-4, 3000, 100}).repetitions;
  // 3000 MPa enters the kPa form as 3,000,000, and a larger E gives a smaller N. The strain term
  // cancels, leaving 1000^0.854, about 365.
  EXPECT_NEAR(mpa / kpa / std::pow(1000, k3), 1, 1e-12);
  // 6894.757 Pa make one psi, so 1 MPa is about 145.04 psi and the ratio is about 70.
  EXPECT_NEAR(mpa / psi / std::pow(1e6 / 6894.757293168361, k3), 1, 1e-12);
}

TEST(TransferFunctions, ValuesOutsideTheCalibratedRangeAreComputedAndFlagged) {
  const Allowable fine = allowableRepetitions(model(ModelKind::AsphaltInstituteFatigue), {200e-6, 3000, 150});
  EXPECT_EQ(fine.flag, "");
  const Allowable large = allowableRepetitions(model(ModelKind::AsphaltInstituteFatigue), {2000e-6, 3000, 150});
  EXPECT_GT(large.repetitions, 0);
  // Looks for the offending value inside the flag rather than comparing the full wording.
  EXPECT_NE(large.flag.find("2000 microstrain"), std::string::npos) << large.flag;
  const Allowable soft = allowableRepetitions(model(ModelKind::IrcFatigue), {200e-6, 300, 150});
  EXPECT_NE(soft.flag.find("300 MPa"), std::string::npos) << soft.flag;
  // At 400 microstrain this model gives 1.059e8, below 150 million. A quarter of that strain
  // multiplies N by 4^4.5337, about 536, which takes it far past that limit.
  const Allowable many = allowableRepetitions(model(ModelKind::IrcRutting), {100e-6, 3000, 150});
  EXPECT_NE(many.flag.find("150 million"), std::string::npos) << many.flag;
}

TEST(TransferFunctions, ModesFollowTheModel) {
  EXPECT_EQ(modeOf(model(ModelKind::MepdgFatigue)), Mode::Fatigue);
  EXPECT_EQ(modeOf(model(ModelKind::ShellSubgrade)), Mode::Rutting);
  TransferFunction g = model(ModelKind::Generic);
  // The generic form has no mode of its own, so modeOf takes it from this field; for the two named
  // models above, the kind decides.
  g.genericMode = Mode::Rutting;
  EXPECT_EQ(modeOf(g), Mode::Rutting);
}

}  // namespace
}  // namespace lamso5::design
