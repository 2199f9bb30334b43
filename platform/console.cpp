#include "platform/console.h"

#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_view.h"
#include "platform/transcript_view.h"
#include "platform/view.h"

namespace platform {
namespace {

// About 30 pictures a second are enough for a progress count.
constexpr auto frame_time = std::chrono::milliseconds(33);

}  // namespace

Console::Console(std::unique_ptr<View> view, std::unique_ptr<Keyboard> keyboard)
    : view_(std::move(view)), keyboard_(std::move(keyboard)) {
  if (view_) view_->attach(screen_);
}

Console::~Console() {
  if (view_) view_->finish(screen_);
  // The keyboard goes after the view: the terminal leaves raw mode last.
}

std::unique_ptr<Console> Console::open_standard() {
  std::unique_ptr<View> view;
  if (::isatty(STDOUT_FILENO)) {
    view = std::make_unique<TerminalView>(STDOUT_FILENO);
  } else {
    view = std::make_unique<TranscriptView>(STDOUT_FILENO);
  }
  std::unique_ptr<Keyboard> keyboard;
  if (::isatty(STDIN_FILENO)) {
    // Screen to a file, keys from a terminal: the questions go to the
    // terminal too, so the operator is not left waiting in silence.
    const bool echo = !::isatty(STDOUT_FILENO) && ::isatty(STDERR_FILENO);
    keyboard = std::make_unique<TerminalKeyboard>(STDIN_FILENO, echo ? STDERR_FILENO : -1);
  } else {
    keyboard = std::make_unique<PipedKeyboard>(STDIN_FILENO);
  }
  return std::make_unique<Console>(std::move(view), std::move(keyboard));
}

std::unique_ptr<Console> Console::scripted(std::string input) {
  return std::make_unique<Console>(std::make_unique<TranscriptView>(),
                                   std::make_unique<PipedKeyboard>(std::move(input)));
}

std::string Console::read_line() {
  present();
  return keyboard_->read_line(*this);
}

int Console::read_key() {
  present();
  return keyboard_->read_key(*this);
}

void Console::discard_typeahead() { keyboard_->discard_typeahead(); }

void Console::tick() {
  if (!view_ || screen_.version() == presented_version_) return;
  if (std::chrono::steady_clock::now() - presented_at_ >= frame_time) present();
}

void Console::present() {
  if (!view_) return;
  view_->present(screen_);
  presented_version_ = screen_.version();
  presented_at_ = std::chrono::steady_clock::now();
}

std::string Console::transcript() const { return view_ ? view_->kept() : std::string(); }

}  // namespace platform
