/*
 * Ties the visibility of each board row to its score's active flag. Subscriptions exist only while
 * the component is enabled, so enabling both subscribes again and refreshes, to catch changes
 * missed meanwhile.
 */
#include "game/scoring/ScoreRowsController.h"

#include "engine/scene/Object.h"

#include <string>

namespace brelvin {

void ScoreRowsController::AddRow(engine::Object& row, ScoreModelBase& score) {
  _rows.push_back({&row, &score});
  if (IsActiveAndEnabled()) {
    Subscribe();
    Refresh();
  }
}

void ScoreRowsController::Refresh() {
  for (const Row& row : _rows) {
    engine::Object* object = row.object.Get();
    const ScoreModelBase* score = row.score.Get();
    // A row whose score is gone is hidden too.
    if (object) object->SetActive(score && score->IsActive());
  }
}

void ScoreRowsController::OnEnable() {
  Subscribe();
  Refresh();
}

void ScoreRowsController::OnDisable() {
  _subs.clear();
}

void ScoreRowsController::Subscribe() {
  // Clearing first keeps a repeated call from subscribing twice to one score.
  _subs.clear();
  for (const Row& row : _rows)
    if (ScoreModelBase* score = row.score.Get())
      _subs.push_back(score->PropertyObservable()
                          .Where([](const std::string& name) { return name == "IsActive"; })
                          .Subscribe([this](const std::string&) { Refresh(); }));
}

}  // namespace brelvin
