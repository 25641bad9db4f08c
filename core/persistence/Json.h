#pragma once

#include <nlohmann/json_fwd.hpp>

namespace brelvin {

// The save file's JSON: members keep the order they were written in, which is the file's order.
using Json = nlohmann::ordered_json;

}  // namespace brelvin
