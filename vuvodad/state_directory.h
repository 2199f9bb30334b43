#pragma once
// The directory search for the state files in "A:\VESKA".

#include <string>
#include <string_view>
#include <vector>

#include "vuvodad/drive.h"

namespace vuvodad {

struct StateListing {
  std::vector<std::string> names;    // in search order: ascending bytes
  std::vector<std::string> skipped;  // names that "FILE.DAT" could not carry
};

// True when the name would come back unchanged as a state name from its
// line in the old program's "FILE.DAT": no line end or Ctrl-Z in it, and no
// longer than a state name.
bool fits_file_list(std::string_view name);

// The regular files of the folder whose names do not begin with a dot,
// sorted by their bytes. Throws RuntimeStop when the folder is missing
// (path not found) or cannot be read.
StateListing search_state_files(const DriveA& drive);

// A name made safe for a message: bytes outside printable ASCII as \xNN.
std::string printable_name(std::string_view name);

}  // namespace vuvodad
