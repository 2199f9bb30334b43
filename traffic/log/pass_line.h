#pragma once
// What the pass needs of a line that the line and the lines before it tell
// alone: its kind, and the order of its stamp. Worked out apart from the
// statistics, so that a second thread can do it ahead of them.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "traffic/log/log_line.h"
#include "traffic/log/stamp.h"

namespace traffic {

struct PassLine {
  std::string_view text;
  LineClass cls;
  int order = 0;  // its stamp against the one kept from the lines before
};

// The stamp the pass keeps is the first line's, then that of each line
// whose stamp compares unequal to it.
class LineFacts {
 public:
  PassLine operator()(std::string_view line) { return {line, classify(line), order_of(line)}; }
  // The same, the place of its first colon known (from 1, 0 for none).
  PassLine operator()(std::string_view line, int colon) {
    return {line, classify(line, colon), order_of(line)};
  }

 private:
  int order_of(std::string_view line) {
    const std::string_view stamp = stamp_of(line);
    const int order = started_ ? compare_stamp(stamp, kept()) : 0;
    if (!started_ || order != 0) keep(stamp);
    started_ = true;
    return order;
  }
  void keep(std::string_view stamp) {
    std::memcpy(kept_, stamp.data(), stamp.size());
    size_ = stamp.size();
  }
  std::string_view kept() const { return {kept_, size_}; }

  char kept_[11] = {};
  std::size_t size_ = 0;
  bool started_ = false;
};

// Any source of lines (at_end, next_line) as the pass reads it.
template <class Lines>
class ClassifiedLines {
 public:
  explicit ClassifiedLines(Lines& lines) : lines_(lines) {}
  bool at_end() { return lines_.at_end(); }
  PassLine next() { return facts_(lines_.next_line()); }

 private:
  Lines& lines_;
  LineFacts facts_;
};

}  // namespace traffic
