#pragma once
// One run of the converter: banner, list of state files, a question per
// state, the lookup file, the closing message.

#include <string>
#include <vector>

#include "platform/console.h"
#include "vuvodad/drive.h"

namespace vuvodad {

struct RunResult {
  int exit_code = 0;                       // 0, or the DOS error number of the stop
  bool input_ended = false;                // the keyboard input ran out during a question
  std::vector<std::string> skipped_names;  // state files left out, see StateListing
};

// Never throws for file failures: they end the run with the "Runtime error"
// message on the screen and their number in the result.
RunResult run_converter(platform::Console& console, const DriveA& drive);

}  // namespace vuvodad
