// Whole-line reading of a large log against a bare read() loop over the same
// file: the reader's cost above the system's own.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "traffic/text/line_reader.h"

namespace {

// 128 << 20 is 134217728 bytes, so each iteration reads many times the reader's buffer.
constexpr std::size_t target_bytes = std::size_t{128} << 20;
// The baseline asks read() for as many bytes at a time as the reader's default buffer holds.
constexpr std::size_t chunk = traffic::LineReader::default_buffer_size;

// Log-like lines: time stamp, task, channel, event text of varying length.
std::string make_log_file() {
  const auto path = std::filesystem::temp_directory_path() / "line_reader_bench.log";
  // A file left by an earlier run is reused if it is big enough; a smaller one is rewritten from
  // the start, as "wb" truncates it.
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) >= target_bytes)
    return path.string();
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) throw std::runtime_error("cannot create " + path.string());
  static const char* const events[] = {"CONNECTED to W1AW",
                                       "DISCONNECTED W1AW",
                                       "LINK RESET",
                                       "R 1234",
                                       "S WA2XYZ @ KV1BBS.#NEWENG.MA.USA.NA",
                                       "K 4711",
                                       "LINK FAILURE with N0CALL-3",
                                       "F> ATTEMPTING FORWARD TO KB1ABC"};
  std::size_t written = 0;
  unsigned n = 0;
  char line[160];
  while (written < target_bytes) {
    // Seven lines share each minute: n = 10080 gives minute 1440, so month 1, day 2, 00:00, then
    // fields 0 and 1 and event 0.
    const unsigned minute = n / 7;
    const int len = std::snprintf(line, sizeof line, "88%02u%02u %02u%02u %u %u%s\r\n",
                                  1 + (minute / 44640) % 12, 1 + (minute / 1440) % 28,
                                  (minute / 60) % 24, minute % 60, n % 8, 1 + n % 4, events[n % 8]);
    std::fwrite(line, 1, static_cast<std::size_t>(len), f.get());
    // The last line may carry written past target_bytes by less than one line.
    written += static_cast<std::size_t>(len);
    ++n;
  }
  return path.string();
}

const std::string& log_path() {
  // Built once per process, by whichever benchmark asks first.
  static const std::string path = make_log_file();
  return path;
}

class FdSource {
 public:
  explicit FdSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
  }
  ~FdSource() { ::close(fd_); }
  // Copying is deleted so only one object ever closes the descriptor.
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;
  std::size_t read(char* buf, std::size_t n) {
    const ssize_t got = ::read(fd_, buf, n);
    if (got < 0) throw std::runtime_error("read failed");
    return static_cast<std::size_t>(got);
  }

 private:
  int fd_;
};

void BM_PlainRead(benchmark::State& state) {
  const std::string& path = log_path();
  auto buf = std::make_unique<char[]>(chunk);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Opened anew in each iteration, so every pass starts at the first byte and both benchmarks
    // pay for the open and close.
    FdSource source(path);
    for (std::size_t n; (n = source.read(buf.get(), chunk)) > 0;) {
      benchmark::DoNotOptimize(buf[n - 1]);
      bytes += n;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_LineReader(benchmark::State& state) {
  const std::string& path = log_path();
  std::size_t bytes = 0;
  std::size_t lines = 0;
  for (auto _ : state) {
    FdSource source(path);
    // The reader's buffer size comes from the Arg: 256 KiB or 1 MiB.
    traffic::LineReader reader(source, static_cast<std::size_t>(state.range(0)));
    while (!reader.at_end()) {
      const std::string_view line = reader.next_line();
      benchmark::DoNotOptimize(line.data());
      // The 2 counts each line's CR LF ending, which the view's size leaves out, so the total
      // stands for the bytes of the file.
      bytes += line.size() + 2;
      ++lines;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  // kIsRate divides the line count by the measured time.
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineReader)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
