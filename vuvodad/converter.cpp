#include "vuvodad/converter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "vuvodad/conversion.h"
#include "vuvodad/dos_errors.h"
#include "vuvodad/state_directory.h"
#include "vuvodad/text_reader.h"

namespace vuvodad {

namespace {

// Only whole lines reach the disk, also when it fills up.
const platform::WriterOptions whole_lines = platform::WriterOptions{}.in_whole_lines();

constexpr std::string_view banner_lines[] = {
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
};

void write_line(platform::Screen& screen, std::string_view text) {
  screen.write(text);
  screen.newline();
}

void show_banner(platform::Screen& screen) {
  screen.clear();
  screen.newline();
  screen.newline();
  for (std::string_view line : banner_lines) write_line(screen, line);
}

void show_conversion_heading(platform::Screen& screen) {
  write_line(screen, "                      ( Starting Conversion process )");
  screen.newline();
  screen.newline();
  write_line(screen, "                        State/Prov.   Hierarchival Address");
}

// The question for one state until it is answered; returns the address.
std::string ask_address(platform::Console& console, std::string_view state_name) {
  platform::Screen& screen = console.screen();
  const std::string shown = right_aligned(state_name, 5);
  for (;;) {
    screen.newline();
    std::string question = "Hierarchival Address for, [" + shown + "]  -  .";
    question.append(state_code(state_name));
    question.append(".USA.NA  Y/N?  ");
    screen.write(question);
    const int key = console.read_key();
    if (key == 'Y' || key == 'y') return default_address(state_name);
    if (key == 'N' || key == 'n') {
      screen.newline();
      screen.write("Enter Hier. Address for,  [" + shown + "]  -  ");
      return std::string(cut(console.read_line(), address_length));
    }
  }
}

// The state files are opened from "A:\VESKA" as the current directory;
// the folder going away between the search and here is a bad path.
void enter_veska(const DriveA& drive) {
  struct stat info {};
  if (::stat(drive.veska().c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw RuntimeStop(path_not_found, "change to " + DriveA::dos_veska());
  }
}

// The file HLOOKUP.KV leads to: a link is followed, as writing through it
// did, rather than replaced by a file of its own.
std::filesystem::path lookup_target(const DriveA& drive) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(drive.lookup_file(), ec);
  return ec ? drive.lookup_file() : target;
}

// The old program opened HLOOKUP.KV for writing before the first question;
// one it could not open (a folder, a read-only file, no ordinary file)
// still stops the run there, though the new file is made beside it.
void check_writable(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;  // made at the end
  if (S_ISDIR(info.st_mode)) throw platform::FileError(EISDIR, platform::FileOp::create, path);
  if (!S_ISREG(info.st_mode)) throw platform::FileError(EINVAL, platform::FileOp::create, path);
  if (::access(path.c_str(), W_OK) != 0) {
    throw platform::FileError(errno, platform::FileOp::create, path);
  }
}

void convert_all(platform::Console& console, const DriveA& drive, RunResult& result) {
  platform::Screen& screen = console.screen();
  show_banner(screen);
  console.present();

  // Kept in memory: a FILE.DAT of the operator's is none of our business.
  StateListing listing = search_state_files(drive);
  result.skipped_names = std::move(listing.skipped);

  show_conversion_heading(screen);

  // Built under a temporary name and put in place only at the end: a run
  // that stops leaves the old file as it was.
  const std::filesystem::path target = lookup_target(drive);
  std::optional<platform::FileWriter> lookup;
  as_dos(DriveA::dos_lookup_file(), [&] {
    check_writable(target);
    lookup.emplace(target, platform::FileWriter::Mode::replace_atomically, whole_lines);
  });
  // The same file, named as the old program reopened it to append.
  const std::string_view lookup_name = "A:HLOOKUP.KV";

  for (const std::string& state_name : listing.names) {
    // A full disk stops the run at the state that filled it, before the
    // operator answers another question in vain.
    as_dos(lookup_name, [&] { lookup->flush(); });
    const std::string address = ask_address(console, state_name);
    enter_veska(drive);
    const std::string state_dos_name = DriveA::dos_state_file(state_name);
    auto state_file =
        as_dos(state_dos_name, [&] { return platform::FileReader(drive.state_file(state_name)); });
    TextReader entries(state_file);
    try {
      convert_state(entries, state_name, address, *lookup);
    } catch (const platform::FileError& error) {
      throw dos_stop(error, error.path == target ? lookup_name : state_dos_name);
    }
  }

  screen.clear();
  as_dos(lookup_name, [&] { lookup->close(); });
  screen.newline();
  screen.newline();
  screen.newline();
  write_line(screen, "                        Data Written to HLOOKUP.KV");
  console.present();
}

}  // namespace

RunResult run_converter(platform::Console& console, const DriveA& drive) {
  RunResult result;
  try {
    convert_all(console, drive, result);
  } catch (const RuntimeStop& stop) {
    platform::Screen& screen = console.screen();
    if (screen.col() != 1) screen.newline();
    write_line(screen, runtime_error_message(stop.code, stop.location));
    console.present();
    result.exit_code = stop.code;
  } catch (const platform::InputEnded&) {
    result.input_ended = true;
    result.exit_code = 1;
  }
  return result;
}

}  // namespace vuvodad
