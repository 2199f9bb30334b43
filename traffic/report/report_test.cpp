/*
 * Drives the report stage with in-memory report files that record their name, data, creations and
 * close. The tests compare the file copy byte for byte with testdata and derive the printer copy
 * from it. They also check that write and close failures propagate, that bad names stop the stage
 * before any file exists, the naming rule, and the split between the sections and the user pages.
 */
#include "traffic/report/report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/screen.h"
#include "traffic/report/report_stage.h"
#include "traffic/report/report_test_store.h"

namespace traffic {
namespace {

// The file is read in binary mode so its CRLF line ends and form feeds compare exactly.
// REPORT_TESTDATA must be defined by the build.
std::string expected_file_copy() {
  std::ifstream in(REPORT_TESTDATA "/february_file_copy.txt", std::ios::binary);
  EXPECT_TRUE(in) << "testdata missing";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A report file in memory that remembers what happened to it.
struct FileRecord {
  std::string name;
  std::string data;
  bool closed = false;
  int creations = 0;
};

// Appends into the FileRecord it refers to, so the record must outlive the file and holds
// everything the stage wrote after the file is gone.
class MemoryReportFile final : public ReportFile {
 public:
  explicit MemoryReportFile(FileRecord& record) : record_(record) {}
  void write(std::string_view bytes) override { record_.data.append(bytes); }
  void close() override { record_.closed = true; }

 private:
  FileRecord& record_;
};

// Each creation overwrites the name and bumps the counter, so a test can tell whether, and how
// often, the stage created a file.
CreateReportFile memory_files(FileRecord& record) {
  return [&record](const std::string& name) {
    record.name = name;
    ++record.creations;
    return std::make_unique<MemoryReportFile>(record);
  };
}

// Trailing spaces are trimmed. On an all-blank row find_last_not_of returns npos, and npos+1 wraps
// to 0, so the row becomes "".
std::string row_text(const platform::Screen& screen, int row) {
  std::string text = screen.row_text(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The forwards-by-station lines of the file copy (callsign order) and of the
// printer copy (order of first appearance).
const std::string sorted_forwards =
    "         AB1CDEFGHIJK\r\n                   3\r\n"
    "         N0FWD    12\r\n"
    "         k9zz      1\r\n";
const std::string unsorted_forwards =
    "         k9zz      1\r\n"
    "         N0FWD    12\r\n"
    "         AB1CDEFGHIJK\r\n                   3\r\n";

// With no printer, the expected results are one created file, closed, named TRAFFIC.802 from the
// stamp "880201 0003". The two messages land on rows 2 and 4 in the colour and at the column given
// to screen_message.
TEST(ReportStage, FileCopyMatchesTheHandWorkedMonthWithPrinterSuppressed) {
  TrafficStats stats = test::february_store();
  platform::Screen screen;
  FileRecord file;

  run_report_stage(screen, nullptr, memory_files(file), stats, test::february_station);

  EXPECT_EQ(file.data, expected_file_copy());
  EXPECT_EQ(file.name, "TRAFFIC.802");
  EXPECT_EQ(file.creations, 1);
  EXPECT_TRUE(file.closed);

  EXPECT_EQ(row_text(screen, 2), std::string(31, ' ') + "SORTING USER DATA");
  EXPECT_EQ(screen.at(2, 32).colour, 12);
  EXPECT_EQ(row_text(screen, 4),
            std::string(18, ' ') + "RESULTS NOW BEING WRITTEN TO FILE 'TRAFFIC.802'");
  EXPECT_EQ(screen.at(4, 19).colour, 14);
  EXPECT_EQ(screen.row(), 5);
  EXPECT_EQ(screen.col(), 1);
}

// The file copy must match testdata even after a printer copy was written first. The printer copy
// is the file copy with an opening page break and unsorted station lines.
TEST(ReportStage, PrinterCopyDiffersOnlyInItsOpeningAndStationOrder) {
  TrafficStats stats = test::february_store();
  platform::Screen screen;
  platform::StringSink printer_bytes;
  PrinterOutput printer(printer_bytes);
  FileRecord file;

  run_report_stage(screen, &printer, memory_files(file), stats, test::february_station);

  const std::string file_copy = expected_file_copy();
  EXPECT_EQ(file.data, file_copy) << "the file copy must not depend on the printer copy";

  // The printer copy's own opening is a form feed and one empty line before the shared text.
  std::string printer_copy = "\f\r\n\r\n" + file_copy;
  const auto at = printer_copy.find(sorted_forwards);
  ASSERT_NE(at, std::string::npos);
  printer_copy.replace(at, sorted_forwards.size(), unsorted_forwards);
  EXPECT_EQ(printer_bytes.data(), printer_copy);

  const std::vector<std::pair<int, std::string>> messages = {
      {2, std::string(23, ' ') + "RESULTS NOW BEING SENT TO PRINTER"},
      {4, std::string(31, ' ') + "SORTING USER DATA"},
      {6, std::string(18, ' ') + "RESULTS NOW BEING WRITTEN TO FILE 'TRAFFIC.802'"},
  };
  for (const auto& [row, text] : messages) EXPECT_EQ(row_text(screen, row), text);
  EXPECT_EQ(screen.at(2, 24).colour, 4);
  EXPECT_EQ(screen.at(4, 32).colour, 12);
  EXPECT_EQ(screen.at(6, 19).colour, 14);
  EXPECT_EQ(row_text(screen, 7), "");
}

// With fail_on_write, every non-empty write throws and close only records itself. Otherwise writes
// succeed and close records itself and then throws.
class FailingReportFile final : public ReportFile {
 public:
  FailingReportFile(bool fail_on_write, bool& closed)
      : fail_on_write_(fail_on_write), closed_(closed) {}
  void write(std::string_view bytes) override {
    // Empty writes pass, so only real data triggers the failure.
    if (fail_on_write_ && !bytes.empty()) throw platform::Failure("Disk full");
  }
  void close() override {
    closed_ = true;
    if (!fail_on_write_) throw platform::Failure("Disk full");
  }

 private:
  bool fail_on_write_;
  bool& closed_;
};

// Both ways of failing must end the stage with "Disk full". The closed flag shows whether close
// was reached.
TEST(ReportStage, AFileThatCannotBeCompletedEndsTheStageWithItsError) {
  for (const bool fail_on_write : {true, false}) {
    SCOPED_TRACE(fail_on_write ? "write fails" : "close fails");
    TrafficStats stats = test::february_store();
    platform::Screen screen;
    bool closed = false;
    const CreateReportFile create = [&](const std::string&) {
      return std::make_unique<FailingReportFile>(fail_on_write, closed);
    };
    try {
      run_report_stage(screen, nullptr, create, stats, test::february_station);
      ADD_FAILURE() << "a failed report file must not end the stage normally";
    } catch (const platform::Failure& failure) {
      EXPECT_STREQ(failure.what(), "Disk full");
    }
    // A failing write stops before the close; a failing close was reached.
    EXPECT_EQ(closed, !fail_on_write);
  }
}

// Each stamp puts a slash, backslash, colon, space, control byte, dots, asterisk or non-ASCII byte
// into characters 2-4. Zero creations proves the name is checked before create_file runs.
TEST(ReportStage, BadFileNameStopsBeforeAnyFileIsCreated) {
  const std::vector<std::string> stamps = {"8/0201 0003",
                                           "8.\\201 0003",
                                           "80:201 0003",
                                           "8 0201 0003",
                                           std::string("8\x1b"
                                                       "0201 0003"),
                                           "8..201 0003",
                                           "80*201 0003",
                                           std::string("8\xe9"
                                                       "0201 0003")};
  for (const auto& stamp : stamps) {
    SCOPED_TRACE(stamp);
    TrafficStats stats = test::february_store();
    stats.first_stamp = stamp;
    platform::Screen screen;
    FileRecord file;
    try {
      run_report_stage(screen, nullptr, memory_files(file), stats, test::february_station);
      ADD_FAILURE() << "the stage must stop";
    } catch (const platform::Failure& failure) {
      EXPECT_STREQ(failure.what(), "Bad file name");
    }
    EXPECT_EQ(file.creations, 0);
  }
}

// Characters 2-4 leave out the first year digit, so stamps ten years apart give the same name.
// Short stamps give shorter or empty extensions. "8a{~" shows that braces and tilde pass the
// plain-name check.
TEST(ReportFileName, TakesCharactersTwoToFourOfTheFirstStamp) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"880515 1200", "TRAFFIC.805"},
      {"980515 1200", "TRAFFIC.805"},  // ten years apart, same name
      {"001231 2359", "TRAFFIC.012"},
      {"8a{~", "TRAFFIC.a{~"},
      {"88", "TRAFFIC.8"},  // a short first line gives a shorter extension
      {"8", "TRAFFIC."},
      {"", "TRAFFIC."},
  };
  for (const auto& [stamp, name] : cases) {
    TrafficStats stats;
    stats.first_stamp = stamp;
    EXPECT_EQ(report_file_name(stats), name) << stamp;
  }
}

// The sections must end with the page break before the users and hold no user statistics. The user
// pages must hold them and end with their own page break.
TEST(WriteReport, TheUserPagesFollowThePageBreakOfTheSections) {
  const TrafficStats stats = test::february_store();
  platform::StringSink sections_bytes, users_bytes;
  FileOutput sections(sections_bytes), users(users_bytes);
  write_report_sections(sections, false, stats, test::february_station);
  write_user_pages(users, stats);
  EXPECT_TRUE(sections_bytes.data().ends_with("\f\r\n")) << "the page break before the users";
  EXPECT_EQ(sections_bytes.data().find("User's Statistics"), std::string::npos);
  EXPECT_NE(users_bytes.data().find("User's Statistics"), std::string::npos);
  EXPECT_TRUE(users_bytes.data().ends_with("\f\r\n"));
}

}  // namespace
}  // namespace traffic
