#pragma once

namespace brelvin {

// A preview value that applies only while it is active.
class ActivableFloat {
 public:
  constexpr ActivableFloat() = default;
  constexpr ActivableFloat(bool isActive, float previewValue)
      : _isActive(isActive), _previewValue(previewValue) {}

  constexpr bool IsActive() const { return _isActive; }
  constexpr float PreviewValue() const { return _previewValue; }

  friend constexpr bool operator==(const ActivableFloat&, const ActivableFloat&) = default;

 private:
  bool _isActive = false;
  float _previewValue = 0.0f;
};

}  // namespace brelvin
