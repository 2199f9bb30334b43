// The reading pass over a busy month held in memory, against the line
// reader alone over the same bytes: the pass's own cost per line, without
// process start-up, the page cache or the report.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/screen.h"
#include "traffic/stats/error_list.h"
#include "platform/byte_source.h"
#include "traffic/log/line_pipeline.h"
#include "traffic/log/read_log.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/line_reader.h"
#include "traffic/text/text_output.h"

namespace {

// Nominal size: each day is filled to its share of it, and a session under way may add a few lines
// past that share.
constexpr int month_lines = 1'000'000;

// Sessions as the BBS logs them: a connect, commands of the session's task,
// now and then a link reset, a disconnect or a link failure; beacons and the
// odd stop and start of the system. 250 stations, eight tasks.
std::string make_month() {
  // A fixed seed builds the same month in every run, so timings compare.
  std::mt19937 rng(1988);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<std::string> calls;
  for (int i = 0; i < 250; ++i) {
    // Call signs come from the index: i = 37 gives 'K', 'D', '7', 'A'+3 = 'D' and 'A'+11 = 'L', so
    // KD7DL.
    calls.push_back(std::string(1, "WKNA"[i % 4]) + std::string(1, "ABDCK"[i % 5]) +
                    std::to_string(i % 10) + static_cast<char>('A' + i / 10 % 26) +
                    static_cast<char>('A' + i % 26));
  }
  // "R" appears four times, so pick(13) chooses it with odds of 4 in 13.
  static const char* const codes[] = {"R",  "R",  "R", "R", "S", "SP", "SP",
                                      "SB", "ST", "K", "k", "r", "F"};
  std::string log;
  int lines = 0;
  char buf[96];
  // Each line is the stamp with day, hour and minute, then the formatted text written into the
  // rest of the 96-byte buffer, then CR LF; lines counts every line written.
  auto line = [&](int day, int minute, const char* fmt, auto... args) {
    int n = std::snprintf(buf, sizeof buf, "8806%02d %02d%02d", day, minute / 60, minute % 60);
    n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), fmt, args...);
    log.append(buf, static_cast<std::size_t>(n));
    log += "\r\n";
    ++lines;
  };
  // 1000000 / 30 = 33333 lines a day; day d stops once the total reaches d * 33333, so day 30 aims
  // at 999990.
  const int per_day = month_lines / 30;
  for (int day = 1; day <= 30 && lines < month_lines; ++day) {
    const int day_end = day * per_day;
    int minute = 0;
    // Sessions start no later than minute 1429, so the END at 1431 and the BEGIN at 1435 follow
    // the day's last session in stamp order.
    while (lines < day_end && minute < 1430) {
      const int task = 3 + pick(7);
      const int chan = 1 + pick(4);
      const int port = pick(3);
      const std::string& call = calls[static_cast<std::size_t>(pick(250))];
      line(day, minute, "%d  %dCONNECTED on %d %s", task, chan, port, call.c_str());
      for (int c = pick(100); c > 0; --c) {
        line(day, minute, "%d   %-9s:%s %d", task, call.c_str(), codes[pick(13)], pick(9999));
      }
      if (pick(25) == 0)
        line(day, minute, "%d  %dLINK RESET on %d %s", task, chan, port, call.c_str());
      // One session in 30 ends in a link failure instead of a disconnect; either way exactly one
      // line closes it.
      if (pick(30) == 0)
        line(day, minute, "%d  %dLINK FAILURE port %d %s", task, chan, port, call.c_str());
      else
        line(day, minute, "%d  %dDISCONNECTED on %d %s", task, chan, port, call.c_str());
      if (pick(10) == 0) line(day, minute, "2L %dBeacon sent", chan);
      minute += pick(3);
    }
    if (pick(12) == 0) {
      line(day, 1431, " END");
      line(day, 1435, " BEGIN");
    }
  }
  return log;
}

const std::string& month() {
  static const std::string log = make_month();
  return log;
}

// Hands out the bytes as read() would, into the reader's own buffer.
class MemorySource {
 public:
  // Keeps only a reference: the string must outlive the source, which month()'s static string
  // does.
  explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
  std::size_t read(char* buf, std::size_t n) {
    // Hands out the smaller of n and what is left; 0 once every byte is out, which is the end of
    // input.
    const std::size_t count = std::min(n, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, count);
    pos_ += count;
    return count;
  }

