#pragma once
// One-line messages between the stages of a run, and the last one, "DONE.".

#include <string_view>

#include "platform/screen.h"

namespace traffic {

// In `colour`: an empty line, `text` from `column`, a line end.
void screen_message(platform::Screen& screen, int colour, int column, std::string_view text);

// A message of more than one row: an empty line, then `text` broken at
// blanks into rows of at most 79 characters, so no word is cut in two.
void screen_paragraph(platform::Screen& screen, int colour, std::string_view text);

// The last message of a run: an empty line and "DONE." at column 38 in
// light green.
void show_done(platform::Screen& screen);

}  // namespace traffic
