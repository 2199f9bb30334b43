#pragma once
// A text as a field of the settings file, in the form FieldReader reads
// back as the same text.

#include <optional>
#include <string>
#include <string_view>

namespace traffic {

// `text` as it is when FieldReader reads it back unchanged; otherwise
// between double quotes (a comma, a line end, a leading or trailing blank,
// a leading double quote). Nothing when no form carries it: a Ctrl-Z ends
// the file, and a double quote would end a quoted field.
std::optional<std::string> text_field_form(std::string_view text);

// True when text_field_form has a form for `text`.
bool storable_as_text_field(std::string_view text);

}  // namespace traffic
