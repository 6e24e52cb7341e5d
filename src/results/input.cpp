// The engine choice and the analysis of an input of either kind.
#include "results/input.h"

#include "text/cp437.h"

namespace lamso5::results {

std::string Input::title() const {
  if (const problem::ProblemDescription* held = description()) return held->title;
  std::string title = text::cp437FieldToUtf8(dataSet()->runTitle.view());
  // An entirely blank title gives npos, and npos + 1 wraps to 0, so the whole text is erased. For
  // four letters and two blanks the last letter is at 3, and erasing starts at 4.
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

Engine engineFor(const Input& input, std::optional<Engine> asked) {
  if (const problem::ProblemDescription* held = input.description()) return engineFor(*held, asked);
  return asked.value_or(Engine::Classic);
}

AnalysisOutcome analyze(const Input& input, std::optional<Engine> asked, double tolerance,
                        classic::AnalysisWorkArea& work, converged::WorkArea* convergedWork) {
  const Engine engine = engineFor(input, asked);
  if (const problem::ProblemDescription* held = input.description())
    return analyzeProblem(*held, engine, tolerance, work, convergedWork);
  // The variant holds one of two kinds, so once description() is null dataSet() can be
  // dereferenced.
  return analyzeDataSet(*input.dataSet(), engine, tolerance, work, convergedWork);
}

}  // namespace lamso5::results
