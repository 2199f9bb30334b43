#include "vuvodad/state_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "vuvodad/conversion.h"
#include "vuvodad/dos_errors.h"
#include "vuvodad/text_reader.h"

namespace vuvodad {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// A line end would have split the name in "FILE.DAT", a Ctrl-Z ended the list.
constexpr char line_breakers_bytes[] = {'\r', '\n', ctrl_z};
constexpr std::string_view line_breakers(line_breakers_bytes, sizeof line_breakers_bytes);

std::string search_location() { return "search of " + DriveA::dos_veska() + "\\*.*"; }

int search_error(int error_number, const DriveA& drive) {
  return dos_error_for(platform::FileOp::open, platform::fault_of(error_number, drive.veska()));
}

}  // namespace

bool fits_file_list(std::string_view name) {
  return !name.empty() && name.size() <= state_name_length &&
         name.find_first_of(line_breakers) == std::string_view::npos;
}

StateListing search_state_files(const DriveA& drive) {
  StateListing listing;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(drive.veska().c_str()));
  if (!dir) {
    // Started in the wrong folder: stop before an empty lookup file
    // replaces the operator's.
    if (errno == ENOENT || errno == ENOTDIR) {
      throw RuntimeStop(path_not_found, search_location());
    }
    throw RuntimeStop(search_error(errno, drive), search_location());
  }
  const int dir_fd = ::dirfd(dir.get());
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) throw RuntimeStop(search_error(errno, drive), search_location());
      break;
    }
    const std::string_view name = entry->d_name;
    if (name.empty() || name.front() == '.') continue;
    // Follows links: a link to an ordinary file is a file, a dangling one is not.
    struct stat info {};
    if (::fstatat(dir_fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
    (fits_file_list(name) ? listing.names : listing.skipped).emplace_back(name);
  }
  std::sort(listing.names.begin(), listing.names.end());
  std::sort(listing.skipped.begin(), listing.skipped.end());
  return listing;
}

std::string printable_name(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out.push_back(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out.append(code);
    }
  }
  return out;
}

}  // namespace vuvodad
