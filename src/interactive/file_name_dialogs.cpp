// The dialogs that make sure a data file channel holds an open file, and
// the validator of the DOS file names they accept.
#include "interactive/file_name_dialogs.h"

#include <cctype>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "interactive/answer_key.h"
#include "interactive/output_close.h"
#include "text/cp437.h"
#include "files/file_names.h"
#include "text/record.h"

namespace lamso5::interactive {

namespace {

using FileName = FixedText<14>;

bool isNameEnd(char c) { return c == ' ' || c == '\0'; }

bool isNameCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isdigit(u) || c == ':' || c == '@' || (c >= 'A' && c <= 'Z') || c == '`' ||
         (c >= 'a' && c <= 'z');
}

bool isBlankName(const FileName& name) {
  for (char c : name.chars)
    if (!isNameEnd(c)) return false;
  return true;
}

// The typed name without its trailing blanks and NULs.
std::string trimmedName(const FileName& name) {
  std::string text(name.view());
  while (!text.empty() && isNameEnd(text.back())) text.pop_back();
  return text;
}

bool isDevice(const FileName& name) {
  return files::deviceOf(trimmedName(name)) != files::Device::None;
}

// The name the channel is opened with (the channel finds the file or
// device it stands for); for a blank name the next one of the fallback list.
std::string openTarget(DataFileContext& context, const files::FileChannel& channel,
                       const FileName& name) {
  if (isBlankName(name))
    return context.channels.blankNames.nextName(context.terminal, channel.channelName());
  return trimmedName(name);
}

// A message from its pieces. Appending, rather than " " + name + text, also
// keeps GCC 12 at -O3 from taking the concatenation for an overlapping copy.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// The name shown for the file a channel holds, in its 14 columns.
std::string shownName(const files::FileChannel& channel) {
  return std::string(FileName(channel.fileName()).view());
}

FileName readFileName(terminal::Terminal& terminal) { return FileName(terminal.readLine(79)); }

// The name in its 14 columns as typed: letters outside ASCII came as code
// page 437 bytes, which the screen would not show.
std::string shownTypedName(const FileName& name) {
  const std::string_view field = name.view();
  if (text::isAscii(field)) return std::string(field);
  std::string shown = text::cp437FieldToUtf8(field);
  shown.append(field.size() - (field.find_last_not_of(' ') + 1), ' ');
  return shown;
}

void writeTryAgain(text::RecordWriter& records, const FileName& name, const char* complaint) {
  records.emptyRecord();
  records.write(joined({" ", shownTypedName(name), complaint}));
}

void writeOpenError(text::RecordWriter& records, const text::Record& report) {
  records.emptyRecord();
  records.write(report);
  records.write(" TRY AGAIN...");
}

// Shared by the two read dialogs: keep or close an open file, then ask
// until a name opens.
void askReadFileName(DataFileContext& context, files::FileChannel& channel, const char* prompt) {
  terminal::Terminal& terminal = context.terminal;
  text::RecordWriter& records = terminal.records();
  terminal.setAttribute(0);
  terminal.moveCursor(21, 1);
  terminal.eraseToEndOfLine();
  if (channel.isOpen()) {
    records.write(joined({" ", shownName(channel), " IS CURRENTLY OPENED! SHOULD IT BE USED OR CLOSED (U/C)? "}));
    if (readAnswerKey(terminal, "UC") == 'U') return;
    channel.close();
  }
  for (;;) {
    records.write(prompt, true);
    const FileName name = readFileName(terminal);
    if (!isValidDosFileName(name.view())) {
      writeTryAgain(records, name, " IS NOT A VALID DOS FILENAME, TRY AGAIN...");
      continue;
    }
    if (!isBlankName(name) && !isDevice(name) && !files::fileExists(trimmedName(name))) {
      writeTryAgain(records, name, " CAN NOT BE FOUND, TRY AGAIN...");
      continue;
    }
    const int status = channel.openForReading(openTarget(context, channel, name));
    if (status == 0 && channel.isOpen()) return;
    writeOpenError(records, text::Record("  ERROR NUMBER ").i(status, 4).text(" OCCURED IN OPENING THE FILE."));
  }
}

// The create dialog's choice for a name that exists: true to replace the
// file, false to enter another name.
bool chooseReplace(terminal::Terminal& terminal, const FileName& name) {
  text::RecordWriter& records = terminal.records();
  const std::string shown(name.view());
  records.emptyRecord();
  records.write(joined({" ", shown, " ALREADY EXISTS! SELECT ONE OF THE FOLLOWING:"}));
  records.emptyRecord();
  records.write("     1. RE-ENTER A NEW DATA FILE NAME");
  records.write(joined({"     2. DELETE ", shown, " AND REPLACE IT WITH A NEW DATA FILE"}));
  records.write("        NOTE: A DELETED DATA FILE CAN NOT BE MODIFIED");
  records.emptyRecord();
  records.write("            SELECTION: ");
  return readAnswerKey(terminal, "12", true) == '2';
}

// Whether the file a name stands for is the one a read channel holds.
bool isBeingRead(DataFileContext& context, const std::string& name) {
  const std::optional<files::FileIdentity> file = files::identityOf(name);
  if (!file) return false;
  for (const files::FileChannel* input : {&context.channels.modifyInput, &context.channels.analysisInput})
    if (input->standsFor(*file)) return true;
  return false;
}

// Replacing a file that is being read: the reader keeps what it has still
// to read, but only what is written now ends up in the new file.
void noteReplacedWhileRead(text::RecordWriter& records, const FileName& name) {
  records.emptyRecord();
  records.write(joined({" ", name.view(), " IS BEING READ. ITS DATA SETS NOT YET READ CAN STILL BE READ,"}));
  records.write(" BUT THE NEW FILE WILL HOLD ONLY THE DATA SETS WRITTEN TO IT FROM NOW ON.");
}

}  // namespace

