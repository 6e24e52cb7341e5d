// Fresh temporary folders for tests: one removed with all it holds when the
// test is done, and one that is also the current directory meanwhile.
#pragma once

#include <filesystem>
#include <string_view>

namespace lamso5::testsupport {

// A new empty folder under the system's temporary directory, named from
// prefix (e.g. "lamso5-batch" gives /tmp/lamso5-batch-Xy12Ab); removed with
// everything in it when this goes. Throws std::system_error when no folder
// can be made, which fails the test before it runs.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A TempDir that is the current directory while this lives, for code that
// takes file names relative to it; the previous current directory comes
// back before the folder is removed.
class TempCurrentDir {
 public:
  explicit TempCurrentDir(std::string_view prefix);
  ~TempCurrentDir();
  TempCurrentDir(const TempCurrentDir&) = delete;
  TempCurrentDir& operator=(const TempCurrentDir&) = delete;

  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  std::filesystem::path previous_;
  TempDir folder_;
};

}  // namespace lamso5::testsupport
