// The real program, run in a scratch folder with its answers piped in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/program_run.h"

namespace vuvodad {
namespace {

using ScratchFolder = platform::testing::TempFolder;

using Outcome = platform::testing::ProgramRun;

// Runs the program in `folder` with `input` on stdin.
Outcome run_vuvodad(const ScratchFolder& folder, const std::string& input,
                    const std::vector<std::string>& arguments = {}) {
  // The program runs with the scratch folder as its working folder, so VESKA and HLOOKUP.KV are
  // found there.
  return platform::testing::run_program(VUVODAD_BINARY, folder.path(), input, arguments);
}

// The search restarts one byte past each hit, so overlapping matches count too; "aaa" holds "aa"
// twice.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The leading AL line gets no row in the expected lookups, so only ALPHA and BRAVO-12 are written.
const std::string al_file = "AL\r\nALPHA\r\nBRAVO-12\r\n";

TEST(VuvodadProgram, LookupFilesFromPipedAnswers) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> veska;
    std::string input;
    std::string lookup;
  };
  // Each row is the entry right-aligned in 9 columns, a blank, the address and CR LF: "ALPHA" gets
  // 4 leading blanks. Y takes the proposed ".AL.USA.NA", and N asks for an address, kept to 20
  // characters: the 21-character ".AL.SE.USA.NA.ABCDEFG" loses its final G. Lower-case y and n are
  // accepted, and "x" only repeats the question. States are handled in byte order of their names,
  // not in the order the files were written.
  const Case cases[] = {
      {"AL answered Y",
       {{"AL", al_file}},
       "Y\n",
       "    ALPHA .AL.USA.NA\r\n BRAVO-12 .AL.USA.NA\r\n"},
      {"AL answered N",
       {{"AL", al_file}},
       "N\n.AL.SE.USA.NA\n",
       "    ALPHA .AL.SE.USA.NA\r\n BRAVO-12 .AL.SE.USA.NA\r\n"},
      {"answer of 21 characters, CR LF answer file",
       {{"AL", "ALPHA\r\n"}},
       "n\r\n.AL.SE.USA.NA.ABCDEFG\r\n",
       "    ALPHA .AL.SE.USA.NA.ABCDEF\r\n"},
      {"entry of 12 characters", {{"AL", "ABCDEFGHIJKL\r\n"}}, "Y\n", "ABCDEFGHI .AL.USA.NA\r\n"},
      {"last line equal to the state name",
       {{"AL", "ALPHA\r\nAL\r\n"}},
       "Y\n",
       "    ALPHA .AL.USA.NA\r\n          .AL.USA.NA\r\n"},
      {"state file with an extension",
       {{"NY.OLD", "NY.OLD\r\nALBANY\r\n"}},
       "Y\n",
       "   ALBANY .NY.USA.NA\r\n"},
      {"x, then Y", {{"AL", "ALPHA\r\n"}}, "x\nY\n", "    ALPHA .AL.USA.NA\r\n"},
      {"empty line",
       {{"AL", "ALPHA\r\n\r\nBRAVO\r\n"}},
       "Y\n",
       "    ALPHA .AL.USA.NA\r\n          .AL.USA.NA\r\n    BRAVO .AL.USA.NA\r\n"},
      {"states in byte order",
       {{"TX", "DALLAS\r\n"}, {"AL", "ALPHA\r\n"}, {"NY", "ALBANY\r\n"}},
       "Y\nN\n.NY.SE.USA.NA\ny\n",
       "    ALPHA .AL.USA.NA\r\n   ALBANY .NY.SE.USA.NA\r\n   DALLAS .TX.USA.NA\r\n"},
      {"empty VESKA", {}, "", ""},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    // The VESKA folder is created even when a case has no state files, so "empty VESKA" expects an
    // empty HLOOKUP.KV and status 0.
    std::filesystem::create_directory(folder.path() / "VESKA");
    for (const auto& [name, bytes] : c.veska)
      folder.write(std::filesystem::path("VESKA") / name, bytes);
    const Outcome outcome = run_vuvodad(folder, c.input);
    EXPECT_EQ(outcome.status, 0) << c.what << "\n" << outcome.err;
    EXPECT_EQ(folder.read("HLOOKUP.KV"), c.lookup) << c.what;
    // After a finished run no FILE.DAT may be left in the folder.
    EXPECT_FALSE(folder.exists("FILE.DAT")) << c.what;
    EXPECT_NE(outcome.out.find("\n                        Data Written to HLOOKUP.KV\n"),
              std::string::npos)
        << c.what << "\n"
        << outcome.out;
    EXPECT_EQ(outcome.err, "") << c.what;
  }
}

