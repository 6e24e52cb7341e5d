// Where formatted text ends up: the console, a disk file, a device.
#pragma once

#include <string_view>

namespace lamso5::text {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes the bytes in order; false when the system refused them.
  virtual bool writeBytes(std::string_view bytes) = 0;
};

}  // namespace lamso5::text
