// What a typed DOS file name stands for here: a device, or a file in the
// current directory.
#pragma once

#include <string>
#include <string_view>

namespace lamso5::textio {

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

}  // namespace lamso5::textio
