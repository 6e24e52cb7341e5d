// The analysis of one problem by either engine, and the results record
// filled from each engine's output.
#include "results/analyze_problem.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "classic/engine.h"
#include "classic/result_check.h"
#include "results/data_set_conversion.h"
#include "converged/converged_engine.h"
#include "problem/classic_conversion.h"
#include "problem/problem_checks.h"
#include "results/converged_conversion.h"
#include "results/referee.h"
#include "text/cp437.h"
#include "text/control_characters.h"

namespace lamso5::results {

using problem::ProblemDescription;

Engine engineFor(const ProblemDescription& description, std::optional<Engine> asked) {
  if (asked) return *asked;
  // Every choice other than an explicit Classic ends at Converged, so an EngineChoice value added
  // later would do so too unless it is handled here.
  return description.engine == problem::EngineChoice::Classic ? Engine::Classic : Engine::Converged;
}

namespace {

// Builds the failing form of an outcome: results stays empty, so ok() is false, and the reason
// goes into error.
AnalysisOutcome refused(std::string why) { return {std::nullopt, std::move(why)}; }

// Holds either results with an empty whyNot, or no results and the reason in whyNot. Callers test
// results before they read it.
struct ConvergedSolution {
  std::optional<converged::Results> results;
  std::string whyNot;
};

// The converged engine's refusals: its checks, and points so far from the
// loads that its tables would not fit in memory, which only the analysis
// itself can tell.
ConvergedSolution solveConverged(const converged::Problem& problem, double tolerance, converged::WorkArea* work) {
  // The checks come first, so that analyze gets only a problem they accepted. Their reason is
  // handed on unchanged.
  if (std::optional<std::string> why = converged::checkProblem(problem)) return {std::nullopt, std::move(*why)};
  try {
    if (work) return {converged::analyze(problem, {tolerance}, *work), {}};
    return {converged::analyze(problem, {tolerance}), {}};
  } catch (const std::invalid_argument& e) {
    // Only std::invalid_argument becomes a refusal. Another exception, such as std::bad_alloc,
    // passes through to the caller.
    return {std::nullopt, e.what()};
  }
}

// The layers, base, load and positions of an accepted data set, and its
// depths as processed, without values yet.
AnalysisResults classicInput(const ProblemDataSet& dataSet, const classic::AnalysisWorkArea& work) {
  AnalysisResults out;
  out.title = text::cp437FieldToUtf8(dataSet.runTitle.view());
  out.reportTitle = std::string(dataSet.runTitle.view());
  out.inputPrecision = Precision::Single;
  // Thickness comes from the data set but modulus and Poisson's ratio from the work area, so the
  // input check must have run on work before this function is called.
  for (int i = 0; i < clampCount(work.layerCount, MaxLayers); ++i)
    out.layers.push_back({dataSet.thickness[i], work.modulus[i], work.poissonRatio[i]});
  if (solver::hasRigidBase(work.bottom)) {
    out.base = problem::RigidBase{work.bottom == solver::StructureBottom::RigidFullFriction ? problem::BaseFriction::Full
                                                                                           : problem::BaseFriction::None};
    // The base lies at the bottom of the last finite layer: with 3 finite layers this reads
    // bottomDepth[2]. Without a finite layer the index would be -1, so the guard leaves baseDepth
    // at 0.
    if (work.finiteLayerCount > 0) out.baseDepth = work.bottomDepth[clampCount(work.finiteLayerCount, MaxLayers) - 1];
  }
  // Read from the work area because the data set leaves one of the three at 0. The same triple is
  // then given to every load position.
  const problem::LoadTriple load{work.totalLoad, work.contactPressure, work.loadRadius};
  for (int l = 0; l < clampCount(work.loadCount, MaxLoads); ++l) out.loads.push_back({work.loadX[l], work.loadY[l], load});
  for (int p = 0; p < clampCount(work.pointCount, MaxPoints); ++p) out.points.push_back({work.pointX[p], work.pointY[p]});
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d) {
    DepthResults depth;
    depth.z = work.depthZ[d];
    out.depths.push_back(std::move(depth));
  }
  return out;
}

// The report's title field: 20 columns, a longer title in full.
std::string reportTitleOf(const std::string& title) {
  std::string padded = text::controlsAsGlyphs(title);
  // The size is in bytes, and the test lets resize only lengthen the text: 6 bytes get 14 blanks,
  // while 25 bytes stay as they are instead of being cut to 20.
  if (padded.size() < FixedText<20>::size()) padded.resize(FixedText<20>::size(), ' ');
  return padded;
}

// The classic engine evaluates the depths in ascending order; a problem
// file's results come in the order of its "depths", as the converged
// engine gives them. Each depth is found by the very float the data set
// holds for it (and its referee's flag goes with it).
void inGivenDepthOrder(AnalysisResults& results, const ProblemDataSet& dataSet) {
  const std::size_t count = results.depths.size();
  std::vector<std::size_t> from;
  // Marks the results already claimed, so that a depth given twice gets two separate entries.
  // Given 10, 0, 10 and results at 0, 10, 10, from becomes 1, 0, 2; without the marks entry 1
  // would be moved out twice.
  std::vector<bool> taken(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    const double given = dataSet.depthZ[i];
    std::size_t found = count;
    for (std::size_t d = 0; d < count && found == count; ++d)
      if (!taken[d] && results.depths[d].z == given) found = d;
    // Nothing has been moved yet, so results is still whole when the function returns here. The
    // matching must therefore be finished before the moves below begin.
    if (found == count) return;  // not a reordering: leave the classic order
    taken[found] = true;
    from.push_back(found);
  }
  std::vector<DepthResults> depths;
  std::vector<std::optional<RefereeFlag>> flags;
  for (std::size_t d : from) {
    depths.push_back(std::move(results.depths[d]));
    if (results.referee && d < results.referee->flags.size()) flags.push_back(results.referee->flags[d]);
  }
  results.depths = std::move(depths);
  // The flags are replaced only when there was one for each depth. A list of another length, such
  // as an empty one from a run that was not refereed, stays as it is.
  if (results.referee && flags.size() == count) results.referee->flags = std::move(flags);
}

AnalysisOutcome classicProblem(const ProblemDescription& description, classic::AnalysisWorkArea& work) {
  if (const std::optional<std::string> why = problem::classicCannotRepresent(description)) return refused(*why);
  problem::DataSetConversion conversion = problem::dataSetFromDescription(description, problem::ClassicTarget::Engine);
  if (!conversion.ok()) return refused(conversion.whyNot);
  // The tolerance serves only the converged run that referees the classic values; runEngine takes
  // none.
  AnalysisOutcome outcome = analyzeDataSet(conversion.dataSet, Engine::Classic, defaultTolerance, work);
  if (!outcome.ok()) return outcome;
  // This must come before convertResultUnits, because it looks for exact equality with the data
  // set's depths in US units. Depths converted to other units would no longer match.
  inGivenDepthOrder(*outcome.results, conversion.dataSet);
  // The record's titles came from the data set's short title field, so both are set again from the
  // description, which holds the title in full.
  outcome.results->title = description.title;
  outcome.results->reportTitle = reportTitleOf(description.title);
  convertResultUnits(*outcome.results, description.units);
  return outcome;
}

// Solves one flat list of points and sorts the answers back into depths by their origins. The
// values are already in the description's units, so there is no conversion step as in
// classicProblem.
AnalysisOutcome convergedProblem(const ProblemDescription& description, double tolerance,
                                 converged::WorkArea* convergedWork) {
  const ConvergedConversion conversion = toConvergedProblem(description);
  const ConvergedSolution solution = solveConverged(conversion.problem, tolerance, convergedWork);
  if (!solution.results) return refused(solution.whyNot);
  const converged::Results& solved = *solution.results;

  AnalysisResults out;
  out.title = description.title;
  out.reportTitle = reportTitleOf(description.title);
  out.units = description.units;
  out.engine = Engine::Converged;
  for (const problem::LayerDescription& layer : description.layers) out.layers.push_back({layer.thickness.value_or(0), layer.modulus, layer.poisson});
  out.base = description.base;
  if (description.base) out.baseDepth = problem::layerBottoms(description).back();
  out.interfaces = description.interfaces;
  for (const problem::LoadDescription& load : description.loads) out.loads.push_back({load.x, load.y, load.completed});
  out.points = problem::expandedPoints(description);
  // All depths must exist before the loop, since origin.depth is used as an index into them.
  out.depths.resize(description.depths.size());
  // The origins, the problem's points and the solved points share the index i. With 2 points and 3
  // depths, i = 3 is point 1 of depth 1. Values are appended, so each depth's points must come in
  // the order of out.points, which toConvergedProblem ensures.
  for (std::size_t i = 0; i < conversion.origins.size(); ++i) {
    const EvaluationOrigin& origin = conversion.origins[i];
    DepthResults& depth = out.depths[origin.depth];
    // This is the depth as evaluated, which differs from the given one when toConvergedProblem
    // raised it to a rigid base.
    depth.z = conversion.problem.points[i].z;
    // The converged engine counts layers from 0, the record from 1.
    depth.layer = solved.points[i].layer + 1;
    depth.values.emplace_back(solved.points[i].values);
  }
  return {std::move(out), {}};
}

// The converged engine on an accepted data set: the same structure, load,
// positions and depths (ascending, none below a rigid base).
AnalysisOutcome convergedDataSet(const ProblemDataSet& dataSet, AnalysisResults input, double tolerance,
                                 converged::WorkArea* convergedWork) {
  const std::optional<converged::Problem> problem = convergedProblemOf(dataSet);
  if (!problem) return refused("the converged engine cannot take this data set");
  const std::size_t pointCount = input.points.size();
  // The loops below find values by d * pointCount + p, which holds only for a full grid: 4
  // positions at 3 depths need 12 points. The two sides drop depths below a rigid base separately,
  // and a difference would put values under the wrong depth.
  if (problem->points.size() != pointCount * input.depths.size())
    return refused("the converged engine's depths differ from the input check's");
  const ConvergedSolution solution = solveConverged(*problem, tolerance, convergedWork);
  if (!solution.results) return refused(solution.whyNot);
  const converged::Results& solved = *solution.results;
  // Only the engine changes. The input precision stays Single, as the input is still the data
  // set's floats, and the value precision keeps its default of Double for the values added here.
  input.engine = Engine::Converged;
  for (std::size_t d = 0; d < input.depths.size(); ++d) {
    DepthResults& depth = input.depths[d];
    for (std::size_t p = 0; p < pointCount; ++p) depth.values.emplace_back(solved.points[d * pointCount + p].values);
    // All points of a depth share its z, so the first one tells the layer. Without positions there
    // is no entry to read, and the layer keeps its default of 1.
    if (pointCount > 0) depth.layer = solved.points[d * pointCount].layer + 1;
  }
  return {std::move(input), {}};
}

}  // namespace

