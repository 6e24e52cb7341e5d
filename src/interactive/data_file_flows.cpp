// The menu flows on the data file channels: read one data set for
// modification, read the next one for the analysis, write one.
#include "interactive/data_file_flows.h"

#include "datafile/data_set_writer.h"
#include "interactive/answer_key.h"
#include "interactive/file_name_dialogs.h"
#include "interactive/output_close.h"
#include "text/record.h"

namespace lamso5::interactive {

namespace {

// After its dialog, a read channel must be open and clear of errors;
// otherwise says why nothing is read and pauses. These messages are free
// format records, so they begin with one more blank.
bool readableAfterDialog(terminal::Terminal& terminal, const files::FileChannel& channel) {
  text::RecordWriter& records = terminal.records();
  const files::ChannelStatus& status = channel.status();
  if (!channel.isOpen())
    records.write("  NO FILE IS BEING MODIFIED.  THIS OPTION CAN NOT BE CHOSEN.");
  else if (status.condition() == files::ChannelCondition::EndOfFile)
    records.write("  END OF FILE REACHED BEFORE ANY DATA WAS READ. COMMAND IGNORED.");
  else if (status.failed())
    records.write(text::Record("  FILE ERROR ").i(status.shownNumber(), 13).text(" OCCURRED.").text(" NO DATA WAS READ."));
  else
    return true;
  terminal.pause(FailurePause);
  return false;
}

void reportEndOfInput(text::RecordWriter& records) {
  records.emptyRecord();
  records.write(" END OF INPUT DATA FILE- NO DATA SET BE READ IN");
}

void reportRead(text::RecordWriter& records) {
  records.emptyRecord();
  records.write(" DATA SUCCESSFULLY READ.....");
}

// A data set that the file layout cannot hold is refused, with the field
// that does not fit, before any file is opened, replaced or written.
bool fitsTheLayout(DataFileContext& context) {
  const std::string badField = datafile::unwritableField(context.dataSet);
  if (badField.empty()) return true;
  terminal::Terminal& terminal = context.terminal;
  terminal.setAttribute(0);
  terminal.moveCursor(21, 1);
  terminal.eraseToEndOfLine();
  terminal.records().emptyRecord();
  terminal.records().write(" DATA NOT WRITTEN: " + badField + " DOES NOT FIT THE FILE LAYOUT.");
  terminal.pause(FailurePause);
  return false;
}

// Writes the data set, which fits the layout, to the open output channel;
// false, with a message, when not all of it could be written.
bool writeToOutput(DataFileContext& context) {
  files::FileChannel& output = context.channels.dataOutput;
  std::string badField;
  if (datafile::writeDataSetRecords(output.records(), context.dataSet, badField) && output.flush()) return true;
  // The file may end in part of a data set; close it so it is not extended.
  reportWriteFailure(context.terminal.records(), " OCCURRED - DATA NOT WRITTEN: ", output.status().systemError());
  output.close();
  context.terminal.pause(FailurePause);
  return false;
}

}  // namespace

datafile::ReadOutcome readDataSet(files::FileChannel& channel, ProblemDataSet& dataSet,
                                  terminal::Terminal& terminal) {
  const datafile::ReadOutcome outcome = datafile::readDataSetQuietly(channel, dataSet);
  if (outcome != datafile::ReadOutcome::ReadError) return outcome;
  text::RecordWriter& records = terminal.records();
  records.emptyRecord();
  if (channel.status().condition() == files::ChannelCondition::OverlongLine) {
    records.write(" DATA UNSUCCESSFULLY READ.....");
    records.write(text::Record(" LINE ").text(std::to_string(channel.position() + 1)).text(" OF ")
                      .text(channel.fileName()).text(" IS LONGER THAN ")
                      .text(std::to_string(files::MaxLineLength)).text(" CHARACTERS."), true);
  } else {
    records.write(" DATA UNSUCCESSFULLY READ.....", true);
  }
  terminal.pause(1);
  return outcome;
}

void readDataSetForModify(DataFileContext& context) {
  files::FileChannel& input = context.channels.modifyInput;
  askModifyFileName(context);
  if (!readableAfterDialog(context.terminal, input)) return;
  text::RecordWriter& records = context.terminal.records();
  switch (readDataSet(input, context.dataSet, context.terminal)) {
    case datafile::ReadOutcome::EndOfFile:
      reportEndOfInput(records);
      input.close();
      break;
    case datafile::ReadOutcome::Read: reportRead(records); break;
    case datafile::ReadOutcome::ReadError: context.terminal.pause(FailurePause); return;
  }
  context.terminal.pause(15);
}

bool readDataSetForAnalysis(DataFileContext& context) {
  files::FileChannel& input = context.channels.analysisInput;
  askAnalysisFileName(context);
  if (!readableAfterDialog(context.terminal, input)) return false;
  text::RecordWriter& records = context.terminal.records();
  switch (readDataSet(input, context.dataSet, context.terminal)) {
    case datafile::ReadOutcome::EndOfFile:
      reportEndOfInput(records);
      records.write(" RETURN TO MAIN MENU");
      context.terminal.pause(10);
      input.close();
      context.terminal.pause(10);
      return false;
    case datafile::ReadOutcome::Read:
      reportRead(records);
      context.terminal.pause(10);
      return true;
    case datafile::ReadOutcome::ReadError: break;
  }
  context.terminal.pause(FailurePause);
  return false;
}

void writeDataSet(DataFileContext& context) {
  files::FileChannel& output = context.channels.dataOutput;
  text::RecordWriter& records = context.terminal.records();
  if (!fitsTheLayout(context)) return;
  askCreateFileName(context);
  if (!output.isOpen()) askCreateFileName(context);
  if (!output.isOpen()) {
    records.write("  NO DATA FILE IS OPEN.  NO DATA WAS WRITTEN.");
    context.terminal.pause(FailurePause);
    return;
  }
  if (!writeToOutput(context)) return;

  records.emptyRecord();
  records.write(" DATA SUCCESSFULLY WRITTEN.....", true);
  records.emptyRecord();
  records.emptyRecord();
  records.write(" IS THIS THE LAST DATA SET FOR THE FILE (Y/N)? ", true);
  if (readAnswerKey(context.terminal, "YN") == 'N') return;
  closeOutput(context.terminal, output);
}

}  // namespace lamso5::interactive
