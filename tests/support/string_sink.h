// The string sink of the program, under the name the tests use.
#pragma once

#include "textio/string_sink.h"

namespace lamso5::testsupport {

using textio::StringSink;

}  // namespace lamso5::testsupport
