#pragma once
// How a screen byte looks: its glyph from the PC's character set, in UTF-8.
// Every byte, control codes included, is a picture here, so nothing from
// data ever reaches a terminal as a control sequence.

#include <string_view>

namespace platform {

// Bytes 32-126 are themselves; 0 is a blank; all others a UTF-8 glyph.
std::string_view glyph(unsigned char byte);

}  // namespace platform
