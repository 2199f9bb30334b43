#pragma once
// The reading pass of a run: the log's lines through the statistics
// handlers.

#include "platform/file_reader.h"
#include "traffic/log/log_pass.h"
#include "traffic/text/line_reader.h"

namespace traffic {

class LinePipeline;

// Reads and counts in turn.
PassEnd read_log(LineReader& log, PassContext& pass);
// Counts what the pipeline's second thread reads.
PassEnd read_log(LinePipeline& lines, PassContext& pass);
// A plain file is read and classified on a second thread while the lines
// before are counted; anything else is read as above.
PassEnd read_log(platform::FileReader& log, PassContext& pass);

}  // namespace traffic
