// Faults around the real program: answers that end in the middle of a
// question, files that cannot be made, no VESKA folder, a signal or a state
// file gone during a question. Each run ends with its message and its
// status, and leaves the folder as it was: no half-built HLOOKUP.KV, no
// temporary file, an operator's FILE.DAT untouched.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "platform/testing/program_run.h"

namespace vuvodad {
namespace {

namespace fs = std::filesystem;
using ScratchFolder = platform::testing::TempFolder;

using Outcome = platform::testing::ProgramRun;

Outcome run_vuvodad(const ScratchFolder& folder, const std::string& input) {
  return platform::testing::run_program(VUVODAD_BINARY, folder.path(), input);
}

// Every file and folder below `folder`, with what the files hold.
std::map<std::string, std::string> snapshot(const ScratchFolder& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    const fs::path relative = fs::relative(entry.path(), folder.path());
    found[relative.string()] = entry.is_directory() ? "<folder>" : folder.read(relative);
  }
  return found;
}

using platform::testing::contains;

constexpr char hand_edited[] = "    ALPHA .AL.N.USA.NA\r\n";
constexpr char own_notes[] = "the operator's own notes\r\n";

// Two states, AL and NY; the operator has edited HLOOKUP.KV by hand.
void two_states(const ScratchFolder& folder) {
  folder.write("VESKA/AL", "AL\r\nALPHA\r\n");
  folder.write("VESKA/NY", "ALBANY\r\n");
  folder.write("HLOOKUP.KV", hand_edited);
}

TEST(VuvodadFaults, EachFaultEndsWithItsMessageAndLeavesTheFolderAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const ScratchFolder&)> set_up;  // after two_states
    std::string input;
    int status;
    std::string message;  // in the transcript, or on stderr when the input ended
    bool input_ended;
  };
  const auto no_veska = [](const ScratchFolder& f) { fs::remove_all(f.path() / "VESKA"); };
  const Case cases[] = {
      {"answers end at the second state's Y/N question",
       {},
       "Y\n",
       1,
       "Hierarchival Address for, [   NY]  -  .NY.USA.NA  Y/N?",
       true},
      {"answers end at the typed address, no HLOOKUP.KV before",
       [](const ScratchFolder& f) { fs::remove(f.path() / "HLOOKUP.KV"); }, "N\n", 1,
       "Enter Hier. Address for,  [   AL]  -", true},
      {"no answers at all, with the operator's FILE.DAT",
       [](const ScratchFolder& f) { f.write("FILE.DAT", own_notes); }, "", 1,
       "Hierarchival Address for, [   AL]", true},
      {"HLOOKUP.KV is a folder",
       [](const ScratchFolder& f) {
         fs::remove(f.path() / "HLOOKUP.KV");
         fs::create_directory(f.path() / "HLOOKUP.KV");
       },
       "Y\nY\n", 5, "Runtime error 005 at create of A:\\HLOOKUP.KV.", false},
      {"no VESKA folder", no_veska, "Y\nY\n", 3, "Runtime error 003 at search of A:\\VESKA\\*.*.",
       false},
      {"VESKA is a file, with the operator's FILE.DAT",
       [&](const ScratchFolder& f) {
         no_veska(f);
         f.write("VESKA", "AL\r\n");
         f.write("FILE.DAT", own_notes);
       },
       "Y\nY\n", 3, "Runtime error 003 at search of A:\\VESKA\\*.*.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    two_states(folder);
    if (c.set_up) c.set_up(folder);
    const auto before = snapshot(folder);
    const Outcome o = run_vuvodad(folder, c.input);

    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_TRUE(contains(o.out, c.message)) << o.out;
    if (c.input_ended) {
      EXPECT_TRUE(contains(o.err, "The keyboard input ended")) << o.err;
      EXPECT_TRUE(contains(o.err, "The old HLOOKUP.KV is unchanged.")) << o.err;
    }
    EXPECT_FALSE(contains(o.out, "Data Written to HLOOKUP.KV")) << o.out;
    EXPECT_EQ(snapshot(folder), before);
  }
}

// The program with a pipe for its answers, so that the test can act while
// it waits for one.
class LiveRun {
 public:
  explicit LiveRun(const ScratchFolder& folder) : side_() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string out = side_ / "stdout";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[1]);
      const int sink = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (::chdir(folder.path().c_str()) != 0 || sink < 0 || ::dup2(fds[0], 0) < 0 ||
          ::dup2(sink, 1) < 0 || ::dup2(sink, 2) < 0) {
        ::_exit(126);
      }
      ::execl(VUVODAD_BINARY, VUVODAD_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[0]);
    answers_ = fds[1];
    child_ = child;
  }
  ~LiveRun() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      finish();
    }
    if (answers_ >= 0) ::close(answers_);
  }
  LiveRun(const LiveRun&) = delete;
  LiveRun& operator=(const LiveRun&) = delete;

  bool started() const { return child_ > 0; }
  pid_t pid() const { return child_; }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(answers_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // The raw wait status.
  int finish() {
    if (answers_ >= 0) ::close(answers_);
    answers_ = -1;
    int status = 0;
    if (child_ > 0 && ::waitpid(child_, &status, 0) != child_) status = -1;
    child_ = -1;
    return status;
  }
  std::string transcript() const { return platform::testing::read_file(side_ / "stdout"); }

 private:
  ScratchFolder side_;
  int answers_ = -1;
  pid_t child_ = -1;
};

// Waits until a file named `prefix`... in `folder` holds `bytes`.
bool wait_for_file_holding(const ScratchFolder& folder, const std::string& prefix,
                           const std::string& bytes) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().filename().string().starts_with(prefix) &&
          platform::testing::read_file(entry.path()) == bytes) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(VuvodadFaults, StoppedWhileBuildingLeavesTheOldLookupFileAndNoTemporary) {
  struct Case {
    const char* what;
    int signal;  // sent at the NY question, or 0
    int status;  // the exit status when no signal ends it
    std::string message;
  };
  const Case cases[] = {
      {"Ctrl-C", SIGINT, 0, ""},
      {"SIGTERM", SIGTERM, 0, ""},
      {"hang-up", SIGHUP, 0, ""},
      {"NY gone before its answer", 0, 2, "Runtime error 002 at open of A:\\VESKA\\NY."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    two_states(folder);
    folder.write("FILE.DAT", own_notes);
    auto expected = snapshot(folder);
    LiveRun run(folder);
    ASSERT_TRUE(run.started());
    run.type("Y\n");
    // AL's line reaches the new file before the NY question: the program
    // is there, with a half-built file beside the old one.
    ASSERT_TRUE(wait_for_file_holding(folder, "HLOOKUP.KV.new-", "    ALPHA .AL.USA.NA\r\n"))
        << run.transcript();
    if (c.signal != 0) {
      ASSERT_EQ(::kill(run.pid(), c.signal), 0);
    } else {
      fs::remove(folder.path() / "VESKA/NY");
      expected.erase("VESKA/NY");
      run.type("Y\n");
    }
    const int status = run.finish();

    if (c.signal != 0) {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), c.status);
      EXPECT_TRUE(contains(run.transcript(), c.message)) << run.transcript();
    }
    EXPECT_EQ(snapshot(folder), expected);
  }
}

}  // namespace
}  // namespace vuvodad
