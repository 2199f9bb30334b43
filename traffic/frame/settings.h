#pragma once

#include <string>

namespace traffic {

struct Settings {
  std::string station_call;
  std::string log_file_name = "LOG.KV";
  float remove_month = 0;      // set when not zero; the dialog stores -1
  float suppress_printer = 0;  // set when not zero; the dialog stores 1
};

}  // namespace traffic
