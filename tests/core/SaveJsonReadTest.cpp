// The save is read by the app's one-pass JSON reader, which must accept exactly what the library's strict
// parser accepts and build the same value, member order, number kinds and repeated names included: stored
// files and the save's checks rely on both. Each case is run through the save's read and the library's
// parser and compared.
#include "core/layout/JsonParse.h"
#include "core/persistence/GameSave.h"
#include "core/persistence/SaveFormatError.h"

#include "SaveTestSupport.h"
#include "tests/support/TestRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using brelvin::Json;

// The same value with the same kind at every level (the library's == takes 1 and 1.0 for equal).
bool SameValue(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    auto i = a.items().begin();
    auto j = b.items().begin();
    for (; i != a.items().end(); ++i, ++j)
      if (i.key() != j.key() || !SameValue(i.value(), j.value())) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (!SameValue(a[k], b[k])) return false;
    return true;
  }
  if (a.is_number_float()) return a.get<double>() == b.get<double>() || (a != a && b != b);
  return a == b;
}

std::optional<Json> Library(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Nothing when the save's read refuses `text` as JSON; else the value the reader it uses makes of it (a valid
// JSON text that is no save is refused later, for what it holds, which is no concern here).
std::optional<Json> Ours(const std::string& text) {
  try {
    brelvin::GameSave::Parse(text, testing_support::TestRecords());
  } catch (const brelvin::SaveFormatError& e) {
    const std::string what = e.what();
    if (what.find("not valid JSON") != std::string::npos) return std::nullopt;
    EXPECT_EQ(what.find("nests deeper"), std::string::npos) << what;
  }
  return brelvin::ParseOrderedJson(text);
}

// Returns whether both accepted it; adds a failure naming the text when they differ.
bool Agree(const std::string& text) {
  const auto library = Library(text);
  const auto ours = Ours(text);
  EXPECT_EQ(library.has_value(), ours.has_value()) << "text: " << testing::PrintToString(text);
  if (library && ours) {
    EXPECT_TRUE(SameValue(*library, *ours)) << "text: " << testing::PrintToString(text);
  }
  return library && ours;
}

TEST(SaveJsonRead, AcceptsAndRefusesWhatTheLibraryDoesWithTheSameValue) {
  const char* accepted[] = {
      "{}",
      "[]",
      " \t\r\n{ } \n",
      "\xEF\xBB\xBF{}",
      "0",
      "-0",
      "1",
      "-1",
      "true",
      "false",
      "null",
      R"("")",
      R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})",
      R"({"a":1,"a":2})",
      R"({"a":1,"b":2,"a":3})",
      R"({"a":{"x":1},"a":[2]})",
      "9223372036854775807",
      "-9223372036854775808",
      "9223372036854775808",
      "-9223372036854775809",
      "18446744073709551615",
      "18446744073709551616",
      "123456789012345678",
      "-12345678901234567",
      "1234567890123456789",
      "1.5",
      "-0.0",
      "1e5",
      "1E+5",
      "1e-5",
      "2.5e-400",
      "1e308",
      "0.1e1",
      R"("\"\\\/\b\f\n\r\t")",
      R"("\u0041\u00e9\u20ac")",
      R"("\uD83D\uDE00")",
      R"("\u0000")",
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\x9F\xBF \xEF\xBF\xBF \xF4\x8F\xBF\xBF\"",
      "\"\x7F\"",
      R"([1,[2,[3,[4]]]])",
      R"({"":""})",
      R"({"_type":"GameSave, BrelvinCore","Data":[]})",
      "[0,-0,1.0,10,1e2]",
  };
  for (const char* text : accepted) EXPECT_TRUE(Agree(text)) << text;
  // The library reads a NUL byte as the end of the text, whatever follows it.
  for (const std::string& text : {std::string("{}\0", 3), std::string("{} \0x", 5), std::string("1\0{", 3)})
    EXPECT_TRUE(Agree(text)) << testing::PrintToString(text);

  const std::string refused[] = {
      "",
      " ",
      "{",
      "}",
      "[",
      "[1,]",
      "{\"a\":1,}",
      "{,}",
      "[,1]",
      "{\"a\"}",
      "{\"a\" 1}",
      "{1:2}",
      "{'a':1}",
      "tru",
      "truex",
      "nul",
      "True",
      "01",
      "-",
      "-01",
      "1.",
      ".5",
      "1e",
      "1e+",
      "+1",
      "0x10",
      "1e400",
      "-1e400",
      "NaN",
      "Infinity",
      "\"abc",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\u12G4\"",
      "\"\\uD83D\"",
      "\"\\uD83Dx\"",
      "\"\\uD83D\\u0041\"",
      "\"\\uDE00\"",
      "\"a\x01\"",
      "\"\x1F\"",
      std::string("\"a\0b\"", 5),
      std::string("\0{}", 3),
      std::string("[\0]", 3),
      std::string("tr\0ue", 5),
      "\"\x80\"",
      "\"\xC1\xBF\"",
      "\"\xC3\"",
      "\"\xE0\x80\x80\"",
      "\"\xED\xA0\x80\"",
      "\"\xF0\x80\x80\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\xFF\"",
      "\xEF\xBB{}",
      "\xEF{}",
      " \xEF\xBB\xBF{}",
      "{} {}",
      "{}x",
      "[1 2]",
      "// c\n{}",
      "{\"a\":1}/**/",
      "\v{}",
  };
  for (const std::string& text : refused) EXPECT_FALSE(Agree(text)) << testing::PrintToString(text);
}

