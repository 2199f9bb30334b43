#pragma once
// The settings phase: title, settings from TRAFFIC.DAT or the dialog, the
// settings screen, the log opened, the operator's confirmation. It loops
// until the log is open and the settings are accepted.

#include <string_view>

#include "traffic/frame/settings.h"

namespace traffic {

struct Run;

inline constexpr std::string_view settings_file_name = "TRAFFIC.DAT";
inline constexpr std::string_view default_log_name = "LOG.KV";

// Returns with the log open in run.log, colour 10 and the cursor at the
// start of row 17.
void run_settings_phase(Run& run);

// False when TRAFFIC.DAT cannot be opened; a file with fewer than four
// values is "Input past end of file".
bool load_settings(Settings& settings);
void save_settings(const Settings& settings);

void ask_settings(Run& run);
void show_settings(Run& run);

}  // namespace traffic
