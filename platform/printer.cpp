// The printer as a file that is appended to line by line.
#include "platform/printer.h"

namespace platform {
namespace {

template <typename Step>
void as_device(Step&& step) {
  try {
    step();
  } catch (const DeviceError&) {
    throw;
  } catch (const FileError& error) {
    throw DeviceError(error.error_number, error.op, error.path);
  }
}

}  // namespace

void Printer::write(std::string_view bytes) {
  as_device([&] {
    if (!file_) file_.emplace(path_, FileWriter::Mode::append, WriterOptions{});
    file_->write(bytes);
  });
}

void Printer::flush() {
  if (file_) as_device([&] { file_->flush(); });
}

}  // namespace platform
