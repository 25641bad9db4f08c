#pragma once

#include "engine/scene/Object.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {

// Walks a subtree depth first, inactive objects included, and yields every component of type T: the
// object's own in component order, then each child's subtree in child order. Nothing is gathered ahead, so
// a caller that stops early visits no more of the tree than it needs.
template <typename T>
class FindAllRange {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;

    iterator() = default;
    explicit iterator(const engine::Object& root) {
      _stack.push_back({&root, 0, 0});
      Advance();
    }
    reference operator*() const { return _current; }
    iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    friend bool operator==(const iterator& a, const iterator& b) { return a._current == b._current; }

   private:
    struct Frame {
      const engine::Object* object;
      std::size_t component;  // next component to look at
      std::size_t child;      // next child to descend into
    };
    void Advance() {
      _current = nullptr;
      while (!_stack.empty()) {
        Frame& top = _stack.back();
        const auto& components = top.object->Components();
        while (top.component < components.size()) {
          engine::Component* c = components[top.component++].get();
          if (c->IsDestroying()) continue;
          if (auto* t = engine::ComponentCast<T>(c)) {
            _current = t;
            return;
          }
        }
        if (top.child < top.object->ChildCount()) {
          const engine::Object* child = &top.object->Child(top.child++);
          _stack.push_back({child, 0, 0});
          continue;
        }
        _stack.pop_back();
      }
    }
    std::vector<Frame> _stack;
    T* _current = nullptr;
  };

  explicit FindAllRange(const engine::Object& root) : _root(&root) {}
  iterator begin() const { return iterator(*_root); }
  iterator end() const { return iterator(); }

 private:
  const engine::Object* _root;
};

struct ObjectExtensions {
  // Deactivates an object at once (it stops drawing and taking presses) and frees it at the end of the
  // frame. Absent objects are ignored.
  static void Destroy(engine::Object* object);
  static void Destroy(engine::Component* component);

  // Makes `parent` hold exactly `newChildCount` children: the existing ones are reused in order, the extra
  // ones destroyed (at the end of the frame, so the child list does not change during the call), the missing
  // ones instantiated from the prefab `templatePath` and named "{childName} {index}". Returns the kept and
  // new children, in child order.
  static std::vector<engine::Object*> GenerateChildren(engine::Object& parent, int newChildCount,
                                                       const std::string& childName,
                                                       const std::string& templatePath);

  template <typename T>
  static FindAllRange<T> FindAll(const engine::Object& object) {
    return FindAllRange<T>(object);
  }
};

}  // namespace brelvin
