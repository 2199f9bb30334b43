// The note's words for the step a failure stopped: a read is always of the
// old log, whichever name it has by then, and each written file is named.
#include "traffic/prune/removal_files.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace traffic {
namespace {

using platform::FileError;
using platform::FileOp;

TEST(RemovalFiles, AFailedStepIsNamedByWhatItDid) {
  const RemovalFiles files("/bbs/run", "logs/LOG.KV", "LOG.806");
  struct Case {
    FileError error;
    const char* step;
  };
  const Case cases[] = {
      {{EIO, FileOp::read, "/bbs/run/LOG.BAK"}, " while reading the log logs/LOG.KV"},
      {{EIO, FileOp::read, "/bbs/run/logs/LOG.KV"}, " while reading the log logs/LOG.KV"},
      {{EXDEV, FileOp::rename, "/bbs/run/LOG.BAK"},
       " while keeping the log logs/LOG.KV as LOG.BAK"},
      {{ENOSPC, FileOp::write, "/bbs/run/LOG.806.tmp"}, " while writing the archive LOG.806"},
      {{EEXIST, FileOp::rename, "/bbs/run/LOG.806"}, " while writing the archive LOG.806"},
      {{ENOSPC, FileOp::sync, "/bbs/run/logs/LOG.KV.tmp"},
       " while writing the new log logs/LOG.KV"},
      {{EIO, FileOp::rename, "/bbs/run/logs/LOG.KV"},
       " while putting the new log in the place of logs/LOG.KV"},
      {{ENOSPC, FileOp::create, "/bbs/run/REMOVAL.JNL.tmp"},
       " while writing the journal REMOVAL.JNL"},
      {{EIO, FileOp::sync, "/bbs/run/logs"}, " while writing /bbs/run/logs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failed_step(c.error, files), c.step) << c.error.what();
  }
}

}  // namespace
}  // namespace traffic
