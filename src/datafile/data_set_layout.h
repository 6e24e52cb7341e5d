// The data file's fields: the column widths that its reader and its writer
// share, so that the two cannot drift apart.
#pragma once

namespace lamso5::datafile {

inline constexpr int TitleWidth = 20;     // the run title, text
inline constexpr int CountWidth = 3;      // each of the four counts, integers
inline constexpr int InterfaceWidth = 2;  // the rigid base interface, text
inline constexpr int RealWidth = 12;      // every real, with a decimal point
inline constexpr int RealDecimals = 3;    // decimals written for every real

}  // namespace lamso5::datafile
