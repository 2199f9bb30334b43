// The local date from the system clock.
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

std::tm local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) local.tm_year = 70;
  return local;
}

}  // namespace

int current_year() { return local_now().tm_year + 1900; }

YearMonth current_month() {
  const std::tm local = local_now();
  return {local.tm_year + 1900, local.tm_mon + 1};
}

}  // namespace platform
