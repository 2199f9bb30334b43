#pragma once
// Everything one run of traffic works on, passed by reference from phase to
// phase: the console, the settings, the store, the open log, the printer.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/file_id.h"
#include "platform/file_reader.h"
#include "traffic/frame/settings.h"
#include "traffic/frame/stop_note.h"
#include "traffic/report/export_stage.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

class OpenLog;     // the log file being read, defined in run.cpp
class RunPrinter;  // the printer on LPT1, defined in run.cpp

struct Run {
  // `year` is the computer's year; only its last two digits count.
  Run(platform::Console& console, int year);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The keyboard question on the screen at the cursor; an answer that
  // `acceptable` refuses is asked for again. `prompt_row` gets the row the
  // answered prompt stands on.
  std::string ask(std::string_view prompt, bool (*acceptable)(std::string_view) = nullptr,
                  int* prompt_row = nullptr);
  // Opens settings.log_file_name for reading; false when it cannot.
  bool open_log();
  void close_log();
  bool log_is_open() const { return log != nullptr; }
  // The open log; only while it is open.
  platform::FileReader& log_file();
  // The open log's identity; nothing when it is closed.
  std::optional<platform::FileId> log_id() const;

  // The printer with its 130-column rules. "LPT1" itself opens at the first
  // output, so a run that prints nothing leaves no file behind.
  PrinterOutput& open_printer();
  // Nothing when the run does not print.
  PrinterOutput* printer();
  // Hands over what is still held; a failure is thrown.
  void close_printer();

  platform::Console& console;
  ScreenOutput screen_out;
  int year;
  int month = 0;  // the computer's, 1 to 12; 0 when not known
  Settings settings;
  ExportChoice exports;  // from the command line
  TrafficStats stats;
  std::unique_ptr<OpenLog> log;
  std::unique_ptr<RunPrinter> printer_device;
  // Where the run is, for the note under an error stop.
  RunPhase phase = RunPhase::start_up;
  // What the operator must hear even when nobody watches the screen: said
  // on standard error too at the end.
  std::vector<std::string> notes;
};

}  // namespace traffic
