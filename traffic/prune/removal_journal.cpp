// The removal journal's text, and its steps on the disk.
#include "traffic/prune/removal_journal.h"

#include <fcntl.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_error.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"

namespace traffic {
namespace {

// Must be the first line exactly; parse_journal turns down any text that starts otherwise.
constexpr std::string_view heading = "traffic removal journal";
constexpr std::string_view swap_record = "swap";

// A name on one line of its own: line ends, other control bytes and '%'
// as %XX (a log's name may hold a line end).
std::string encoded(std::string_view name) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes, DEL and '%' become three characters: a line feed (10) is written %0A, '%'
    // (37) %25; bytes from 128 pass unchanged.
    if (b < 32 || b == 127 || c == '%') {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Undoes encoded; only uppercase hex digits are accepted, as encoded writes them, and a bad or
// cut-short escape makes the whole name unreadable rather than guessed.
std::optional<std::string> decoded(std::string_view text) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = digit(text[i + 1]), low = digit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// The next whole line (LF-ended) of `text` from `at`; nothing at a torn end.
std::optional<std::string_view> next_line(std::string_view text, std::size_t& at) {
  // Bytes after the last line feed are a torn write and are never returned as a line.
  const std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(at, end - at);
  at = end + 1;
  return line;
}

std::optional<std::string> field(std::string_view line, std::string_view name) {
  // The line must be the name, one space and the value; "log " passes with an empty value, which
  // parse_journal then turns down.
  if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
      line[name.size()] != ' ') {
    return std::nullopt;
  }
  return decoded(line.substr(name.size() + 1));
}

}  // namespace

// For LOG.KV and LOG.806 while swapping: the heading, "log LOG.KV", "archive LOG.806" and "swap",
// each LF-ended.
std::string journal_text(const JournalEntry& entry) {
  std::string text(heading);
  text += "\nlog " + encoded(entry.log_name) + "\narchive " + encoded(entry.archive_name) + "\n";
  if (entry.swapping) text += std::string(swap_record) + "\n";
  return text;
}

std::optional<JournalEntry> parse_journal(std::string_view text) {
  std::size_t at = 0;
  const auto first = next_line(text, at);
  if (!first || *first != heading) return std::nullopt;
  const auto log_line = next_line(text, at);
  const auto archive_line = next_line(text, at);
  if (!log_line || !archive_line) return std::nullopt;
  auto log = field(*log_line, "log");
  auto archive = field(*archive_line, "archive");
  if (!log || !archive || log->empty() || archive->empty()) return std::nullopt;
  JournalEntry entry{std::move(*log), std::move(*archive), false};
  // A record cut short by a crash was never followed by the step it
  // announces: it counts only whole.
  if (const auto record = next_line(text, at)) {
    // Anything but exactly swap, or any whole line after it, rejects the journal; a torn line
    // after swap is ignored.
    if (*record != swap_record || next_line(text, at)) return std::nullopt;
    entry.swapping = true;
  }
  return entry;
}

void begin_journal(platform::Disk& disk, const RemovalFiles& files) {
  platform::FileWriter out(files.journal_unfinished, platform::FileWriter::Mode::create_new,
                           platform::WriterOptions{}.through(disk).lost_on_drop());
  out.write(journal_text({files.log_name, files.archive_name, false}));
  // The contents are synced before the rename, so REMOVAL.JNL never names a file whose text may
  // not be on the disk.
  out.sync();
  out.close();
  // A journal already there is left in place, so a second removal stops; errno is kept before
  // unlink can change it, and the error names the journal for failed_step.
  if (disk.rename_no_replace(files.journal_unfinished.c_str(), files.journal.c_str()) != 0) {
    const int error_number = errno;
    disk.unlink(files.journal_unfinished.c_str());
    throw platform::FileError(error_number, platform::FileOp::rename, files.journal);
  }
  // The folder sync makes the new name itself durable before the removal moves on.
  platform::sync_folder(disk, files.folder);
}

// The file keeps its name, so syncing its contents alone makes the swap line durable; no folder
// sync is needed.
void record_swap(platform::Disk& disk, const RemovalFiles& files) {
  platform::FileWriter out(files.journal, platform::FileWriter::Mode::append_existing,
                           platform::WriterOptions{}.through(disk).lost_on_drop());
  out.write(std::string(swap_record) + "\n");
  out.sync();
  out.close();
}

void end_journal(platform::Disk& disk, const RemovalFiles& files) {
  if (disk.unlink(files.journal.c_str()) != 0) {
    throw platform::FileError(errno, platform::FileOp::remove, files.journal);
  }
  // Syncing the folder makes the journal's removal durable, so a crash after this return cannot
  // bring the journal back.
  platform::sync_folder(disk, files.folder);
}

std::optional<JournalEntry> read_journal(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / journal_name;
  // No name means no removal under way; a link leading nowhere counts as taken, then fails the
  // plain-file check, since is_regular_file follows links.
  if (!name_taken(path)) return std::nullopt;
  const std::string kept = "; the files of an interrupted removal are as it left them; ";
  const auto unreadable = [&](const std::string& why, const std::string& advice) {
    return PruneFailure("Journal unreadable",
                        ": " + std::string(journal_name) + why + kept + advice);
  };
  // A pipe or a device would hold the run up, or never end.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    throw unreadable(" is not a plain file", "move it away and run again");
  }
  // Two names and a record; anything longer is no journal of ours.
  constexpr std::size_t longest = std::size_t{1} << 16;
  std::string text;
  try {
    platform::FileReader in(path);
    // One byte past the limit is asked for, so a longer file shows as too long after at most
    // longest + 1 bytes; a read of zero ends the loop.
    text.resize(longest + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const std::size_t n = in.read(text.data() + got, text.size() - got);
      if (n == 0) break;
      got += n;
    }
    text.resize(got);
  } catch (const platform::FileError&) {
    throw unreadable(" cannot be opened", "fix its permissions and run again");
  }
  auto entry = text.size() > longest ? std::nullopt : parse_journal(text);
  if (!entry) {
    throw unreadable(" does not read as a removal journal",
                     "see REMOVING THE MONTH in man traffic");
  }
  return entry;
}

}  // namespace traffic
