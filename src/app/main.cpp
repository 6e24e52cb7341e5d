// Program entry: a console on the process's terminal, the application, its
// main menu; the terminal is restored however the program ends.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/standard_descriptors.h"
#include "batch/batch.h"
#include "batch/command_line.h"
#include "terminal/posix_console.h"

int main(int argc, char** argv) {
  lamso5::app::openMissingStandardDescriptors();
  const lamso5::batch::Command command = lamso5::batch::parseCommandLine({argv + 1, argv + argc});
  if (command.kind != lamso5::batch::CommandKind::Interactive) return lamso5::batch::runCommand(command);
  lamso5::terminal::PosixConsole console;
  try {
    // Plain words are the interactive program's fallback file names.
    lamso5::app::Application application(console, command.fallbackNames);
    application.setEngine({command.engine.engine.value_or(lamso5::results::Engine::Classic), command.engine.tolerance});
    return application.runMainMenu();
  } catch (const lamso5::terminal::InputClosed&) {
    // The keys ran out before "5. Exit": end without a menu choice.
    console.writeBytes("\x1b[00m\r\n");
    return 1;
  } catch (const std::exception& error) {
    console.writeBytes("\x1b[00m\r\n");
    console.flush();
    console.restore();
    std::fprintf(stderr, "lamso5: %s\n", error.what());
    return 2;
  }
}
