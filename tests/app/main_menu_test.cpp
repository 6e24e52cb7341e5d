// The main menu and the instructions viewer, driven by scripted keys and
// checked on the screen model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "support/file_bytes.h"
#include "support/scripted_console.h"
#include "support/screen_model.h"
#include "support/temp_dir.h"

namespace lamso5::app {
namespace {

using testsupport::ScreenModel;
using testsupport::ScriptedConsole;

// A scratch folder with instruction files of given lines.
class InstructionFiles {
 public:
  // Files are written with CR LF line ends, and the full path is returned so that a test can pass
  // it to the application as a place to look for instructions.
  std::string write(const std::string& name, const std::vector<std::string>& lines) {
    std::string path = (folder_.path() / name).string();
    testsupport::writeFile(path, testsupport::crlfLines(lines));
    return path;
  }
  // A path in the same folder that no test writes, so opening it fails because the file is absent
  // and not because the folder is.
  std::string missing() const { return (folder_.path() / "NOFILE.DAT").string(); }

 private:
  testsupport::TempDir folder_{"lamso5-menu"};
};

// The whole screen as one text, rows run together as wrapped lines are.
std::string screenText(const ScreenModel& screen) {
  std::string all;
  // Rows count from 1. No separator goes between them, so a message that wraps at the right edge
  // can still be found in one search.
  for (int r = 1; r <= ScreenModel::Rows; ++r) all += screen.rowText(r);
  return all;
}

std::vector<std::string> numberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(" line " + std::to_string(i));
  return lines;
}

// One run of the application on a key script. The screen is kept at every
// read that follows new output, so a test can look at what the user saw
// each time the program waited after drawing something.
struct Session {
  ScriptedConsole console;
  ScreenModel screen;
  std::vector<ScreenModel> atRead;
  // Stays -1 when the script runs out before the menu returns.
  int exitStatus = -1;
  bool inputRanOut = false;

