// Location notes that name the file an error stop concerns.
#include "traffic/frame/stop_note.h"

#include "traffic/frame/settings_phase.h"
#include "traffic/text/file_messages.h"

namespace traffic {
namespace {

// Maps the failed operation to a phrase. Opening counts as reading, while creating, appending,
// closing and syncing all count as writing. " at " covers any value outside the listed cases.
std::string doing(platform::FileOp op) {
  switch (op) {
    case platform::FileOp::open:
    case platform::FileOp::read:
      return " while reading ";
    case platform::FileOp::create:
    case platform::FileOp::append:
    case platform::FileOp::write:
    case platform::FileOp::close:
    case platform::FileOp::sync:
      return " while writing ";
    case platform::FileOp::rename:
      return " while renaming ";
    case platform::FileOp::remove:
      return " while removing ";
  }
  return " at ";
}

// These three operations decide which of the two printer messages is given.
bool is_opening(platform::FileOp op) {
  return op == platform::FileOp::open || op == platform::FileOp::create ||
         op == platform::FileOp::append;
}

}  // namespace

// The settings case ignores files. The report case appends files.report even while it is still
// empty.
std::string phase_note(RunPhase phase, const StopFiles& files) {
  switch (phase) {
    case RunPhase::start_up:
      return " at start-up";
    case RunPhase::settings:
      return " in the settings file " + std::string(settings_file_name) +
             "; correct or delete it and run again";
    case RunPhase::reading:
      return " while reading the log " + std::string(files.log);
    case RunPhase::report:
      return " in the report stage, for the report file " + files.report;
    case RunPhase::removal:
      return " while removing the month from the log " + std::string(files.log);
  }
  return {};
}

std::string file_note(const platform::FileError& error, const StopFiles& files) {
  // Device errors are checked first, so the printer is always named LPT1 whatever path the error
  // carries.
  if (dynamic_cast<const platform::DeviceError*>(&error) != nullptr) {
    const std::string way_out = "; answer Y to Suppress Printer Output, or run where LPT1 ";
    return is_opening(error.op) ? ": the printer file LPT1 cannot be opened in this folder" +
                                      way_out + "can be written"
                                : " while writing the printer file LPT1" + way_out + "has room";
  }
  const std::string path = error.path.string();
  const std::string name = error.path.filename().string();
  // The advice may be empty: in the tests, an EIO fault ends the note with no step.
  const std::string step = fault_advice(platform::fault_of(error));
  // The settings file is matched by file name alone, so it is recognised in any folder. Its full
  // path is still shown.
  if (name == settings_file_name) return doing(error.op) + "the settings file " + path + step;
  // The log is matched by its full path, either as the same string or as an equal path. A bare
  // file name does not match.
  if (!files.log.empty() && (path == files.log || error.path == files.log)) {
    return doing(error.op) + "the log " + path + step;
  }
  // The report and its .json and .html siblings are matched by file name and only once a report
  // name exists, so an empty name never matches.
  if (!files.report.empty() && name == files.report) {
    return doing(error.op) + "the report file " + files.report + step;
  }
  if (!files.report.empty() && name == files.report + ".json") {
    return doing(error.op) + "the data file " + name + step;
  }
  if (!files.report.empty() && name == files.report + ".html") {
    return doing(error.op) + "the web page " + name + step;
  }
  // Any other file is named by the path the error gives.
  return doing(error.op) + path + step;
}

}  // namespace traffic
