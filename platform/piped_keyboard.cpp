/*
 * Serves PipedKeyboard lines from a buffer that fill tops up from the descriptor in 64 KiB reads;
 * a keyboard made from a script has fd_ of -1 and never refills. next_line hands out one line at a
 * time, and read_line and read_key both build on it.
 */
#include <cerrno>
#include <unistd.h>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/keyboard.h"

namespace platform {

bool PipedKeyboard::fill() {
  if (fd_ < 0 || at_end_) return false;
  // Dropping consumed bytes first keeps the buffer from holding everything read so far.
  buffer_.erase(0, pos_);
  pos_ = 0;
  const std::size_t old = buffer_.size();
  constexpr std::size_t chunk = 1 << 16;
  buffer_.resize(old + chunk);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + old, chunk);
  } while (n < 0 && errno == EINTR);
  // Shrinks to what was actually read; after an error or end of file, that is nothing.
  buffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
  // A read error is the end of the input as far as the operator goes.
  if (n <= 0) at_end_ = true;
  return n > 0;
}

std::string_view PipedKeyboard::next_line() {
  std::size_t end;
  for (;;) {
    end = buffer_.find('\n', pos_);
    if (end != std::string::npos) break;
    if (!fill()) {
      // Input ends only when no bytes remain; a last line without LF is still returned.
      if (pos_ == buffer_.size()) throw InputEnded();
      end = buffer_.size();
      break;
    }
  }
  std::string_view line(buffer_.data() + pos_, end - pos_);
  // Steps over the LF when there was one; at the buffer's end pos_ stays at its size.
  pos_ = end < buffer_.size() ? end + 1 : end;
  // Strips the CR of a CR LF, so "YES\r\n" yields "YES".
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string PipedKeyboard::read_line(Console& console) {
  std::string line(next_line());
  console.screen().write(line);
  console.screen().newline();
  return line;
}

int PipedKeyboard::read_key(Console&) {
  const std::string_view line = next_line();
  return line.empty() ? key_enter : static_cast<unsigned char>(line.front());
}

}  // namespace platform
