// The basin fit: Ceres's Levenberg-Marquardt over ln(modulus) and ln(last
// layer thickness) within their bounds, residuals the relative deflection
// errors. The engine is the cost: the Jacobian comes from forward
// differences, one basin per parameter, less one when every modulus is
// fitted (a basin scales as 1/E when every modulus does, so the columns sum
// to -w), and the basin of a point already evaluated is never recomputed.
#include "backcalc/basin_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <Eigen/Dense>
#include <ceres/ceres.h>
#include <glog/logging.h>

#include "backcalc/drop_builder.h"
#include "converged/converged_engine.h"
#include "converged/problem_check.h"

namespace lamso5::backcalc {
namespace {

// Forward-difference step in ln(parameter): far above the engine's 1e-6
// relative error, far below any change of the basin's shape.
constexpr double logStep = 1e-3;
// A parameter this close (in ln) to a bound is at it.
constexpr double boundTolerance = 1e-3;

struct Parameter {
  int layer = -1;  // -1: the last layer's thickness (the base depth)
  double lower = 0, upper = 0, seed = 0;  // ln values
};

// The fitted parameters and how they make a structure.
class ParameterSet {
 public:
  explicit ParameterSet(const FitStructure& fit) : base_(fit.seed) {
    const int n = static_cast<int>(fit.seed.layers.size());
    for (int i = 0; i < n; ++i) {
      const ModulusRange& range = fit.ranges[i];
      if (range.fixed) continue;
      params_.push_back({i, std::log(range.min), std::log(range.max), std::log(fit.seed.layers[i].modulus)});
    }
    if (fit.baseDepth) {
      const double top = lastLayerTop();
      params_.push_back({-1, std::log(fit.baseDepth->min - top), std::log(fit.baseDepth->max - top),
                         std::log(fit.seed.layers.back().thickness)});
    }
    bool springs = false;
    for (const converged::Interface& i : fit.seed.interfaces) springs |= i.bond == converged::Bond::Spring;
    moduliCount_ = static_cast<int>(params_.size()) - (fit.baseDepth ? 1 : 0);
    everyModulusFitted_ = moduliCount_ == n && !springs;
  }

  int size() const { return static_cast<int>(params_.size()); }
  const Parameter& operator[](int k) const { return params_[k]; }
  int moduliCount() const { return moduliCount_; }
  // Whether the basin is homogeneous of degree -1 in the fitted moduli.
  bool everyModulusFitted() const { return everyModulusFitted_; }

  // The structure whose kernels vary over the longest lengths within the
  // bounds, for the fit's one grid: every fitted modulus at its largest but
  // the last layer's at its smallest, the base at its deepest.
  converged::Structure layout() const {
    std::vector<double> x;
    const int last = static_cast<int>(base_.layers.size()) - 1;
    for (const Parameter& p : params_) x.push_back(p.layer == last ? p.lower : p.upper);
    return structureAt(x.data());
  }

  converged::Structure structureAt(const double* x) const {
    converged::Structure s = base_;
    for (int k = 0; k < size(); ++k) {
      const double value = std::exp(x[k]);
      if (params_[k].layer >= 0)
        s.layers[params_[k].layer].modulus = value;
      else
        s.layers.back().thickness = value;
    }
    return s;
  }

  double lastLayerTop() const {
    double top = 0;
    for (std::size_t i = 0; i + 1 < base_.layers.size(); ++i) top += base_.layers[i].thickness;
    return top;
  }

 private:
  converged::Structure base_;
  std::vector<Parameter> params_;
  int moduliCount_ = 0;
  bool everyModulusFitted_ = false;
};

// The basins of one drop on structures of the parameter set, counted, the
// latest kept so that the Jacobian at an accepted step reuses its basin.
class BasinModel {
 public:
  BasinModel(const ParameterSet& params, const Drop& drop)
      : params_(params), drop_(drop), basins_(params.layout(), {0, 0, drop.pressure, drop.radius}, drop.offsets) {}

