// Settings texts written and read back through FieldReader.
#include "traffic/text/field_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "traffic/text/field_reader.h"

namespace traffic {
namespace {

using namespace std::string_literals;

TEST(FieldFormTest, EveryFormReadsBackAsTheSameText) {
  struct Case {
    std::string text;
    std::optional<std::string> form;  // none: no form carries it
  };
  // A tab stays plain because the reader trims only blanks. A double quote inside the text or at
  // its end is plain. At the start it would open a quoted field, and a quoted form cannot hold
  // one, so such texts have no form.
  const Case cases[] = {
      {"N0CALL", "N0CALL"},    {"", ""},
      {"LOG.KV", "LOG.KV"},    {"bbs/log file.kv", "bbs/log file.kv"},
      {"\tTAB\t", "\tTAB\t"},  {"A\"B", "A\"B"},
      {"A\"", "A\""},          {"K1,LOG.KV", "\"K1,LOG.KV\""},
      {" K1", "\" K1\""},      {"K1 ", "\"K1 \""},
      {" ", "\" \""},          {"A\rB", "\"A\rB\""},
      {"A\nB", "\"A\nB\""},    {"\"K1", std::nullopt},
      {"\"", std::nullopt},    {"A\",B", std::nullopt},
      {" A\"B", std::nullopt}, {"K1\x1a", std::nullopt},
      {"\x1a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto form = text_field_form(c.text);
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(storable_as_text_field(c.text), c.form.has_value());
    if (!form) continue;
    // As save_settings writes it, with the next field behind it.
    FieldReader fields(*form + "\r\nLOG.KV\r\n-1 \r\n");
    EXPECT_EQ(fields.next_text_field(), c.text);
    EXPECT_EQ(fields.next_text_field(), "LOG.KV");
    EXPECT_EQ(fields.next_number_field(), -1.0f);
  }
}

}  // namespace
}  // namespace traffic
