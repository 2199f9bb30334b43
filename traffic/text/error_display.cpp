/*
 * Writes an uncaught error's message and location note on the console screen, then waits for one
 * keypress before returning exit status 1.
 */
#include "traffic/text/error_display.h"

#include "platform/console.h"
#include "platform/failure.h"
#include "traffic/text/text_output.h"

namespace traffic {

int show_error_stop(platform::Console& console, std::string_view message,
                    std::string_view location_note) {
  ScreenOutput out(console.screen());
  if (out.column() != 0) out.line_end();
  out.text(message);
  out.text(location_note);
  out.line_end();
  out.text("Hit any key to return to system");
  // Dropping typeahead means a key pressed before the message does not count.
  console.discard_typeahead();
  try {
    console.read_key();
  } catch (const platform::InputEnded&) {
    // Nobody is left to press a key.
  }
  console.present();
  return 1;
}

}  // namespace traffic
