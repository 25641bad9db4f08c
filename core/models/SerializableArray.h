/*
 * Wraps a vector so that its contents change only through methods that end in Changed. Readers get
 * const references and const iterators, so an element cannot be altered in place without an
 * announcement. Listeners run after the vector has been updated and therefore see the new
 * contents.
 */
#pragma once

#include "engine/rx/Rx.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace brelvin {

// The one ordered array type of the sheet's models. Every change of its contents raises CollectionChanged
// and then pushes one item into its collection-changed stream, so containers can follow it.
template <typename T>
class SerializableArray {
 public:
  SerializableArray() = default;
  SerializableArray(std::initializer_list<T> items) : _items(items) {}
  explicit SerializableArray(std::vector<T> items) : _items(std::move(items)) {}
  // Copies the items only; listeners stay with the source array.
  SerializableArray(const SerializableArray& other) : _items(other._items) {}
  SerializableArray& operator=(const SerializableArray& other) {
    // Keeps this array's own listeners and tells them about the new contents.
    CopyFrom(other._items);
    return *this;
  }

  const T& operator[](std::size_t index) const { return _items.at(index); }
  void Set(std::size_t index, T value) {
    // A bad index throws here, before anything is changed or announced.
    _items.at(index) = std::move(value);
    Changed();
  }
  std::size_t Length() const { return _items.size(); }
  std::size_t Count() const { return _items.size(); }
  bool Empty() const { return _items.empty(); }

  void Add(T value) {
    _items.push_back(std::move(value));
    Changed();
  }
  void Insert(std::size_t index, T value) {
    // An index equal to the size is allowed and appends.
    if (index > _items.size()) throw std::out_of_range("SerializableArray::Insert");
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
    Changed();
  }
  void RemoveAt(std::size_t index) {
    if (index >= _items.size()) throw std::out_of_range("SerializableArray::RemoveAt");
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    Changed();
  }
  // Announces a change even when nothing was removed.
  bool Remove(const T& value) {
    auto it = std::find(_items.begin(), _items.end(), value);
    const bool found = it != _items.end();
    // Only the first equal item goes; later duplicates stay.
    if (found) _items.erase(it);
    Changed();
    return found;
  }
  void Clear() {
    _items.clear();
    Changed();
  }
  // Replaces everything under one announcement, however many items there are, and announces even
  // when the new contents equal the old.
  template <typename Range>
  void CopyFrom(const Range& items) {
    _items.assign(std::begin(items), std::end(items));
    Changed();
  }
  bool Contains(const T& value) const {
    return std::find(_items.begin(), _items.end(), value) != _items.end();
  }
  int IndexOf(const T& value) const {
    auto it = std::find(_items.begin(), _items.end(), value);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
  }
  // The returned copy does not follow later changes to the array.
  std::vector<T> ToVector() const { return _items; }

  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

  engine::rx::Event<>& CollectionChanged() { return _collectionChanged; }
  engine::rx::Observable<engine::rx::Unit> CollectionChangedObservable() const { return _changedStream; }

 private:
  void Changed() {
    _collectionChanged.Raise();
    _changedStream.OnNext(engine::rx::Unit{});
  }
  std::vector<T> _items;
  engine::rx::Event<> _collectionChanged;
  engine::rx::Subject<engine::rx::Unit> _changedStream;
};

}  // namespace brelvin
