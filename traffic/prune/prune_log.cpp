#include "traffic/prune/prune_log.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "platform/no_replace_rename.h"
#include "platform/signal_catch.h"
#include "traffic/log/line_pipeline.h"
#include "traffic/log/log_line.h"
#include "traffic/text/file_messages.h"
#include "traffic/text/plain_name.h"
#include "traffic/text/line_reader.h"
#include "traffic/text/progress_count.h"
#include "traffic/text/progress_row.h"
#include "traffic/text/screen_message.h"
#include "traffic/text/text_ops.h"
#include "traffic/text/text_output.h"

namespace traffic {
namespace {

constexpr std::string_view backup_name = "LOG.BAK";

// Runs `step`; any failure in it becomes a PruneFailure with the note that
// `note()` gives at that moment.
template <typename Note, typename Step>
auto with_note(const Note& note, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const PruneFailure&) {
    throw;
  } catch (const platform::FileError& error) {
    throw PruneFailure(file_message(error), note());
  } catch (const ErrorStop& stop) {
    throw PruneFailure(stop.what(), note());
  }
}

// The way out of a refused rename, where there is one.
std::string rename_step(platform::FileFault fault) {
  switch (fault) {
    case platform::FileFault::already_exists:
      return "; move LOG.BAK away and run again";
    case platform::FileFault::cross_device:
      return "; run in the log's own folder";
    default:
      return {};
  }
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

void check_removal_room(std::string_view first_line, const std::filesystem::path& directory) {
  const std::string_view extension = mid(first_line, 2, 3);
  if (!plain_name_chars(extension) || extension == "BAK") return;
  for (const std::string& name : {std::string(backup_name), archive_name(first_line)}) {
    // A link that leads nowhere is in the way too.
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(directory / name, ignored))) {
      throw PruneFailure("File already exists",
                         ": " + name + ", needed by the removal; nothing written; move " + name +
                             " away and run again");
    }
  }
}