bool isValidDosFileName(std::string_view name) {
  const int size = static_cast<int>(name.size());
  int length = 0;
  while (length < size && !isNameEnd(name[length])) ++length;
  for (int i = length; i < size; ++i)
    if (!isNameEnd(name[i])) return false;
  // Positions below are 1-based, as in the rules for DOS names.
  const std::size_t lastDot = name.substr(0, length).rfind('.');
  const int dot = lastDot == std::string_view::npos ? 0 : static_cast<int>(lastDot) + 1;
  const bool drive = size >= 2 && name[1] == ':';
  if (dot == 1) return false;
  if (dot > 0 && length > dot + 3) return false;
  if (dot > 9 && !drive) return false;
  if (dot > 11 && drive) return false;
  for (int i = 1; i <= length; ++i) {
    if (i == dot || (i == 2 && drive)) continue;
    if (!isNameCharacter(name[i - 1])) return false;
  }
  return true;
}

void askModifyFileName(DataFileContext& context) {
  askReadFileName(context, context.channels.modifyInput,
                  " ENTER THE NAME OF DATA FILE TO BE MODIFIED: ");
}

void askAnalysisFileName(DataFileContext& context) {
  askReadFileName(context, context.channels.analysisInput, " ENTER THE INPUT DATA FILE NAME : ");
}

void askCreateFileName(DataFileContext& context) {
  terminal::Terminal& terminal = context.terminal;
  text::RecordWriter& records = terminal.records();
  files::FileChannel& output = context.channels.dataOutput;
  terminal.setAttribute(0);
  terminal.moveCursor(21, 1);
  if (output.isOpen()) {
    records.emptyRecord();
    records.write(joined({" ", shownName(output), " IS CURRENTLY OPENED.  SHOULD IT BE CLOSED"}));
    records.write(" SO THAT A NEW DATA FILE MAY BE CREATED (Y/N)? ");
    if (readAnswerKey(terminal, "YN") == 'N') return;
    closeOutput(terminal, output);
  } else {
    terminal.eraseToEndOfLine();
  }
  for (;;) {
    records.write(" ENTER THE NAME OF THE DATA FILE TO BE CREATED:", true);
    const FileName name = readFileName(terminal);
    if (!isValidDosFileName(name.view())) {
      writeTryAgain(records, name, " IS NOT A VALID DOS NAME.  PLEASE TRY AGAIN...");
      continue;
    }
    // A device is written to as it is; there is nothing on disk to replace.
    const bool exists = isBlankName(name) || files::fileExists(trimmedName(name));
    if (exists && !chooseReplace(terminal, name)) continue;
    const std::string target = openTarget(context, output, name);
    const bool beingRead = exists && isBeingRead(context, target);
    // An existing file keeps its contents until the first data set is in
    // its replacement, so that a refused write leaves it as it was.
    const int status = output.openForReplacing(target);
    if (status == 0 && output.isOpen()) {
      if (beingRead) noteReplacedWhileRead(records, name);
      return;
    }
    writeOpenError(records, text::Record("  ERROR ").i(status, 4).text(" OCCURED WHILE OPENING FILE."));
  }
}

}  // namespace lamso5::interactive
