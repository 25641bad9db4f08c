#include "engine/scene/Ref.h"

#include <vector>

namespace engine::detail {
namespace {
struct Table {
  std::vector<std::uint32_t> generations{0};  // slot 0 is never handed out
  std::vector<bool> live{false};
  std::vector<std::uint32_t> freeSlots;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

std::uint32_t HandleTable::Acquire() {
  auto& t = table();
  if (!t.freeSlots.empty()) {
    const auto slot = t.freeSlots.back();
    t.freeSlots.pop_back();
    t.live[slot] = true;
    return slot;
  }
  t.generations.push_back(1);
  t.live.push_back(true);
  return static_cast<std::uint32_t>(t.generations.size() - 1);
}

void HandleTable::Release(std::uint32_t slot) {
  auto& t = table();
  t.live[slot] = false;
  ++t.generations[slot];
  t.freeSlots.push_back(slot);
}

bool HandleTable::IsLive(std::uint32_t slot, std::uint32_t generation) {
  const auto& t = table();
  return slot < t.generations.size() && t.live[slot] && t.generations[slot] == generation;
}

std::uint32_t HandleTable::Generation(std::uint32_t slot) { return table().generations[slot]; }

}  // namespace engine::detail

namespace engine {
Trackable::Trackable() : _slot(detail::HandleTable::Acquire()), _generation(detail::HandleTable::Generation(_slot)) {}
Trackable::~Trackable() { detail::HandleTable::Release(_slot); }
}  // namespace engine
