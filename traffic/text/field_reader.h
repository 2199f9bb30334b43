#pragma once
// Fields of a small text file (the settings file), read the way the file
// was written: text fields up to a comma or CR, quoted texts, number fields
// up to a blank, comma or CR. A Ctrl-Z ends the file. A file whose first
// line ends in a lone LF (a Unix editor's) ends its lines at LF instead,
// with a CR right before it.

#include <string>
#include <string_view>

#include "traffic/text/line_reader.h"

namespace traffic {

class FieldReader {
 public:
  explicit FieldReader(std::string bytes);

  // Reads the whole of `source` (settings files are tiny).
  template <ByteSource Source>
  static FieldReader from(Source& source) {
    std::string bytes;
    char buf[4096];
    for (std::size_t n; (n = source.read(buf, sizeof buf)) > 0;) bytes.append(buf, n);
    return FieldReader(std::move(bytes));
  }

  bool at_end() const { return pos_ >= bytes_.size(); }
  // Both throw ErrorStop "Input past end of file" at the end.
  std::string next_text_field();
  float next_number_field();

 private:
  void skip_blanks();
  bool at_line_end(std::size_t at) const;
  void finish_field();

  std::string bytes_;  // up to the first Ctrl-Z
  std::size_t pos_ = 0;
  bool lf_file_ = false;
};

}  // namespace traffic
