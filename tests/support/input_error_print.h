// How a test failure shows an input error: by its message.
#pragma once

#include <ostream>

#include "classic/input_error.h"

namespace lamso5::classic {

inline void PrintTo(InputError error, std::ostream* out) {
  *out << (error == InputError::None ? std::string_view("accepted") : inputErrorMessage(error));
}

}  // namespace lamso5::classic
