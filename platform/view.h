#pragma once
// What shows the screen model to the operator: the terminal, drawn by
// difference, or a plain transcript of the rows as they leave the screen.

#include <string>

#include "platform/screen.h"

namespace platform {

class View {
 public:
  virtual ~View() = default;
  // Called once, before anything is written to the screen.
  virtual void attach(Screen& screen) = 0;
  // Brings the display up to date with the model (before keyboard waits,
  // and now and then during long work).
  virtual void present(const Screen& screen) = 0;
  // The run is over: the last screen stays visible, the terminal is
  // restored. Called once; must not throw.
  virtual void finish(Screen& screen) noexcept = 0;
  // The text written so far when it is kept in memory, else empty.
  virtual std::string kept() const { return {}; }
};

}  // namespace platform
