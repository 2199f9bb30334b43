#pragma once
// Runs the built program the way the operator does, for the tests that
// follow whole runs through the binary: answers piped in one per line, the
// transcript captured, files read back byte for byte.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace traffic::testing {

struct RunOutcome {
  int status = -1;
  std::string out;  // the screen transcript
  std::string err;
};

inline std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Runs the program in `work` with `answers` on standard input. The answers
// and the transcript live in `side`, so that a run on a full disk still has
// its transcript.
inline RunOutcome run_traffic_in(const std::filesystem::path& work, const std::string& answers,
                                 const std::filesystem::path& side) {
  const auto in = side / ".answers";
  const auto out = side / ".out";
  const auto err = side / ".err";
  write_bytes(in, answers);
  // Appended piece by piece: GCC 12 warns falsely on "text" + std::string.
  std::string cmd = "cd ";
  cmd += shell_quoted(work.string());
  cmd += " && ";
  cmd += shell_quoted(TRAFFIC_BINARY);
  cmd += " <";
  cmd += shell_quoted(in.string());
  cmd += " >";
  cmd += shell_quoted(out.string());
  cmd += " 2>";
  cmd += shell_quoted(err.string());
  const int raw = std::system(cmd.c_str());
  RunOutcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = read_bytes(out);
  o.err = read_bytes(err);
  return o;
}

// The source tree's root, found from this header's own place.
inline std::filesystem::path source_root() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::string frame_testdata(const std::string& name) {
  const auto file = source_root() / "traffic" / "frame" / "testdata" / name;
  if (!std::filesystem::exists(file)) throw std::runtime_error("missing test data " + file.string());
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

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace traffic::testing
