// The path of the program under test.
#include "support/program_paths.h"

#include <cstdlib>

namespace lamso5::testsupport {

std::string lamso5Program() {
  const char* fromEnvironment = std::getenv("LAMSO5_BINARY");
  return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : LAMSO5_BUILT_PROGRAM;
}

}  // namespace lamso5::testsupport
