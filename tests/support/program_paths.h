// Where the end-to-end tests find the lamso5 program. (The examples folder
// reaches every test target as the compile definition LAMSO5_EXAMPLES_FOLDER.)
#pragma once

#include <string>

namespace lamso5::testsupport {

// The program named by env LAMSO5_BINARY (ctest sets it), else the one this
// build made, for a test binary run by hand.
std::string lamso5Program();

}  // namespace lamso5::testsupport
