// The item rules of the screen, the printer and the file.
#include "traffic/text/text_output.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "traffic/text/number_format.h"

namespace traffic {
namespace {

constexpr int file_tab_width = 255;

// Column counting of the printer and the file: characters from code
// 32 count, CR resets, other control characters leave the column alone.
// Saturates so that an endless line cannot overflow the counter.
inline void count_char(int& column, unsigned char c) {
  if (c >= 32) {
    if (column < INT_MAX) ++column;
  } else if (c == '\r') {
    column = 0;
  }
}

}  // namespace

void TextOutput::text(std::string_view s) {
  const int w = width();
  const int col = column();
  if (w > 0 && col != 0 && static_cast<long long>(s.size()) > w - col) put_line_end();
  put_text(s);
}

void TextOutput::form_feed() {
  const int w = width();
  const int col = column();
  if (w > 0 && col != 0 && 1 > w - col) put_line_end();
  put("\x0c");
}

void TextOutput::texts(std::initializer_list<std::string_view> items) {
  // No item moves when the last one still ends within the line: each
  // column counts at most one per byte.
  std::array<char, 256> joined;
  std::size_t total = 0;
  for (const std::string_view s : items) total += s.size();
  const int w = width();
  if (total <= joined.size() &&
      (w == 0 || static_cast<long long>(column()) + static_cast<long long>(total) <= w)) {
    std::size_t at = 0;
    for (const std::string_view s : items) at += s.copy(joined.data() + at, s.size());
    put_text(std::string_view(joined.data(), total));
    return;
  }
  for (const std::string_view s : items) text(s);
}

void TextOutput::number(float value) { text(format_number(value)); }

void TextOutput::long_number(std::int32_t value) { text(format_long(value)); }

void TextOutput::field(std::string_view pattern, float value) { put(format_field(pattern, value)); }

void TextOutput::tab(int n) {
  int target = n >= 1 ? n - 1 : 0;
  const int w = width() > 0 ? width() : file_tab_width;
  target %= w;
  const int col = column();
  int blanks = target - col;
  if (col > target) {
    put_line_end();
    blanks = target;
  }
  // Fewer blanks than the widest tab target, 254.
  static constexpr std::array<char, file_tab_width> spaces = [] {
    std::array<char, file_tab_width> a{};
    a.fill(' ');
    return a;
  }();
  if (blanks > 0) put(std::string_view(spaces.data(), static_cast<std::size_t>(blanks)));
}

void TextOutput::line_end() { put_line_end(); }

// Screen

void ScreenOutput::put(std::string_view chars) { screen_.write(chars); }

void ScreenOutput::put_line_end() { screen_.newline(); }

int ScreenOutput::column_impl() const { return screen_.col() - 1; }

// Printer and file

namespace {

inline bool is_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

}  // namespace

void StreamOutput::put_text(std::string_view chars) {
  // Nearly every item is clean and goes out as it is.
  const auto bad = std::find_if(chars.begin(), chars.end(), is_control);
  if (bad == chars.end()) {
    put(chars);
    return;
  }
  std::string shown(chars);
  for (auto i = static_cast<std::size_t>(bad - chars.begin()); i < shown.size(); ++i) {
    if (is_control(shown[i])) shown[i] = '.';
  }
  put(shown);
}

void StreamOutput::put(std::string_view chars) {
  if (width_ != 0) {
    put_printed(chars);
    return;
  }
  for (char c : chars) count_char(column_, static_cast<unsigned char>(c));
  sink_.write(chars);
}

void StreamOutput::put_printed(std::string_view chars) {
  // Cut the run at each point where the printer ends a line by itself.
  std::size_t start = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto c = static_cast<unsigned char>(chars[i]);
    if (c == '\b') {
      if (column_ > 0) --column_;
      continue;
    }
    count_char(column_, c);
    if (column_ >= width_) {
      sink_.write(chars.substr(start, i + 1 - start));
      start = i + 1;
      put_line_end();
    }
  }
  if (start < chars.size()) sink_.write(chars.substr(start));
}

void StreamOutput::put_line_end() {
  sink_.write("\r\n");
  column_ = 0;
  sink_.line_done();
}

}  // namespace traffic
