// Shared by the batch command tests: a temporary current directory, data
// files written from data sets, the sample files, and one in-process run
// of the batch command with its output and diagnostics captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch/analyze_files.h"
#include "batch/command_line.h"
#include "datafile/data_set_writer.h"
#include "model/problem_data.h"
#include "support/file_bytes.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"
#include "text/record_writer.h"

namespace lamso5::batch {

using testsupport::readFile;
using testsupport::StringSink;

struct BatchRun {
  int status = -1;
  std::string output;
  std::string diagnostics;
};

inline BatchRun runBatch(const BatchOptions& options) {
  StringSink output;
  StringSink diagnostics;
  text::RecordWriter records(output, text::Carriage::DiskFile);
  BatchRun run;
  run.status = analyzeFiles(options, records, diagnostics, false);
  run.output = output.bytes();
  run.diagnostics = diagnostics.bytes();
  return run;
}

// format: the name of an output format ("report", "csv", "json").
inline BatchOptions optionsFor(std::vector<std::string> files, std::string_view format, int jobs = 2) {
  BatchOptions options;
  options.inputFiles = std::move(files);
  options.format = reports::outputFormatNamed(format);
  EXPECT_NE(options.format, nullptr) << format;
  options.jobs = jobs;
  return options;
}

inline std::vector<std::string> sampleFiles() {
  std::vector<std::string> files;
  for (const char* name : {"basemods.dat", "dualtire.dat", "fivelayr.dat", "halfspc.dat", "rigidff.dat", "rigidnf.dat"})
    files.push_back(std::string(LAMSO5_EXAMPLES_FOLDER) + "/" + name);
  return files;
}

// A two-layer system under one load, two positions and two depths, which
// the input check accepts; tests change single fields of it.
inline ProblemDataSet acceptedDataSet(std::string_view title) {
  ProblemDataSet d;
  d.runTitle.assign(title);
  d.layerCount = 2;
  d.loadCount = 1;
  d.pointCount = 2;
  d.depthCount = 2;
  d.thickness = {8.0f, 0.0f};
  d.poissonRatio = {0.35f, 0.45f};
  d.modulus = {300000.0f, 10000.0f};
  d.totalLoad = 9000.0f;
  d.contactPressure = 80.0f;
  d.pointX = {0.0f, 10.0f};
  d.depthZ = {0.0f, 8.0f};
  return d;
}

inline std::string fileLines(const std::vector<ProblemDataSet>& sets) {
  std::string text;
  for (const ProblemDataSet& d : sets)
    text += testsupport::crlfLines(datafile::dataSetLines(d));
  return text;
}

class BatchTest : public ::testing::Test {
 protected:
  static std::string writeFile(const std::string& name, const std::string& bytes) {
    testsupport::writeFile(name, bytes);
    return name;
  }
  static std::string writeDataFile(const std::string& name, const std::vector<ProblemDataSet>& sets) {
    return writeFile(name, fileLines(sets));
  }

 private:
  testsupport::TempCurrentDir scratch_{"lamso5-batch"};
};

}  // namespace lamso5::batch
