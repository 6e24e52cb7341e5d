// The memory an analysis works in, for a caller that runs one analysis
// after another (a sweep, a fit, the samples of a reliability analysis).
#pragma once

#include <memory>

namespace lamso5::converged {

struct AnalysisLists;   // an analysis's distinct depths, distances and keys
struct ResponseTables;  // its integration's plan, grid, tables and responses

template <typename Part>
using WorkPart = std::unique_ptr<Part, void (*)(Part*)>;

// Kept between analyses, so that each reuses the lists and tables the last
// one grew instead of allocating its own. It holds nothing a result
// depends on: an analysis gives the same numbers in a fresh work area, a
// used one or none. One analysis at a time works in it; threads that
// analyse at once each keep their own.
class WorkArea {
 public:
  WorkArea();
  AnalysisLists& lists() { return *lists_; }
  ResponseTables& tables() { return *tables_; }

 private:
  WorkPart<AnalysisLists> lists_;
  WorkPart<ResponseTables> tables_;
};

// Each part is made where it is known.
WorkPart<AnalysisLists> newAnalysisLists();
WorkPart<ResponseTables> newResponseTables();

}  // namespace lamso5::converged
