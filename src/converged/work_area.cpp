// A work area: its parts, each made by the file that knows it.
#include "converged/work_area.h"

namespace lamso5::converged {

WorkArea::WorkArea() : lists_(newAnalysisLists()), tables_(newResponseTables()) {}

}  // namespace lamso5::converged
