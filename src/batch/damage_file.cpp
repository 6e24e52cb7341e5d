// The damage command's reading, analysis, simulation and output.
#include "batch/damage_file.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <stop_token>
#include <variant>

#include "batch/interrupt_request.h"
#include "batch/output_file.h"
#include "batch/progress_line.h"
#include "batch/say.h"
#include "design/damage_report.h"
#include "design/design_reader.h"
#include "parallel/processor_count.h"
#include "reliability/reliability_formats.h"
#include "reliability/simulation.h"
#include "files/channel_status.h"
#include "files/plain_path.h"

namespace lamso5::batch {
namespace {


// The report with the batch output's CR LF line ends, as one record.
void writeText(text::RecordWriter& output, const std::string& text) {
  // Each LF becomes CR LF and the final pair is cut off, since the text goes out as one record:
  // "a\nb\n" is written as "a\r\nb". The text must therefore end with a line feed, or its last two
  // characters would be lost instead.
  std::string lines;
  for (char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The size test keeps the subtraction from wrapping round on an empty text.
  if (lines.size() >= 2) lines.resize(lines.size() - 2);
  output.write(lines);
}

std::string withLineFeeds(const std::string& text) {
  // Drops the CRs of a text that has CR LF ends already, so that writeText, which puts a CR before
  // each LF, does not double them.
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// The text, as it is, as the whole of a file: complete or not at all.
int writeWhole(const std::string& path, const std::string& text) {
  // Returns 0, or the error number from opening or committing the file; the file counts as written
  // only once commit has returned 0.
  OutputFile file(path);
  if (const int error = file.open(); error != 0) return error;
  file.records().writeBytes(text);
  return file.commit();
}

struct Simulated {
  reliability::SimulationResult result;
  reliability::ReliabilitySettings settings;
};

}  // namespace

int damageFile(const DamageOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics, bool progress) {
  std::string text;
  if (const int error = files::readWholeFile(options.designFile, text); error != 0) {
    say(diagnostics, "lamso5: cannot read " + options.designFile + ": " + files::errorText(error));
    return BatchFailed;
  }
  const design::DesignRead read = design::readDesignFile(text, options.designFile);
  if (read.error) {
    say(diagnostics, "lamso5: " + read.error->message());
    return BatchSomeRejected;
  }
  // d refers into read, which has to live as long as d is used; the design is there once the error
  // test has passed.
  const design::Design& d = *read.design;
  const int jobs = options.jobs > 0 ? options.jobs : parallel::processorCount();
  std::optional<reliability::Simulation> simulation;
  // Tested before any calculation, so that a samples file that could never be filled is refused at
  // once.
  if (!options.samplesFile.empty() && !read.reliability) {
    say(diagnostics, "lamso5: " + options.designFile + ": --samples needs the design's \"reliability\" block");
    return BatchSomeRejected;
  }
  // The reliability block is read and checked before the design is analysed, so its faults show
  // without waiting for the analysis.
  if (read.reliability) {
    reliability::SimulationRead s = reliability::readSimulation(d, *read.reliability, options.designFile);
    if (s.error) {
      say(diagnostics, "lamso5: " + s.error->message());
      return BatchSomeRejected;
    }
    simulation = std::move(*s.simulation);
  }
  design::DesignOutcome outcome;
  // Both calls may refuse a structure by throwing std::invalid_argument, which is turned into a
  // message naming the file. The thickness is worked out only when the design asks for one.
  try {
    outcome.evaluation = design::evaluateDesign(d, {}, jobs);
    if (d.thickness) outcome.thickness = design::designThickness(d);
  } catch (const std::invalid_argument& refused) {
    say(diagnostics, "lamso5: " + options.designFile + ": " + refused.what());
    return BatchSomeRejected;
  }
  std::optional<reliability::SimulationResult> simulated;
  if (simulation) {
    ProgressLine line(diagnostics, progress, ProgressLine::Clock::now(), "sample");
    // Ctrl-C stops the samples between two of them, and nothing is written.
    const InterruptRequest interrupt;
    // The interrupt reaches the simulation in two steps: the progress callback polls the request
    // and sets the stop source, and the simulation holds its token. samplesDone keeps the last
    // count for the message after an interrupt.
    std::stop_source stop;
    std::uint64_t samplesDone = 0;
    reliability::RunControl control;
    control.jobs = jobs;
    control.stop = stop.get_token();
    control.progress = [&](std::uint64_t done) {
      samplesDone = done;
      if (interrupt.requested()) stop.request_stop();
      line.update(static_cast<long>(done));
    };
    // The run ends in one of three ways, each handled below: a result, a string saying why there
    // is none, or Interrupted. A thrown refusal is caught separately.
    std::variant<reliability::SimulationResult, std::string, reliability::Interrupted> result;
    try {
      result = reliability::simulate(*simulation, control);
    } catch (const std::invalid_argument& refused) {  // a sample's structure the engine refuses
      line.clear();
      say(diagnostics, "lamso5: " + options.designFile + ": reliability: " + refused.what());
      return BatchSomeRejected;
    }
    // The progress line is cleared before anything else is said, so that messages do not run into
    // it.
    line.clear();
    if (const std::string* why = std::get_if<std::string>(&result)) {
      say(diagnostics, "lamso5: " + options.designFile + ": reliability: " + *why);
      return BatchSomeRejected;
    }
    if (std::holds_alternative<reliability::Interrupted>(result)) {
      say(diagnostics, "lamso5: interrupted after " + std::to_string(samplesDone) + " samples: nothing is reported");
      return BatchFailed;
    }
    simulated = std::move(std::get<reliability::SimulationResult>(result));
    // The samples file is written before the main output, so if it fails the command returns with
    // nothing written to output.
    if (!options.samplesFile.empty()) {
      const std::string csv = reliability::samplesCsv(simulated->samples, problem::unitName(d.units.length));
      if (const int error = writeWhole(options.samplesFile, csv); error != 0) {
        say(diagnostics, "lamso5: cannot write " + options.samplesFile + ": " + files::errorText(error));
        return BatchFailed;
      }
    }
  }
  const std::string lengthUnit(problem::unitName(d.units.length));
  // Without traffic in the design there is no design period, and the headings get 0.
  const double period = d.traffic ? d.traffic->designPeriod : 0;
  switch (options.format) {
    case BatchFormat::Report: {
      std::string report = design::damageReport(d, outcome);
      if (simulated) {
        const reliability::SimulationHeading heading{simulation->settings, period, lengthUnit};
        report += "\n" + withLineFeeds(reliability::reliabilityReport(heading, simulated->summary));
        // Layers are counted from 0 in the design and from 1 in the report, so layer 0 is shown as
        // "layer 1". d.thickness must be set whenever the simulation gives a thickness.
        if (simulated->thickness)
          report += "Thickness of layer " + std::to_string(d.thickness->layer + 1) + " at the target reliability: " +
                    problem::quantityText(*simulated->thickness, lengthUnit) + "\n";
      }
      writeText(output, report);
      break;
    }
    case BatchFormat::Csv: output.writeBytes(design::damageCsv(d, outcome)); break;  // LF, as every CSV
    case BatchFormat::Json: {
      nlohmann::json json = design::damageJson(d, outcome);
      if (simulated) {
        const reliability::SimulationHeading heading{simulation->settings, period, lengthUnit};
        // The simulation's results go under a key of their own beside the design's, with the
        // thickness inside it only when there is one.
        json["reliability"] = reliability::reliabilityJson(heading, simulated->summary);
        if (simulated->thickness) json["reliability"]["thickness"] = *simulated->thickness;
      }
      output.writeBytes(json.dump(2) + "\n");  // LF, as every JSON
      break;
    }
  }
  return BatchAllAnalysed;
}

}  // namespace lamso5::batch
