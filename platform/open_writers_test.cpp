// The processes that have a file open for writing: found by the file, not
// its name, and only those that can write.
#include "platform/open_writers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/testing/child_status.h"
#include "platform/testing/program_run.h"

namespace platform {
namespace {

using platform::testing::KilledAtEnd;
using TempDir = platform::testing::TempFolder;

// A child that opens `path` with `flags` and waits to be killed.
pid_t holding(const std::string& path, int flags) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(path.c_str(), flags);
    (void)::write(ready[1], fd < 0 ? "x" : "o", 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  (void)::read(ready[0], &c, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  return c == 'o' ? child : -1;
}

TEST(OpenWriters, FindsTheProcessesThatCanWriteTheFile) {
  TempDir dir;
  platform::testing::write_file(dir / "LOG.KV", "a\r\n");
  const FileId file = *file_id(dir / "LOG.KV");
  KilledAtEnd reader(holding(dir / "LOG.KV", O_RDONLY));
  KilledAtEnd appender(holding(dir / "LOG.KV", O_WRONLY | O_APPEND));
  KilledAtEnd both(holding(dir / "LOG.KV", O_RDWR));
  ASSERT_GT(reader.pid(), 0);
  ASSERT_GT(appender.pid(), 0);
  ASSERT_GT(both.pid(), 0);
  // This process's own descriptors do not count.
  const int own = ::open((dir / "LOG.KV").c_str(), O_WRONLY | O_CLOEXEC);
  // Under another name the file is the same file.
  ASSERT_EQ(std::rename((dir / "LOG.KV").c_str(), (dir / "LOG.BAK").c_str()), 0);

  const std::vector<OpenWriter> writers = open_writers(file);
  ASSERT_EQ(writers.size(), 2u);
  EXPECT_EQ(writers[0].pid, std::min(appender.pid(), both.pid()));
  EXPECT_EQ(writers[1].pid, std::max(appender.pid(), both.pid()));
  EXPECT_FALSE(writers[0].name.empty());
  ::close(own);
  for (KilledAtEnd* p : {&reader, &appender, &both}) p->kill_now();
  EXPECT_TRUE(open_writers(file).empty());
}

}  // namespace
}  // namespace platform
