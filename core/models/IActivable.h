#pragma once

namespace brelvin {

// A model that exists only on some maps; the map-type switch turns it on or off.
class IActivable {
 public:
  virtual ~IActivable() = default;
  virtual void SetIsActive(bool isActive) = 0;
};

}  // namespace brelvin
