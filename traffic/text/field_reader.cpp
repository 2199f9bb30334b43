// Fields of the settings file, as the program once wrote it or an editor left it.
#include "traffic/text/field_reader.h"

#include "traffic/text/error_stop.h"
#include "traffic/text/parse_number.h"

namespace traffic {

// Drops everything from the first Ctrl-Z. LF lines apply only when the first line end found is an
// LF; a file with no line end keeps CR lines.
FieldReader::FieldReader(std::string bytes) : bytes_(std::move(bytes)) {
  const auto z = bytes_.find('\x1a');
  if (z != std::string::npos) bytes_.resize(z);
  const auto first_end = bytes_.find_first_of("\r\n");
  lf_file_ = first_end != std::string::npos && bytes_[first_end] == '\n';
}

bool FieldReader::at_line_end(std::size_t at) const {
  const char c = bytes_[at];
  if (!lf_file_) return c == '\r';
  // In an LF file a CR ends a line only right before an LF, so a lone CR stays in the field.
  return c == '\n' || (c == '\r' && at + 1 < bytes_.size() && bytes_[at + 1] == '\n');
}

void FieldReader::skip_blanks() {
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
}

// Consumes blanks and at most one comma or line end; anything else stays for the next read.
void FieldReader::finish_field() {
  skip_blanks();
  if (pos_ >= bytes_.size()) return;
  if (bytes_[pos_] == ',') {
    ++pos_;
  } else if (at_line_end(pos_)) {
    // CR LF in either kind of file.
    if (bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }
}

std::string FieldReader::next_text_field() {
  if (at_end()) error_stop("Input past end of file");
  skip_blanks();
  std::string field;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    // A quoted field takes commas and line ends as text; without a closing quote it runs to the
    // end of the file.
    const auto close = bytes_.find('"', pos_ + 1);
    const auto stop = close == std::string::npos ? bytes_.size() : close;
    field.assign(bytes_, pos_ + 1, stop - pos_ - 1);
    pos_ = close == std::string::npos ? stop : close + 1;
  } else {
    for (; pos_ < bytes_.size(); ++pos_) {
      const char c = bytes_[pos_];
      if (c == ',' || at_line_end(pos_)) break;
      // Reached only in a CR file, where an LF is not a line end and is dropped.
      if (c != '\n') field += c;
    }
    const auto last = field.find_last_not_of(' ');
    field.resize(last == std::string::npos ? 0 : last + 1);
  }
  finish_field();
  return field;
}

float FieldReader::next_number_field() {
  if (at_end()) error_stop("Input past end of file");
  skip_blanks();
  const std::size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ' ' && bytes_[pos_] != ',' && !at_line_end(pos_))
    ++pos_;
  const float value = parse_number(std::string_view(bytes_).substr(start, pos_ - start));
  finish_field();
  return value;
}

}  // namespace traffic
