#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/scoring/ScoreModelBase.h"

#include <vector>

namespace engine {
class Object;
}

namespace brelvin {

// Shows the board's row of a score only while the score counts on the selected map: a track the map does not
// use is hidden, not shown as zero. Its own object stays active, so it follows the scores while rows are
// hidden.
class ScoreRowsController : public engine::Component {
 public:
  // Layout data: each row and the score it shows.
  void AddRow(engine::Object& row, ScoreModelBase& score);

  // Shows and hides every row from its score now.
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Row {
    engine::Ref<engine::Object> object;
    TrackedPtr<ScoreModelBase> score;
  };
  void Subscribe();

  std::vector<Row> _rows;
  std::vector<engine::rx::Subscription> _subs;
};

}  // namespace brelvin
