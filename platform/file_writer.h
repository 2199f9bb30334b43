#pragma once
// A file written through one buffer, every write, sync and close checked;
// failures throw FileError with the errno behind them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/disk.h"
#include "platform/file_error.h"
#include "platform/file_id.h"
#include "platform/signal_cleanup.h"
#include "platform/unique_fd.h"

namespace platform {

struct WriterOptions {
  // With Mode::replace: a name that turns out to be this very file (a link
  // to it) is refused with EEXIST before a byte of it changes.
  std::optional<FileId> spare;
  // Only whole lines (ends marked by line_done) stay in the file: an
  // unfinished line is dropped, and a failed write is cut back to the last
  // whole line. Needs a regular file; anything else is EINVAL.
  bool whole_lines = false;
  // Every line end goes to the disk at once (the printer).
  bool flush_at_line_end = false;
  // Dropped without close(), the writer puts out what it holds, quietly;
  // otherwise it is lost.
  bool write_on_drop = true;
  std::size_t buffer_size = std::size_t{1} << 16;
  // write_line ends a line with LF alone, as a Unix tool's file has them.
  bool lf_line_ends = false;
  // What is written starts on its way to the disk every few megabytes, so
  // that a sync at the end waits for little.
  bool write_back = false;
  // The opening, writes, syncs and naming go through this; null: the
  // system's own calls.
  Disk* disk = nullptr;

  // Chained at the call: WriterOptions{}.in_whole_lines().buffered(64).
  WriterOptions sparing(std::optional<FileId> id) const {
    WriterOptions o = *this;
    o.spare = id;
    return o;
  }
  WriterOptions in_whole_lines() const {
    WriterOptions o = *this;
    o.whole_lines = true;
    return o;
  }
  WriterOptions flushed_per_line() const {
    WriterOptions o = *this;
    o.flush_at_line_end = true;
    return o;
  }
  WriterOptions lost_on_drop() const {
    WriterOptions o = *this;
    o.write_on_drop = false;
    return o;
  }
  WriterOptions ending_lines_in_lf(bool lf) const {
    WriterOptions o = *this;
    o.lf_line_ends = lf;
    return o;
  }
  WriterOptions written_back() const {
    WriterOptions o = *this;
    o.write_back = true;
    return o;
  }
  WriterOptions through(Disk& d) const {
    WriterOptions o = *this;
    o.disk = &d;
    return o;
  }
  WriterOptions buffered(std::size_t bytes) const {
    WriterOptions o = *this;
    o.buffer_size = bytes;
    return o;
  }
};

class FileWriter final : public ByteSink {
 public:
  enum class Mode {
    replace,             // create, or empty an existing file
    create_new,          // create; an existing name is EEXIST
    append,              // add at the end; create when missing
    append_existing,     // add at the end; the file must exist
    replace_atomically,  // write a new file beside the old one, which it
                         // replaces only at close(); a power failure leaves
                         // one or the other whole, and the new one is
                         // removed should a signal end the process first
  };

  // Throws FileError (create, or append for the appending modes).
  FileWriter(const std::filesystem::path& path, Mode mode, WriterOptions options = {});
  // See WriterOptions::write_on_drop. An unfinished atomic replace is removed.
  ~FileWriter() override;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(std::string_view bytes) override;
  void line_done() override;
  // `text`, CR LF (or LF) and its line end: one copy into the buffer.
  void write_line(std::string_view text);
  // `bytes` as write takes them; a long run goes out from where it lies,
  // after what is held, rather than through the buffer.
  void write_run(std::string_view bytes);
  void flush();
  // Writes what is held and, when written back, starts it on its way.
  void write_back();
  // Writes what is held and puts the file's bytes on the disk.
  void sync();
  // Writes what is held and closes; an atomic replace is synced, renamed
  // over the old file and the folder synced.
  void close();
  bool is_open() const { return static_cast<bool>(fd_); }
  // The open file, for what a writer does not do itself (a lease).
  int descriptor() const { return fd_.get(); }

 private:
  void put(std::string_view bytes);
  void write_straight(std::string_view bytes);
  void write_out(const char* data, std::size_t size, bool with_line_ends);
  void cut_unfinished_line();
  void abandon();
  void start_write_back();

  Disk& disk_;
  std::filesystem::path path_;
  std::filesystem::path temp_path_;  // an atomic replace before its rename
  std::optional<RemovedOnSignal> temp_on_signal_;
  UniqueFd fd_;
  WriterOptions options_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::vector<std::size_t> line_ends_;  // in the buffer; whole-line mode only
  std::uint64_t on_disk_ = 0;           // the file's size as written
  std::uint64_t whole_on_disk_ = 0;     // the end of the last whole line in it
  std::uint64_t written_back_ = 0;      // on its way to the disk up to here
};

// Deletes the file; throws FileError (remove).
void remove_file(const std::filesystem::path& path);

}  // namespace platform