TEST(VuvodadProgram, QuestionsInTheTranscript) {
  ScratchFolder folder;
  folder.write("VESKA/AL", "ALPHA\r\n");
  folder.write("VESKA/NY.OLD", "ALBANY\r\n");
  // "x" is not an answer, so the AL question is shown twice before Y. Then N for NY.OLD leads to
  // the address prompt, which the next input line answers.
  const Outcome outcome = run_vuvodad(folder, "x\nY\nN\n.NY.SE.USA.NA\n");
  EXPECT_EQ(outcome.status, 0);
  // The transcript drops the blanks at the ends of rows.
  EXPECT_EQ(count(outcome.out, "\nHierarchival Address for, [   AL]  -  .AL.USA.NA  Y/N?\n"), 2u)
      << outcome.out;
  // A six-character name fills the brackets, while "AL" is right-aligned to five as "[   AL]". The
  // proposed address uses the letters before the dot.
  EXPECT_EQ(count(outcome.out,
                  "\nHierarchival Address for, [NY.OLD]  -  .NY.USA.NA  Y/N?\n"
                  "Enter Hier. Address for,  [NY.OLD]  -  .NY.SE.USA.NA\n"),
            1u)
      << outcome.out;
  EXPECT_NE(outcome.out.find("                 VESKA to KV Hierarchival Address Program.\n"),
            std::string::npos);
}

TEST(VuvodadProgram, InputEndingDuringAQuestionWritesNoLookupFile) {
  ScratchFolder folder;
  folder.write("VESKA/AL", al_file);
  folder.write("VESKA/NY", "ALBANY\r\n");
  // The input answers AL but not NY, so the program ends with status 1 before it writes a lookup
  // file.
  const Outcome outcome = run_vuvodad(folder, "Y\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_FALSE(folder.exists("HLOOKUP.KV"));
  EXPECT_EQ(outcome.err,
            "vuvodad: The keyboard input ended while the program was waiting for an answer. "
            "The old HLOOKUP.KV is unchanged.\n");
  EXPECT_EQ(outcome.out.find("Data Written"), std::string::npos);
}

TEST(VuvodadProgram, CompletedRunReplacesTheLookupFileAndLeavesFileDatAlone) {
  // The operator's own FILE.DAT, as a file or as a folder with a file in it.
  for (const char* own : {"FILE.DAT", "FILE.DAT/inside"}) {
    SCOPED_TRACE(own);
    ScratchFolder folder;
    folder.write("VESKA/AL", al_file);
    folder.write("HLOOKUP.KV", "from an earlier run\r\n");
    folder.write(own, "my notes\r\n");
    const Outcome outcome = run_vuvodad(folder, "Y\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(folder.read("HLOOKUP.KV"), "    ALPHA .AL.USA.NA\r\n BRAVO-12 .AL.USA.NA\r\n");
    EXPECT_EQ(folder.read(own), "my notes\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // Only these three names may remain afterwards, so no extra file is left in the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"FILE.DAT", "HLOOKUP.KV", "VESKA"}));
  }
}

TEST(VuvodadProgram, RuntimeErrorEndsWithItsNumber) {
  ScratchFolder folder;
  folder.write("VESKA/AL", al_file);
  // A folder that has HLOOKUP.KV as its name and is not empty makes creating the file fail. The
  // message gives the number as three digits, 005, and the status is 5.
  std::filesystem::create_directories(folder.path() / "HLOOKUP.KV" / "inside");
  const Outcome outcome = run_vuvodad(folder, "Y\n");
  EXPECT_EQ(outcome.status, 5);
  EXPECT_NE(outcome.out.find("\nRuntime error 005 at create of A:\\HLOOKUP.KV.\n"),
            std::string::npos)
      << outcome.out;
}

TEST(VuvodadProgram, OddNamesReachNeitherTerminalNorFileDat) {
  ScratchFolder folder;
  folder.write("VESKA/AL", "ALPHA\r\n");
  // The state part of the address is the first two characters of the name, here "N" and the escape
  // byte, which reach HLOOKUP.KV but never stdout.
  folder.write("VESKA/N\x1b[2J", "X\r\n");  // a state name, shown as glyphs
  folder.write("VESKA/N\nJ", "X\r\n");      // no state name: left out
  const Outcome outcome = run_vuvodad(folder, "Y\nY\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(folder.read("HLOOKUP.KV"), "    ALPHA .AL.USA.NA\r\n        X .N\x1b.USA.NA\r\n");
  EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos);
  // A name with a line end is left out, and stderr shows the LF as \x0A.
  EXPECT_EQ(outcome.err,
            "vuvodad: left out VESKA/N\\x0AJ: a state file name must be at most 14 characters "
            "without line ends\n");
}

TEST(VuvodadProgram, Arguments) {
  ScratchFolder folder;
  struct Case {
    std::vector<std::string> arguments;
    int status;
    bool on_stdout;
  };
  // The bare "A:" and an extra argument after --help are refused with status 2 and a single line
  // on stderr, and nothing goes to stdout.
  const Case cases[] = {
      {{"--version"}, 0, true},
      {{"--help"}, 0, true},
      {{"A:"}, 2, false},
      {{"--help", "x"}, 2, false},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run_vuvodad(folder, "", c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments[0];
    EXPECT_EQ(outcome.out.empty(), !c.on_stdout) << c.arguments[0];
    EXPECT_EQ(outcome.err.empty(), c.on_stdout) << c.arguments[0];
    if (!c.on_stdout) {
      EXPECT_EQ(count(outcome.err, "\n"), 1u) << outcome.err;
    }
  }
  // None of these argument runs may write a lookup file, even though the folder is writable.
  EXPECT_FALSE(folder.exists("HLOOKUP.KV"));
  EXPECT_EQ(run_vuvodad(folder, "", {"--version"}).out, "vuvodad 1.1\n");
}

}  // namespace
}  // namespace vuvodad
