#include "vuvodad/converter.h"

#include <sys/stat.h>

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

void write_file_list(const DriveA& drive, const std::vector<std::string>& names) {
  as_dos(DriveA::dos_file_list(), [&] {
    platform::FileWriter list(drive.file_list(), platform::FileWriter::Mode::replace, whole_lines);
    for (const std::string& name : names) {
      list.write(name);
      list.write("\r\n");
      list.line_done();
    }
    list.close();
  });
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

  as_dos(DriveA::dos_lookup_file(), [&] {
    platform::FileWriter(drive.lookup_file(), platform::FileWriter::Mode::replace, whole_lines)
        .close();
  });
  const std::string list_name = DriveA::dos_file_list();
  auto list_file = as_dos(list_name, [&] { return platform::FileReader(drive.file_list()); });
  TextReader list(list_file);
  // The same file as "A:\HLOOKUP.KV", named as the old program reopened it.
  const std::string_view lookup_name = "A:HLOOKUP.KV";
  std::optional<platform::FileWriter> lookup;
  as_dos(lookup_name, [&] {
    lookup.emplace(drive.lookup_file(), platform::FileWriter::Mode::append_existing, whole_lines);
  });

  while (!as_dos(list_name, [&] { return list.at_end(); })) {
    const std::string state_name =
        as_dos(list_name, [&] { return list.read_line(state_name_length); });
    // What is written stays written if the input ends during the question.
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
      throw dos_stop(error, error.path == drive.lookup_file() ? lookup_name : state_dos_name);
    }
  }

  screen.clear();
  as_dos(lookup_name, [&] { lookup->close(); });
  screen.newline();
  screen.newline();
  screen.newline();
  as_dos(list_name, [&] { platform::remove_file(drive.file_list()); });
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
