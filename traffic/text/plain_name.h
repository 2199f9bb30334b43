#pragma once
// Parts of file names that come from log data must not be able to name a
// device, a path or another directory. Header-only so that every folder that
// builds a name from log text can apply the same rule.

#include <string_view>

namespace traffic {

// A character that a plain file name may hold: a letter, a digit, or one of
// ! # $ % & ' ( ) - @ ^ _ ` { } ~
constexpr bool plain_name_char(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  constexpr std::string_view marks = "!#$%&'()-@^_`{}~";
  return marks.find(c) != std::string_view::npos;
}

// True when every character passes plain_name_char (the empty text does).
constexpr bool plain_name_chars(std::string_view chars) {
  for (char c : chars) {
    if (!plain_name_char(c)) return false;
  }
  return true;
}

}  // namespace traffic
