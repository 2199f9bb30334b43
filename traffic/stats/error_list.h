#pragma once
// The log-error list: bad lines are reported here, on the printer or, when
// printer output is suppressed, on the screen. Each message's colour is set
// on the screen either way.

#include <string_view>

#include "platform/screen.h"
#include "traffic/text/text_output.h"

namespace traffic {

class ErrorList {
 public:
  ErrorList(platform::Screen& screen, TextOutput& destination)
      : screen_(screen), out_(destination) {}

  void set_colour(int colour) { screen_.set_colour(colour); }
  // The common entry form: message, line number, a move to column 30, the
  // whole log line, a line end.
  void write_error_entry(std::string_view message, float line_number, std::string_view line);
  // For entries with forms of their own.
  TextOutput& out() { return out_; }

 private:
  platform::Screen& screen_;
  TextOutput& out_;
};

}  // namespace traffic
