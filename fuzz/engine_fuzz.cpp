// Fuzz target: the analysis engine on data sets that pass the input check,
// with every value one that the forms and data files can hold (F12.3: a
// multiple of 0.001 below 1e8 in magnitude), then the input echo, the depth
// reports and the results menu on whatever the engine produced.
#include <cmath>
#include <cstdint>
#include <memory>

#include "classic/engine.h"
#include "interactive/results_menu.h"
#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "reports/result_warning.h"
#include "results/analyze_problem.h"
#include "fuzz_console.h"
#include "terminal/terminal.h"

namespace lamso5::fuzz {
namespace {

// Takes values from the fuzz bytes; 0 once they are used up.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned byte() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned word() { return byte() | byte() << 8; }

  // 1 .. capacity.
  int count(int capacity) { return 1 + static_cast<int>(byte() % capacity); }
  // A positive value of any magnitude from 0.001 to just below 1e8.
  float magnitude() {
    const double mantissa = 1 + word();
    const double value = mantissa * std::pow(10.0, static_cast<int>(byte() % 12) - 3);
    return fieldValue(value >= 1e8 ? 99999999.999 : value);
  }
  float signedMagnitude() { return byte() & 1 ? -magnitude() : magnitude(); }
  float poissonRatio() { return fieldValue((1 + word() % 990) / 1000.0); }

 private:
  // Rounded to the three decimals of an F12.3 field.
  static float fieldValue(double value) { return static_cast<float>(std::round(value * 1000) / 1000); }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

ProblemDataSet dataSetFrom(ByteSource& in) {
  ProblemDataSet d;
  d.runTitle.assign("FUZZ");
  d.layerCount = in.count(MaxLayers);
  d.loadCount = in.count(MaxLoads);
  d.pointCount = in.count(MaxPoints);
  d.depthCount = in.count(MaxDepths);
  for (int i = 0; i < d.layerCount; ++i) {
    d.thickness[i] = in.magnitude();
    d.poissonRatio[i] = in.poissonRatio();
    d.modulus[i] = in.magnitude();
  }
  const unsigned bottom = in.byte();
  if (bottom % 3 == 0) d.thickness[d.layerCount - 1] = 0;  // semi-infinite
  d.baseInterface.assign(bottom & 4 ? "NF" : "FF");
  d.totalLoad = in.magnitude();
  d.contactPressure = in.magnitude();
  d.loadRadius = in.magnitude();
  switch (in.byte() % 3) {  // the one the input check derives
    case 0: d.totalLoad = 0; break;
    case 1: d.contactPressure = 0; break;
    default: d.loadRadius = 0; break;
  }
  for (int i = 0; i < d.loadCount; ++i) {
    d.loadX[i] = in.signedMagnitude();
    d.loadY[i] = in.signedMagnitude();
  }
  for (int i = 0; i < d.pointCount; ++i) {
    d.pointX[i] = in.signedMagnitude();
    d.pointY[i] = in.signedMagnitude();
  }
  // The surface (depth 0) at most once: equal depths are refused.
  for (int i = 0; i < d.depthCount; ++i) d.depthZ[i] = i == 0 && in.byte() & 1 ? 0.0f : in.magnitude();
  return d;
}

class NullSink : public text::ByteSink {
 public:
  bool writeBytes(std::string_view) override { return true; }
};

}  // namespace
}  // namespace lamso5::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lamso5;
  // The work area is large; one serves every input.
  static const auto work = std::make_unique<classic::AnalysisWorkArea>();
  fuzz::ByteSource in(data, size);
  ProblemDataSet dataSet = fuzz::dataSetFrom(in);
  if (classic::runEngine(dataSet, *work) != classic::InputError::None) return 0;

  fuzz::NullSink sink;
  text::RecordWriter report(sink, text::Carriage::DiskFile);
  const results::AnalysisResults record = results::classicResults(dataSet, *work);
  reports::writeInputEcho(report, record);
  static const std::uint8_t menuKeys[] = {'1', '2', '3', '4'};
  for (int depth = 0; depth < work->depthCount; ++depth) {
    reports::writeCheckedDepthReport(report, record, depth);
    fuzz::FuzzConsole console(menuKeys, sizeof menuKeys);
    terminal::Terminal terminal(console);
    interactive::showResultsMenu(terminal, record, depth);
  }
  return 0;
}
