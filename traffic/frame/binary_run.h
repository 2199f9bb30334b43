#pragma once
// Runs the built program the way the operator does, for the tests that
// follow whole runs through the binary: answers piped in one per line, the
// transcript captured, files read back byte for byte.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/program_run.h"

namespace traffic::testing {

using RunOutcome = platform::testing::ProgramRun;
using TestDir = platform::testing::WorkingFolder;

// For the shell commands that make test data.
inline std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string read_bytes(const std::filesystem::path& file) {
  return platform::testing::read_file(file);
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  platform::testing::write_file(file, bytes);
}

// The transcript as one text: a message and its note may wrap.
inline std::string unwrapped(std::string text) {
  std::erase(text, '\n');
  return text;
}

// The transcript as words: rows joined by a blank, runs of blanks as one,
// for messages broken into rows between words.
inline std::string words_of(const std::string& text) {
  std::string words;
  for (const char c : text) {
    const char w = c == '\n' ? ' ' : c;
    if (w == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += w;
  }
  return words;
}

// Every name in the folder with its bytes; a folder, or a link to nowhere,
// by what it is.
inline std::map<std::string, std::string> folder_state(const TestDir& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    files[name] = fs::is_directory(entry.path()) ? std::string("(folder)")
                  : fs::exists(entry.path())     ? dir.read(name)
                                                 : std::string("(dangling)");
  }
  return files;
}

// Runs the program in `dir` with `answers` on standard input.
inline RunOutcome run_traffic(const TestDir& dir, const std::string& answers,
                              const std::vector<std::string>& args = {}) {
  return platform::testing::run_program(TRAFFIC_BINARY, dir.path(), answers, args);
}

// The same in `work`, with the answers and the transcript in `side`.
inline RunOutcome run_traffic_in(const std::filesystem::path& work, const std::string& answers,
                                 const std::filesystem::path& side) {
  return platform::testing::run_program(TRAFFIC_BINARY, work, answers, {}, side);
}

// The source tree's root, found from this header's own place.
inline std::filesystem::path source_root() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::string frame_testdata(const std::string& name) {
  const auto file = source_root() / "traffic" / "frame" / "testdata" / name;
  if (!std::filesystem::exists(file))
    throw std::runtime_error("missing test data " + file.string());
  return read_bytes(file);
}

// Lines of a file whose lines end with CR LF; a last line without one is
// kept too.
inline std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string crlf_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) {
    text += l;
    text += "\r\n";
  }
  return text;
}

// Transcript rows without their trailing blanks.
inline std::vector<std::string> transcript_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string row = text.substr(start, nl - start);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

using platform::testing::contains;

}  // namespace traffic::testing
