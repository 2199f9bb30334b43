// The removal of the month: checks, the journal, the copy, the hand-over.
#include "traffic/prune/prune_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_error.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "platform/signal_catch.h"
#include "traffic/log/line_pipeline.h"
#include "traffic/log/log_line.h"
#include "traffic/prune/log_handover.h"
#include "traffic/prune/month_copy.h"
#include "traffic/prune/removal_files.h"
#include "traffic/prune/removal_journal.h"
#include "traffic/prune/removal_steps.h"
#include "traffic/text/file_messages.h"
#include "traffic/text/line_reader.h"
#include "traffic/text/plain_name.h"
#include "traffic/text/progress_count.h"
#include "traffic/text/progress_row.h"
#include "traffic/text/screen_message.h"
#include "traffic/text/text_ops.h"
#include "traffic/text/text_output.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;

constexpr int colour_warning = 14;

// Runs `step`; a file failure in it becomes a PruneFailure whose note is
// `where` and " the log ... is untouched".
template <typename Step>
auto before_changes(const std::string& where, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const PruneFailure&) {
    throw;
  } catch (const platform::FileError& error) {
    throw PruneFailure(file_message(error),
                       where + "; the log is untouched" + fault_advice(platform::fault_of(error)));
  } catch (const ErrorStop& stop) {
    throw PruneFailure(stop.what(), where + "; the log is untouched");
  }
}

// The end of the last line in [0, size) whose line end lies there whole:
// an LF in a file of LF line ends; else a CR with its LF, or a CR followed
// by something else. A line a writer is still adding to ends after it.
std::uint64_t whole_lines_end(const platform::FileReader& file, std::uint64_t size, bool lf) {
  constexpr std::uint64_t chunk = std::uint64_t{1} << 16;
  std::string bytes;
  for (std::uint64_t end = size; end > 0;) {
    const std::uint64_t start = end > chunk ? end - chunk : 0;
    // One byte more, to see what follows a CR at the end of the chunk.
    const std::uint64_t want = std::min(end + 1, size) - start;
    bytes.resize(static_cast<std::size_t>(want));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const std::size_t n = file.read_at(bytes.data() + got, bytes.size() - got, start + got);
      if (n == 0) break;
      got += n;
    }
    bytes.resize(got);
    for (std::size_t i = std::min<std::size_t>(got, static_cast<std::size_t>(end - start));
         i-- > 0;) {
      if (lf) {
        if (bytes[i] == '\n') return start + i + 1;
      } else if (bytes[i] == '\r' && i + 1 < got) {
        return start + i + 1 + (bytes[i + 1] == '\n' ? 1 : 0);
      }
    }
    end = start;
  }
  return 0;
}

class Interrupted {};

// The lines that lay whole in the log when the removal began, read on a
// second thread while they are written. False when a Ctrl-Z ended them:
// nothing after it is a line.
bool copy_whole_lines(const platform::FileReader& old, std::uint64_t end, MonthCopy& copy) {
  if (end == 0) return true;
  platform::FileSlice lines(old, 0, end);
  std::optional<LinePipeline> pipeline;
  try {
    pipeline.emplace(lines);
  } catch (const std::system_error&) {
    // No second thread to be had: read in turn.
  }
  if (!pipeline) {
    LineReader reader(lines);
    copy_lines(reader, copy);
    return !reader.ended_at_ctrl_z();
  }
  for (;;) {
    // The run's text may go with the lines taken so far.
    if (pipeline->batch_used_up()) copy.flush_run();
    if (pipeline->at_end()) break;
    const std::string_view line = pipeline->next().text;
    copy.line(line, pipeline->last_in_place());
  }
  copy.flush_run();
  return !pipeline->ended_at_ctrl_z();
}

}  // namespace

std::string archive_name(std::string_view first_line) {
  const std::string_view extension = mid(first_line, 2, 3);
  // "LOG.BAK" as the archive would empty the backup that is being read.
  if (!plain_name_chars(extension) || extension == "BAK") {
    throw PruneFailure("Bad file name",
                       " in the archive name from the log's first line; the log "
                       "is untouched; correct that line and run again");
  }
  return "LOG." + std::string(extension);
}

