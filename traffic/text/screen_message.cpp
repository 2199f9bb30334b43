// Messages between the stages of a run.
#include "traffic/text/screen_message.h"

#include "traffic/text/text_output.h"

namespace traffic {

void screen_message(platform::Screen& screen, int colour, int column, std::string_view text) {
  screen.set_colour(colour);
  ScreenOutput out(screen);
  out.line_end();
  out.tab(column);
  out.text(text);
  out.line_end();
}

void screen_paragraph(platform::Screen& screen, int colour, std::string_view text) {
  constexpr std::size_t width = 79;
  screen.set_colour(colour);
  ScreenOutput out(screen);
  out.line_end();
  while (!text.empty()) {
    std::size_t cut = text.size();
    if (cut > width) {
      cut = text.rfind(' ', width);
      // A word longer than a row goes on the next one as it comes.
      if (cut == std::string_view::npos || cut == 0) cut = width;
    }
    out.text(text.substr(0, cut));
    out.line_end();
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

void show_done(platform::Screen& screen) { screen_message(screen, 10, 38, "DONE."); }

}  // namespace traffic
