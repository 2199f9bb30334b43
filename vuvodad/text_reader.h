#pragma once
// Line reading with the rules of the old DOS text files: a line ends at
// CR LF, a lone CR or a lone LF; a Ctrl-Z or the physical end ends the
// file; a line longer than its field is cut and the rest of it skipped.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_source.h"

namespace vuvodad {

inline constexpr char ctrl_z = '\x1a';

// Where the bytes come from: a file or memory. Asked once per buffer, not
// once per byte.
using platform::ByteSource;
using platform::MemorySource;

class TextReader {
 public:
  explicit TextReader(ByteSource& source) : source_(source) {}

  // True at the physical end or in front of a Ctrl-Z.
  bool at_end();
  // At most `max_length` bytes of the next line; the rest of the line and
  // its line end are skipped. At the end of the file: an empty text, and
  // the reader stays at the end.
  std::string read_line(std::size_t max_length);

 private:
  // The next byte without taking it, or -1 at the physical end.
  int peek();
  bool refill();

  ByteSource& source_;
  std::array<char, 16384> buffer_{};
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
  bool exhausted_ = false;
};

}  // namespace vuvodad
