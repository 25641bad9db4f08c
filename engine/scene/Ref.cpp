/*
 * Issues the slot and generation pairs that let a Ref tell whether its target still exists.
 */
#include "engine/scene/Ref.h"

namespace engine::detail {

std::uint32_t HandleTable::Acquire() {
  if (!_freeSlots.empty()) {
    const auto slot = _freeSlots.back();
    _freeSlots.pop_back();
    _live[slot] = true;
    return slot;
  }
  _generations.push_back(1);
  _live.push_back(true);
  return static_cast<std::uint32_t>(_generations.size() - 1);
}

void HandleTable::Release(std::uint32_t slot) {
  _live[slot] = false;
  // A Ref holding generation 1 stops matching at 2, even after Acquire reuses the slot.
  ++_generations[slot];
  _freeSlots.push_back(slot);
}

HandleTable*& ConstructingTable() {
  static HandleTable* table = nullptr;
  return table;
}

}  // namespace engine::detail

namespace engine {

Trackable::Trackable() {
  // Without a table named here, a Ref made to this object stays empty.
  if (detail::HandleTable* table = detail::ConstructingTable()) {
    _table = detail::TableRef(table);
    _slot = table->Acquire();
    _generation = table->Generation(_slot);
  }
}

Trackable::Trackable(detail::HandleTable& table)
    : _table(&table), _slot(table.Acquire()), _generation(table.Generation(_slot)) {}

Trackable::~Trackable() {
  // _table drops its use after this body, so the table still exists here.
  if (_table) _table->Release(_slot);
}

}  // namespace engine
