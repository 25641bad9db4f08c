#pragma once

#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/TreatsBonusesData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

class ScoreModelBase;

// The Halloween treats bonus: three printed scores, of which the player keeps one (SelectedIndex, -1 for
// none) and may strike others. The score follows the kept one at once.
class TreatsBonusesModel : public ModelBase, public IPersistentOf<TreatsBonusesData> {
 public:
  static constexpr std::size_t EntryCount = 3;

  // Layout data.
  engine::Ref<ScoreModelBase> Score;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}}; }
  std::array<std::int32_t, EntryCount> AvailableScores{};

  std::int32_t SelectedIndex() const { return _selectedIndex; }
  // Stores the value ("SelectedIndex" on a change); a kept entry loses its stroke; then the score follows.
  void SetSelectedIndex(std::int32_t index);
  // Raises "SetStroke" every time. Throws std::out_of_range outside the three entries.
  void SetStroke(std::int32_t index, bool value);
  // False outside the entries.
  bool GetStroke(std::int32_t index) const;

  // The selector of one entry t: 2 when t is kept, else 1 when struck, 0 when not.
  std::int32_t EntryState(std::int32_t target) const;
  // Choosing 2 keeps t; another choice releases t if it was kept; then t's stroke = (choice is 1).
  void SetEntryState(std::int32_t target, std::int32_t choice);

  // "TreatsBonusesModel-" and the object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<TreatsBonusesData>::LoadFrom;
  void LoadFrom(const TreatsBonusesData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const TreatsBonusesData& data) override;

 protected:
  void OnResetData() override;

 private:
  void ComputeScore();
  std::array<bool, EntryCount> _strokes{};
  std::int32_t _selectedIndex = -1;
};

}  // namespace brelvin
