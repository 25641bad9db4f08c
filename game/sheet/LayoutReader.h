#pragma once

#include "engine/scene/Math.h"
#include "game/sheet/MapType.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace brelvin {

// Reads the members of one layout file and names the file and the member in every complaint, so that a
// broken layout says where it is broken; every complaint is a SheetLayoutError.
class LayoutReader {
 public:
  using Json = nlohmann::ordered_json;

  explicit LayoutReader(std::string file) : _file(std::move(file)) {}

  // The whole layout file at `path`, parsed; a file that cannot be opened or is not JSON is a
  // SheetLayoutError naming it.
  static Json ReadFile(const std::filesystem::path& path);

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  const Json& Member(const Json& object, const std::string& key, const std::string& where) const;
  const Json* Optional(const Json& object, const std::string& key) const;
  // A non-empty text.
  std::string Text(const Json& object, const std::string& key, const std::string& where) const;
  bool Bool(const Json& object, const std::string& key, const std::string& where, bool fallback) const;
  std::int32_t Int(const Json& v, const std::string& where,
                   std::int64_t min = std::numeric_limits<std::int32_t>::min(),
                   std::int64_t max = std::numeric_limits<std::int32_t>::max()) const;
  // The whole number at `key`, or `fallback` when there is none.
  std::int32_t IntOr(const Json& object, const std::string& key, const std::string& where,
                     std::int32_t fallback) const;
  float Float(const Json& v, const std::string& where) const;
  const Json& Array(const Json& v, const std::string& where) const;
  const Json& Array(const Json& object, const std::string& key, const std::string& where) const;
  engine::Vec2 Point(const Json& v, const std::string& where) const;
  MapType Map(const Json& object, const std::string& where) const;

 private:
  std::string _file;
};

}  // namespace brelvin
