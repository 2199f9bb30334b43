#pragma once
// Row 25 while a pass runs over a file: "Reading line #" and the count
// beside it. The reading pass and the removal of the month share the place.

#include <string_view>

#include "platform/screen.h"

namespace traffic {

inline constexpr int progress_row = 25;
inline constexpr int progress_label_col = 30;
inline constexpr int progress_count_col = 45;
// The widest count a pass shows: a blank, the number with an exponent
// (" 1.234568E+07 ") and a blank.
inline constexpr int progress_count_width = 14;
inline constexpr std::string_view progress_label = "Reading line #";

// The label in its place; the cursor ends after it.
void write_progress_label(platform::Screen& screen);

// Wipes the label and the count from row 25, cursor kept.
void erase_progress(platform::Screen& screen);

}  // namespace traffic
