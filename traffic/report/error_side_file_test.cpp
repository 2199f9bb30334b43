#include "traffic/report/error_side_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/testing/full_disk.h"
#include "platform/testing/program_run.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using ScratchFolder = platform::testing::TempFolder;

struct Entry {
  float line_number;
  std::string message, line;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> read_back(ErrorSideFile& side) {
  std::vector<Entry> entries;
  side.for_each([&](const ErrorEntry& e) {
    entries.push_back({e.line_number, std::string(e.message), std::string(e.line)});
  });
  return entries;
}

std::string every_byte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(ErrorSideFile, GivesBackEveryEntryInOrderAndLeavesNoFile) {
  ScratchFolder folder;
  std::vector<Entry> written = {
      {2, "TASKID 3 NOT FOUND", "880601 01263   K0JF     :R 5659"},
      {2, "TIMING ERROR IN LINE", "880601 01263   K0JF     :R 5659"},  // one line, two errors
      {16777216, "", ""},
      {7.5f, "FUNCTION ERROR: UNABLE TO DECODE=\x01", every_byte()},
  };
  {
    ErrorSideFile side(folder.path());
    for (const Entry& e : written) side.record(e.line_number, e.message, e.line);
    EXPECT_EQ(side.count(), written.size());
    EXPECT_TRUE(fs::is_empty(folder.path()));  // unnamed from the start
    EXPECT_EQ(read_back(side), written);
    // Read twice, and written to again after a read: the new entry goes at
    // the end, not over the first.
    EXPECT_EQ(read_back(side), written);
    written.push_back({99, "DISC W/O CONN IN LINE", "880630 2231"});
    side.record(99, written.back().message, written.back().line);
    EXPECT_EQ(read_back(side), written);
  }
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Many blocks of the on-disk buffer, and entries that straddle them or are
// far larger than one.
TEST(ErrorSideFile, LargeListsComeBackWhole) {
  ScratchFolder folder;
  ErrorSideFile side(folder.path());
  std::vector<Entry> written;
  for (int i = 1; i <= 30000; ++i) {
    std::string line = "880601 0126 line " + std::to_string(i) + std::string(i % 97, 'x');
    if (i % 5000 == 0) line += std::string(300000, static_cast<char>('a' + i / 5000));
    written.push_back({static_cast<float>(i), "DATA CORRUPTED IN LINE", line});
    side.record(written.back().line_number, written.back().message, written.back().line);
  }
  EXPECT_EQ(side.count(), 30000u);
  const auto back = read_back(side);
  ASSERT_EQ(back.size(), written.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    ASSERT_EQ(back[i], written[i]) << "entry " << i;
  }
}

TEST(ErrorSideFile, FailuresThrowFileError) {
  ScratchFolder folder;
  try {
    ErrorSideFile side(folder.path() / "missing");
    ADD_FAILURE() << "made a side file in a missing folder";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.op, platform::FileOp::create);
  }
  // Files that cannot grow past 100 kB: the buffer's first write to disk
  // fails, and says so as a failed write.
  const int outcome = platform::testing::run_with_file_size_limit(100000, [&] {
    ErrorSideFile side(folder.path());
    try {
      for (int i = 0; i < 10000; ++i)
        side.record(1, "DATA CORRUPTED IN LINE", std::string(100, 'x'));
    } catch (const platform::FileError& e) {
      return e.op == platform::FileOp::write ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(outcome, 0) << "1: nothing failed; 2: failed, but not as a write";
}

}  // namespace
}  // namespace traffic
