// The results output of one analysis run: the destination dialog that opens
// it on a file or device, the pause that waits for Return, and the close
// that tells the user when the output did not take everything.
#pragma once

#include "interactive/data_file_channels.h"
#include "terminal/terminal.h"
#include "files/file_channel.h"

namespace lamso5::interactive {

// Where an analysis shows its results: on the screen only, or also on the
// results output.
enum class OutputMode { ScreenOnly, ScreenAndResults };

// The longest name taken for the results output.
inline constexpr int ResultsNameLength = 64;

// Clears the screen and asks "Do you wish the Results Saved on a File (Y/N)".
// With N returns OutputMode::ScreenOnly. With Y asks for a file or device name until one
// opens on resultsOut (a blank name, or one that cannot be opened, is asked
// again, the latter shown with the system's reason) and returns
// OutputMode::ScreenAndResults. A name that stands for a file open on one of
// dataFiles' channels is refused, saying which, and asked again.
OutputMode askResultsDestination(terminal::Terminal& terminal, files::FileChannel& resultsOut,
                                 const DataFileChannels* dataFiles = nullptr);

// "Pause." and "Please press <return> to continue.", then waits for Return;
// every other key is ignored.
void pauseForReturn(terminal::Terminal& terminal);

// Closes resultsOut when it is open. When a write or the close failed, the
// user is told once, with the system's reason, and the pause follows.
void closeResultsOutput(terminal::Terminal& terminal, files::FileChannel& resultsOut);

}  // namespace lamso5::interactive
