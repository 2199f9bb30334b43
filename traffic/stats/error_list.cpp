// The log-error list's common entry form.
#include "traffic/stats/error_list.h"

#include "traffic/text/number_format.h"

namespace traffic {

void ErrorList::write_error_entry(std::string_view message, float line_number,
                                  std::string_view line) {
  out_.texts({message, format_number(line_number)});
  out_.tab(30);
  out_.text(line);
  out_.line_end();
  note(line_number, message, line);
}

}  // namespace traffic
