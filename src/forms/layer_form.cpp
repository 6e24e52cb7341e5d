// The elastic layer form: the layer table, the deletion of layers in the
// modify path, and the rigid base under a bottom layer of finite thickness.
#include "forms/layer_form.h"

#include <string>

#include "forms/field_readers.h"
#include "forms/form_screen.h"
#include "terminal/keys.h"
#include "terminal/prompt_key.h"

namespace lamso5::forms {

namespace {

constexpr int CountRow = 4;
constexpr int ValueColumn = 27;  // the count and the thickness share it
constexpr int NumberColumn = 12;
constexpr int PoissonColumn = 47;
constexpr int ModulusColumn = 65;
constexpr int MessageRow = 24;
constexpr int HintRow = 23;
constexpr int DroppedLayersRow = 22;  // below the note, free in the image

// Layer i (1-based) lives on row 2i + 8.
int layerRow(int layer) { return 2 * layer + 8; }

void drawLayerTable(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  ProblemDataSet& d = c.dataSet;
  drawFormScreen(t, c.images.layerFormImage);
  eraseRow(t, HintRow);
  showIntAt(t, CountRow, ValueColumn, d.layerCount, 1);
  for (int i = 1; i <= clampCount(d.layerCount, MaxLayers); ++i) {
    const int r = layerRow(i);
    showIntAt(t, r, NumberColumn, i, 1);
    showRealAt(t, r, ValueColumn, d.thickness[i - 1]);
    showRealAt(t, r, PoissonColumn, d.poissonRatio[i - 1]);
    showRealAt(t, r, ModulusColumn, d.modulus[i - 1]);
  }
}

void setLayer(ProblemDataSet& d, int index, float thickness, float poisson, float modulus) {
  d.thickness[index] = thickness;
  d.poissonRatio[index] = poisson;
  d.modulus[index] = modulus;
}

// Moves the layers below `layer` up one place and empties the last one. A
// count beyond the capacity (from a file) is taken as the capacity.
void deleteLayer(ProblemDataSet& d, int layer) {
  const int count = clampCount(d.layerCount, MaxLayers);
  for (int i = layer; i < count; ++i)
    setLayer(d, i - 1, d.thickness[i], d.poissonRatio[i], d.modulus[i]);
  setLayer(d, count - 1, 0.0f, 0.0f, 0.0f);
  d.layerCount = count - 1;
}

// Asks which layer goes; returns true when one was deleted (the form is then
// drawn again and the question repeated), false on 0.
bool deleteOneLayer(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  const int count = clampCount(c.dataSet.layerCount, MaxLayers);
  for (;;) {
    showOnRow(t, MessageRow, "Which one Layer will be deleted (If NONE, enter 0)? ");
    const terminal::KeyEvent key = t.readKeyEcho();
    const std::string_view choices = std::string_view("012345").substr(0, static_cast<std::size_t>(count) + 1);
    const char choice = terminal::matchAnswerKey(key, choices, terminal::ExtendedKeys::AnswerNothing);
    if (!choice) continue;
    const int layer = choice - '0';
    if (layer == 0) {
      eraseRow(t, MessageRow);
      return false;
    }
    deleteLayer(c.dataSet, layer);
    return true;
  }
}

// A count above the form's capacity (read from a file) is taken as the
// capacity, so that the table, the deletion and the count agree; returns
// the message that says so, or an empty text.
std::string keepCapacityOfLayers(ProblemDataSet& d) {
  if (d.layerCount <= MaxLayers) return "";
  std::string message = "The data set had " + std::to_string(d.layerCount) + " layers: the first " +
                        std::to_string(MaxLayers) + " are kept, the rest were dropped.";
  d.layerCount = MaxLayers;
  return message;
}

bool deletionOffered(const FormContext& c) {
  return c.state.editMode != EditMode::Create || c.state.layerEditRequested == 1;
}

// The number of layers, 0 to 5; a value out of range is erased where the
// cursor stands and read again from there.
FieldExit readLayerCount(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  t.moveCursor(CountRow, ValueColumn);
  for (;;) {
    const FieldExit exit = readIntegerField(t, c.dataSet.layerCount, 1);
    if (exit == FieldExit::F2) return exit;
    if (c.dataSet.layerCount >= 0 && c.dataSet.layerCount <= MaxLayers) return exit;
    t.writeChar(terminal::key::Backspace);
    t.writeChar(' ');
    t.writeChar(terminal::key::Backspace);
  }
}

std::string thicknessComplaint(float v) {
  return v < 0.0f ? "Thickness must be Positive, Please re-enter " : "";
}

std::string poissonComplaint(float v) {
  if (v < 0.0f) return "Poisson Ratio must be Positive, Please re-enter";
  if (v == 1.0f) return "Poisson Ratio should not be 1, Please re-enter";
  return "";
}

std::string modulusComplaint(float v) {
  return v < 0.0f ? "Modulus of Elasticity should be Positive, Please re-enter " : "";
}

// Reads the table of the accepted number of layers; stops early on F2.
void readLayers(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  ProblemDataSet& d = c.dataSet;
  for (int i = 1; i <= clampCount(d.layerCount, MaxLayers); ++i) {
    const int r = layerRow(i);
    showIntAt(t, r, NumberColumn, i, 1);
    if (readCheckedReal(t, r, ValueColumn, d.thickness[i - 1], thicknessComplaint) == FieldExit::F2 ||
        readCheckedReal(t, r, PoissonColumn, d.poissonRatio[i - 1], poissonComplaint) == FieldExit::F2 ||
        readCheckedReal(t, r, ModulusColumn, d.modulus[i - 1], modulusComplaint) == FieldExit::F2)
      return;
  }
}

// Blanks the rows of the unused layers and zeroes their values.
void closeLayerTable(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  for (int i = clampCount(c.dataSet.layerCount, MaxLayers) + 1; i <= MaxLayers; ++i) {
    t.moveCursor(layerRow(i), NumberColumn);
    t.eraseToEndOfLine();
    setLayer(c.dataSet, i - 1, 0.0f, 0.0f, 0.0f);
  }
}

bool insidePoissonBand(float p) { return 0.748f < p && p < 0.752f; }

void demandBottomPoissonOutsideBand(FormContext& c, int bottom) {
  terminal::Terminal& t = c.terminal;
  float& ratio = c.dataSet.poissonRatio[bottom - 1];
  while (insidePoissonBand(ratio)) {
    showOnRow(t, MessageRow, "Bottom Poisson Ratio must be >.752 or <.748, Please re-enter ");
    t.moveCursor(layerRow(bottom), PoissonColumn);
    t.saveCursor();
    putText(t, std::string(10, ' '));
    t.restoreCursor();
    readRealField(t, ratio, 10);  // how it ended does not matter here
  }
}

bool isAcceptedInterface(const FixedText<2>& code) {
  return code.view() == "FF" || code.view() == "NF" || code.view() == "  ";
}

void askBaseInterface(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  FixedText<2>& code = c.dataSet.baseInterface;
  for (;;) {
    showOnRow(t, MessageRow,
              "Does the base have a Full Friction (FF) or No Friction (NF) interface? ");
    // A third typed character is read but not kept.
    char field[3] = {code[0], code[1], ' '};
    const FieldExit exit = readTextField(t, field);
    code[0] = field[0];
    code[1] = field[1];
    if (exit == FieldExit::F2 || isAcceptedInterface(code)) return;
  }
}

// The rigid base steps when the bottom layer has a thickness.
void settleRigidBase(FormContext& c) {
  const int bottom = clampCount(c.dataSet.layerCount, MaxLayers);
  demandBottomPoissonOutsideBand(c, bottom);
  askBaseInterface(c);
  float depth = 0.0f;
  for (int i = 0; i < bottom; ++i) depth += c.dataSet.thickness[i];
  c.rigidBase.rigidBaseDepth = depth;
}

// Entering the table up to the end prompt.
void enterLayerTable(FormContext& c) {
  showOnRow(c.terminal, HintRow, "CR: To Next Data Field; F2: Skip To End of Screen");
  if (readLayerCount(c) == FieldExit::F2) return;
  readLayers(c);
  closeLayerTable(c);
  const int bottom = clampCount(c.dataSet.layerCount, MaxLayers);
  c.rigidBase.bottomThickness = bottom > 0 ? c.dataSet.thickness[bottom - 1] : 0.0f;
  if (c.rigidBase.bottomThickness != 0.0f) settleRigidBase(c);
}

}  // namespace

void editLayerData(FormContext& c) {
  std::string dropped = keepCapacityOfLayers(c.dataSet);
  for (;;) {
    drawLayerTable(c);
    if (!dropped.empty()) {  // shown once, until the screen is drawn again
      putTextAt(c.terminal, DroppedLayersRow, 9, dropped);
      dropped.clear();
    }
    if (deletionOffered(c) && deleteOneLayer(c)) continue;
    enterLayerTable(c);
    eraseRow(c.terminal, MessageRow);
    if (endPromptReturns(c.terminal, "F1: Modify This Screen; F2: Return To Screen 1.2")) return;
    c.state.layerEditRequested = 1;
  }
}

}  // namespace lamso5::forms
