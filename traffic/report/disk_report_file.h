#pragma once
// The report file on disk, for run_report_stage.

#include <filesystem>

#include "traffic/report/report_stage.h"

namespace traffic {

// Creates report files in `folder`, replacing a file of the same name.
// Opening, writing and closing throw platform::FileError.
CreateReportFile report_files_in(std::filesystem::path folder);

}  // namespace traffic
