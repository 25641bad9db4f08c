#pragma once

#include "core/persistence/IPersistent.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/scoring/SingleScoreData.h"

#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// A score written by the track that owns it, or by the player through a number selector. Saved only when the
// layout asks for it; the others are recomputed by the next ComputeAllScores.
class SingleScoreModel : public ScoreModelBase, public IPersistentOf<SingleScoreData> {
 public:
  // Layout only.
  void Configure(bool mustPersist) { _mustPersist = mustPersist; }
  bool MustPersist() const { return _mustPersist; }

  // "SingleScoreModel-" and the object's name when the score is saved; absent otherwise.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  SingleScoreData Save() const;
  using IPersistentOf<SingleScoreData>::LoadFrom;
  void LoadFrom(const SingleScoreData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const SingleScoreData& data) override { SetScore(data.Score); }

 protected:
  void OnResetData() override;

 private:
  bool _mustPersist = false;
};

}  // namespace brelvin
