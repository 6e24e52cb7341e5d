// The numbers and texts of a file channel's status.
#include "files/channel_status.h"

#include <cstring>
#include <type_traits>

namespace lamso5::files {
namespace {

// The file layer's own numbers for the lines it rejects, shown where the
// system's error numbers are; they lie above all of those.
constexpr int UnconvertibleLineNumber = 1000;
constexpr int OverlongLineNumber = 1001;

template <typename Result>
const char* describe(Result result, const char* buffer) {
  if constexpr (std::is_same_v<Result, int>) {
    return result == 0 ? buffer : "Unknown error";
  } else {
    return result;  // the GNU form returns the message itself
  }
}

}  // namespace

std::string errorText(int systemError) {
  char buffer[256] = {};
  return describe(strerror_r(systemError, buffer, sizeof buffer), buffer);
}

int ChannelStatus::shownNumber() const {
  switch (condition_) {
    case ChannelCondition::Good: return 0;
    case ChannelCondition::EndOfFile: return -1;
    case ChannelCondition::SystemError: return systemError_;
    case ChannelCondition::UnconvertibleLine: return UnconvertibleLineNumber;
    case ChannelCondition::OverlongLine: return OverlongLineNumber;
  }
  return 0;
}

std::string ChannelStatus::text() const {
  switch (condition_) {
    case ChannelCondition::Good: return "no error";
    case ChannelCondition::EndOfFile: return "end of file";
    case ChannelCondition::SystemError: return errorText(systemError_);
    case ChannelCondition::UnconvertibleLine: return "a field could not be converted";
    case ChannelCondition::OverlongLine:
      return "line longer than " + std::to_string(MaxLineLength) + " characters";
  }
  return {};
}

}  // namespace lamso5::files
