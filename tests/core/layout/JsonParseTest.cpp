/*
 * Checks brelvin's JSON parsers against nlohmann's own, which serves as the reference, so no
 * expected documents or messages are written out. Each text is parsed by both sides into an
 * Outcome, holding either a document or an exception message, and the two outcomes must agree.
 * ExpectAsLibrary does this once for ordered_json and once for json. The texts are hand-written
 * ones, the layout files on disk, and seeded edits of two of those files.
 */
#include "core/layout/JsonParse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Equal as documents and in every detail the library's == glosses over: the kind of each number (1, 1u and
// 1.0 compare equal there) and the order of members.
template <class Json>
bool Same(const Json& a, const Json& b) {
  // The library gives 1 an unsigned type, -1 a signed one and 1.0 a float one, so comparing types
  // separates numbers that == would call equal.
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // The iterators advance together, so members must match in order as well as by name. The size
    // check above keeps ib from running past its end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !Same(ia.value(), ib.value())) return false;
    return true;
  }
  return a == b;
}

template <class Json>
struct Outcome {
  // Empty means refused. The text "null" still gives a value here, one that holds a JSON null.
  std::optional<Json> document;
  std::string error;  // the exception's message when there is no document
};

template <class Json>
Outcome<Json> Library(const std::string& text) {
  try {
    return {Json::parse(text), {}};
  } catch (const typename Json::exception& e) {
    // Json::exception is the base of the library's exceptions, so this takes syntax errors as well
    // as the out-of-range error for a number such as 1e400.
    return {std::nullopt, e.what()};
  }
}

template <class Json>
Outcome<Json> Ours(const std::string& text) {
  try {
    // Chosen at compile time, so each instantiation calls only the parser for its own document
    // type.
    if constexpr (std::is_same_v<Json, nlohmann::ordered_json>)
      return {brelvin::ParseOrderedJson(text), {}};
    else
      return {brelvin::ParseJson(text), {}};
  } catch (const typename Json::exception& e) {
    return {std::nullopt, e.what()};
  }
}

// Both read the text to the same document, or both refuse it with the same message.
template <class Json>
void ExpectAsLibraryAs(const std::string& text, const std::string& label) {
  const Outcome<Json> expected = Library<Json>(text);
  const Outcome<Json> actual = Ours<Json>(text);
  // Stops here when only one side has a document, because the comparison below dereferences both
  // after testing just one.
  ASSERT_EQ(expected.document.has_value(), actual.document.has_value())
      << label << ": library says \"" << expected.error << "\", ours \"" << actual.error << "\"";
  if (expected.document)
    EXPECT_TRUE(Same(*expected.document, *actual.document))
        << label << ": library " << expected.document->dump() << "\nours    " << actual.document->dump();
  else
    EXPECT_EQ(expected.error, actual.error) << label;
}

// In file order (ordered_json) and sorted by name (json) alike.
void ExpectAsLibrary(const std::string& text, const std::string& label) {
  // A failed ASSERT returns only from the inner call, so the sorted comparison still runs after an
  // ordered one has failed.
  ExpectAsLibraryAs<nlohmann::ordered_json>(text, label + " (ordered)");
  ExpectAsLibraryAs<nlohmann::json>(text, label + " (sorted)");
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode hands the parsers the file's bytes without line-ending translation. A file that
  // can't be opened comes back as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path LayoutDir() {
  return std::filesystem::path(BRELVIN_SOURCE_DIR) / "assets" / "layout";
}

