#pragma once
// The printer on LPT1: a file of that name in the current directory, opened
// for appending at the first output and flushed at every line end, so that
// what was printed is there even if the run stops later.

#include <filesystem>
#include <optional>

#include "platform/byte_sink.h"
#include "platform/file_writer.h"

namespace platform {

class Printer final : public ByteSink {
 public:
  explicit Printer(std::filesystem::path path = "LPT1") : path_(std::move(path)) {}
  // Hands over what is left, quietly.
  ~Printer() override = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Failures throw DeviceError: op append when the printer cannot be
  // opened, write when it does not take the bytes.
  void write(std::string_view bytes) override;
  void line_done() override { flush(); }
  void flush();

 private:
  std::filesystem::path path_;
  std::optional<FileWriter> file_;
};

}  // namespace platform
