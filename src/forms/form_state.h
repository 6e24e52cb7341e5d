// What the data entry forms keep between them and the menus: whether a data
// file is being created or modified, and the rigid-base facts the layer
// form leaves for the location form.
#pragma once

#include <cstdint>

namespace lamso5::forms {

enum class EditMode : std::int32_t { Create = 0, Modify = 1, None = 2 };

struct ProgramState {
  EditMode editMode = EditMode::None;
  std::int32_t layerEditRequested = 0;
};

struct RigidBaseInfo {
  float bottomThickness = 0;
  float rigidBaseDepth = 0;
};

}  // namespace lamso5::forms
