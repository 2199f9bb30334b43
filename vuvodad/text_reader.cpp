#include "vuvodad/text_reader.h"

#include <algorithm>
#include <cstring>

namespace vuvodad {

bool TextReader::refill() {
  if (exhausted_) return false;
  pos_ = 0;
  filled_ = source_.read(buffer_.data(), buffer_.size());
  if (filled_ == 0) exhausted_ = true;
  return filled_ != 0;
}

int TextReader::peek() {
  if (pos_ == filled_ && !refill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::at_end() {
  const int c = peek();
  return c < 0 || c == ctrl_z;
}

std::string TextReader::read_line(std::size_t max_length) {
  std::string line;
  for (;;) {
    const int c = peek();
    if (c < 0 || c == ctrl_z) return line;  // no line end to take
    if (c == '\r' || c == '\n') break;
    if (line.size() < max_length) line.push_back(static_cast<char>(c));
    ++pos_;
  }
  // CR LF is one line end; a lone CR or a lone LF is one too.
  if (peek() == '\r') {
    ++pos_;
    if (peek() == '\n') ++pos_;
  } else {
    ++pos_;
  }
  return line;
}

}  // namespace vuvodad
