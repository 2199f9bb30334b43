#include "traffic/text/progress_count.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/screen.h"
#include "traffic/text/number_format.h"

namespace traffic {
namespace {

// After every count the row and the cursor must be what writing the whole
// plain form in place gives, whether the count stepped by ten in place,
// grew a digit, left the seven-digit form or jumped.
TEST(ProgressCount, EachShowEqualsAFullWrite) {
  std::vector<float> counts;
  for (int n = 10; n <= 2010; n += 10) counts.push_back(static_cast<float>(n));
  for (int n = 99'950; n <= 100'050; n += 10) counts.push_back(static_cast<float>(n));
  for (int n = 9'999'950; n <= 10'000'060; n += 10) counts.push_back(static_cast<float>(n));
  for (const float n :
       {20.0f, 30.0f, 25.0f, 35.0f, 0.0f, 10.0f, 1e6f, 1e6f + 10, 5.5f, 15.5f, 1.5e7f, 1.5e7f + 10})
    counts.push_back(n);

  platform::Screen shown;
  platform::Screen expected;
  for (platform::Screen* s : {&shown, &expected}) {
    s->set_colour(10);
    s->locate(25, 30);
    s->write("Reading line #");
  }
  ProgressCount count;
  for (const float n : counts) {
    count.show(shown, 25, 45, n);
    expected.locate(25, 45);
    expected.write(format_number(n));
    ASSERT_EQ(shown.row_text(25), expected.row_text(25)) << "count " << n;
    ASSERT_EQ(shown.col(), expected.col()) << "count " << n;
    ASSERT_EQ(shown.row(), 25);
  }
}

}  // namespace
}  // namespace traffic
