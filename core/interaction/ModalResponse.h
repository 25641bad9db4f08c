/*
 * The two answers, Ok and Cancel, with fixed 32-bit values.
 */
#pragma once

#include <cstdint>

namespace brelvin {

enum class ModalResponse : std::int32_t { Ok = 0, Cancel = 1 };

}  // namespace brelvin
