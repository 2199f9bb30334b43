#pragma once
// The progress count of a pass over a file, in the plain number form. A pass
// shows its count every tenth line, so the count keeps its own text and, on
// a step of ten, writes only the digits that changed and those after them:
// the cells before them already hold the same characters.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "traffic/text/number_format.h"

namespace traffic {

class ProgressCount {
 public:
  // Writes `count` at row, col as a full plain-number write there would,
  // leaving the cursor after it. Between two calls nothing else may write
  // over the count's cells, nor change the colour it is written in.
  void show(platform::Screen& screen, int row, int col, float count) {
    std::size_t from = 0;
    if (!step_by_ten(count, from)) {
      from = 0;
      set_text(count);
    }
    shown_ = count;
    screen.locate(row, col + static_cast<int>(from));
    screen.write(std::string_view(text_).substr(from));
  }

 private:
  // Adds ten to the digits of the text; `from` is the first one changed.
  // False when the step cannot be made in place.
  bool step_by_ten(float count, std::size_t& from) {
    // A blank, at least two digits, a blank.
    if (!digits_ || size_ < 4 || !(count == shown_ + 10.0f)) return false;
    for (std::size_t i = size_ - 3;; --i) {
      if (text_[i] != '9') {
        ++text_[i];
        from = i;
        return true;
      }
      text_[i] = '0';
      if (i == 1) return false;  // one digit more: written afresh
    }
  }

  void set_text(float count) {
    // Counts below ten million are whole numbers of up to seven digits,
    // whose plain form is a blank, the digits and a blank.
    if (count >= 0.0f && count < 1e7f &&
        count == static_cast<float>(static_cast<std::uint32_t>(count))) {
      char digits[12];
      const auto r =
          std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(count));
      text_.assign(1, ' ');
      text_.append(digits, r.ptr);
      text_ += ' ';
      digits_ = true;
    } else {
      text_ = format_number(count);
      digits_ = false;
    }
    size_ = text_.size();
  }

  std::string text_;
  std::size_t size_ = 0;
  bool digits_ = false;  // the text is a blank, digits and a blank
  float shown_ = -1.0f;
};

}  // namespace traffic
