// Temporary folders of the tests.
#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace lamso5::testsupport {

// mkdtemp makes and names the folder and the destructor removes it; the current-directory variant
// notes the old directory before entering the new one, then steps back while the folder still
// exists.
TempDir::TempDir(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot make a folder " + pattern);
  // mkdtemp has replaced the six X's in place by now, so pattern holds the folder's real name.
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;  // a destructor must not throw; a leftover folder is harmless
  std::filesystem::remove_all(path_, ignored);
}

TempCurrentDir::TempCurrentDir(std::string_view prefix)
    : previous_(std::filesystem::current_path()), folder_(prefix) {
  std::filesystem::current_path(folder_.path());
}

TempCurrentDir::~TempCurrentDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace lamso5::testsupport
