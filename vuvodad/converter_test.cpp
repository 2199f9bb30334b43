/*
 * Runs the whole converter on a scratch folder taken as drive A, with a scripted keyboard, then
 * checks the screen rows, the files left behind and the RunResult. read_key and read_line both
 * take the next answer in order, and when the answers run out InputEnded ends the run. Each answer
 * may first change the files, as if done while the program waits. The cases cover the screen
 * layout, replacing HLOOKUP.KV, a link, an empty VESKA, stray keys, failing file operations and
 * names FILE.DAT cannot carry.
 */
#include "vuvodad/converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/view.h"
#include "platform/testing/program_run.h"

namespace vuvodad {
namespace {

using ScratchFolder = platform::testing::TempFolder;

// Answers given one by one; each may first change the files, as an
// operator could while the program waits for a key.
struct Answer {
  std::string text;
  std::function<void()> meanwhile = [] {};
};

// read_line echoes the answer and a newline, as typed input would appear on the screen. read_key
// reports the text <F1> as the function key, an empty answer as Enter, and otherwise the answer's
// first byte.
class OperatorKeyboard final : public platform::Keyboard {
 public:
  explicit OperatorKeyboard(std::deque<Answer> answers) : answers_(std::move(answers)) {}

  std::string read_line(platform::Console& console) override {
    std::string line = next();
    console.screen().write(line);
    console.screen().newline();
    return line;
  }
  int read_key(platform::Console&) override {
    const std::string line = next();
    if (line == "<F1>") return platform::key_function;
    // The cast keeps bytes above 127 from turning negative.
    return line.empty() ? platform::key_enter : static_cast<unsigned char>(line.front());
  }

 private:
  // The answer is removed before its callback runs, and the callback runs before the text is
  // returned, so a file change lands while the program waits on that very question.
  std::string next() {
    if (answers_.empty()) throw platform::InputEnded();
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer.meanwhile();
    return answer.text;
  }
  std::deque<Answer> answers_;
};

// Only the scripted keyboard is given; the tests read what was shown back through
// console.screen().
platform::Console console_answering(std::deque<Answer> answers) {
  return platform::Console(nullptr, std::make_unique<OperatorKeyboard>(std::move(answers)));
}

std::string row(const platform::Console& console, int number) {
  return console.screen().row_text(number);
}

// Expected rows are blank-padded to 80 columns, and longer texts are cut at 80, to compare with
// row_text.
std::string padded(std::string_view text) {
  std::string row(80, ' ');
  text.substr(0, row.size()).copy(row.data(), row.size());
  return row;
}

const std::string al_file = "AL\r\nALPHA\r\nBRAVO-12\r\n";

// Sorted names directly in the folder, used to prove that a run leaves no temporary or extra file
// behind.
std::vector<std::string> names_in(const ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Converter, BannerHeadingAndQuestionsOnTheScreen) {
  ScratchFolder folder;
  folder.write("VESKA/AL", al_file);
  folder.write("VESKA/NY.OLD", "NY.OLD\r\nALBANY\r\n");
  folder.write("VESKA/TX", "TX\r\n");
  // x is neither Y nor N, so AL is asked again. Y then takes .AL.USA.NA, and N for NY.OLD is
  // followed by the typed address. TX finds no answer left.
  auto console = console_answering({{"x"}, {"Y"}, {"N"}, {".NY.SE.USA.NA"}});
  const RunResult result = run_converter(console, DriveA(folder.path()));
  EXPECT_TRUE(result.input_ended);  // ended at the third state, TX

  // Two blank rows follow the clear, then the banner and the heading. After that comes one
  // question line per asking; the AL line appears twice because x was rejected, and NY.OLD is
  // longer than five so it gets no padding.
  const std::string expected[25] = {
      "",
      "",
      "                 VESKA to KV Hierarchival Address Program.",
      "                             By DIREVA ver 1.1",
      "",
      " This program converts VESKA BBS data files into a file, \"HLOOKUP.KV\" ,format",
      " used by KV version 2.7 for automatic Hierarchival message addressing. Format",
      " is by file,to break down individual states into Furthur Hierarchival areas,use",
      " your favorite Word Processor to edit \"HLOOKUP.KV\". VUVODAD.EXE works only on",
      " \"A\" drive with VESKA BBS files in the \"VESKA\" subdirectory.",
      "",
      "                           Reading file directory ",
      "",
      "                      ( Starting Conversion process )",
      "",
      "",
      "                        State/Prov.   Hierarchival Address",
      "",
      "Hierarchival Address for, [   AL]  -  .AL.USA.NA  Y/N?  ",
      "Hierarchival Address for, [   AL]  -  .AL.USA.NA  Y/N?  ",
      "Hierarchival Address for, [NY.OLD]  -  .NY.USA.NA  Y/N?  ",
      "Enter Hier. Address for,  [NY.OLD]  -  .NY.SE.USA.NA",
      "",
      "Hierarchival Address for, [   TX]  -  .TX.USA.NA  Y/N?  ",
      "",
  };
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(console, r), padded(expected[r - 1])) << "row " << r;
  // The cursor waits right after the question.
  EXPECT_EQ(console.screen().row(), 24);
  // The TX question is 56 characters long, so the cursor waits in column 57 of row 24.
  EXPECT_EQ(console.screen().col(), 57);
  // Ended before the last state: nothing is put in place.
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"VESKA"});
}

