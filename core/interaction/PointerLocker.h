#pragma once

namespace brelvin {

// Keeps other sheet elements from being newly selected while a list or the number rail is being dragged.
// Not counted: two locks are undone by one unlock.
class PointerLocker {
 public:
  static PointerLocker& Instance();

  bool IsLocked() const { return _isLocked; }
  void Lock() { _isLocked = true; }
  void Unlock() { _isLocked = false; }

 private:
  PointerLocker() = default;
  bool _isLocked = false;
};

}  // namespace brelvin
