#pragma once
// One output of traffic: the screen, the printer or a text file. Each keeps
// its current column and applies the item rules: a text or number that does
// not fit in the room left on a started line goes to the next line first; a
// field and the blanks of a tab never move.
//
// Text items carry data (callsigns, stamps, log lines); the printer and the
// file show a control byte in them as "." so data can never steer a terminal
// or the printer. Only the layout's own calls put out line ends and form
// feeds.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/screen.h"

namespace traffic {

class TextOutput {
 public:
  virtual ~TextOutput() = default;

  int column() const { return column_impl(); }  // 0 at the start of a line
  virtual int width() const = 0;                // 80, 130, or 0 (no limit)

  void text(std::string_view s);  // a text item
  // Text items in a row: one write when they all fit in the room left.
  void texts(std::initializer_list<std::string_view> items);
  void number(float value);                           // plain number form
  void long_number(std::int32_t value);               // long form
  void field(std::string_view pattern, float value);  // "#" pattern; never moved
  void tab(int n);                                    // advance to column n (from 1)
  void line_end();
  void form_feed();

 protected:
  // A text item's characters; the printer and the file replace control bytes.
  virtual void put_text(std::string_view chars) { put(chars); }
  // Writes characters with no moving rule; the kind keeps its column.
  virtual void put(std::string_view chars) = 0;
  virtual void put_line_end() = 0;
  virtual int column_impl() const = 0;
};

// The text screen. Column is the cursor column less one.
class ScreenOutput final : public TextOutput {
 public:
  explicit ScreenOutput(platform::Screen& screen) : screen_(screen) {}
  int width() const override { return platform::Screen::cols; }
  platform::Screen& screen() { return screen_; }

 protected:
  void put(std::string_view chars) override;
  void put_line_end() override;
  int column_impl() const override;

 private:
  platform::Screen& screen_;
};

// Bytes to a sink with CR LF line ends, counting their own column: the
// printer's 130 columns, or a file's unlimited line.
class StreamOutput : public TextOutput {
 public:
  int width() const override { return width_; }

 protected:
  // `width` 0: no limit.
  StreamOutput(platform::ByteSink& sink, int width) : sink_(sink), width_(width) {}
  void put_text(std::string_view chars) override;
  void put(std::string_view chars) override;
  void put_line_end() override;
  int column_impl() const override { return column_; }

 private:
  void put_printed(std::string_view chars);

  platform::ByteSink& sink_;
  int width_;
  int column_ = 0;
};

// The printer: 130 columns; it ends a line by itself when a character brings
// its column to 130, and a backspace of the layout steps its column back.
class PrinterOutput final : public StreamOutput {
 public:
  explicit PrinterOutput(platform::ByteSink& sink) : StreamOutput(sink, 130) {}
};

// A sequential text file: no width.
class FileOutput final : public StreamOutput {
 public:
  explicit FileOutput(platform::ByteSink& sink) : StreamOutput(sink, 0) {}
};

}  // namespace traffic
