/*
 * Runs the start-of-run settings screen on run.screen_out and keeps the answers in run.settings.
 * run_settings_phase shows the title and loads TRAFFIC.DAT. If the file cannot be opened,
 * ask_settings runs the dialog, saves the file and blanks rows 4 to 23. The loop then shows the
 * settings, opens the log and asks for confirmation. A log that will not open, or a Y answer,
 * sends control back through ask_settings, so the file is rewritten before each new attempt.
 */
#include "traffic/frame/settings_phase.h"

#include <string>

#include "traffic/frame/run.h"
#include "traffic/text/centre.h"
#include "traffic/text/field_form.h"

namespace traffic {
namespace {

constexpr int colour_title = 14;
constexpr int colour_first_dialog = 15;
constexpr int colour_dialog = 13;
constexpr int colour_settings = 11;
constexpr int colour_confirm = 10;
constexpr int colour_not_found = 20;  // blinking red

// Only the first character is tested, so "yes please" counts as Y. An empty answer matches no
// letter.
bool starts_with_any(std::string_view answer, std::string_view letters) {
  return !answer.empty() && letters.find(answer.front()) != std::string_view::npos;
}

// Rows 4 to 23 blanked, as the dialog and the change path leave them.
void clear_middle_rows(ScreenOutput& out) {
  out.screen().locate(4, 1);
  const std::string blanks(79, ' ');
  for (int i = 0; i < 20; ++i) {
    out.text(blanks);
    out.line_end();
  }
}

void show_title(Run& run) {
  auto& out = run.screen_out;
  out.screen().clear();
  out.screen().set_colour(colour_title);
  write_centred(out, "LOG FILE ANALYZER");
  out.line_end();
  write_centred(out, "VERSION 1.2 FOR VAZAZ PBBS V2.5");
  out.line_end();
}

}  // namespace

// The whole dialog repeats only when the printer answer starts with none of y, Y, n or N. The
// removal answer is never refused: anything not starting with Y or y stores 0.
void ask_settings(Run& run) {
  auto& out = run.screen_out;
  auto& screen = out.screen();
  Settings& s = run.settings;
  for (;;) {
    screen.set_colour(colour_dialog);
    out.line_end();
    out.tab(27);
    // The texts are asked for again until TRAFFIC.DAT can carry them.
    s.station_call = run.ask("Callsign of BBS", storable_as_text_field);

    out.line_end();
    out.tab(2);
    int question_row = 0;
    s.log_file_name = run.ask("Name of BBS log file (default is LOG.KV)", storable_as_text_field,
                              &question_row);
    // Column 44 is where the answer began. The question starts at column 2, and with its "? " it
    // fills 42 columns, ending at column 43.
    if (s.log_file_name.empty()) {
      s.log_file_name = default_log_name;
      // Behind the question's "? ", however far a blank answer ran on.
      screen.locate(question_row, 44);
      out.text(default_log_name);
      out.line_end();
    }

    out.line_end();
    out.text("Remove beginning months data from ");
    out.text(s.log_file_name);
    s.remove_month = starts_with_any(run.ask(" file"), "Yy") ? -1.0f : 0.0f;

    out.line_end();
    const std::string printer = run.ask("Suppress Printer Output");
    if (!starts_with_any(printer, "yYNn")) {
      screen.clear();
      out.text("WHAT?");
      out.line_end();
      continue;
    }
    s.suppress_printer = starts_with_any(printer, "Yy") ? 1.0f : 0.0f;
    break;
  }
  // Nothing is written until the whole dialog is accepted, so a dialog restarted by a bad printer
  // answer leaves no trace in the file.
  save_settings(s);
  clear_middle_rows(out);
  // The cursor is left on row 8, so show_settings draws there after a dialog. After a loaded file
  // it draws on row 5 instead.
  screen.locate(8, 1);
}

// Each item is followed by a blank row, so the four lines fall on every other row from the cursor.
// Any non-zero flag, -2 included, reads as set.
void show_settings(Run& run) {
  auto& out = run.screen_out;
  const Settings& s = run.settings;
  out.screen().set_colour(colour_settings);
  out.tab(27);
  out.text("BBS Station call:  ");
  out.text(s.station_call);
  out.line_end();
  out.line_end();
  out.tab(27);
  out.text("Log File Name:     ");
  out.text(s.log_file_name);
  out.line_end();
  out.line_end();
  out.tab(21);
  out.text("Beginning Months Data Will ");
  if (s.remove_month == 0.0f) out.text("Not ");
  out.text("Be Removed");
  out.line_end();
  out.line_end();
  out.tab(26);
  out.text("PRINTER OUTPUT ");
  if (s.suppress_printer == 0.0f) out.text("NOT ");
  out.text("SUPPRESSED ");
  out.line_end();
}

void run_settings_phase(Run& run) {
  auto& out = run.screen_out;
  auto& screen = out.screen();
  show_title(run);
  // This is false only when the file cannot be opened. A file that opens but is short stops the
  // run inside load_settings.
  if (!load_settings(run.settings)) {
    screen.set_colour(colour_first_dialog);
    write_centred(out, "Initialization file not found.");
    out.line_end();
    ask_settings(run);
  }
  for (;;) {
    show_settings(run);
    if (!run.open_log()) {
      screen.set_colour(colour_not_found);
      // The line end after row 15 puts the message on row 16. The dialog that follows therefore
      // begins its first question on row 18.
      screen.locate(15, 25);
      out.line_end();
      out.tab(24);
      out.text("LOG FILE NOT FOUND.  START AGAIN.");
      out.line_end();
      ask_settings(run);
      continue;
    }
    screen.locate(16, 23);
    screen.set_colour(colour_confirm);
    const std::string answer = run.ask("DO YOU WISH TO CHANGE THE ABOVE");
    // The prompt and its answer are overwritten with 33 blanks. The line end then leaves the
    // cursor at row 17, column 1, in colour 10, which is the state the phase promises on return.
    screen.locate(16, 23);
    out.text(std::string(33, ' '));
    out.line_end();
    // An empty answer, or any answer not starting with Y or y, accepts the settings with the log
    // still open.
    if (!starts_with_any(answer, "Yy")) return;
    // The log is closed before the dialog because the new settings may name another file. The next
    // pass of the loop opens it again.
    run.close_log();
    clear_middle_rows(out);
    // The dialog's leading line end moves the callsign question down to row 7.
    screen.locate(6, 1);
    ask_settings(run);
  }
}

}  // namespace traffic
