#pragma once
// The conversion itself, free of files and screen: one state file's lines
// become lookup lines "entry address".

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "vuvodad/text_reader.h"

namespace vuvodad {

inline constexpr std::size_t state_name_length = 14;
inline constexpr std::size_t state_code_length = 2;
inline constexpr std::size_t address_length = 20;
inline constexpr std::size_t entry_length = 9;

// The first `length` bytes of `text`.
std::string_view cut(std::string_view text, std::size_t length);

// `text` with blanks on the left up to `width`; a longer text stays whole.
std::string right_aligned(std::string_view text, std::size_t width);

// The first two characters of the state name.
std::string_view state_code(std::string_view state_name);

// ".", the state code and ".USA.NA".
std::string default_address(std::string_view state_name);

// One line of the lookup file with its CR LF.
std::string lookup_line(std::string_view entry, std::string_view address);

// Reads the state file to its end and writes one lookup line per entry to
// `out`. A line equal to the state name is no entry: the line after it is
// taken in its place, even when there is none. Name and address are cut to
// their field lengths here.
void convert_state(TextReader& state_file, std::string_view state_name, std::string_view address,
                   platform::ByteSink& out);

// The same on bytes in memory; returns the lookup lines.
std::string convert_state_bytes(std::string_view state_file, std::string_view state_name,
                                std::string_view address);

}  // namespace vuvodad