void ExpectRefusedAsTooDeep(const std::string& save) {
  try {
    brelvin::GameSave::Parse(save, testing_support::TestRecords());
    ADD_FAILURE() << "a save nesting deeper than 64 levels was read: " << testing::PrintToString(save);
  } catch (const brelvin::SaveFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("nests deeper than 64"), std::string::npos) << e.what();
  }
}

TEST(SaveJsonRead, RefusesNestingBeyondItsLimit) {
  const auto& records = testing_support::TestRecords();
  const auto nested = [](int depth) {
    return R"({"_type":"GameSave, BrelvinCore","Version":"1","Data":[],"x":)" + std::string(depth - 1, '[') +
           std::string(depth - 1, ']') + "}";
  };
  EXPECT_NO_THROW(brelvin::GameSave::Parse(nested(brelvin::GameSave::MaxDepth), records));
  ExpectRefusedAsTooDeep(nested(brelvin::GameSave::MaxDepth + 1));
  ExpectRefusedAsTooDeep(std::string(brelvin::GameSave::MaxDepth + 1, '{'));
}

// What follows a NUL byte after the save is not read, but a save whose brackets there nest too deep was
// always refused, and still is.
TEST(SaveJsonRead, ASaveEndedByANulIsRefusedWhenWhatFollowsNestsTooDeep) {
  const std::string save = R"({"_type":"GameSave, BrelvinCore","Version":"1","Data":[]})";
  const auto& records = testing_support::TestRecords();
  EXPECT_NO_THROW(brelvin::GameSave::Parse(save + std::string(1, '\0') + "[[{x", records));
  ExpectRefusedAsTooDeep(save + std::string(1, '\0') + std::string(65, '['));
}

// Every prefix and many single-byte changes of real saves, and texts made of JSON's own pieces at random
// (seeded: the same cases every run).
TEST(SaveJsonRead, AgreesWithTheLibraryOnMangledSaves) {
  const auto seeds = std::filesystem::path(BRELVIN_SOURCE_DIR) / "fuzz" / "corpus";
  const std::string small = save_test::ReadFile(seeds / "sheet" / "small.json");
  const std::string large = save_test::ReadFile(seeds / "sheet" / "mid_game_ice_cream.json");
  ASSERT_TRUE(Agree(small));
  ASSERT_TRUE(Agree(large));
  const char replacements[] = {'"',    '\\',   ',',    ':',    '{',    '}',    '[', ']', '0',
                               '9',    '-',    'e',    '.',    ' ',    't',    'n', 'x', '\x01',
                               '\x7F', '\x80', '\xC3', '\xE2', '\xF0', '\xFF', '\0'};
  for (std::size_t i = 0; i <= small.size(); ++i) Agree(small.substr(0, i));
  for (std::size_t i = 0; i < small.size(); ++i)
    for (char c : replacements) {
      std::string text = small;
      text[i] = c;
      Agree(text);
    }
  for (std::size_t i = 0; i < large.size(); i += 997)
    for (char c : replacements) {
      std::string text = large;
      text[i] = c;
      Agree(text);
    }

  const std::vector<std::string> pieces = {"{",
                                           "}",
                                           "[",
                                           "]",
                                           ",",
                                           ":",
                                           " ",
                                           "\"a\"",
                                           "\"Id\"",
                                           "\"\\u00e9\"",
                                           "\"\\uD83D\\uDE00\"",
                                           "\"\\",
                                           "\"",
                                           "0",
                                           "-",
                                           "1",
                                           "12",
                                           "1.5",
                                           "e",
                                           "E+",
                                           "-0",
                                           "true",
                                           "false",
                                           "null",
                                           "\xC3\xA9",
                                           "\xEF\xBB\xBF",
                                           "\t",
                                           "\n",
                                           "x",
                                           "\x80",
                                           "18446744073709551616",
                                           "1e400"};
  std::mt19937 random(14);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    Agree(text);
  }
}

}  // namespace
