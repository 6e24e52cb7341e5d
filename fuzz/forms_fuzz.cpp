// Fuzz target: the three data entry forms on arbitrary keys, starting from
// an arbitrary data set in memory (counts and values as a data file may
// leave them). The first bytes choose the form, the edit mode and the data
// set; the rest are the keys, until they run out.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "forms/layer_form.h"
#include "forms/load_form.h"
#include "forms/location_form.h"
#include "fuzz_console.h"

namespace {

constexpr std::size_t SetupBytes = 2 + sizeof(lamso5::ProblemDataSet);

template <std::size_t N>
void finiteOnly(std::array<float, N>& values) {
  for (float& v : values)
    if (!std::isfinite(v)) v = 0;
}

// Any bytes make a data set as a data file may leave it: counts of every
// value, texts of every byte, reals of every finite value (the file's
// exponents reach the whole float range; not-a-number cannot be read).
void finiteOnly(lamso5::ProblemDataSet& d) {
  for (auto* a : {&d.thickness, &d.poissonRatio, &d.modulus}) finiteOnly(*a);
  for (auto* a : {&d.loadX, &d.loadY}) finiteOnly(*a);
  for (auto* a : {&d.pointX, &d.pointY, &d.depthZ}) finiteOnly(*a);
  for (float* v : {&d.totalLoad, &d.contactPressure, &d.loadRadius})
    if (!std::isfinite(*v)) *v = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lamso5;
  if (size < SetupBytes) return 0;
  static const terminal::ScreenImages images = terminal::startupScreenImages();
  ProblemDataSet dataSet;
  std::memcpy(static_cast<void*>(&dataSet), data + 2, sizeof dataSet);
  finiteOnly(dataSet);
  forms::ProgramState state;
  state.editMode = data[1] & 1 ? forms::EditMode::Modify : forms::EditMode::Create;
  state.layerEditRequested = data[1] >> 1 & 1;
  forms::RigidBaseInfo rigidBase;
  fuzz::FuzzConsole console(data + SetupBytes, size - SetupBytes);
  terminal::Terminal terminal(console);
  forms::FormContext context{terminal, images, dataSet, state, rigidBase};
  try {
    switch (data[0] % 3) {
      case 0: forms::editLayerData(context); break;
      case 1: forms::editLoadData(context); break;
      default: forms::editLocationData(context); break;
    }
  } catch (const terminal::InputClosed&) {
  }
  return 0;
}
