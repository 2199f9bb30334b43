#pragma once
// The log-error list: bad lines are reported here, on the printer or, when
// printer output is suppressed, on the screen. Each message's colour is set
// on the screen either way.

#include <string_view>

#include "platform/screen.h"
#include "traffic/text/text_output.h"

namespace traffic {

// A copy of each entry as it is listed, for the month's export; entries
// with no log line of their own get the line they were found in.
class ErrorRecorder {
 public:
  virtual ~ErrorRecorder() = default;
  virtual void record(float line_number, std::string_view message, std::string_view line) = 0;
};

class ErrorList {
 public:
  ErrorList(platform::Screen& screen, TextOutput& destination, ErrorRecorder* recorder = nullptr)
      : screen_(screen), out_(destination), recorder_(recorder) {}

  void set_colour(int colour) { screen_.set_colour(colour); }
  // The common entry form: message, line number, a move to column 30, the
  // whole log line, a line end.
  void write_error_entry(std::string_view message, float line_number, std::string_view line);
  // For entries with forms of their own; each also calls note().
  TextOutput& out() { return out_; }
  void note(float line_number, std::string_view message, std::string_view line) {
    if (recorder_ != nullptr) recorder_->record(line_number, message, line);
  }
  bool recording() const { return recorder_ != nullptr; }

 private:
  platform::Screen& screen_;
  TextOutput& out_;
  ErrorRecorder* recorder_;
};

}  // namespace traffic
