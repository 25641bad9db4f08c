#pragma once

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// Where content sits inside a rect (texts, the children of a layout group).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

inline HorizontalAlignment HorizontalOf(TextAnchor a) {
  return static_cast<HorizontalAlignment>(static_cast<int>(a) % 3);
}
inline VerticalAlignment VerticalOf(TextAnchor a) {
  return static_cast<VerticalAlignment>(static_cast<int>(a) / 3);
}
inline TextAnchor MakeAnchor(HorizontalAlignment h, VerticalAlignment v) {
  return static_cast<TextAnchor>(static_cast<int>(v) * 3 + static_cast<int>(h));
}

}  // namespace engine
