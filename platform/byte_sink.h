#pragma once
// Where bytes of a text output go: the printer, a file, or memory in tests.

#include <string>
#include <string_view>

namespace platform {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Throws platform::Failure when the bytes cannot be taken.
  virtual void write(std::string_view bytes) = 0;
  // Called after every line end; the printer flushes here.
  virtual void line_done() {}
};

class StringSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override { data_.append(bytes); }
  const std::string& data() const { return data_; }
  void clear() { data_.clear(); }

 private:
  std::string data_;
};

}  // namespace platform
