// What a typed DOS file name stands for here: a device, or a file in the
// current directory.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace lamso5::files {

// The device a DOS name stands for, in any letter case and with or without
// a drive prefix, or None for an ordinary file. As under DOS, an extension
// or a colon after the device name ("NUL.DAT", "PRN:") still means it.
enum class Device { None, Console, Printer, Null };
Device deviceOf(std::string_view name);

// The file a typed name refers to in the current directory: the drive prefix
// dropped, surrounding blanks trimmed, and when no file has exactly that
// name, a file whose name differs only in letter case.
std::string resolveFileName(std::string_view name);
// Whether the name refers to an existing file; devices and directories are
// not files.
bool fileExists(std::string_view name);

// Which file on which device: two names or channels stand for the same file
// exactly when their identities are equal.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of the file (a symbolic link followed) that a typed name
// refers to; nothing for a device name or a name that refers to no file.
std::optional<FileIdentity> identityOf(std::string_view name);
// The identity of a file found by its path; nothing when there is none.
std::optional<FileIdentity> identityOfPath(const std::string& path);

}  // namespace lamso5::files
