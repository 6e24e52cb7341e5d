// Fuzz target: key decoding and line reading on arbitrary byte streams, as
// a terminal or a piped key script might send them.
#include <cstdint>

#include "fuzz_console.h"
#include "terminal/keys.h"
#include "terminal/terminal.h"

namespace {

using lamso5::fuzz::require;

void checkKey(const lamso5::terminal::KeyEvent& key) {
  // A 0 byte always starts an extended key, so no ordinary key has code 0.
  require(key.extended || key.code != 0);
  require(key.code >= 0 && key.code <= 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lamso5;
  if (size < 1) return 0;
  // The first byte picks which reads follow each other, two bits per read.
  const unsigned pattern = data[0];
  fuzz::FuzzConsole console(data + 1, size - 1);
  terminal::Terminal terminal(console);
  try {
    for (unsigned n = 0;; ++n) {
      switch ((pattern >> (2 * (n % 4))) & 3) {
        case 0: checkKey(terminal.readKeyNoEcho()); break;
        case 1: checkKey(terminal.readKeyEcho()); break;
        case 2: require(terminal.readLine(64).size() <= 64); break;
        default: checkKey(terminal::decodeKey(console)); break;
      }
    }
  } catch (const terminal::InputClosed&) {
  }
  return 0;
}
