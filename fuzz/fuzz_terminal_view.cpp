// The terminal view on an arbitrary screen model: what it sends holds no
// control character except the escape sequences it builds itself.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "platform/terminal_view.h"

namespace {

bool csi_final(unsigned char c) { return c == 'm' || c == 'H' || c == 'J' || c == 'h' || c == 'l'; }

// Walks the bytes: escape sequences are CSI with digits, ';' and '?' and a
// final letter the view uses; the rest must be valid UTF-8 without C0, DEL
// or C1 controls. Only the end of the run may add one CR LF.
void check_output(std::string_view out) {
  std::size_t i = 0;
  while (i < out.size()) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b) {
      if (i + 1 >= out.size() || out[i + 1] != '[') std::abort();
      i += 2;
      while (i < out.size() &&
             (std::isdigit(static_cast<unsigned char>(out[i])) || out[i] == ';' || out[i] == '?'))
        ++i;
      if (i >= out.size() || !csi_final(static_cast<unsigned char>(out[i]))) std::abort();
      ++i;
      continue;
    }
    if (c == '\r' && out.substr(i) == "\r\n") return;
    if (c < 0x20 || c == 0x7f) std::abort();
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    std::uint32_t cp;
    if ((c & 0xe0) == 0xc0)
      extra = 1, cp = c & 0x1f;
    else if ((c & 0xf0) == 0xe0)
      extra = 2, cp = c & 0x0f;
    else if ((c & 0xf8) == 0xf0)
      extra = 3, cp = c & 0x07;
    else
      std::abort();
    if (i + static_cast<std::size_t>(extra) >= out.size()) std::abort();
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(out[i + k]);
      if ((cc & 0xc0) != 0x80) std::abort();
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (cp < 0xa0) std::abort();  // C1 controls, or an overlong form of ASCII
    i += static_cast<std::size_t>(extra) + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Screen screen;
  platform::TerminalView view;
  view.attach(screen);
  // Each byte pair is one operation on the model; the view draws now and
  // then, so it works by difference as in a run.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t op = data[i];
    const std::uint8_t arg = data[i + 1];
    switch (op % 8) {
      case 0:
        screen.set_colour(arg);
        break;
      case 1:
        screen.locate(arg % 32, (arg * 7) % 90);
        break;
      case 2:
        screen.write(std::string_view(reinterpret_cast<const char*>(data + i + 1),
                                      std::min<std::size_t>(size - i - 1, arg % 100)));
        break;
      case 3:
        screen.newline();
        break;
      case 4:
        screen.set_scroll_region(arg & 1 ? platform::ScrollRegion::keep_last_row
                                         : platform::ScrollRegion::whole);
        break;
      case 5:
        if (arg % 8 == 0) screen.clear();
        break;
      case 6:
        view.present(screen);
        break;
      default:
        screen.write(std::string(1, static_cast<char>(arg)));
        break;
    }
  }
  view.present(screen);
  view.finish(screen);
  check_output(view.kept());
  return 0;
}