  Session() {
    // The hook keeps a pointer to this session, so a Session must stay where it was built and not
    // be copied or moved.
    console.beforeRead = [this] {
      std::string output = console.takeOutput();
      // A read without new output adds no snapshot. The indices of atRead therefore count drawn
      // screens and not keys, and an ignored key shows up as a missing entry.
      if (output.empty()) return;
      screen.feed(output);
      atRead.push_back(screen);
    };
  }
  void run(Application& app) {
    try {
      exitStatus = app.runMainMenu();
    } catch (const terminal::InputClosed&) {
      inputRanOut = true;
    }
    // Output written after the last read, such as the termination message, reaches the screen but
    // not atRead.
    screen.feed(console.takeOutput());
  }
};

TEST(MainMenu, ShowsTheMenuAndPromptsAtSelection) {
  // No key is scripted: the menu is drawn, and the first read then finds the input closed, which
  // is how this run ends.
  Session s;
  Application app(s.console, {}, {});
  s.run(app);
  ASSERT_FALSE(s.atRead.empty());
  const ScreenModel& menu = s.atRead.front();
  EXPECT_EQ(menu.text(12, 31, 9), "MAIN MENU");
  EXPECT_EQ(menu.attribute(12, 31), 0x09) << "title after the start-up fix-up";
  EXPECT_EQ(menu.text(18, 20, 23), "5. Exit - Return to DOS");
  EXPECT_EQ(menu.cursorRow(), 20);
  EXPECT_EQ(menu.cursorColumn(), 42);
  EXPECT_EQ(menu.currentAttribute(), 0x0F) << "the selection is typed in bold";
  EXPECT_TRUE(s.inputRanOut);
}

// Started in a window below 80 x 25, the program says so over the menu; once
// the window is enlarged, the menu is drawn again without the warning.
TEST(MainMenu, AWindowTooSmallIsNamedAtStartUpUntilItIsEnlarged) {
  Session s;
  // Rows come first here, while the warning on the screen names the width first: 80 x 24.
  s.console.setScreenSize(terminal::ScreenSize{24, 80});
  // The resize must precede the 5. It brings about the second drawing of the menu, which would not
  // be seen if the program had already ended.
  s.console.resize(terminal::FullScreen).text("5");
  Application app(s.console, {}, {});
  s.run(app);
  ASSERT_GE(s.atRead.size(), 2u);
  const ScreenModel& small = s.atRead[0];
  EXPECT_EQ(small.rowTrimmed(1), " THE WINDOW IS 80 x 24: LAMSO5 NEEDS 80 x 25, SO ITS SCREENS ARE CUT");
  EXPECT_EQ(small.text(12, 31, 9), "MAIN MENU");
  EXPECT_EQ(small.cursorRow(), 20);
  EXPECT_EQ(small.cursorColumn(), 42);
  const ScreenModel& enlarged = s.atRead[1];
  EXPECT_EQ(enlarged.text(12, 31, 9), "MAIN MENU");
  EXPECT_EQ(enlarged.text(1, 15, 1), "┌") << enlarged.dump();  // the box's corner is back
  EXPECT_EQ(enlarged.rowTrimmed(1).find("WINDOW"), std::string::npos);
  EXPECT_EQ(enlarged.cursorColumn(), 42);
  EXPECT_EQ(s.exitStatus, 0);
}

TEST(MainMenu, InvalidKeysLeaveNoTraceAndFiveEndsTheProgram) {
  Session s;
  // The gap separates the lone Esc from the 5, so that the two are not taken for one key sequence.
  s.console.f1().up().text("0").text("6").text("a").enter().text("\x1b").gap().text("5");
  Application app(s.console, {}, {});
  s.run(app);
  // The first menu and one snapshot after each of the seven refused keys make eight.
  ASSERT_EQ(s.atRead.size(), 8u);
  for (std::size_t i = 1; i < s.atRead.size(); ++i) {
    // The prompt fills columns 31 to 40 and the answer is typed at column 42, so the blanks up to
    // column 50 show that no refused character was left behind.
    EXPECT_EQ(s.atRead[i].text(20, 31, 20), "Selection:          ") << "before read " << i;
    EXPECT_EQ(s.atRead[i].cursorColumn(), 42) << "before read " << i;
    EXPECT_EQ(s.atRead[i].text(12, 31, 9), "MAIN MENU");
  }
  EXPECT_EQ(s.exitStatus, 0);
  EXPECT_FALSE(s.inputRanOut);
  EXPECT_TRUE(s.screen.contains("Stop - Program terminated.")) << s.screen.dump();
  auto [row, column] = s.screen.find("Stop - Program terminated.");
  EXPECT_EQ(column, 1);
  // The message stands on the row just below the prompt, at the left edge, and in the normal
  // attribute, not the bold one of the selection.
  EXPECT_EQ(row, 21);
  EXPECT_EQ(s.screen.attribute(row, column), 0x07);
}

TEST(MainMenu, CreateAndModifySetTheEditModeAndReturnToTheMenu) {
  // 6 leaves the create menu, 7 the modify menu.
  struct Case {
    const char* keys;
    forms::EditMode mode;
  } cases[] = {{"26", forms::EditMode::Create}, {"37", forms::EditMode::Modify}};  // choice 4: perform_analysis_test.cpp
  for (const auto& c : cases) {
    // A new session and application for each pair of keys, so the mode set by one case cannot
    // satisfy the next.
    Session s;
    s.console.text(c.keys);
    Application app(s.console, {}, {});
    s.run(app);
    EXPECT_EQ(app.programState().editMode, c.mode) << c.keys;
    EXPECT_EQ(s.screen.text(12, 31, 9), "MAIN MENU") << c.keys;
    EXPECT_EQ(s.screen.currentAttribute(), 0x0F) << c.keys << ": waiting at the prompt again";
    EXPECT_EQ(s.screen.text(20, 42, 2), "  ") << c.keys;
  }
}

TEST(Instructions, FullPageThenAPageWithOnlyTheEndMessage) {
  InstructionFiles files;
  std::string path = files.write("LAMINS.DAT", numberedLines(22));
  Session s;
  // The x, F1 and Up are ignored. The first Enter turns the page, the second returns to the menu,
  // and 5 ends the program.
  s.console.text("1").text("x").f1().enter().up().enter().text("5");
  Application app(s.console, {}, {path});
  s.run(app);
  // The four are the menu, the full page, the end page and the menu again.
  ASSERT_EQ(s.atRead.size(), 4u) << "ignored keys draw nothing";
  const ScreenModel& page = s.atRead[1];
  EXPECT_EQ(page.rowTrimmed(1), "");
  for (int i = 1; i <= 22; ++i) EXPECT_EQ(page.rowTrimmed(i + 1), "line " + std::to_string(i));
  EXPECT_EQ(page.rowTrimmed(24), "");
  EXPECT_EQ(page.rowTrimmed(25), "PRESS <CR> TO CONTINUE....");
  const ScreenModel& last = s.atRead[2];
  EXPECT_EQ(last.rowTrimmed(1), "");
  EXPECT_EQ(last.rowTrimmed(2), "");
  EXPECT_EQ(last.rowTrimmed(3), "END OF INSTRUCTIONS. PRESS <CR> TO RETURN TO MAIN MENU.");
  for (int r = 4; r <= 25; ++r) EXPECT_EQ(last.rowTrimmed(r), "") << r;
  EXPECT_EQ(s.atRead[3].text(12, 31, 9), "MAIN MENU");
  EXPECT_EQ(s.exitStatus, 0);
  EXPECT_FALSE(app.channels().analysisInput.isOpen());
}

TEST(Instructions, EmptyFileShowsOnlyTheEndMessage) {
  InstructionFiles files;
  std::string path = files.write("LAMINS.DAT", {});
  Session s;
  s.console.text("1");
  Application app(s.console, {}, {path});
  s.run(app);
  ASSERT_EQ(s.atRead.size(), 2u);
  EXPECT_EQ(s.atRead[1].rowTrimmed(2), "");
  EXPECT_EQ(s.atRead[1].rowTrimmed(3), "END OF INSTRUCTIONS. PRESS <CR> TO RETURN TO MAIN MENU.");
  // The blank after MENU matters: the end message itself contains "MAIN MENU." and would match a
  // search without it.
  EXPECT_FALSE(s.atRead[1].contains("MAIN MENU "));
}

TEST(Instructions, LongLinesAreCutAndALastPartialPageEnds) {
  InstructionFiles files;
  std::vector<std::string> lines = numberedLines(23);
  // The 23rd line is the first of the second page. It has 84 characters, of which the leading
  // blank is dropped, the 78 letters a are shown and "bcdef" is cut.
  lines[22] = " " + std::string(78, 'a') + "bcdef";
  std::string path = files.write("LAMINS.DAT", lines);
  Session s;
  s.console.text("1").enter();
  Application app(s.console, {}, {path});
  s.run(app);
  ASSERT_EQ(s.atRead.size(), 3u);
  const ScreenModel& second = s.atRead[2];
  EXPECT_EQ(second.rowTrimmed(2), std::string(78, 'a'));
  EXPECT_EQ(second.rowTrimmed(3), "") << "the cut-off rest is not shown";
  EXPECT_EQ(second.rowTrimmed(4), "END OF INSTRUCTIONS. PRESS <CR> TO RETURN TO MAIN MENU.");
}

TEST(Instructions, LookupTakesTheFirstFileThatExists) {
  InstructionFiles files;
  std::string installed = files.write("INSTALLED.DAT", {" from the data directory"});
  Session s;
  s.console.text("1");
  // The missing file comes first, so the text can appear only if the search goes on to the second
  // path.
  Application app(s.console, {}, {files.missing(), installed});
  s.run(app);
  ASSERT_EQ(s.atRead.size(), 2u);
  EXPECT_EQ(s.atRead[1].rowTrimmed(2), "from the data directory");
}

TEST(Instructions, MissingFileIsReportedAndTheMenuComesBack) {
  InstructionFiles files;
  Session s;
  s.console.text("1").text("q").enter().text("5");
  Application app(s.console, {}, {files.missing()});
  s.run(app);
  ASSERT_EQ(s.atRead.size(), 3u);
  const ScreenModel& report = s.atRead[1];
  // The path of the scratch folder can be long enough to wrap, so the message is sought in the
  // joined rows.
  EXPECT_NE(screenText(report).find(files.missing() + " cannot be opened: No such file or directory"),
            std::string::npos)
      << report.dump();
  EXPECT_TRUE(report.contains("PRESS <CR> TO RETURN TO MAIN MENU."));
  EXPECT_EQ(s.atRead[2].text(12, 31, 9), "MAIN MENU") << "after Enter, not after q";
  EXPECT_EQ(s.exitStatus, 0);
}

TEST(Instructions, ViewingClosesWhatTheAnalysisChannelHeld) {
  InstructionFiles files;
  std::string data = files.write("DATA.DAT", {"a data file"});
  std::string path = files.write("LAMINS.DAT", {" text"});
  Session s;
  s.console.text("1").enter();
  Application app(s.console, {}, {path});
  // The viewer uses the same channel as the analysis. Opening a data file on it first shows that
  // viewing ends with the channel closed, whichever file it held.
  ASSERT_EQ(app.channels().analysisInput.openForReading(data), 0);
  s.run(app);
  EXPECT_FALSE(app.channels().analysisInput.isOpen());
}

}  // namespace
}  // namespace lamso5::app
