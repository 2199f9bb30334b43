// The keyboard question and the answer read from a typed line.
#include "traffic/text/keyboard_question.h"

#include "platform/console.h"
#include "traffic/text/text_output.h"

namespace traffic {
std::optional<std::string> answer_of(std::string_view line) {
  const auto start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::string();
  line.remove_prefix(start);
  if (line.front() == '"') {
    const auto close = line.find('"', 1);
    if (close == std::string_view::npos) return std::string(line.substr(1));
    // Only blanks may follow, not tabs: the leading skip is wider.
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(1, close - 1));
  }
  const auto comma = line.find(',');
  if (comma != std::string_view::npos) return std::nullopt;
  const auto last = line.find_last_not_of(' ');
  return std::string(line.substr(0, last + 1));
}

std::string ask(platform::Console& console, std::string_view prompt,
                bool (*acceptable)(std::string_view answer), int* prompt_row) {
  ScreenOutput out(console.screen());
  for (;;) {
    out.text(prompt);
    out.text("? ");
    const int answer_col = console.screen().col();
    const std::string line = console.read_line();
    auto answer = answer_of(line);
    if (answer && (acceptable == nullptr || acceptable(*answer))) {
      if (prompt_row != nullptr) {
        // The echo may have wrapped and scrolled the rows: count back from
        // the cursor over the rows the echo ran on to.
        const int cells = answer_col - 1 + static_cast<int>(line.size());
        const int echo_rows = line.empty() ? 0 : (cells - 1) / platform::Screen::cols;
        *prompt_row = console.screen().row() - 1 - echo_rows;
      }
      return *answer;
    }
    out.line_end();
    out.text("Redo from start");
    out.line_end();
  }
}

}  // namespace traffic
