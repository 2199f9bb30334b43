// Conversions shared by the month's data file and its page.
#include "traffic/report/export_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/glyphs.h"

namespace traffic {

// Each byte is passed through platform::glyph on its own, so the output holds one screen character
// per input byte. The reserve only covers one UTF-8 byte per character, and glyphs that take
// several bytes grow the string past it.
std::string utf8_of_pc(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) out += platform::glyph(static_cast<unsigned char>(c));
  return out;
}

// Characters are replaced one at a time, so text that already reads "&amp;" is escaped again.
// Bytes above 0x7F pass unchanged, which keeps UTF-8 sequences whole.
std::string html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string figure_text(float value) {
  std::array<char, 64> buf;
  // Whole finite values below 1e15 in magnitude print through long long, so 3.0f gives "3" and
  // -0.0f gives "0". Others, like 12.5f or 1e15f, take to_chars' shortest float form: "12.5" and
  // "1e+15".
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f) {
    const auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<long long>(value));
    return std::string(buf.data(), r.ptr);
  }
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return std::string(buf.data(), r.ptr);
}

std::string one_decimal(float value) {
  std::array<char, 64> buf;
  // Fixed notation with one digit after the point, so 305.34f gives "305.3" and 12.0f gives
  // "12.0".
  const auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 1);
  return std::string(buf.data(), r.ptr);
}

}  // namespace traffic