void prune_log(platform::Screen& screen, std::string_view log_file_name,
               const PruneContext& context) {
  ScreenOutput out(screen);
  screen.set_colour(11);
  out.line_end();
  out.tab(23);
  out.text("MODIFYING DATA FILES.  PLEASE WAIT.");
  out.line_end();
  write_progress_label(screen);

  const std::string log_name(log_file_name);
  const std::string log_path = (context.directory / log_name).string();
  const std::string backup_path = (context.directory / backup_name).string();
  auto untouched = [&] { return " while reading the log " + log_name + "; the log is untouched"; };

  // The log is opened and its first line read before anything is renamed:
  // the archive name comes from it. The open file is read on after the
  // rename, as "LOG.BAK".
  auto source =
      with_note(untouched, [&] { return std::make_unique<platform::FileReader>(log_path); });
  // A plain file is read on a second thread while the copy writes.
  std::optional<LinePipeline> pipeline;
  if (source->regular()) {
    try {
      pipeline.emplace(*source);
    } catch (const std::system_error&) {
      // No second thread to be had: read in turn.
    }
  }
  std::optional<LineReader> reader;
  if (!pipeline) reader.emplace(*source);
  const std::string first_line(with_note(untouched, [&] {
    return std::string(pipeline ? pipeline->next().text : reader->next_line());
  }));
  const bool lf_line_ends = pipeline ? pipeline->lf_line_ends() : reader->lf_line_ends();

  const std::string archive = archive_name(first_line);
  const std::string archive_path = (context.directory / archive).string();
  // Creating the new log would then empty the archive.
  if (platform::file_id(archive_path) == source->id()) {
    throw PruneFailure("Bad file name", " in the archive name " + archive +
                                            ", the log's own name; the log is untouched");
  }

  // From the rename on, Ctrl-C, SIGTERM or a hang-up undo the removal.
  platform::SignalCatch interruption;
  if (const int error_number = platform::rename_no_replace(log_path, backup_path)) {
    throw PruneFailure(file_message(error_number, log_path),
                       " while renaming the log " + log_name + " to LOG.BAK; the log is untouched" +
                           rename_step(platform::fault_of(error_number, log_path)));
  }

  std::string target = "the archive " + archive;
  auto safe = [&] { return " while writing " + target + "; the whole old log is safe in LOG.BAK"; };
  bool archive_made = false;
  bool new_log_made = false;
  // Only what this run made is removed, and the old log goes back only
  // where no file took its name meanwhile.
  auto undo = [&] {
    std::error_code ignored;
    if (new_log_made) std::filesystem::remove(log_path, ignored);
    std::string left;
    if (archive_made && !std::filesystem::remove(archive_path, ignored)) {
      left = "; " + archive + " is left";
    }
    if (platform::rename_no_replace(backup_path, log_path) != 0) {
      return PruneFailure("Removal interrupted", ": " + log_name +
                                                     " was taken meanwhile; the whole old log is "
                                                     "safe in LOG.BAK" +
                                                     left);
    }
    return PruneFailure("Removal interrupted",
                        ": undone, " + log_name + " is back as it was" + left);
  };
  with_note(safe, [&] {
    // Big buffers for speed; what is held when a failure stops the copy is
    // not written.
    // The lines go back with the line ends the log had.
    const auto options = platform::WriterOptions{}
                             .buffered(std::size_t{1} << 20)
                             .lost_on_drop()
                             .ending_lines_in_lf(lf_line_ends);
    std::optional<platform::FileWriter> output;
    // Often the only copy of its month, and its name comes back every ten
    // years: never replaced.
    output.emplace(archive_path, platform::FileWriter::Mode::create_new, options);
    archive_made = true;
    output->write_line(first_line);

    const float next_month = month_after(line_month(first_line));
    bool archiving = true;
    float n = 1;
    float next_count = 10;  // the next multiple of 10, without a division per line
    ProgressCount count;
    // Lines that lie where they were read with the line end the copy gives
    // them right after: a run of them goes out as it stands, in one write.
    const std::string_view line_end = lf_line_ends ? "\n" : "\r\n";
    const char* run_start = nullptr;
    const char* run_end = nullptr;
    const auto write_run = [&] {
      if (run_start != run_end) output->write_run({run_start, run_end});
      run_start = run_end = nullptr;
    };
    const auto copy_line = [&](std::string_view line, bool in_place) {
      n += 1;
      if (n == next_count) {
        next_count += 10;
        // Nothing else writes to the screen during the copy.
        count.show(screen, progress_row, progress_count_col, n);
        if (context.progress) context.progress();
        if (interruption.caught() != 0) throw undo();
      }
      if (archiving && starts_month(line, next_month)) {
        write_run();
        output->close();
        target = "the new log " + log_name;
        // Only a name nobody holds: the old log went to "LOG.BAK", so
        // anything here now (the archive under another spelling, a new log
        // from elsewhere) would be lost if it were replaced.
        output.emplace(log_path, platform::FileWriter::Mode::create_new, options);
        new_log_made = true;
        archiving = false;
      }
      if (in_place &&
          std::memcmp(line.data() + line.size(), line_end.data(), line_end.size()) == 0) {
        if (line.data() != run_end) {
          write_run();
          run_start = line.data();
        }
        run_end = line.data() + line.size() + line_end.size();
        return;
      }
      write_run();
      output->write_line(line);
    };
    if (pipeline) {
      for (;;) {
        // The run's text may go with the lines taken so far.
        if (pipeline->batch_used_up()) write_run();
        if (pipeline->at_end()) break;
        const std::string_view line = pipeline->next().text;
        copy_line(line, pipeline->last_in_place());
      }
      write_run();
    } else {
      while (!reader->at_end()) {
        // Most lines in bulk; the rest, and those the bulk stops at, one at a time.
        reader->take_plain_lines([&](std::string_view line) {
          copy_line(line, false);
          return true;
        });
        if (!reader->at_end()) copy_line(reader->next_line(), false);
      }
    }
    output->close();
    if (interruption.caught() != 0) throw undo();
    return 0;
  });

  show_done(screen);
}

}  // namespace traffic