// Two states are answered y and then n with a typed address; the new lines must replace the old
// file's content, and only HLOOKUP.KV and VESKA may remain.
TEST(Converter, FinishesWithTheFileReplacedAndNothingElseMade) {
  ScratchFolder folder;
  folder.write("VESKA/AL", al_file);
  folder.write("VESKA/NY", "NY\r\nALBANY\r\nBUFFALO");
  folder.write("HLOOKUP.KV", "from an earlier run\r\n");
  // The typed address has 21 characters and is cut to 20, so its last 1 never appears in the file.
  auto console = console_answering({{"y"}, {"n"}, {"123456789012345678901"}});
  const RunResult result = run_converter(console, DriveA(folder.path()));

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(result.input_ended);
  // NY's last line has no line end, yet it still yields an entry.
  EXPECT_EQ(folder.read("HLOOKUP.KV"),
            "    ALPHA .AL.USA.NA\r\n BRAVO-12 .AL.USA.NA\r\n"
            "   ALBANY 12345678901234567890\r\n  BUFFALO 12345678901234567890\r\n");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"HLOOKUP.KV", "VESKA"}));
  // After the final clear the rows restart at the top: three blank rows, the message on row 4 and
  // the cursor on row 5.
  for (int r : {1, 2, 3, 5}) EXPECT_EQ(row(console, r), padded("")) << "row " << r;
  EXPECT_EQ(row(console, 4), padded("                        Data Written to HLOOKUP.KV"));
  EXPECT_EQ(console.screen().row(), 5);
}

// HLOOKUP.KV is a relative link into BBS; the run must write through it, keep the link, and leave
// no extra file in either folder.
TEST(Converter, ALinkNamedHlookupKvIsFollowedNotReplaced) {
  ScratchFolder folder;
  folder.write("VESKA/AL", "ALPHA\r\n");
  folder.write("BBS/HLOOKUP.KV", "from an earlier run\r\n");
  std::filesystem::create_symlink("BBS/HLOOKUP.KV", folder.path() / "HLOOKUP.KV");
  auto console = console_answering({{"Y"}});
  const RunResult result = run_converter(console, DriveA(folder.path()));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "HLOOKUP.KV"));
  EXPECT_EQ(folder.read("BBS/HLOOKUP.KV"), "    ALPHA .AL.USA.NA\r\n");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"BBS", "HLOOKUP.KV", "VESKA"}));
  // BBS holds exactly one entry, the link's target, with nothing left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "BBS"),
                          std::filesystem::directory_iterator()),
            1);
}

// With no state files nothing is asked, yet the old content is replaced by an empty file and the
// closing message is shown.
TEST(Converter, EmptyVeskaAsksNothingAndLeavesAnEmptyFile) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.path() / "VESKA");
  folder.write("HLOOKUP.KV", "old\r\n");
  auto console = console_answering({});
  const RunResult result = run_converter(console, DriveA(folder.path()));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(result.input_ended);
  EXPECT_EQ(folder.read("HLOOKUP.KV"), "");
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"HLOOKUP.KV", "VESKA"}));
  EXPECT_EQ(row(console, 4), padded("                        Data Written to HLOOKUP.KV"));
}

