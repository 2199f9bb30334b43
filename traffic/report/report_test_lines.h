#pragma once
// Runs a section writer into a file-kind output and hands back its lines.

#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "traffic/text/text_output.h"

namespace traffic::test {

template <class Write>
std::vector<std::string> file_lines(Write write) {
  platform::StringSink bytes;
  FileOutput out(bytes);
  write(out);
  std::vector<std::string> lines;
  const std::string& text = bytes.data();
  std::size_t start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (start != text.size()) lines.push_back(text.substr(start) + "<unended>");
  return lines;
}

}  // namespace traffic::test
