#pragma once

namespace brelvin {

// The behaviour of one selectable element while it is selected. Reset ends the selection and closes what
// the handler opened; Dispose ends the handler's subscriptions.
class ISelectionHandler {
 public:
  virtual ~ISelectionHandler() = default;
  virtual void Reset() = 0;
  virtual void Dispose() = 0;
};

}  // namespace brelvin
