#pragma once

namespace engine {
class AppContext;
}

namespace brelvin {

// Keeps other sheet elements from being newly selected while a list or the number rail is being dragged.
// Not counted: two locks are undone by one unlock. One per app.
class PointerLocker {
 public:
  static PointerLocker& Instance(engine::AppContext& context);

  bool IsLocked() const { return _isLocked; }
  void Lock() { _isLocked = true; }
  void Unlock() { _isLocked = false; }

 private:
  bool _isLocked = false;
};

}  // namespace brelvin
