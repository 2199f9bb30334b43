#pragma once
// The log-error list kept on disk during the pass for the month's export, so
// an error-heavy month costs a buffer of memory, not a copy of every entry.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"
#include "traffic/stats/error_list.h"

namespace traffic {

struct ErrorEntry {
  float line_number = 0;
  std::string_view message;
  std::string_view line;  // the log's bytes, as read
};

class ErrorSideFile final : public ErrorRecorder {
 public:
  // An unnamed file in `folder`: nothing is left behind however the run
  // ends. Throws platform::FileError.
  explicit ErrorSideFile(const std::filesystem::path& folder);

  void record(float line_number, std::string_view message, std::string_view line) override;
  // Every entry in the order recorded; may be called more than once.
  void for_each(const std::function<void(const ErrorEntry&)>& each);
  std::uint64_t count() const { return count_; }

 private:
  void flush();

  std::filesystem::path folder_;
  platform::UniqueFd fd_;
  std::string buffer_;
  std::uint64_t count_ = 0;
};

}  // namespace traffic