void check_removal_room(std::string_view first_line, std::string_view log_file_name,
                        const fs::path& directory) {
  const std::string_view extension = mid(first_line, 2, 3);
  if (!plain_name_chars(extension) || extension == "BAK") return;
  const RemovalFiles files(directory, log_file_name, archive_name(first_line));
  for (const fs::path& path : {files.backup, files.archive, files.archive_unfinished,
                               files.new_log_unfinished, files.journal_unfinished}) {
    // A link that leads nowhere is in the way too.
    if (name_taken(path)) {
      const std::string name = path.filename().string();
      throw PruneFailure("File already exists", ": " + name +
                                                    ", needed by the removal; nothing written; "
                                                    "move " +
                                                    name + " away and run again");
    }
  }
}

namespace {

// The log as the removal found it.
struct RemovalStart {
  platform::FileReader old;
  RemovalFiles files;
  std::string first_line;
  std::uint64_t size;  // when it was opened
  bool lf_line_ends;
  std::uint64_t whole_end;  // of the lines that lay whole in it then
};

// The log opened and every check made that can stop the removal before
// it changes a file.
RemovalStart open_for_removal(const std::string& log_name, const PruneContext& context) {
  const fs::path log_path = context.directory / log_name;
  const std::string reading = " while reading the log " + log_name;
  platform::FileReader old =
      before_changes(reading, [&] { return platform::FileReader(log_path); });
  if (!old.regular()) {
    throw PruneFailure("Bad file mode", ": the log " + log_name +
                                            " is not a plain file, and only a file can lose "
                                            "its month; the log is untouched");
  }
  if (context.log_id && old.id() != *context.log_id) {
    throw PruneFailure("File not found", ": the log " + log_name +
                                             " is no longer the file the report was made from; "
                                             "the log is untouched; run again");
  }
  const std::uint64_t start_size = before_changes(reading, [&] { return old.size(); });
  std::string first_line;
  bool lf_line_ends = false;
  before_changes(reading, [&] {
    platform::FileSlice start(old, 0, start_size);
    LineReader reader(start, std::size_t{1} << 16);
    first_line = reader.next_line();
    lf_line_ends = reader.lf_line_ends();
  });
  const std::string archive = archive_name(first_line);
  RemovalFiles files(context.directory, log_name, archive);
  // Creating the new log would then empty the archive.
  if (platform::file_id(files.archive) == old.id()) {
    throw PruneFailure("Bad file name", " in the archive name " + archive +
                                            ", the log's own name; the log is untouched");
  }
  check_removal_room(first_line, log_name, context.directory);
  if (name_taken(files.journal)) {
    throw PruneFailure("File already exists", ": " + std::string(journal_name) +
                                                  ", the journal of another removal; the log is "
                                                  "untouched; run again to finish or undo it");
  }
  struct stat folder_info {};
  if (::stat(files.folder.c_str(), &folder_info) == 0 && folder_info.st_dev != old.id().device) {
    throw PruneFailure("Rename across disks",
                       " while keeping the log " + log_name +
                           " as LOG.BAK; the log is untouched; run in the log's own folder");
  }
  const std::uint64_t whole_end =
      before_changes(reading, [&] { return whole_lines_end(old, start_size, lf_line_ends); });

  return {.old = std::move(old),
          .files = std::move(files),
          .first_line = std::move(first_line),
          .size = start_size,
          .lf_line_ends = lf_line_ends,
          .whole_end = whole_end};
}

}  // namespace

