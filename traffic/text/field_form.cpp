// The written form of a settings text field.
#include "traffic/text/field_form.h"

namespace traffic {

std::optional<std::string> text_field_form(std::string_view text) {
  if (text.find('\x1a') != std::string_view::npos) return std::nullopt;
  // The unquoted reader stops at a comma or CR, drops LF and blanks at
  // either end, and takes a leading double quote as an opening one.
  const bool plain =
      text.find_first_of(",\r\n") == std::string_view::npos &&
      (text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '"'));
  if (plain) return std::string(text);
  if (text.find('"') != std::string_view::npos) return std::nullopt;
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

bool storable_as_text_field(std::string_view text) { return text_field_form(text).has_value(); }

}  // namespace traffic