SelfCheck classicSelfCheck(const classic::AnalysisWorkArea& work) {
  // Only the two surface flags of this answer are used; values that are not numbers are looked for
  // depth by depth in the loop below.
  const classic::ResultDoubts surface = classic::resultDoubts(work, -1);
  SelfCheck check;
  check.surfaceStress = surface.surfaceStress;
  check.surfaceShear = surface.surfaceShear;
  check.verticalStress = work.surfaceCheck.verticalStress;
  check.shearStress = work.surfaceCheck.shearStress;
  check.contactPressure = work.contactPressure;
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d)
    if (classic::resultDoubts(work, d).notFinite) check.notFiniteDepths.push_back(work.depthZ[d]);
  return check;
}

// The index is not checked here: the caller must keep it within the depths of work, as
// classicResults does by looping over the clamped depth count.
DepthResults classicDepthResults(const classic::AnalysisWorkArea& work, int depthIndex) {
  const classic::DepthResult& result = work.depthResults[depthIndex];
  DepthResults depth;
  depth.z = result.depth;
  depth.layer = result.layerNumber;
  depth.notFinite = classic::resultDoubts(work, depthIndex).notFinite;
  // The loops below index the engine's array with the report's counts, so the build must stop if
  // the two layouts ever differ in size.
  static_assert(classic::ResultGroupCount == reportGroupCount && classic::ResultComponentCount == reportGroupSize);
  for (int p = 0; p < clampCount(work.pointCount, MaxPoints); ++p) {
    QuantityValues values;
    for (int g = 0; g < reportGroupCount; ++g)
      for (int k = 0; k < reportGroupSize; ++k) values.at(quantityInGroup(g, k)) = result.values[p][g][k];
    depth.values.push_back(values);
  }
  return depth;
}

