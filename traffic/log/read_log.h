#pragma once
// The reading pass of a run: the log's lines through the statistics
// handlers.

#include "traffic/log/log_pass.h"
#include "traffic/text/line_reader.h"

namespace traffic {

void read_log(LineReader& log, PassContext& pass);

}  // namespace traffic
