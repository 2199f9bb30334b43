// TRAFFIC.DAT: the four settings read and written as fields.
#include <string>

#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "traffic/frame/settings_phase.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/field_form.h"
#include "traffic/text/field_reader.h"
#include "traffic/text/text_output.h"

namespace traffic {

bool load_settings(Settings& settings) {
  auto file = platform::FileReader::try_open(std::string(settings_file_name));
  if (!file) return false;
  FieldReader fields = FieldReader::from(*file);
  settings.station_call = fields.next_text_field();
  settings.log_file_name = fields.next_text_field();
  settings.remove_month = fields.next_number_field();
  settings.suppress_printer = fields.next_number_field();
  return true;
}

void save_settings(const Settings& settings) {
  // The dialog asks again for a text no form carries.
  const auto call = text_field_form(settings.station_call);
  const auto log = text_field_form(settings.log_file_name);
  if (!call || !log) error_stop("Illegal function call");
  // A full disk or a signal leaves the old settings whole.
  platform::FileWriter file(std::string(settings_file_name),
                            platform::FileWriter::Mode::replace_atomically);
  FileOutput out(file);
  out.text(*call);
  out.line_end();
  out.text(*log);
  out.line_end();
  out.number(settings.remove_month);
  out.line_end();
  out.number(settings.suppress_printer);
  out.line_end();
  file.close();
}

}  // namespace traffic
