// The JSON reader on hostile and mistyped documents, using the shape of a downloaded
// app-list descriptor.
#include <gtest/gtest.h>

#include "platform/net/json_reader.h"

namespace rc {
namespace {

struct App {
  std::string title;
  std::string icon;
  std::string id;
};

// Reads all three fields before testing any of them, so that one bad entry reports every problem
// it has. Returning at the first failure would hide the rest.
std::optional<App> ReadApp(const JsonField& item) {
  auto title = item.String("AppTitle");
  auto icon = item.String("IconUrl");
  auto id = item.String("Id");
  if (!title || !icon || !id) return std::nullopt;
  return App{*title, *icon, *id};
}

TEST(JsonReaderTest, DeepNestingIsRefusedBeforeParsing) {
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text;
    // The brackets are never closed, so the text is malformed as well, yet depth must be the error
    // reported. A parser that recursed per level could exhaust the stack here.
    for (int i = 0; i < 100000; ++i) text += open;
    // The longer text is 500000 bytes, above the default size limit. The raised limit keeps the
    // size check from answering first.
    const JsonDocument document = ParseJson(text, {.max_bytes = 1 << 20});
    EXPECT_FALSE(document.ok());
    EXPECT_EQ(document.error, "JSON nested deeper than 32 levels");
  }
}

TEST(JsonReaderTest, DepthCountsBracketsOutsideStringsOnly) {
  const std::string brackets(5000, '[');
  // Inside the string an escaped quote comes first and must not end it, so the 5000 brackets count
  // as text. After them an escaped backslash stands before the real closing quote.
  const JsonDocument document = ParseJson(R"({"s":"\")" + brackets + R"(\\"})");
  EXPECT_TRUE(document.ok()) << document.error;
  EXPECT_EQ(JsonNestingDepth("[[[]]]", 100), 3);
  // An array holding an object makes two levels; the brackets in the string add none.
  EXPECT_EQ(JsonNestingDepth(R"([{"a":"]]]]"}])", 100), 2);
  EXPECT_EQ(JsonNestingDepth(std::string(32, '[') + std::string(32, ']'), 32), 32);
  // 32 levels are allowed and 33 are not.
  EXPECT_TRUE(ParseJson(std::string(32, '[') + std::string(32, ']')).ok());
  EXPECT_FALSE(ParseJson(std::string(33, '[') + std::string(33, ']')).ok());
}

TEST(JsonReaderTest, OversizeAndMalformedTextFail) {
  // Blank text would also be malformed, so this message shows that size is checked before parsing.
  EXPECT_EQ(ParseJson(std::string(300000, ' '), {}).error,
            "JSON of 300000 bytes is over the limit of 262144 bytes");
  for (const char* text : {"", "{", R"({"a":})", "[1,2,]", "nul", "\xff\xfe"}) {
    const JsonDocument document = ParseJson(text);
    EXPECT_EQ(document.error, "malformed JSON") << text;
    // After a failure the value is null, with no partly parsed content.
    EXPECT_TRUE(document.value.is_null());
  }
}

TEST(JsonReaderTest, BadFieldsAreReportedWithTheirPathsAndBadEntriesSkipped) {
  const JsonDocument document = ParseJson(R"({
    "Version": "3",
    "AppsList-Android": [
      {"AppTitle": "Road Roller", "IconUrl": "https://example.org/a.png", "Id": "org.a"},
      {"AppTitle": 5, "IconUrl": "https://example.org/b.png", "Id": "org.b"},
      "junk",
      {"AppTitle": "Crane", "Id": "org.c"},
      {"AppTitle": "Bus", "IconUrl": "https://example.org/d.png", "Id": "org.d"}
    ]
  })");
  ASSERT_TRUE(document.ok()) << document.error;
  JsonErrors errors;
  // Fields reached from the root write to the same error list, each extending the path that starts
  // at "$".
  const JsonField root(document.value, "$", errors);
  EXPECT_FALSE(root.Int("Version"));
  const auto items = root.Array("AppsList-Android");
  ASSERT_TRUE(items);
  // ReadEach leaves out entries for which ReadApp returns nothing, so one bad entry does not cost
  // the whole list. Of the five, the first and last remain.
  const std::vector<App> apps = ReadEach<App>(*items, ReadApp);
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(apps[0].id, "org.a");
  EXPECT_EQ(apps[1].title, "Bus");
  // Errors appear in reading order, with array positions counted from 0. The junk entry is listed
  // three times because ReadApp asks it for three fields and each request fails by itself.
  const JsonErrors expected = {
      "$.Version: expected an integer, found a string",
      "$.AppsList-Android[1].AppTitle: expected a string, found a number",
      "$.AppsList-Android[2]: expected an object, found a string",
      "$.AppsList-Android[2]: expected an object, found a string",
      "$.AppsList-Android[2]: expected an object, found a string",
      "$.AppsList-Android[3].IconUrl: missing",
  };
  EXPECT_EQ(errors, expected);
}

TEST(JsonReaderTest, TypedGettersAcceptOnlyTheirType) {
  const JsonDocument document = ParseJson(R"({
    "int": 7, "negative": -2, "fraction": 1.5, "huge": 18446744073709551615,
    "text": "x", "flag": true, "list": [], "object": {"inner": 1}, "nothing": null
  })");
  ASSERT_TRUE(document.ok());
  JsonErrors errors;
  const JsonField root(document.value, "$", errors);
  EXPECT_EQ(root.Int("int"), 7);
  EXPECT_EQ(root.Int("negative"), -2);
  EXPECT_FALSE(root.Int("fraction"));
  // This is 2^64 - 1, too large for a signed 64-bit integer, and must be reported instead of
  // wrapping to a negative value.
  EXPECT_FALSE(root.Int("huge"));
  EXPECT_EQ(root.Number("fraction"), 1.5);
  // An integer is accepted as a number, but a fraction is not accepted as an integer.
  EXPECT_EQ(root.Number("int"), 7.0);
  EXPECT_EQ(root.String("text"), "x");
  EXPECT_FALSE(root.String("nothing"));
  EXPECT_EQ(root.Bool("flag"), true);
  // Numbers are not converted to booleans, so 7 does not count as true.
  EXPECT_FALSE(root.Bool("int"));
  EXPECT_TRUE(root.Array("list"));
  ASSERT_TRUE(root.Object("object"));
  EXPECT_EQ(root.Object("object")->Int("inner"), 1);
  EXPECT_EQ(root.Object("object")->path(), "$.object");
  // An absent optional field adds no error, which is why the list below does not mention it.
  EXPECT_FALSE(root.OptionalString("absent"));
  // Just the four failed reads are listed, in call order; the successful ones leave nothing
  // behind.
  const JsonErrors expected = {
      "$.fraction: expected an integer, found a fraction",
      "$.huge: integer out of range",
      "$.nothing: expected a string, found null",
      "$.int: expected a boolean, found a number",
  };
  EXPECT_EQ(errors, expected);
}

}  // namespace
}  // namespace rc