  int evaluations() const { return evaluations_; }

  const std::vector<double>& basinAt(const std::vector<double>& x) {
    if (x != cachedX_) {
      cachedBasin_ = basins_.deflections(params_.structureAt(x.data()), work_);
      cachedX_ = x;
      ++evaluations_;
    }
    return cachedBasin_;
  }

  // Seeds the kept basin with one known without the engine.
  void remember(const std::vector<double>& x, std::vector<double> basin) {
    cachedX_ = x;
    cachedBasin_ = std::move(basin);
  }

  void residuals(const std::vector<double>& w, double* r) const {
    for (std::size_t j = 0; j < w.size(); ++j) r[j] = w[j] / drop_.deflections[j] - 1;
  }

  // Row-major sensors x parameters d(residual)/d(ln parameter).
  const std::vector<double>& jacobian(const std::vector<double>& x) {
    if (x == jacobianX_) return jacobian_;
    const std::vector<double>& w = basinAt(x);
    const int n = params_.size();
    const std::size_t m = w.size();
    std::vector<double> jac(m * n, 0.0);
    // With every modulus fitted the last modulus's column follows from the others.
    const int derived = params_.everyModulusFitted() ? params_.moduliCount() - 1 : -1;
    for (int k = 0; k < n; ++k) {
      if (k == derived) continue;
      std::vector<double> stepped = x;
      stepped[k] += logStep;
      const std::vector<double>& ws = basins_.deflections(params_.structureAt(stepped.data()), work_);
      ++evaluations_;
      for (std::size_t j = 0; j < m; ++j) jac[j * n + k] = (ws[j] - w[j]) / (logStep * drop_.deflections[j]);
    }
    if (derived >= 0)
      for (std::size_t j = 0; j < m; ++j) {
        double sum = -w[j] / drop_.deflections[j];
        for (int k = 0; k < params_.moduliCount(); ++k)
          if (k != derived) sum -= jac[j * n + k];
        jac[j * n + derived] = sum;
      }
    jacobianX_ = x;
    jacobian_ = std::move(jac);
    return jacobian_;
  }

 private:
  const ParameterSet& params_;
  const Drop& drop_;
  // One grid for the whole fit, with the Bessel values of the sensors.
  converged::BasinEvaluator basins_;
  // The basin evaluations' memory, reused by every one of the fit.
  converged::WorkArea work_;
  int evaluations_ = 0;
  std::vector<double> cachedX_;
  std::vector<double> cachedBasin_;
  std::vector<double> jacobianX_;
  std::vector<double> jacobian_;
};

class RelativeErrorCost final : public ceres::CostFunction {
 public:
  RelativeErrorCost(BasinModel& model, int sensors, int params) : model_(model), params_(params) {
    set_num_residuals(sensors);
    mutable_parameter_block_sizes()->push_back(params);
  }

  bool Evaluate(double const* const* parameters, double* residuals, double** jacobians) const override {
    const std::vector<double> x(parameters[0], parameters[0] + params_);
    try {
      model_.residuals(model_.basinAt(x), residuals);
      if (jacobians && jacobians[0]) {
        const std::vector<double>& jac = model_.jacobian(x);
        std::copy(jac.begin(), jac.end(), jacobians[0]);
      }
    } catch (const std::invalid_argument&) {
      return false;  // a structure the engine refuses: the step is rejected
    }
    return true;
  }

