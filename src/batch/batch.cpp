// The commands' start: the request, the checks of the output before
// anything is read, and the output itself with its failures reported.
#include "batch/batch.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "batch/analyze_files.h"
#include "batch/backcalc_files.h"
#include "batch/convert_file.h"
#include "batch/damage_file.h"
#include "batch/output_file.h"
#include "batch/say.h"
#include "files/descriptor_sink.h"
#include "files/file_channel.h"
#include "text/record_writer.h"
#include "text/string_sink.h"

namespace lamso5::batch {
namespace {


int reportWriteFailure(text::ByteSink& diagnostics, const std::string& name, int error) {
  say(diagnostics, "lamso5: cannot write " + name + ": " + files::errorText(error));
  return BatchFailed;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The input that is the same regular file as the output, if any; the
// inputs are found as the reader finds them, by their plain paths, and "-"
// is standard input.
std::optional<std::string> inputThatIs(const struct stat& output, const std::vector<std::string>& inputs) {
  if (!S_ISREG(output.st_mode)) return std::nullopt;
  for (const std::string& input : inputs) {
    struct stat info {};
    const int found = input == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(input.c_str(), &info);
    if (found == 0 && sameFile(info, output)) return input == "-" ? "- (standard input)" : input;
  }
  return std::nullopt;
}

// What is wrong when the output would overwrite an input, or empty.
std::string outputOverInput(const std::string& outputFile, const std::vector<std::string>& inputs,
                            std::string_view nothingDone) {
  struct stat output {};
  const bool found = outputFile.empty() ? ::fstat(STDOUT_FILENO, &output) == 0
                                        : ::stat(outputFile.c_str(), &output) == 0;
  if (!found) return "";
  const std::optional<std::string> input = inputThatIs(output, inputs);
  if (!input) return "";
  const std::string what = outputFile.empty() ? "standard output" : "the output " + outputFile;
  return "lamso5: " + what + " is the same file as the input " + *input + "; " + std::string(nothingDone);
}

// Progress goes to standard error when it is a terminal that the results
// do not go to as well.
bool progressWanted(int outputFd) {
  if (::isatty(STDERR_FILENO) != 1) return false;
  if (::isatty(outputFd) != 1) return true;
  struct stat error {}, output {};
  return ::fstat(STDERR_FILENO, &error) != 0 || ::fstat(outputFd, &output) != 0 || error.st_rdev != output.st_rdev;
}

// What a command writes, given the output's records and whether progress
// is wanted; returns the exit status.
using Writing = std::function<int(text::RecordWriter&, bool progress)>;

int writeIntoStandardOutput(const Writing& write, files::DescriptorSink& diagnostics) {
  files::DescriptorSink standardOutput(STDOUT_FILENO, 1 << 16);
  text::RecordWriter records(standardOutput, text::Carriage::DiskFile);
  int status = write(records, progressWanted(STDOUT_FILENO));
  if (!standardOutput.flush() || records.failed())
    status = reportWriteFailure(diagnostics, "standard output", standardOutput.error() ? standardOutput.error() : EIO);
  return status;
}

// The file takes the output unless the run could not open one of its
// inputs (status 2), or ended with a fault and wrote nothing: either leaves
// the file as it was. A failed write is committed, to be reported: the
// commit gives its error and leaves the file as it was too.
int writeIntoFile(const std::string& outputFile, const Writing& write, files::DescriptorSink& diagnostics) {
  OutputFile file(outputFile);
  if (const int error = file.open(); error != 0) return reportWriteFailure(diagnostics, outputFile, error);
  int status = write(file.records(), progressWanted(file.descriptor()));
  const bool nothingWritten = !file.records().anythingSent();
  if (!file.records().failed() && (status == BatchFailed || (status != BatchAllAnalysed && nothingWritten))) {
    if (status == BatchFailed) say(diagnostics, "lamso5: " + outputFile + " is left as it was");
    return status;
  }
  if (const int error = file.commit(); error != 0) status = reportWriteFailure(diagnostics, outputFile, error);
  return status;
}

// Standard output, or the --output file (complete or not at all), once it
// is known not to be one of the inputs.
int writeOutput(const std::string& outputFile, const std::vector<std::string>& inputs, std::string_view nothingDone,
                const Writing& write, files::DescriptorSink& diagnostics) {
  if (const std::string clash = outputOverInput(outputFile, inputs, nothingDone); !clash.empty()) {
    say(diagnostics, clash);
    return BatchFailed;
  }
  // Past a file size limit a write must fail with "File too large" and be
  // reported, not end the process unseen.
  ::signal(SIGXFSZ, SIG_IGN);
  if (outputFile.empty()) return writeIntoStandardOutput(write, diagnostics);
  return writeIntoFile(outputFile, write, diagnostics);
}

int analyze(const BatchOptions& options, files::DescriptorSink& diagnostics) {
  return writeOutput(
      options.outputFile, options.inputFiles, "nothing analysed",
      [&](text::RecordWriter& records, bool progress) { return analyzeFiles(options, records, diagnostics, progress); },
      diagnostics);
}

int backcalc(const BackcalcOptions& options, files::DescriptorSink& diagnostics) {
  return writeOutput(
      options.outputFile, {options.structureFile, options.testsFile}, "nothing fitted",
      [&](text::RecordWriter& records, bool progress) { return backcalcFiles(options, records, diagnostics, progress); },
      diagnostics);
}

int damage(const DamageOptions& options, files::DescriptorSink& diagnostics) {
  if (!options.samplesFile.empty()) {
    std::string clash = outputOverInput(options.samplesFile, {options.designFile}, "nothing analysed");
    if (const auto at = clash.find("the output "); at != std::string::npos) clash.replace(at, 11, "--samples ");
    if (clash.empty() && !options.outputFile.empty() &&
        (options.samplesFile == options.outputFile || !outputOverInput(options.samplesFile, {options.outputFile}, "").empty()))
      clash = "lamso5: --samples " + options.samplesFile + " is the output file; nothing analysed";
    if (!clash.empty()) {
      say(diagnostics, clash);
      return BatchFailed;
    }
  }
  return writeOutput(
      options.outputFile, {options.designFile}, "nothing analysed",
      [&](text::RecordWriter& records, bool progress) { return damageFile(options, records, diagnostics, progress); },
      diagnostics);
}

// The converted file, written through an OutputFile: complete or not at
// all; on standard output only once the whole conversion succeeded.
int convert(const ConvertOptions& options, files::DescriptorSink& diagnostics) {
  if (const std::string clash = outputOverInput(options.outputFile, {options.inputFile}, "nothing converted");
      !clash.empty()) {
    say(diagnostics, clash);
    return BatchFailed;
  }
  ::signal(SIGXFSZ, SIG_IGN);
  if (options.outputFile.empty()) {
    text::StringSink converted;
    text::RecordWriter records(converted, text::Carriage::DiskFile);
    const int status = convertFile(options, records, diagnostics);
    if (status != BatchAllAnalysed) return status;
    files::DescriptorSink standardOutput(STDOUT_FILENO, 0);
    if (!standardOutput.writeBytes(converted.bytes()))
      return reportWriteFailure(diagnostics, "standard output", standardOutput.error() ? standardOutput.error() : EIO);
    return status;
  }
  OutputFile file(options.outputFile);
  if (const int error = file.open(); error != 0) return reportWriteFailure(diagnostics, options.outputFile, error);
  const int status = convertFile(options, file.records(), diagnostics);
  if (status != BatchAllAnalysed) return status;  // the output vanishes
  if (const int error = file.commit(); error != 0) return reportWriteFailure(diagnostics, options.outputFile, error);
  return status;
}

int showText(const std::string& text) {
  files::DescriptorSink standardOutput(STDOUT_FILENO, 0);
  return standardOutput.writeBytes(text) ? BatchAllAnalysed : BatchFailed;
}

int runGuarded(const Command& command, files::DescriptorSink& diagnostics) {
  try {
    if (command.kind == CommandKind::Convert) return convert(command.convert, diagnostics);
    if (command.kind == CommandKind::Backcalc) return backcalc(command.backcalc, diagnostics);
    if (command.kind == CommandKind::Damage) return damage(command.damage, diagnostics);
    return analyze(command.analyze, diagnostics);
  } catch (const std::bad_alloc&) {
    // The output file, if any, has been abandoned on the way out.
    diagnostics.writeBytes("lamso5: out of memory\n");
    return BatchFailed;
  } catch (const std::exception& error) {
    diagnostics.writeBytes("lamso5: ");
    diagnostics.writeBytes(error.what());
    diagnostics.writeBytes("\n");
    return BatchFailed;
  }
}

}  // namespace

int runCommand(const Command& command) {
  files::DescriptorSink diagnostics(STDERR_FILENO, 0);
  switch (command.kind) {
    case CommandKind::Help: return showText(command.text);
    case CommandKind::Version: return showText("lamso5 " LAMSO5_VERSION "\n");
    case CommandKind::Invalid:
      say(diagnostics, "lamso5: " + command.text + "\n" + command.usage);
      return BatchFailed;
    case CommandKind::Analyze:
    case CommandKind::Convert:
    case CommandKind::Backcalc:
    case CommandKind::Damage: return runGuarded(command, diagnostics);
    case CommandKind::Interactive: break;
  }
  say(diagnostics, "lamso5: the interactive program is not a batch command");
  return BatchFailed;
}

}  // namespace lamso5::batch
