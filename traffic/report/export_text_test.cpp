#include "traffic/report/export_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace traffic {
namespace {

// The code points of `text`; an empty list when it is not valid UTF-8.
std::vector<char32_t> code_points(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return {};
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return {};
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return points;
}

// Every byte is one printable character: control bytes are pictures, never
// controls, in the page and the data file alike.
TEST(ExportText, EveryPcByteIsOnePrintableCharacter) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const auto points = code_points(utf8_of_pc(std::string(1, static_cast<char>(b))));
    ASSERT_EQ(points.size(), 1u);
    const char32_t c = points[0];
    EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "control U+" << std::hex << +c;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, static_cast<char32_t>(b));
    }
  }
  const struct {
    unsigned char byte;
    char32_t shown;
  } screen[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x1B, U'\u2190'},
                {0x7F, U'\u2302'}, {0x82, U'\u00E9'}, {0x8E, U'\u00C4'}, {0x99, U'\u00D6'},
                {0xB3, U'\u2502'}, {0xE1, U'\u00DF'}, {0xE9, U'\u0398'}, {0xFF, U'\u00A0'}};
  for (const auto& s : screen) {
    EXPECT_EQ(code_points(utf8_of_pc(std::string(1, static_cast<char>(s.byte)))),
              std::vector<char32_t>{s.shown})
        << "byte " << +s.byte;
  }
  EXPECT_EQ(utf8_of_pc("K0JF <\x8e>"), "K0JF <\u00C4>");
}

TEST(ExportText, MarkupCharactersBecomeReferences) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"<script>", "&lt;script&gt;"},
      {"a&b", "a&amp;b"},
      {"&amp;", "&amp;amp;"},  // text that looks escaped is still text
      {"\"q\" 'r'", "&quot;q&quot; &#39;r&#39;"},
      {"<img src=x onerror=\"f()\">", "&lt;img src=x onerror=&quot;f()&quot;&gt;"},
      {"\u263A\u00C4 K0JF", "\u263A\u00C4 K0JF"},  // other characters pass as they are
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(html_escaped(c.in), c.out) << c.in;
  // Whatever byte a log holds, its page text has no character that could
  // end a text or an attribute.
  for (int b = 0; b < 256; ++b) {
    const std::string shown = html_escaped(utf8_of_pc(std::string(1, static_cast<char>(b))));
    EXPECT_EQ(shown.find_first_of("<>\"'"), std::string::npos) << b;
    if (shown.find('&') != std::string::npos) {
      EXPECT_TRUE(shown == "&amp;" || shown == "&lt;" || shown == "&gt;" || shown == "&quot;" ||
                  shown == "&#39;")
          << shown;
    }
  }
}

TEST(ExportText, FiguresInTheirShortestExactForm) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0, "0"},         {-0.0f, "0"},        {3, "3"},          {-2, "-2"},
               {12.5f, "12.5"},  {0.1f, "0.1"},       {305.3f, "305.3"}, {16777216, "16777216"},
               {1e15f, "1e+15"}, {3.4e38f, "3.4e+38"}};
  for (const auto& c : cases) EXPECT_EQ(figure_text(c.value), c.text) << c.value;
  // Every figure reads back as the very float it came from.
  std::mt19937 random(15);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t b = bits(random);
    if ((b & 0x7F800000u) == 0x7F800000u) continue;  // not a finite number
    float v;
    std::memcpy(&v, &b, sizeof v);
    const std::string text = figure_text(v);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
  EXPECT_EQ(one_decimal(12.0f), "12.0");
  EXPECT_EQ(one_decimal(0), "0.0");
  EXPECT_EQ(one_decimal(305.34f), "305.3");
}

}  // namespace
}  // namespace traffic
