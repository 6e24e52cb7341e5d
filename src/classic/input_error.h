// The errors the input check of an analysis reports, and their messages.
#pragma once

#include <string_view>

namespace lamso5::classic {

// The first error the input check found, or None when the data set was
// accepted. The checks run in the order LayerCount, LoadCount, PointCount,
// DepthCount, LayerData and BaseInterface (layer by layer), Load, Depth,
// then LayerData again for a rigid base's bottom Poisson's ratio.
enum class InputError {
  None,
  LayerCount,     // not 1 to 5 layers
  PointCount,     // not 1 to 10 X-Y positions
  DepthCount,     // not 1 to 10 depths
  Load,           // not exactly one of load, pressure and radius missing
  LayerData,      // a modulus, Poisson's ratio or thickness out of range
  Depth,          // a negative or repeated depth
  LoadCount,      // not 1 to 10 loads
  BaseInterface,  // a rigid base without "FF" or "NF"
};

// The message shown for an error, unpadded; empty for None.
std::string_view inputErrorMessage(InputError error);

}  // namespace lamso5::classic
