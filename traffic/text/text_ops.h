#pragma once
// Text operations with positions counted from 1, as the log's columns are.
// None of them reads outside its text.

#include <string>
#include <string_view>

namespace traffic {

// The part of `s` from position `pos` with at most `len` characters; empty
// when pos is beyond the end. pos < 1 or len < 0 is "Illegal function call".
std::string_view mid(std::string_view s, int pos, int len);
// From `pos` to the end.
std::string_view mid(std::string_view s, int pos);
std::string_view left(std::string_view s, int n);
// Position of the first `t` in `s` starting at `pos` or later, else 0.
int instr(int pos, std::string_view s, std::string_view t);
inline int instr(std::string_view s, std::string_view t) { return instr(1, s, t); }
// Unsigned byte comparison; a beginning of the other text is smaller.
int compare_text(std::string_view a, std::string_view b);
// The number in columns pos..pos+len-1 of a line, by the text-to-number rule.
float field_number(std::string_view line, int pos, int len);

}  // namespace traffic
