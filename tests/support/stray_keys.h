// Keys that answer no question: the letter-key questions and the menus are
// tested against this one table, so every question meets the same strays.
#pragma once

#include <functional>

#include "support/scripted_console.h"

namespace lamso5::testsupport {

struct StrayKey {
  const char* name;
  std::function<void(ScriptedConsole&)> press;
  // Extended keys among them: no character, so a letter question rings the
  // bell for each instead of showing it.
  int extendedKeys;
};

// None of them is a Y, N, U, C or a digit 1 to 4, the answers of every
// question that uses the table.
inline const StrayKey strayKeys[] = {
    {"letter", [](ScriptedConsole& c) { c.text("q"); }, 0},
    {"digit 0", [](ScriptedConsole& c) { c.text("0"); }, 0},
    {"digit 5", [](ScriptedConsole& c) { c.text("5"); }, 0},
    {"digit 7", [](ScriptedConsole& c) { c.text("7"); }, 0},
    {"Enter", [](ScriptedConsole& c) { c.enter(); }, 0},
    {"Backspace", [](ScriptedConsole& c) { c.backspace(); }, 0},
    {"bell", [](ScriptedConsole& c) { c.bytes("\a"); }, 0},
    {"Tab", [](ScriptedConsole& c) { c.bytes("\t"); }, 0},
    {"Escape", [](ScriptedConsole& c) { c.bytes("\x1b").gap(); }, 0},
    {"arrow key", [](ScriptedConsole& c) { c.up(); }, 1},
    {"F1", [](ScriptedConsole& c) { c.f1(); }, 1},
    // Scan code 67, the code of "C": once taken for that letter.
    {"F9", [](ScriptedConsole& c) { c.key(terminal::extendedKey(67)); }, 1},
    // Scan code 49, the code of "1".
    {"Alt-N", [](ScriptedConsole& c) { c.key(terminal::extendedKey(49)); }, 1},
    {"all of them", [](ScriptedConsole& c) { c.text("q7").enter().left().backspace().f2().bytes("\t").text(" "); }, 2},
};

}  // namespace lamso5::testsupport
