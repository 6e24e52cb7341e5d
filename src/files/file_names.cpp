// What a typed DOS file name stands for here: a device, or a file in the
// current directory found with the drive letter dropped and, failing an
// exact match, by a name that differs only in letter case.
#include "files/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>

namespace lamso5::files {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isLetter(char c) { return upper(c) >= 'A' && upper(c) <= 'Z'; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// The name without surrounding blanks (and the NULs of a fixed-length
// name) and without a drive prefix such as "B:".
std::string_view bareName(std::string_view name) {
  const auto padding = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
  while (!name.empty() && padding(name.front())) name.remove_prefix(1);
  while (!name.empty() && padding(name.back())) name.remove_suffix(1);
  if (name.size() >= 2 && name[1] == ':' && isLetter(name[0])) name.remove_prefix(2);
  return name;
}

bool existsAsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The first name, in byte order, of an entry of the current directory that
// equals name apart from letter case; empty when there is none.
std::string caseInsensitiveMatch(std::string_view name) {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (equalIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

Device deviceOf(std::string_view name) {
  std::string_view base = bareName(name);
  // DOS took "PRN:" and "NUL.DAT" for the devices as well.
  base = base.substr(0, base.find_first_of(".:"));
  constexpr std::array<std::pair<std::string_view, Device>, 4> devices{{
      {"CON", Device::Console},
      {"PRN", Device::Printer},
      {"LPT1", Device::Printer},
      {"NUL", Device::Null},
  }};
  for (const auto& [device, kind] : devices) {
    if (equalIgnoringCase(base, device)) return kind;
  }
  return Device::None;
}

std::string resolveFileName(std::string_view name) {
  const std::string bare(bareName(name));
  if (bare.empty() || bare.find('/') != std::string::npos) return bare;
  struct stat info {};
  if (::stat(bare.c_str(), &info) == 0) return bare;
  std::string match = caseInsensitiveMatch(bare);
  return match.empty() ? bare : match;
}

std::optional<FileIdentity> identityOf(std::string_view name) {
  if (deviceOf(name) != Device::None) return std::nullopt;
  const std::string path = resolveFileName(name);
  if (path.empty()) return std::nullopt;
  return identityOfPath(path);
}

std::optional<FileIdentity> identityOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

bool fileExists(std::string_view name) {
  if (deviceOf(name) != Device::None) return false;
  const std::string path = resolveFileName(name);
  return !path.empty() && existsAsFile(path);
}

}  // namespace lamso5::files