TEST(Converter, KeysOtherThanYesOrNoRepeatTheQuestion) {
  ScratchFolder folder;
  folder.write("VESKA/AL", "ALPHA\r\n");
  // Taken for Y, any of them would give the offered address; taken for N,
  // the next one would become the address.
  auto console = console_answering({{""}, {"<F1>"}, {" "}, {"q"}, {"\x1b"}, {"no"}, {".X"}});
  const RunResult result = run_converter(console, DriveA(folder.path()));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(result.input_ended);
  // The answer no counts by its first byte n, so .X becomes the address after the five rejected
  // answers before it.
  EXPECT_EQ(folder.read("HLOOKUP.KV"), "    ALPHA .X\r\n");
}

// Each case breaks a file at a different step, either before the run or while the last question
// waits. Each expects the DOS number, the Runtime error text, the hand-edited file unchanged, no
// other file and no closing message.
TEST(Converter, FailedFileOperationsStopWithTheirNumberAndKeepTheOldFile) {
  struct Case {
    const char* what;
    std::function<void(const ScratchFolder&)> setup;
    std::function<void(const ScratchFolder&)> during_last_question;
    int code;
    std::string message;
  };
  const auto nothing = [](const ScratchFolder&) {};
  const Case cases[] = {
      {"state file gone", nothing,
       [](const ScratchFolder& f) { std::filesystem::remove(f.path() / "VESKA/NY"); }, 2,
       "Runtime error 002 at open of A:\\VESKA\\NY."},
      {"VESKA gone", nothing,
       [](const ScratchFolder& f) { std::filesystem::remove_all(f.path() / "VESKA"); }, 3,
       "Runtime error 003 at change to A:\\VESKA."},
      {"VESKA missing from the start",
       [](const ScratchFolder& f) { std::filesystem::remove_all(f.path() / "VESKA"); }, nothing, 3,
       "Runtime error 003 at search of A:\\VESKA\\*.*."},
      {"HLOOKUP.KV cannot be created",
       [](const ScratchFolder& f) {
         // A non-empty folder now stands where HLOOKUP.KV was; check_writable finds a directory,
         // and the create fails with 5.
         std::filesystem::remove(f.path() / "HLOOKUP.KV");
         std::filesystem::create_directories(f.path() / "HLOOKUP.KV/x");
       },
       nothing, 5, "Runtime error 005 at create of A:\\HLOOKUP.KV."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    folder.write("VESKA/AL", al_file);
    folder.write("VESKA/NY", "ALBANY\r\n");
    folder.write("HLOOKUP.KV", "hand edited\r\n");
    c.setup(folder);
    // The second answer's callback runs while the NY question waits, so the failure hits right
    // after that answer.
    auto console = console_answering({{"Y"}, {"Y", [&] { c.during_last_question(folder); }}});
    const RunResult result = run_converter(console, DriveA(folder.path()));
    EXPECT_EQ(result.exit_code, c.code);
    // The stop message is followed by a newline, so it sits one row above the cursor.
    const int message_row = console.screen().row() - 1;
    EXPECT_EQ(row(console, message_row), padded(c.message));
    // In the folder case HLOOKUP.KV is not a regular file, so its content is checked only where it
    // still is one.
    if (std::filesystem::is_regular_file(folder.path() / "HLOOKUP.KV")) {
      EXPECT_EQ(folder.read("HLOOKUP.KV"), "hand edited\r\n");
    }
    for (const std::string& name : names_in(folder)) {
      EXPECT_TRUE(name == "HLOOKUP.KV" || name == "VESKA") << name;
    }
    for (int r = 1; r <= 25; ++r) {
      EXPECT_EQ(row(console, r).find("Data Written"), std::string::npos);
    }
  }
}

// Names holding CR or LF are left out of the listing and returned in skipped_names; only AL is
// asked and converted.
TEST(Converter, ListsOnlyNamesFileDatCanCarry) {
  ScratchFolder folder;
  folder.write("VESKA/AL", "ALPHA\r\n");
  folder.write("VESKA/N\nJ", "TRENTON\r\n");
  folder.write("VESKA/AL\r", "WRONG\r\n");
  auto console = console_answering({{"Y"}});
  const RunResult result = run_converter(console, DriveA(folder.path()));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(folder.read("HLOOKUP.KV"), "    ALPHA .AL.USA.NA\r\n");
  EXPECT_EQ(result.skipped_names, (std::vector<std::string>{"AL\r", "N\nJ"}));
}

}  // namespace
}  // namespace vuvodad
