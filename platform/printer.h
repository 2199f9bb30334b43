#pragma once
// The printer on LPT1: a file of that name in the current directory, opened
// for appending at the first output and flushed at every line end, so that
// what was printed is there even if the run stops later.

#include <filesystem>
#include <string>

#include "platform/byte_sink.h"

namespace platform {

class Printer final : public ByteSink {
 public:
  explicit Printer(std::filesystem::path path = "LPT1") : path_(std::move(path)) {}
  ~Printer() override;  // hands over what is left, quietly
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Throws Failure "Device unavailable" when the printer cannot be opened,
  // "Device I/O error" when it does not take the bytes.
  void write(std::string_view bytes) override;
  void line_done() override { flush(); }
  void flush();

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace platform
