/*
 * Tests of the report file factory against real files. A run of the report stage overwrites a
 * larger earlier report with exactly the expected bytes and leaves no other file. A write error
 * still held in the buffer surfaces on close, and a missing folder fails when the file is created.
 */
#include "traffic/report/disk_report_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_error.h"
#include "platform/testing/program_run.h"
#include "traffic/report/report_test_store.h"
#include "traffic/text/file_messages.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;

using ScratchFolder = platform::testing::TempFolder;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DiskReportFile, StageReplacesAnEarlierReportUnderItsName) {
  ScratchFolder folder;
  const fs::path report = folder.path() / "TRAFFIC.802";
  // Any of these bytes left behind, in the report or past its end, makes the comparison below
  // fail.
  std::ofstream(report, std::ios::binary) << std::string(100000, 'x');

  TrafficStats stats = test::february_store();
  platform::Screen screen;
  run_report_stage(screen, nullptr, report_files_in(folder.path()), stats, test::february_station);

  std::ifstream expected_in(REPORT_TESTDATA "/february_file_copy.txt", std::ios::binary);
  std::ostringstream expected;
  expected << expected_in.rdbuf();
  EXPECT_EQ(contents(report), expected.str());
  // Exactly one entry: replacing leaves no temporary or second file in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(DiskReportFile, AFullDiskIsReportedAtTheLatestWhenTheFileCloses) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // /dev/full opens but fails every write with no space left; the short text stays in the buffer,
  // so the failure can only come from close.
  const auto file = report_files_in("/dev")("full");
  file->write("a few bytes that stay in the buffer\r\n");
  try {
    file->close();
    ADD_FAILURE() << "closing onto a full disk must fail";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(file_message(error), "Disk full");
  }
}

TEST(DiskReportFile, AMissingFolderFailsAtCreation) {
  ScratchFolder folder;
  try {
    report_files_in(folder.path() / "missing")("TRAFFIC.802");
    ADD_FAILURE() << "created in a missing folder";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(file_message(error), "Path not found");
  }
}

}  // namespace
}  // namespace traffic
