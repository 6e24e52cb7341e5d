// Fuzz target: the problem file reader on arbitrary text. A problem it
// accepts must write and read back to the same text, reach the converged
// engine as a problem the engine accepts, and convert to a classic data set
// without fault.
#include <cstdint>
#include <string>
#include <string_view>

#include "converged/converged_engine.h"
#include "fuzz_console.h"
#include "problem/classic_conversion.h"
#include "problem/problem_reader.h"
#include "problem/problem_writer.h"
#include "results/converged_conversion.h"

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
    fuzz::require(!converged::checkProblem(results::toConvergedProblem(description).problem));
    (void)problem::dataSetFromDescription(description, problem::ClassicTarget::DataFile);
  }
  return 0;
}
