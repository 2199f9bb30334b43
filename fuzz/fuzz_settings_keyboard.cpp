// The settings file reader and the keyboard question on arbitrary bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/failure.h"
#include "traffic/text/field_reader.h"
#include "traffic/text/keyboard_question.h"

namespace {

// The four fields of TRAFFIC.DAT in the order the program reads them.
void read_settings(std::string bytes) {
  traffic::FieldReader fields(std::move(bytes));
  try {
    (void)fields.next_text_field();
    (void)fields.next_text_field();
    (void)fields.next_number_field();
    (void)fields.next_number_field();
  } catch (const platform::Failure&) {
    // "Input past end of file" (or an overflowing number): the error stop.
  }
}

void ask_until_input_ends(std::string input, const std::string& prompt) {
  const std::size_t input_size = input.size();
  auto console = platform::Console::scripted(std::move(input));
  std::size_t answers = 0;
  try {
    for (;;) {
      const std::string answer = traffic::ask(*console, prompt);
      // An answer comes from one line of the input, never from more.
      if (answer.size() > input_size) std::abort();
      if (++answers > input_size + 1) std::abort();  // every answer takes a line
    }
  } catch (const platform::InputEnded&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string prompt = in.ConsumeRandomLengthString(100);
  const std::string settings = in.ConsumeRandomLengthString(size);
  const std::string keyboard = in.ConsumeRemainingBytesAsString();
  read_settings(settings);
  ask_until_input_ends(keyboard, prompt);
  // answer_of on any line either refuses it or gives a part of it.
  if (auto answer = traffic::answer_of(keyboard)) {
    if (answer->size() > keyboard.size()) std::abort();
  }
  return 0;
}
