// Shows the palette, a few placed texts and some PC glyphs, then waits for
// a line and a key: a quick look at the terminal and transcript views.

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/failure.h"

namespace {

constexpr const char* colour_names[16] = {
    "black",     "blue",          "green",     "cyan",        "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue",  "light green", "light cyan",
    "light red", "light magenta", "yellow",    "bright white"};

void show(platform::Console& console) {
  platform::Screen& s = console.screen();
  s.set_colour(7);
  s.clear();
  s.set_colour(15);
  s.locate(1, 30);
  s.write("SCREEN DEMONSTRATION");
  for (int c = 0; c < 16; ++c) {
    s.set_colour(c);
    s.locate(3 + c, 2);
    s.write("colour " + std::to_string(c) + " " + colour_names[c]);
  }
  s.set_colour(20);
  s.locate(19, 2);
  s.write("colour 20 red, blinking");

  s.set_colour(11);
  s.locate(5, 40);
  s.write("row 5, column 40");
  s.locate(10, 60);
  s.write("row 10, column 60");
  s.locate(25, 71);
  s.write("row 25 end");  // the last cell of the screen

  s.set_colour(7);
  s.locate(21, 2);
  std::string glyphs;
  for (int b = 1; b < 32; ++b) glyphs.push_back(static_cast<char>(b));
  s.write(glyphs);
  s.locate(22, 2);
  glyphs.clear();
  for (int b = 176; b < 224; ++b) glyphs.push_back(static_cast<char>(b));
  s.write(glyphs);

  s.set_colour(10);
  s.locate(23, 2);
  s.write("Type a line: ");
  const std::string line = console.read_line();
  s.write(" You typed [" + line + "]. Hit any key");
  const int key = console.read_key();
  s.newline();
  s.write(" Key code " + std::to_string(key));
}

}  // namespace

int main() {
  try {
    auto console = platform::Console::open_standard();
    show(*console);
  } catch (const platform::InputEnded&) {
    std::fprintf(stderr, "%s\n", platform::input_ended_message());
    return 1;
  }
  return 0;
}
