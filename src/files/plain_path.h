// Files named by plain paths, as the command line and the Python package
// take them: the name the file channel opens as that path, and a whole file.
#pragma once

#include <string>

namespace lamso5::files {

// The path as the file channel takes it without the interactive program's
// DOS-name rules: a relative path is given a leading "./", so that no part
// of it is read as a device ("nul.dat", "nul.d/x.dat"), a drive prefix
// ("a:b.dat") or a name to match in another letter case.
std::string plainPath(const std::string& path);

// The whole file at the path (as given) into text; 0, or the system's error
// number (EISDIR for a directory, EFBIG past 256 MB).
int readWholeFile(const std::string& path, std::string& text);
// The same from an open descriptor (standard input), to its end.
int readWholeDescriptor(int fd, std::string& text);

// The start of a file to be read in pieces: from the descriptor into text
// until text holds something besides a byte order mark, blanks and line
// ends, or the file ends; 0, or the system's error number (EISDIR for a
// directory, EFBIG when the blanks run past 256 MB).
int readFileStart(int fd, std::string& text);
// The rest of the descriptor appended to text, to its end; 0, or the
// system's error number (EFBIG when text would pass 256 MB).
int readRestOfFile(int fd, std::string& text);

}  // namespace lamso5::files
