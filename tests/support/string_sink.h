// The string sink of the program, under the name the tests use.
#pragma once

#include "text/string_sink.h"

namespace lamso5::testsupport {

using text::StringSink;

}  // namespace lamso5::testsupport