PruneOutcome prune_log(platform::Screen& screen, std::string_view log_file_name,
                       const PruneContext& context) {
  ScreenOutput out(screen);
  screen.set_colour(11);
  out.line_end();
  out.tab(23);
  out.text("MODIFYING DATA FILES.  PLEASE WAIT.");
  out.line_end();
  write_progress_label(screen);

  platform::Disk& disk = context.disk != nullptr ? *context.disk : platform::system_disk();
  const std::string log_name(log_file_name);
  const fs::path log_path = context.directory / log_name;
  const RemovalStart start = open_for_removal(log_name, context);
  const platform::FileReader& old = start.old;
  const RemovalFiles& files = start.files;
  const std::uint64_t start_size = start.size;
  const bool lf_line_ends = start.lf_line_ends;
  const std::uint64_t whole_end = start.whole_end;

  // From the journal on, Ctrl-C, SIGTERM or a hang-up undo the removal.
  platform::SignalCatch interruption;
  before_changes(" while writing the journal " + std::string(journal_name), [&] {
    try {
      begin_journal(disk, files);
    } catch (...) {
      disk.unlink(files.journal_unfinished.c_str());
      throw;
    }
  });

  bool swapped = false;
  // What the removal made goes again while the log still has its name;
  // after that only the next run can set things right. The note's words
  // for how the files stand then.
  const auto settle = [&]() -> std::string {
    if (swapped) {
      return "; the new log " + log_name +
             " is in place, and the next run of traffic finishes the removal";
    }
    try {
      if (!undo_removal(disk, files)) {
        return "; undone, and LOG.BAK is kept as " + log_name + " is another file now";
      }
    } catch (const std::exception&) {
      return "; the log " + log_name + " is untouched, and the next run of traffic undoes the rest";
    }
    return {};
  };
  const auto failure = [&](const std::string& message, const std::string& where,
                           const std::string& step) {
    const std::string state = settle();
    return PruneFailure(
        message,
        where + (state.empty() ? "; undone, the log " + log_name + " is untouched" : state) + step);
  };

  std::vector<std::string> warnings;
  try {
    if (disk.link(log_path.c_str(), files.backup.c_str()) != 0) {
      throw platform::FileError(errno, platform::FileOp::rename, files.backup);
    }
    // The name may have gone to another file since the log was opened.
    if (platform::file_id(files.backup) != old.id()) {
      throw PruneFailure("File not found", " while keeping the log " + log_name +
                                               " as LOG.BAK: it was replaced meanwhile");
    }

    // Big buffers for speed; on their way to the disk as they fill, so the
    // syncs before the files are named wait for little.
    const auto options = platform::WriterOptions{}
                             .through(disk)
                             .buffered(std::size_t{1} << 20)
                             .lost_on_drop()
                             .written_back()
                             .ending_lines_in_lf(lf_line_ends);
    platform::FileWriter archive_out(files.archive_unfinished,
                                     platform::FileWriter::Mode::create_new, options);
    platform::FileWriter new_log_out(files.new_log_unfinished,
                                     platform::FileWriter::Mode::create_new, options);
    take_owner_and_mode(new_log_out, old);

    ProgressCount count;
    MonthCopy copy(archive_out, new_log_out,
                   {line_month(start.first_line), context.month_lines, lf_line_ends},
                   [&](std::uint64_t n) {
                     // Nothing else writes to the screen during the copy.
                     count.show(screen, progress_row, progress_count_col, static_cast<float>(n));
                     if (context.progress) context.progress();
                     if (interruption.caught() != 0) throw Interrupted{};
                   });
    const bool read_on = copy_whole_lines(old, whole_end, copy);
    if (interruption.caught() != 0) throw Interrupted{};

    const std::uint64_t copied_end = hand_over(
        disk, files, old, new_log_out, copy,
        HandoverPlan{whole_end, start_size, read_on, lf_line_ends, context.writer_patience},
        swapped);
    new_log_out.close();
    finish_removal(disk, files);
    warnings = writer_warnings(old, copied_end, log_name);
  } catch (const Interrupted&) {
    const std::string state = settle();
    throw PruneFailure("Removal interrupted",
                       state.empty() ? ": undone, " + log_name + " is back as it was" : state);
  } catch (const PruneFailure& f) {
    throw failure(f.what(), f.location_note, "");
  } catch (const platform::FileError& error) {
    std::string step = fault_advice(platform::fault_of(error));
    // The kernel lets only those who may write a file give it a second
    // name, and FAT gives none.
    if (error.path == files.backup &&
        (error.error_number == EPERM || error.error_number == EOPNOTSUPP)) {
      step = "; run traffic as the log's owner, on a file system with hard links";
    }
    throw failure(file_message(error), failed_step(error, files), step);
  } catch (const ErrorStop& stop) {
    throw failure(stop.what(), " while removing the month from the log " + log_name, "");
  }

  for (const std::string& warning : warnings) {
    screen_paragraph(screen, colour_warning, warning);
  }
  show_done(screen);
  return {warnings};
}

}  // namespace traffic
