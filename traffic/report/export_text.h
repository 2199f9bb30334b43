#pragma once
// Texts and numbers of the log as the export writes them: PC bytes as their
// screen glyphs in UTF-8, markup escaped, figures in their shortest form.

#include <string>
#include <string_view>

namespace traffic {

// Every byte as the screen shows it (platform::glyph), so control bytes
// become pictures and 8-bit bytes their characters.
std::string utf8_of_pc(std::string_view bytes);

// `text` with & < > " ' as character references.
std::string html_escaped(std::string_view text);

// A figure as the export shows it: whole numbers without a point, others in
// the shortest form that reads back as the same single-precision value.
std::string figure_text(float value);

// One decimal, as the report's averages print.
std::string one_decimal(float value);

}  // namespace traffic
