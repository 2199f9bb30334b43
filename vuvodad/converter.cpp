#include "vuvodad/converter.h"

#include <sys/stat.h>

#include <string_view>

#include "platform/failure.h"
#include "vuvodad/conversion.h"
#include "vuvodad/dos_files.h"
#include "vuvodad/state_directory.h"
#include "vuvodad/text_reader.h"

namespace vuvodad {

namespace {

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

void write_file_list(const DriveA& drive, const std::vector<std::string>& names) {
  OutFile list(drive.file_list(), DriveA::dos_file_list(), OutFile::Mode::create);
  for (const std::string& name : names) {
    list.write(name);
    list.write("\r\n");
    list.line_done();
  }
  list.close();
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

void convert_all(platform::Console& console, const DriveA& drive, RunResult& result) {
  platform::Screen& screen = console.screen();
  show_banner(screen);
  console.present();

  StateListing listing = search_state_files(drive);
  result.skipped_names = std::move(listing.skipped);
  write_file_list(drive, listing.names);

  show_conversion_heading(screen);

  OutFile(drive.lookup_file(), DriveA::dos_lookup_file(), OutFile::Mode::create).close();
  InFile list_file(drive.file_list(), DriveA::dos_file_list());
  TextReader list(list_file);
  OutFile lookup(drive.lookup_file(), "A:HLOOKUP.KV", OutFile::Mode::append_existing);

  while (!list.at_end()) {
    const std::string state_name = list.read_line(state_name_length);
    // What is written stays written if the input ends during the question.
    lookup.flush();
    const std::string address = ask_address(console, state_name);
    enter_veska(drive);
    InFile state_file(drive.state_file(state_name), DriveA::dos_state_file(state_name));
    TextReader entries(state_file);
    convert_state(entries, state_name, address, lookup);
  }

  screen.clear();
  lookup.close();
  screen.newline();
  screen.newline();
  screen.newline();
  delete_file(drive.file_list(), DriveA::dos_file_list());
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
