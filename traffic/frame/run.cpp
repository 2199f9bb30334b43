/*
 * Run keeps the open log and the printer behind OpenLog and RunPrinter, each held in a unique_ptr
 * that is made on demand and dropped by reset. open_log swaps in a fresh reader, and the printer
 * lives from its first open_printer call until close_printer flushes it.
 */
#include "traffic/frame/run.h"

#include <utility>

#include "platform/file_reader.h"
#include "platform/printer.h"
#include "traffic/text/keyboard_question.h"

namespace traffic {

// The log the reading pass reads.
class OpenLog {
 public:
  explicit OpenLog(platform::FileReader file) : file_(std::move(file)) {}
  platform::FileReader& file() { return file_; }
  platform::FileId id() const { return file_.id(); }

 private:
  platform::FileReader file_;
};

class RunPrinter {
 public:
  PrinterOutput& out() { return out_; }
  void flush() { device_.flush(); }

 private:
  platform::Printer device_;
  // Declared after device_ so that device_ is built first and out_ binds to a live printer;
  // swapping the two members would hand out_ an unbuilt device.
  PrinterOutput out_{device_};
};

Run::Run(platform::Console& c, int computer_year)
    : console(c), screen_out(c.screen()), year(computer_year) {}

Run::~Run() = default;

std::string Run::ask(std::string_view prompt, bool (*acceptable)(std::string_view),
                     int* prompt_row) {
  return traffic::ask(console, prompt, acceptable, prompt_row);
}

bool Run::open_log() {
  // Closing first means a failed open leaves no log open, so log_is_open turns false rather than
  // keeping the old file.
  close_log();
  auto file = platform::FileReader::try_open(settings.log_file_name);
  if (!file) return false;
  log = std::make_unique<OpenLog>(std::move(*file));
  return true;
}

void Run::close_log() { log.reset(); }

platform::FileReader& Run::log_file() { return log->file(); }

std::optional<platform::FileId> Run::log_id() const {
  if (!log) return std::nullopt;
  return log->id();
}

PrinterOutput& Run::open_printer() {
  // Later calls reuse the same device, so output from every stage goes to one printer.
  if (!printer_device) printer_device = std::make_unique<RunPrinter>();
  return printer_device->out();
}

PrinterOutput* Run::printer() { return printer_device ? &printer_device->out() : nullptr; }

void Run::close_printer() {
  if (!printer_device) return;
  // The flush comes before reset so held output is handed over; if it throws, printer_device stays
  // in place.
  printer_device->flush();
  printer_device.reset();
}

}  // namespace traffic