 private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

// Baseline for the others: the reader's line splitting alone, one next_line at a time.
void BM_SplitLines(benchmark::State& state) {
  std::size_t lines = 0;
  for (auto _ : state) {
    MemorySource source(month());
    traffic::LineReader reader(source);
    while (!reader.at_end()) {
      const std::string_view line = reader.next_line();
      benchmark::DoNotOptimize(line.data());
      ++lines;
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// The lines in bulk, as the second thread takes them.
void BM_BulkLines(benchmark::State& state) {
  std::size_t lines = 0;
  for (auto _ : state) {
    MemorySource source(month());
    traffic::LineReader reader(source);
    while (!reader.at_end()) {
      reader.take_plain_lines([&](std::string_view line) {
        benchmark::DoNotOptimize(line.data());
        ++lines;
        return true;
      });
      // A line the bulk call leaves is taken singly here before the bulk call is tried again.
      if (!reader.at_end()) benchmark::DoNotOptimize(reader.next_line().data());
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// The second thread's work alone: lines in bulk, classified, as records.
void BM_BulkClassified(benchmark::State& state) {
  std::size_t lines = 0;
  // A ring of 8192 words, indexed with & 8191, keeps each result stored without growing with the
  // input.
  std::vector<std::uint64_t> records(8192);
  for (auto _ : state) {
    MemorySource source(month());
    traffic::LineReader reader(source);
    traffic::LineFacts facts;
    std::size_t n = 0;
    const auto take = [&](std::string_view line, int colon) {
      const traffic::PassLine p = facts(line, colon);
      // Packs text size, colon, kind and order + 1 into one word with shifts of 0, 25, 50 and 54.
      records[n++ & 8191] = p.text.size() ^ static_cast<std::uint64_t>(p.cls.colon) << 25 ^
                            static_cast<std::uint64_t>(p.cls.kind) << 50 ^
                            static_cast<std::uint64_t>(p.order + 1) << 54;
      return true;
    };
    while (!reader.at_end()) {
      reader.take_plain_lines_marked(':', take);
      if (!reader.at_end()) {
        const std::string_view line = reader.next_line();
        // A singly taken line needs its colon position found here; the marked bulk call passes it
        // to take itself.
        take(line, traffic::first_colon(line));
      }
    }
    benchmark::DoNotOptimize(records.data());
    lines += n;
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// Classified lines go nowhere: the pass's own work without the statistics.
struct NoHandlers {
  void on_connected(std::string_view, float) {}
  void on_disconnected(std::string_view, float) {}
  void on_link_failure(std::string_view, float) {}
  void on_begin(std::string_view, float) {}
  void on_end(std::string_view, float) {}
  void on_connect_request(std::string_view, float) {}
  void on_task_line(std::string_view, float, int) {}
};

void BM_ReadingPass(benchmark::State& state) {
  // The three Args pick printer suppression, whether statistics are kept, and the second thread.
  const bool suppress = state.range(0) != 0;
  const bool handled = state.range(1) != 0;
  const bool second_thread = state.range(2) != 0;
  std::size_t lines = 0;
  for (auto _ : state) {
    // Setup stays out of the timing: fresh statistics, screen, printer sink and sources for every
    // iteration.
    state.PauseTiming();
    auto stats = std::make_unique<traffic::TrafficStats>();
    platform::Screen screen;
    platform::StringSink printer;
    traffic::ScreenOutput screen_out(screen);
    traffic::PrinterOutput printer_out(printer);
    traffic::ErrorList errors(
        screen, suppress ? static_cast<traffic::TextOutput&>(screen_out) : printer_out);
    traffic::PassContext pass{*stats, screen, errors, suppress, [] {}, {}};
    MemorySource source(month());
    traffic::LineReader reader(source);
    // The pipeline reads through platform::MemorySource and the in-turn paths through the local
    // MemorySource; both hand out month()'s bytes.
    platform::MemorySource bytes(month());
    state.ResumeTiming();
    if (handled && second_thread) {
      traffic::LinePipeline piped(bytes);
      traffic::read_log(piped, pass);
    } else if (handled) {
      traffic::read_log(reader, pass);
    } else {
      // Without statistics the lines are still classified and run through run_log_pass, but every
      // handler ignores them.
      NoHandlers none;
      traffic::ClassifiedLines classified(reader);
      traffic::run_log_pass(classified, none, pass);
    }
    // The rate uses the count of lines the pass itself records.
    lines += static_cast<std::size_t>(stats->lines_read);
    // Reading one statistic keeps the computed statistics from being discarded.
    benchmark::DoNotOptimize(stats->users[1].msgs_read);
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

// The lines with their kinds and stamp order, as the pass takes them:
// classified in turn, or on the pipeline's second thread.
template <class Make>
void take_classified(benchmark::State& state, Make make) {
  std::size_t lines = 0;
  for (auto _ : state) {
    platform::MemorySource source(month());
    // make returns an owning pointer; classified is the ClassifiedLines or LinePipeline it points
    // to, used only through at_end and next.
    auto taken = make(source);
    auto& classified = *taken;
    while (!classified.at_end()) {
      const traffic::PassLine p = classified.next();
      benchmark::DoNotOptimize(p.cls.kind);
      ++lines;
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

void BM_ClassifiedInTurn(benchmark::State& state) {
  struct InTurn {
    // reader is declared before classified, so it is built first and already exists when
    // classified binds to it.
    explicit InTurn(platform::MemorySource& s) : reader(s), classified(reader) {}
    traffic::LineReader reader;
    traffic::ClassifiedLines<traffic::LineReader> classified;
  };
  take_classified(state, [](platform::MemorySource& s) {
    // The aliasing shared_ptr points at classified but owns the whole InTurn, keeping the reader
    // alive as long as the pointer.
    auto in_turn = std::make_shared<InTurn>(s);
    return std::shared_ptr<traffic::ClassifiedLines<traffic::LineReader>>(in_turn,
                                                                          &in_turn->classified);
  });
}

void BM_ClassifiedOnSecondThread(benchmark::State& state) {
  take_classified(
      state, [](platform::MemorySource& s) { return std::make_unique<traffic::LinePipeline>(s); });
}

BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkClassified)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassifiedInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time, since the main thread's CPU time alone would leave out the work done on the
// pipeline's second thread.
BENCHMARK(BM_ClassifiedOnSecondThread)->Unit(benchmark::kMillisecond)->UseRealTime();
// Six combinations; the second thread is measured only with statistics on.
BENCHMARK(BM_ReadingPass)
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->ArgNames({"suppress_printer", "statistics", "second_thread"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
