// Faults around the real program: answers that end in the middle of a
// question, output files that cannot be created. Each run ends with its
// message and a non-zero status, and the state files stay as they were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "vuvodad/scratch_folder.h"

namespace vuvodad {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

Outcome run_vuvodad(const ScratchFolder& folder, const std::string& input) {
  ScratchFolder io;
  io.write("in", input);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
    const int in = ::open((io.path() / "in").c_str(), O_RDONLY);
    const int out = ::open((io.path() / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((io.path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execl(VUVODAD_BINARY, VUVODAD_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Outcome o;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    o.status = WEXITSTATUS(status);
  }
  o.out = io.read("out");
  o.err = io.read("err");
  return o;
}

std::map<std::string, std::string> state_files(const ScratchFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder.path() / "VESKA")) {
    const std::string name = entry.path().filename().string();
    files[name] = folder.read(fs::path("VESKA") / name);
  }
  return files;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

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
      {"answers end at the second state's Y/N question", {}, "Y\n", 1,
       "Hierarchival Address for, [   NY]  -  .NY.USA.NA  Y/N?", true,
       "    ALPHA .AL.USA.NA\r\n", nullptr},
      {"answers end at the typed address", {}, "N\n", 1,
       "Enter Hier. Address for,  [   AL]  -", true, "", nullptr},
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
    EXPECT_TRUE(has(o.out, c.message)) << o.out;
    if (c.input_ended) {
      EXPECT_TRUE(has(o.err, "The keyboard input ended")) << o.err;
    }
    EXPECT_FALSE(has(o.out, "Data Written to HLOOKUP.KV")) << o.out;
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