 private:
  BasinModel& model_;
  int params_;
};

struct Search {
  std::vector<double> x;
  double cost = std::numeric_limits<double>::infinity();
  int iterations = 0;
  bool converged = false;
};

// The fitting library logs through glog, which, never initialised by a
// program that does not use it, writes its warnings ("Error in evaluating
// the ResidualBlock") to standard error. The fit reports in its own words:
// below fatal, nothing is logged.
void silenceTheLibrarysLog() {
  static std::once_flag silenced;
  std::call_once(silenced, [] { FLAGS_minloglevel = google::GLOG_FATAL; });
}

Search search(BasinModel& model, const ParameterSet& params, std::size_t sensors, std::vector<double> start,
              const FitOptions& options) {
  silenceTheLibrarysLog();
  Search result;
  result.x = std::move(start);
  ceres::Problem::Options problemOptions;
  problemOptions.cost_function_ownership = ceres::TAKE_OWNERSHIP;
  ceres::Problem problem(problemOptions);
  problem.AddResidualBlock(new RelativeErrorCost(model, static_cast<int>(sensors), params.size()), nullptr,
                           result.x.data());
  for (int k = 0; k < params.size(); ++k) {
    problem.SetParameterLowerBound(result.x.data(), k, params[k].lower);
    problem.SetParameterUpperBound(result.x.data(), k, params[k].upper);
  }
  ceres::Solver::Options solver;
  solver.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
  solver.linear_solver_type = ceres::DENSE_QR;
  solver.num_threads = 1;
  solver.max_num_iterations = options.maxIterations;
  // The cost's relative change at 1e-8 leaves the parameters some 1e-4 of
  // their noise spread from the optimum; a zero-residual fit stops on the step.
  solver.function_tolerance = 1e-8;
  solver.gradient_tolerance = 1e-12;
  solver.parameter_tolerance = 1e-8;
  solver.logging_type = ceres::SILENT;
  solver.minimizer_progress_to_stdout = false;
  ceres::Solver::Summary summary;
  ceres::Solve(solver, &problem, &summary);
  result.cost = summary.IsSolutionUsable() ? summary.final_cost : std::numeric_limits<double>::infinity();
  // A solve that could not start reports -1 steps of each kind.
  result.iterations = std::max(0, summary.num_successful_steps) + std::max(0, summary.num_unsuccessful_steps);
  result.converged = summary.termination_type == ceres::CONVERGENCE && summary.IsSolutionUsable();
  return result;
}

std::string countText(std::size_t count, const std::string& what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::size_t fittedParameterCount(const FitStructure& structure) {
  std::size_t count = structure.baseDepth ? 1 : 0;
  for (const ModulusRange& range : structure.ranges) count += range.fixed ? 0 : 1;
  return count;
}

std::vector<double> clamped(std::vector<double> x, const ParameterSet& params) {
  for (int k = 0; k < params.size(); ++k) x[k] = std::clamp(x[k], params[k].lower, params[k].upper);
  return x;
}

// The seed with every fitted modulus scaled by the one factor that best
// matches the measured basin, when one factor scales the basin exactly; the
// scaled basin is then known without the engine.
std::vector<double> scaledSeed(BasinModel& model, const ParameterSet& params, const Drop& drop) {
  std::vector<double> x;
  for (int k = 0; k < params.size(); ++k) x.push_back(params[k].seed);
  if (!params.everyModulusFitted()) return x;
  const std::vector<double> w = model.basinAt(x);
  double sumA = 0, sumA2 = 0;
  for (std::size_t j = 0; j < w.size(); ++j) {
    const double a = w[j] / drop.deflections[j];
    sumA += a;
    sumA2 += a * a;
  }
  if (!(sumA > 0)) return x;
  const double factor = sumA2 / sumA;  // moduli x factor gives the basin w / factor
  std::vector<double> scaled = x;
  for (int k = 0; k < params.moduliCount(); ++k) scaled[k] += std::log(factor);
  scaled = clamped(scaled, params);
  bool exact = true;
  for (int k = 0; k < params.moduliCount(); ++k) exact &= std::fabs(scaled[k] - x[k] - std::log(factor)) < 1e-15;
  if (exact) {
    std::vector<double> basin = w;
    for (double& v : basin) v /= factor;
    model.remember(scaled, std::move(basin));
  }
  return scaled;
}

// Further starts for a problem the first search did not settle: the moduli
// spread stiff over soft and soft over stiff by a decade each way, and every
// parameter at the middle of its range.
std::vector<std::vector<double>> otherStarts(const std::vector<double>& first, const ParameterSet& params) {
  std::vector<std::vector<double>> starts;
  const int moduli = params.moduliCount();
  for (double sign : {1.0, -1.0}) {
    std::vector<double> x = first;
    for (int k = 0; k < moduli; ++k) {
      const double position = moduli == 1 ? 0.0 : 1.0 - 2.0 * k / (moduli - 1);  // +1 top .. -1 bottom
      x[k] += sign * position * std::log(10.0);
    }
    starts.push_back(clamped(x, params));
  }
  std::vector<double> middle;
  for (int k = 0; k < params.size(); ++k) middle.push_back((params[k].lower + params[k].upper) / 2);
  starts.push_back(middle);
  return starts;
}

double rmsPercent(const std::vector<double>& w, const Drop& drop) {
  double sum = 0;
  for (std::size_t j = 0; j < w.size(); ++j) {
    const double r = w[j] / drop.deflections[j] - 1;
    sum += r * r;
  }
  return 100 * std::sqrt(sum / static_cast<double>(w.size()));
}

bool atBound(const std::vector<double>& x, const ParameterSet& params) {
  for (int k = 0; k < params.size(); ++k)
    if (x[k] - params[k].lower < boundTolerance || params[k].upper - x[k] < boundTolerance) return true;
  return false;
}

// sqrt(diag((J^T J)^-1)); infinite where J^T J is singular.
std::vector<double> sensitivities(const std::vector<double>& jac, std::size_t sensors, int n) {
  Eigen::MatrixXd j(static_cast<Eigen::Index>(sensors), n);
  for (std::size_t r = 0; r < sensors; ++r)
    for (int c = 0; c < n; ++c) j(static_cast<Eigen::Index>(r), c) = jac[r * n + c];
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(j, Eigen::ComputeThinV);
  const Eigen::VectorXd& s = svd.singularValues();
  const Eigen::MatrixXd& v = svd.matrixV();
  // With fewer sensors than parameters the thin decomposition leaves out
  // the singular values that are zero: J^T J is singular then too.
  if (s.size() < n) return std::vector<double>(n, std::numeric_limits<double>::infinity());
  std::vector<double> out(n, 0.0);
  const double smallest = s.size() > 0 ? s(0) * 1e-12 : 0;
  for (int c = 0; c < n; ++c)
    for (Eigen::Index i = 0; i < s.size(); ++i)
      out[c] += s(i) > smallest ? std::pow(v(c, i) / s(i), 2) : std::numeric_limits<double>::infinity();
  for (double& value : out) value = std::sqrt(value);
  return out;
}

void addFlags(Fit& fit, const std::vector<double>& x, const ParameterSet& params, bool converged,
              const FitOptions& options) {
  // The sensitivity is per unit relative error at every sensor; the options speak of 1 %.
  for (int k = 0; k < params.size(); ++k) {
    if (x[k] - params[k].lower < boundTolerance) fit.flags.push_back({FlagKind::AtMinimum, params[k].layer});
    if (params[k].upper - x[k] < boundTolerance) fit.flags.push_back({FlagKind::AtMaximum, params[k].layer});
    if (0.01 * fit.sensitivity[k] > options.poorlyDeterminedLog)
      fit.flags.push_back({FlagKind::PoorlyDetermined, params[k].layer});
  }
  if (!converged) fit.flags.push_back({FlagKind::NoConvergence, -1});
}

}  // namespace

std::optional<std::string> fitProblem(const FitStructure& structure, const Drop& drop) {
  const converged::Structure& seed = structure.seed;
  if (structure.ranges.size() != seed.layers.size()) return "a modulus range is needed for every layer";
  bool anyFitted = structure.baseDepth.has_value();
  for (std::size_t i = 0; i < seed.layers.size(); ++i) {
    const ModulusRange& range = structure.ranges[i];
    const std::string name = "E" + std::to_string(i + 1);
    if (range.fixed) continue;
    anyFitted = true;
    if (!(range.min > 0 && range.min <= seed.layers[i].modulus && seed.layers[i].modulus <= range.max &&
          std::isfinite(range.max)))
      return name + ": the seed must lie within positive bounds";
  }
  if (!anyFitted) return "every modulus is fixed: nothing is left to the fit";
  // Fewer independent deflections than unknowns leave a family of fits
  // that all reproduce the basin exactly.
  const std::size_t fitted = fittedParameterCount(structure);
  if (drop.offsets.size() < fitted)
    return countText(drop.offsets.size(), "sensor") + " for " + countText(fitted, "fitted parameter") +
           "; a basin needs at least one sensor per fitted parameter";
  if (structure.baseDepth) {
    if (seed.bottom == converged::Bottom::SemiInfinite) return "a base depth is fitted, but there is no rigid base";
    double top = 0;
    for (std::size_t i = 0; i + 1 < seed.layers.size(); ++i) top += seed.layers[i].thickness;
    const double depth = top + seed.layers.back().thickness;
    if (!(structure.baseDepth->min > top && structure.baseDepth->min <= depth && depth <= structure.baseDepth->max &&
          std::isfinite(structure.baseDepth->max)))
      return "the base depth's seed must lie within bounds below the top of the last layer";
  }
  if (std::optional<DropFault> fault = dropFault(drop)) return fault->rule + " (" + fault->detail() + ")";
  if (auto message = converged::structureProblem(seed)) return *message;
  return std::nullopt;
}

Fit fitBasin(const FitStructure& structure, const Drop& drop, const FitOptions& options) {
  if (auto message = fitProblem(structure, drop)) throw std::invalid_argument(*message);
  const ParameterSet params(structure);
  BasinModel model(params, drop);
  const std::size_t sensors = drop.offsets.size();

  const std::vector<double> first = scaledSeed(model, params, drop);
  Search best = search(model, params, sensors, first, options);
  // A search that converged off the bounds to a fit within the restart RMS found the minimum.
  auto settled = [&](const Search& s) {
    return s.converged && !atBound(s.x, params) && rmsPercent(model.basinAt(s.x), drop) <= options.restartRms;
  };
  if (!settled(best))
    for (const std::vector<double>& start : otherStarts(first, params)) {
      Search tried = search(model, params, sensors, start, options);
      if (tried.cost < best.cost) best = tried;
      if (settled(best)) break;
    }

  Fit fit;
  const converged::Structure fitted = params.structureAt(best.x.data());
  for (const converged::Layer& layer : fitted.layers) fit.moduli.push_back(layer.modulus);
  if (structure.baseDepth) fit.baseDepth = params.lastLayerTop() + fitted.layers.back().thickness;
  fit.computed = model.basinAt(best.x);
  fit.rms = rmsPercent(fit.computed, drop);
  // A basin that is not a number anywhere is no fit, whatever the search said.
  if (!std::isfinite(fit.rms)) best.converged = false;
  fit.iterations = best.iterations;
  fit.sensitivity = sensitivities(model.jacobian(best.x), sensors, params.size());
  fit.evaluations = model.evaluations();
  addFlags(fit, best.x, params, best.converged, options);
  return fit;
}

std::string flagText(const Flag& flag) {
  const std::string name = flag.layer >= 0 ? "E" + std::to_string(flag.layer + 1) : "base depth";
  switch (flag.kind) {
    case FlagKind::AtMinimum: return name + " at minimum";
    case FlagKind::AtMaximum: return name + " at maximum";
    case FlagKind::PoorlyDetermined: return name + " poorly determined";
    case FlagKind::NoConvergence: return "no convergence";
  }
  return "";
}

}  // namespace lamso5::backcalc
