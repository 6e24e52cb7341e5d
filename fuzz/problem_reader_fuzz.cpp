// Fuzz target: the problem file reader on arbitrary text. A problem it
// accepts must write and read back to the same text, reach the converged
// engine as a problem the engine accepts (unless a layer is beyond the
// stiffness contrast the engine takes, which it must then say), and convert
// to a classic data set without fault.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "converged/converged_engine.h"
#include "fuzz_console.h"
#include "problem/classic_conversion.h"
#include "problem/problem_reader.h"
#include "problem/problem_writer.h"
#include "results/converged_conversion.h"

namespace {

// A file may hold any positive moduli, and the classic engine takes them;
// the converged engine refuses a layer more than 1e10 times as stiff as a
// layer below it, where double precision no longer holds its tolerance.
bool beyondConvergedContrast(const lamso5::converged::Structure& structure) {
  double softestBelow = std::numeric_limits<double>::infinity();
  for (auto layer = structure.layers.rbegin(); layer != structure.layers.rend(); ++layer) {
    if (layer->modulus > 1e10 * softestBelow) return true;
    softestBelow = std::min(softestBelow, layer->modulus);
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lamso5;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const problem::ReadResult read = problem::readProblemFile(text, "fuzz.json");
  if (read.error) {
    fuzz::require(read.problems.empty() && !read.error->message().empty());
    return 0;
  }
  const std::string written = problem::writeProblemFile(read.problems);
  const problem::ReadResult reread = problem::readProblemFile(written, "fuzz.json");
  fuzz::require(!reread.error && problem::writeProblemFile(reread.problems) == written);
  for (const problem::ProblemDescription& description : read.problems) {
    const converged::Problem problem = results::toConvergedProblem(description).problem;
    const std::optional<std::string> refusal = converged::checkProblem(problem);
    fuzz::require(!refusal || (beyondConvergedContrast(problem.structure) &&
                               refusal->find("times as stiff as") != std::string::npos));
    (void)problem::dataSetFromDescription(description, problem::ClassicTarget::DataFile);
  }
  return 0;
}
