// The messages of the input check's errors, as the analysis shows them.
#include "classic/input_error.h"

namespace lamso5::classic {

// Each message is a string literal, so the returned view stays valid for the whole program. The
// limits are plain text and do not follow MaxLayers, MaxPoints, MaxDepths or MaxLoads.
std::string_view inputErrorMessage(InputError error) {
  switch (error) {
    case InputError::None: return {};
    case InputError::LayerCount: return "NUMBER OF ELASTIC LAYERS OUTSIDE LIMIT OF 1 - 5";
    case InputError::PointCount: return "NUMBER OF XY VALUES OUTSIDE LIMIT OF 1 - 10";
    case InputError::DepthCount: return "NUMBER OF Z VALUES OUTSIDE LIMIT OF 1 - 10";
    case InputError::Load: return "LOAD IMPROPERLY DESCRIBED";
    case InputError::LayerData: return "ELASTIC LAYER DATA IMPROPER";
    case InputError::Depth: return "Z VALUE IMPROPER";
    case InputError::LoadCount: return "NUMBER OF LOADS OUTSIDE LIMIT OF 1 - 10";
    case InputError::BaseInterface: return "RIGID BASE INTERFACE IMPROPERLY DEFINED";
  }
  // Reached only by a value outside the enumerators, which gets the same empty view as None.
  return {};
}

}  // namespace lamso5::classic
