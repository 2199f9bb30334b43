// vuvodad's conversion of one state file on arbitrary bytes and names.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "vuvodad/conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string name = in.ConsumeRandomLengthString(30);
  const std::string address = in.ConsumeRandomLengthString(40);
  const std::string file = in.ConsumeRemainingBytesAsString();
  std::string lines;
  try {
    lines = vuvodad::convert_state_bytes(file, name, address);
  } catch (const platform::Failure&) {
    return 0;
  }
  // Every lookup line is the entry right-aligned in its nine places, a
  // blank, the address cut to its field, CR LF: all of one length.
  const std::string_view cut_address = vuvodad::cut(address, vuvodad::address_length);
  const std::size_t record = vuvodad::entry_length + 1 + cut_address.size() + 2;
  if (lines.size() % record != 0) std::abort();
  for (std::size_t at = 0; at < lines.size(); at += record) {
    const std::string_view line = std::string_view(lines).substr(at, record);
    if (line[vuvodad::entry_length] != ' ') std::abort();
    if (line.substr(vuvodad::entry_length + 1) != std::string(cut_address) + "\r\n") std::abort();
  }
  (void)vuvodad::default_address(name);
  (void)vuvodad::right_aligned(name, vuvodad::entry_length);
  return 0;
}
