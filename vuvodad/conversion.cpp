/*
 * Turns one state file into lookup-file lines: each entry is right-aligned to nine columns, then
 * one blank, the address and CR LF. convert_state pulls lines from a TextReader and pushes each
 * finished line to a ByteSink. convert_state_bytes wraps the same loop in an in-memory source and
 * a string sink.
 */
#include "vuvodad/conversion.h"

namespace vuvodad {

std::string_view cut(std::string_view text, std::size_t length) { return text.substr(0, length); }

std::string right_aligned(std::string_view text, std::size_t width) {
  std::string out;
  // Pads only when shorter; a longer text keeps all its bytes, so callers cut first where the
  // width must hold.
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

std::string_view state_code(std::string_view state_name) {
  return cut(state_name, state_code_length);
}

std::string default_address(std::string_view state_name) {
  std::string address = ".";
  address.append(state_code(state_name));
  address.append(".USA.NA");
  return address;
}

std::string lookup_line(std::string_view entry, std::string_view address) {
  std::string line = right_aligned(entry, entry_length);
  line.push_back(' ');
  line.append(address);
  line.append("\r\n");
  return line;
}

void convert_state(TextReader& state_file, std::string_view state_name, std::string_view address,
                   platform::ByteSink& out) {
  // Cut before the comparison, so a name longer than 14 matches by its first 14 bytes only.
  state_name = cut(state_name, state_name_length);
  address = cut(address, address_length);
  while (!state_file.at_end()) {
    std::string entry = state_file.read_line(entry_length);
    // Entries come back at most nine bytes long, so a name over nine never matches, as with
    // CALIFORNIA. Only one line is skipped, and at the end of the file the replacement is an empty
    // entry that still yields a line.
    if (entry == state_name) entry = state_file.read_line(entry_length);
    out.write(lookup_line(entry, address));
    // Tells the sink a line ends here; the converter's writer relies on this to put only whole
    // lines on disk.
    out.line_done();
  }
}

std::string convert_state_bytes(std::string_view state_file, std::string_view state_name,
                                std::string_view address) {
  MemorySource source(state_file);
  TextReader reader(source);
  platform::StringSink sink;
  convert_state(reader, state_name, address, sink);
  return sink.data();
}

}  // namespace vuvodad
