// Faults around the real program: answers that end in the middle of a
// question, output files that cannot be created. Each run ends with its
// message and a non-zero status, and the state files stay as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/testing/program_run.h"

namespace vuvodad {
namespace {

namespace fs = std::filesystem;
using ScratchFolder = platform::testing::TempFolder;

using Outcome = platform::testing::ProgramRun;

Outcome run_vuvodad(const ScratchFolder& folder, const std::string& input) {
  return platform::testing::run_program(VUVODAD_BINARY, folder.path(), input);
}

std::map<std::string, std::string> state_files(const ScratchFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder.path() / "VESKA")) {
    const std::string name = entry.path().filename().string();
    files[name] = folder.read(fs::path("VESKA") / name);
  }
  return files;
}

using platform::testing::contains;

TEST(VuvodadFaults, EachFaultEndsWithItsMessageAndKeepsTheStateFiles) {
  struct Case {
    const char* what;
    std::function<void(const ScratchFolder&)> set_up;
    std::string input;
    int status;
    std::string message;  // in the transcript, or on stderr when the input ended
    bool input_ended;
    const char* lookup;   // what HLOOKUP.KV holds afterwards, when it is a file
    const char* blocker;  // the folder that stands where a file must go
  };
  const Case cases[] = {
      {"answers end at the second state's Y/N question",
       {},
       "Y\n",
       1,
       "Hierarchival Address for, [   NY]  -  .NY.USA.NA  Y/N?",
       true,
       "    ALPHA .AL.USA.NA\r\n",
       nullptr},
      {"answers end at the typed address",
       {},
       "N\n",
       1,
       "Enter Hier. Address for,  [   AL]  -",
       true,
       "",
       nullptr},
      {"no answers at all", {}, "", 1, "Hierarchival Address for, [   AL]", true, "", nullptr},
      {"HLOOKUP.KV is a folder",
       [](const ScratchFolder& f) { fs::create_directory(f.path() / "HLOOKUP.KV"); }, "Y\nY\n", 5,
       "Runtime error 005 at create of A:\\HLOOKUP.KV.", false, nullptr, "HLOOKUP.KV"},
      {"FILE.DAT is a folder",
       [](const ScratchFolder& f) { fs::create_directory(f.path() / "FILE.DAT"); }, "Y\nY\n", 5,
       "Runtime error 005 at create of A:\\FILE.DAT.", false, nullptr, "FILE.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    folder.write("VESKA/AL", "AL\r\nALPHA\r\n");
    folder.write("VESKA/NY", "ALBANY\r\n");
    if (c.set_up) c.set_up(folder);
    const auto before = state_files(folder);
    const Outcome o = run_vuvodad(folder, c.input);

    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_TRUE(contains(o.out, c.message)) << o.out;
    if (c.input_ended) {
      EXPECT_TRUE(contains(o.err, "The keyboard input ended")) << o.err;
    }
    EXPECT_FALSE(contains(o.out, "Data Written to HLOOKUP.KV")) << o.out;
    EXPECT_EQ(state_files(folder), before);
    if (c.lookup != nullptr) {
      EXPECT_EQ(folder.read("HLOOKUP.KV"), c.lookup);
    }
    if (c.blocker != nullptr) {
      EXPECT_TRUE(fs::is_directory(folder.path() / c.blocker));
    }
  }
}

}  // namespace
}  // namespace vuvodad
