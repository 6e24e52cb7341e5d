// What the last operation on a file channel came to: success, the end of
// the file, a refusal by the system, or a line the program itself rejected.
#pragma once

#include <cstddef>
#include <string>

namespace lamso5::files {

enum class ChannelCondition {
  Good,
  EndOfFile,
  SystemError,        // the system refused; its error number is kept
  UnconvertibleLine,  // a reader found a field it could not convert
  OverlongLine,       // a line longer than MaxLineLength
};

// The longest line a channel reads: far beyond any data or instructions
// line, short enough that a file without line ends cannot fill the memory.
inline constexpr std::size_t MaxLineLength = 65536;

class ChannelStatus {
 public:
  constexpr ChannelStatus() = default;
  // error 0 is success.
  static constexpr ChannelStatus system(int error) {
    return error == 0 ? ChannelStatus() : ChannelStatus(ChannelCondition::SystemError, error);
  }
  static constexpr ChannelStatus endOfFile() { return ChannelStatus(ChannelCondition::EndOfFile, 0); }
  static constexpr ChannelStatus unconvertibleLine() {
    return ChannelStatus(ChannelCondition::UnconvertibleLine, 0);
  }
  static constexpr ChannelStatus overlongLine() { return ChannelStatus(ChannelCondition::OverlongLine, 0); }

  ChannelCondition condition() const { return condition_; }
  bool good() const { return condition_ == ChannelCondition::Good; }
  // A failure stays on a read channel until it is closed; the end of the
  // file is no failure.
  bool failed() const { return condition_ != ChannelCondition::Good && condition_ != ChannelCondition::EndOfFile; }
  // The system's error number; 0 unless condition() is SystemError.
  int systemError() const { return systemError_; }
  // The number the file-error message shows: 0 for success, -1 at the end
  // of the file, the system's error number, or for a rejected line a number
  // of the file layer's own above every system error number.
  int shownNumber() const;
  // The reason in words, as the system states its errors.
  std::string text() const;

  friend bool operator==(const ChannelStatus&, const ChannelStatus&) = default;

 private:
  constexpr ChannelStatus(ChannelCondition condition, int systemError)
      : condition_(condition), systemError_(systemError) {}
  ChannelCondition condition_ = ChannelCondition::Good;
  int systemError_ = 0;
};

// The system's text for one of its error numbers.
std::string errorText(int systemError);

}  // namespace lamso5::files
