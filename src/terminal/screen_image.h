// The six stored 22-row screens of the input processor, and their display.
#pragma once

#include <array>
#include <cstdint>

namespace lamso5::terminal {

inline constexpr int ImageRows = 22;
inline constexpr int ImageColumns = 80;

// Row after row, each cell a code page 437 character then its PC attribute.
struct ScreenImage {
  std::array<std::uint8_t, ImageRows * ImageColumns * 2> cells{};

  std::uint8_t character(int row, int column) const;  // 1-based
  std::uint8_t attribute(int row, int column) const;
};

struct ScreenImages {
  ScreenImage mainMenuImage;
  ScreenImage createMenuImage;
  ScreenImage modifyMenuImage;
  ScreenImage layerFormImage;
  ScreenImage loadFormImage;
  ScreenImage locationFormImage;
};

// The six images as built into the program, before the start-up fix-up.
ScreenImages buildScreenImages();
// Every attribute 0x11 becomes 0x09; run once per image at start-up.
void fixScreenAttributes(ScreenImage& image);
// The six images as the program shows them: built, then fixed up. The one
// preparation the application, the tests and the fuzz targets all use.
ScreenImages startupScreenImages();

}  // namespace lamso5::terminal
