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

void show_done(platform::Screen& screen) { screen_message(screen, 10, 38, "DONE."); }

}  // namespace traffic