TEST(JsonParse, ReadsWhatTheLibraryReads) {
  const std::string deep = std::string(300, '[') + "1" + std::string(300, ']');
  const std::string deepObjects = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "{\"k\":";
    s += "null";
    for (int i = 0; i < 200; ++i) s += "}";
    return s;
  }();
  // Failures are labelled by index from 0, so "text 12" is the object with the repeated member.
  // Inserting a text shifts the labels after it.
  const std::vector<std::string> texts = {
      "{}",
      "[]",
      " { } ",
      "[ ]",
      "0",
      "-0",
      "7",
      "-7",
      "true",
      "false",
      "null",
      "\"\"",
      // member order, nesting, and a repeated member (first place, last value)
      R"({"b": 1, "a": [1, 2, {"c": null}], "b": 3, "d": {"e": {"f": []}}})",
      R"({"z":1,"y":2,"x":3,"w":4,"v":5,"u":6,"t":7,"s":8,"r":9,"q":10,"p":11,"o":12,"n":13,"m":14,"l":15,"k":16,"j":17})",
      // the kinds and limits of numbers
      "[18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[1.5, -0.25, 1e3, 1E+3, 2e-3, 0.0, -0.0, 0e5, 123456789012345678901234567890, 5e-324, "
      "1.7976931348623157e308]",
      "[1e-400, -1e-400, 0.1, 3.141592653589793, 100000000000000000000000.5]",
      // escapes, surrogate pairs, a written NUL, and UTF-8 of every length
      R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "a\u0000b", "é€😀", "日本語 ok"])",
      "\t\r\n [1,\n2]\n",
      "\xEF\xBB\xBF{\"bom\": true}",
      deep,
      deepObjects,
  };
  for (std::size_t i = 0; i < texts.size(); ++i) ExpectAsLibrary(texts[i], "text " + std::to_string(i));
}

TEST(JsonParse, RefusesWhatTheLibraryRefusesWithItsMessage) {
  // The messages carry the position of the error, so the parsers must also agree on where a text
  // goes wrong. The last text passes its length, 7, because its embedded NUL would otherwise end
  // the string early.
  const std::vector<std::string> texts = {
      "",
      " ",
      "{",
      "[",
      "[1,]",
      "[1 2]",
      "{\"a\" 1}",
      "{\"a\":}",
      "{,}",
      "{\"a\":1,}",
      "{1:2}",
      "01",
      "-",
      "1.",
      ".5",
      "1e",
      "1e+",
      "+1",
      "nul",
      "tru",
      "True",
      "[1] x",
      "{} {}",
      "\"abc",
      "\"\x01\"",
      "\"tab\there\"",
      R"("\x")",
      R"("\u12")",
      R"("\u12G4")",
      R"("\ud800")",
      R"("\ud800\u0041")",
      R"("\udc00")",
      "\"\xC0\x80\"",
      "\"\xC1\xBF\"",
      "\"\xE0\x80\x80\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xF5\x80\x80\x80\"",
      "\"\x80\"",
      "\"\xE2\x82\"",
      "1e400",
      "-1e400",
      "[1e999]",
      "\xEF\xBB",
      "\xEF\xBB\xBF",
      "/* comment */ 1",
      "[NaN]",
      "[Infinity]",
      std::string("[1,\0 2]", 7),
  };
  for (std::size_t i = 0; i < texts.size(); ++i) ExpectAsLibrary(texts[i], "text " + std::to_string(i));
}

TEST(JsonParse, ReadsTheLayoutFilesAsTheLibraryDoes) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LayoutDir())) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    ExpectAsLibrary(ReadFile(entry.path()), entry.path().filename().string());
  }
  // Without a minimum count, an empty folder would pass with nothing compared.
  EXPECT_GE(files, 5u) << "the layout folder lost its files: " << LayoutDir();
}

// Seeded damage to real files: each changed text must still be read, or refused, exactly as the library
// does. The bytes put in are the ones that steer a JSON reader.
TEST(JsonParse, DamagedLayoutsReadOrFailAsTheLibrary) {
  const std::string steering = "{}[]\",:\\/-+.0123456789eEtfnu \n\t\x01\x7F\x80\xBF\xC3\xE2\xED\xF0\xF4\xFF";
  // The standard fixes this generator's sequence, and plain % is used on it, so a round number
  // names the same damage on each run as long as the files are unchanged. Both files draw from one
  // generator: changing the rounds of the first changes the edits of the second.
  std::mt19937 random(20261225);
  for (const char* name : {"sheet.json", "scoresheet.json"}) {
    const std::string original = ReadFile(LayoutDir() / name);
    // An empty text would make the modulo by text.size() below a division by zero.
    ASSERT_FALSE(original.empty()) << name;
    for (int round = 0; round < 400; ++round) {
      std::string text = original;
      const int edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % text.size();
        const char byte = steering[random() % steering.size()];
        switch (random() % 3) {
          case 0:
            text[at] = byte;
            break;
          case 1:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
            break;
          default:
            text.erase(at, 1);
            break;
        }
      }
      ExpectAsLibrary(text, std::string(name) + " round " + std::to_string(round));
      // A fatal failure inside ExpectAsLibrary doesn't leave this loop by itself. Other mismatches
      // are non-fatal, and the rounds go on after them.
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