AnalysisResults classicResults(const ProblemDataSet& dataSet, const classic::AnalysisWorkArea& work) {
  AnalysisResults out = classicInput(dataSet, work);
  out.valuePrecision = Precision::Single;
  out.selfCheck = classicSelfCheck(work);
  for (std::size_t d = 0; d < out.depths.size(); ++d) {
    const double z = out.depths[d].z;  // as processed, also before the depth is evaluated
    out.depths[d] = classicDepthResults(work, static_cast<int>(d));
    // The assignment above replaced the whole entry, including z, so the saved depth has to be put
    // back.
    out.depths[d].z = z;
  }
  return out;
}

AnalysisOutcome convergedOnCheckedDataSet(const ProblemDataSet& dataSet, const classic::AnalysisWorkArea& work,
                                          double tolerance, converged::WorkArea* convergedWork) {
  return convergedDataSet(dataSet, classicInput(dataSet, work), tolerance, convergedWork);
}

AnalysisOutcome analyzeDataSet(const ProblemDataSet& dataSet, Engine engine, double tolerance,
                               classic::AnalysisWorkArea& work, converged::WorkArea* convergedWork) {
  using classic::InputError;
  if (engine == Engine::Classic) {
    if (const InputError error = classic::runEngine(dataSet, work); error != InputError::None)
      return refused(std::string(classic::inputErrorMessage(error)));
    AnalysisResults classic = classicResults(dataSet, work);
    // The record is complete before it is compared. A refusal by the converged engine is passed to
    // the referee as an outcome and does not fail the classic analysis.
    classic.referee = referee(classic, convergedOnCheckedDataSet(dataSet, work, tolerance, convergedWork));
    return {std::move(classic), {}};
  }
  // The check alone fills the parts of work that classicInput reads; the classic engine's depth
  // loop is not run on this path.
  if (const InputError error = classic::validateInput(dataSet, work); error != InputError::None)
    return refused(std::string(classic::inputErrorMessage(error)));
  return convergedDataSet(dataSet, classicInput(dataSet, work), tolerance, convergedWork);
}

AnalysisOutcome analyzeProblem(const ProblemDescription& description, Engine engine, double tolerance,
                               classic::AnalysisWorkArea& work, converged::WorkArea* convergedWork) {
  if (engine == Engine::Classic) return classicProblem(description, work);
  return convergedProblem(description, tolerance, convergedWork);
}

AnalysisOutcome analyzeProblem(const ProblemDescription& description, Engine engine, double tolerance) {
  if (engine == Engine::Converged) return convergedProblem(description, tolerance, nullptr);
  // The work area is large, so it goes on the heap rather than the stack, and only on the classic
  // path. The results own their data and outlive it.
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  return classicProblem(description, *work);
}

}  // namespace lamso5::results
