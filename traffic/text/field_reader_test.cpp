// Fields of the settings file, in each form a file may hold them.
#include "traffic/text/field_reader.h"

#include <gtest/gtest.h>

#include "traffic/text/error_stop.h"

namespace traffic {
namespace {

TEST(FieldReader, SettingsFileAsWritten) {
  // As the program writes it: number fields end with a blank before CR LF, which finish_field
  // skips.
  FieldReader reader("N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n");
  EXPECT_EQ(reader.next_text_field(), "N0CALL");
  EXPECT_EQ(reader.next_text_field(), "LOG.KV");
  EXPECT_EQ(reader.next_number_field(), -1.0f);
  EXPECT_EQ(reader.next_number_field(), 1.0f);
  EXPECT_TRUE(reader.at_end());
  try {
    reader.next_text_field();
    FAIL() << "read past the end";
  } catch (const ErrorStop& e) {
    EXPECT_STREQ(e.what(), "Input past end of file");
  }
  // A number read at the end stops the run the same way.
  EXPECT_THROW(reader.next_number_field(), ErrorStop);
}

// Four lines of a settings file, each line end as a file may have it.
TEST(FieldReader, LinesEndAtLfWhenTheFirstLineDoes) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"lf", "N0CALL\nLOG.KV\n-1 \n1\n"},
      {"lf, no last end", "N0CALL\nLOG.KV\n-1\n1"},
      {"lf, then cr lf", "N0CALL\nLOG.KV\r\n-1 \r\n1\r\n"},
      {"cr lf", "N0CALL\r\nLOG.KV\r\n-1 \r\n1\r\n"},
      {"lf, quoted", "\"N0CALL\"\n\"LOG.KV\"\n-1\n1\n"},
  };
  for (const Case& c : cases) {
    FieldReader reader(c.bytes);
    EXPECT_EQ(reader.next_text_field(), "N0CALL") << c.name;
    EXPECT_EQ(reader.next_text_field(), "LOG.KV") << c.name;
    EXPECT_EQ(reader.next_number_field(), -1.0f) << c.name;
    EXPECT_EQ(reader.next_number_field(), 1.0f) << c.name;
    EXPECT_TRUE(reader.at_end()) << c.name;
  }
  // A lone CR in an LF file is part of its field.
  FieldReader lone_cr("A\nB\rC\nD\n");
  EXPECT_EQ(lone_cr.next_text_field(), "A");
  EXPECT_EQ(lone_cr.next_text_field(), "B\rC");
  EXPECT_EQ(lone_cr.next_text_field(), "D");
}

TEST(FieldReader, NumberFieldLeavesFileAtNextLine) {
  FieldReader reader("-1 \r\nLOG.KV\r\n");
  EXPECT_EQ(reader.next_number_field(), -1.0f);
  EXPECT_EQ(reader.next_text_field(), "LOG.KV");
  EXPECT_TRUE(reader.at_end());
}

TEST(FieldReader, HandEditedForms) {
  // The first line ends in CR LF, so the LF in "x\ny" is not a line end. The quoted "A, B" keeps
  // its comma, while blanks around both second-line fields are trimmed or skipped.
  FieldReader reader(
      "N0CALL,LOG.KV,0,1\r\n"
      "  \"A, B\" ,  spaced out  \r\n"
      "x\ny,&H1F 7\r\n"
      "\"unclosed");
  EXPECT_EQ(reader.next_text_field(), "N0CALL");
  EXPECT_EQ(reader.next_text_field(), "LOG.KV");
  EXPECT_EQ(reader.next_number_field(), 0.0f);
  EXPECT_EQ(reader.next_number_field(), 1.0f);
  EXPECT_EQ(reader.next_text_field(), "A, B");
  EXPECT_EQ(reader.next_text_field(), "spaced out");
  EXPECT_EQ(reader.next_text_field(), "xy");  // LF inside a field is dropped
  // parse_number reads &H1F as 31. The blank ends that number field and finish_field skips it,
  // leaving 7 as the next field.
  EXPECT_EQ(reader.next_number_field(), 31.0f);
  EXPECT_EQ(reader.next_number_field(), 7.0f);
  // The unclosed quote takes the rest of the file, leaving the reader at its end.
  EXPECT_EQ(reader.next_text_field(), "unclosed");
  EXPECT_TRUE(reader.at_end());
}

TEST(FieldReader, CtrlZEndsTheFile) {
  // The Ctrl-Z cuts the file, so the text after it is never read.
  FieldReader reader("CALL\r\n\x1aLOG.KV\r\n");
  EXPECT_EQ(reader.next_text_field(), "CALL");
  EXPECT_TRUE(reader.at_end());
  EXPECT_THROW(reader.next_text_field(), ErrorStop);

  FieldReader empty("");
  EXPECT_THROW(empty.next_number_field(), ErrorStop);
  // A field without digits reads as 0 rather than stopping the run.
  FieldReader no_digits("abc\r\n");
  EXPECT_EQ(no_digits.next_number_field(), 0.0f);
}

}  // namespace
}  // namespace traffic
