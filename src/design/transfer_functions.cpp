// The transfer functions' formulas, with their units converted from SI.
#include "design/transfer_functions.h"

#include <cmath>
#include <cstdio>

namespace lamso5::design {
namespace {

// Works out the allowable load repetitions N of a strain under the chosen fatigue or rutting
// model. allowableRepetitions evaluates the formula first and then passes N and the inputs to
// rangeFlag, which describes an out-of-range value without altering N. The functions share no
// state, but the same exponents and coefficients appear in repetitions, strainExponent and
// modelCoefficients, so a change to a formula has to be made in all of them.
constexpr double megapascalsPerPsi = 6894.757293168361e-6;
constexpr double millimetresPerInch = 25.4;

// A modulus of 3000 MPa becomes about 435,113 psi.
double psi(double megapascals) { return megapascals / megapascalsPerPsi; }

// The strain at which N would be 1. A strain of 2.8e-4 gives (2.8e-2 / 2.8e-4)^4 = 1e8 at 50
// percent, but only about 1.7e7 at 95 percent.
double shellCoefficient(ShellReliability r) {
  switch (r) {
    case ShellReliability::Percent50: return 2.8e-2;
    case ShellReliability::Percent85: return 2.1e-2;
    case ShellReliability::Percent95: return 1.8e-2;
  }
  return 0;
}

// The thickness correction of the guide's bottom-up fatigue, h in inches.
double thicknessCorrection(double inches) {
  // Falls from about 2512 for very thin layers (1 / 0.000398) to 250 for thick ones (1 / 0.004). A
  // thickness left at its default of 0 therefore gets the largest correction.
  return 1 / (0.000398 + 0.003602 / (1 + std::exp(11.02 - 3.49 * inches)));
}

double modulusIn(ModulusUnit unit, double megapascals) {
  switch (unit) {
    case ModulusUnit::Psi: return psi(megapascals);
    case ModulusUnit::Kilopascal: return megapascals * 1000;
    case ModulusUnit::Megapascal: return megapascals;
  }
  return megapascals;
}

// lamso5's bounds of the usual range of the data these models were fitted
// to (see docs/damage.md): values outside are computed and flagged.
std::string rangeFlag(const TransferFunction& model, const ModelInputs& in, double n) {
  const double micro = in.strain * 1e6;
  char text[160] = "";
  if (modeOf(model) == Mode::Fatigue) {
    // The bounds themselves count as inside. The modulus is looked at only when the strain passes,
    // so one message at most comes out.
    if (micro < 10 || micro > 1000)
      std::snprintf(text, sizeof text, "tensile strain %.4g microstrain outside 10 to 1000", micro);
    else if (model.kind != ModelKind::Generic && (in.modulusMegapascals < 500 || in.modulusMegapascals > 20000))
      std::snprintf(text, sizeof text, "modulus %.4g MPa outside 500 to 20000", in.modulusMegapascals);
  } else if (micro < 50 || micro > 3000) {
    std::snprintf(text, sizeof text, "vertical strain %.4g microstrain outside 50 to 3000", micro);
  }
  // An empty text means that nothing has been flagged yet; a strain or modulus message takes
  // precedence over this one.
  if (text[0] == 0 && (model.kind == ModelKind::IrcFatigue || model.kind == ModelKind::IrcRutting) && n > 150e6)
    std::snprintf(text, sizeof text, "N %.4g beyond the 150 million its charts cover", n);
  return text;
}

// The strain must be above 0, since it is raised to a negative power or divided by.
double repetitions(const TransferFunction& m, const ModelInputs& in) {
  const double e = in.strain;
  switch (m.kind) {
    case ModelKind::AsphaltInstituteFatigue:
      return 0.0796 * mixFactor(m) * std::pow(e, -3.291) * std::pow(psi(in.modulusMegapascals), -0.854);
    case ModelKind::AsphaltInstituteRutting: return 1.365e-9 * std::pow(e, -4.477);
    case ModelKind::ShellSubgrade: return std::pow(shellCoefficient(m.shell) / e, 4);
    // The modulus enters in MPa here, while the Asphalt Institute and MEPDG fatigue formulas take
    // psi.
    case ModelKind::IrcFatigue: return 2.21e-4 * std::pow(1 / e, 3.89) * std::pow(1 / in.modulusMegapascals, 0.854);
    // 500 microstrain (e = 5e-4) gives about 38.5 million repetitions.
    case ModelKind::IrcRutting: return 4.1656e-8 * std::pow(1 / e, 4.5337);
    case ModelKind::MepdgFatigue:
      // beta1 scales N directly, while beta2 and beta3 multiply the exponents; with all three at 1
      // they change nothing.
      return 0.00432 * thicknessCorrection(in.asphaltThicknessMillimetres / millimetresPerInch) * m.beta1 *
             mixFactor(m) * std::pow(1 / e, 3.9492 * m.beta2) *
             std::pow(1 / psi(in.modulusMegapascals), 1.281 * m.beta3);
    case ModelKind::Generic: {
      // k1 holds only for the units it was fitted in: with k2 = 4, going from m/m to microstrain
      // shrinks the strain term by 1e24.
      const double strain = m.strainUnit == StrainUnit::Microstrain ? e * 1e6 : e;
      return m.k1 * mixFactor(m) * std::pow(1 / strain, m.k2) *
             std::pow(1 / modulusIn(m.modulusUnit, in.modulusMegapascals), m.k3);
    }
  }
  return 0;
}

}  // namespace

Mode modeOf(const TransferFunction& model) {
  switch (model.kind) {
    case ModelKind::AsphaltInstituteRutting:
    case ModelKind::ShellSubgrade:
    case ModelKind::IrcRutting: return Mode::Rutting;
    case ModelKind::Generic: return model.genericMode;
    // A kind not listed above counts as fatigue, so a new rutting model must be added to the cases
    // or rangeFlag will apply the tensile limits to it.
    default: return Mode::Fatigue;
  }
}

double mixFactor(const TransferFunction& model) {
  // One volume alone is not enough, because the formula needs their ratio.
  if (!model.binderVolume || !model.airVoids) return 1;
  const double vb = *model.binderVolume, va = *model.airVoids;
  // Vb = 11 and Va = 5 give 11 / 16 = 0.6875, just under 0.69, and so a factor of about 0.97.
  return std::pow(10.0, 4.84 * (vb / (va + vb) - 0.69));
}

// Must agree with the powers in repetitions. With the Shell exponent of 4, doubling the strain
// divides N by 16.
double strainExponent(const TransferFunction& model) {
  switch (model.kind) {
    case ModelKind::AsphaltInstituteFatigue: return 3.291;
    case ModelKind::AsphaltInstituteRutting: return 4.477;
    case ModelKind::ShellSubgrade: return 4;
    case ModelKind::IrcFatigue: return 3.89;
    case ModelKind::IrcRutting: return 4.5337;
    case ModelKind::MepdgFatigue: return 3.9492 * model.beta2;
    case ModelKind::Generic: return model.k2;
  }
  return 0;
}

Allowable allowableRepetitions(const TransferFunction& model, const ModelInputs& inputs) {
  Allowable a;
  a.repetitions = repetitions(model, inputs);
  // Needs N already computed, as the IRC models are also flagged by its size.
  a.flag = rangeFlag(model, inputs, a.repetitions);
  return a;
}

std::string modelName(ModelKind kind) {
  switch (kind) {
    case ModelKind::AsphaltInstituteFatigue: return "asphalt-institute-fatigue";
    case ModelKind::AsphaltInstituteRutting: return "asphalt-institute-rutting";
    case ModelKind::ShellSubgrade: return "shell-subgrade";
    case ModelKind::IrcFatigue: return "irc37-fatigue";
    case ModelKind::IrcRutting: return "irc37-rutting";
    case ModelKind::MepdgFatigue: return "mepdg-fatigue";
    case ModelKind::Generic: return "generic";
  }
  return "";
}

std::string modelCoefficients(const TransferFunction& m) {
  char text[300];
  const double c = mixFactor(m);
  switch (m.kind) {
    case ModelKind::AsphaltInstituteFatigue:
      std::snprintf(text, sizeof text, "N = 0.0796 x %.5g x e^-3.291 x E[psi]^-0.854", c);
      break;
    case ModelKind::AsphaltInstituteRutting: std::snprintf(text, sizeof text, "N = 1.365e-9 x e^-4.477"); break;
    case ModelKind::ShellSubgrade:
      std::snprintf(text, sizeof text, "N = (%.3g / e)^4", shellCoefficient(m.shell));
      break;
    case ModelKind::IrcFatigue:
      std::snprintf(text, sizeof text, "N = 2.21e-4 x (1/e)^3.89 x (1/E[MPa])^0.854");
      break;
    case ModelKind::IrcRutting: std::snprintf(text, sizeof text, "N = 4.1656e-8 x (1/e)^4.5337"); break;
    case ModelKind::MepdgFatigue:
      // k1' stays a symbol because the thickness it depends on is not part of the model; the first
      // number after it is beta1, the second the mix factor.
      std::snprintf(text, sizeof text,
                    "N = 0.00432 x k1' x %.5g x %.5g x (1/e)^(3.9492 x %.5g) x (1/E[psi])^(1.281 x %.5g)", m.beta1,
                    c, m.beta2, m.beta3);
      break;
    case ModelKind::Generic: {
      const char* strain = m.strainUnit == StrainUnit::Microstrain ? "microstrain" : "m/m";
      const char* modulus = m.modulusUnit == ModulusUnit::Psi          ? "psi"
                            : m.modulusUnit == ModulusUnit::Kilopascal ? "kPa"
                                                                       : "MPa";
      // The units are printed beside e and E because k1 has no meaning without them.
      std::snprintf(text, sizeof text, "N = %.6g x %.5g x (1/e[%s])^%.6g x (1/E[%s])^%.6g", m.k1, c, strain, m.k2,
                    modulus, m.k3);
      break;
    }
  }
  return text;
}

}  // namespace lamso5::design
