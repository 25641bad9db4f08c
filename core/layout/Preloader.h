#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace brelvin {

// Warms up object templates at start-up: one instance of each is built under this object and thrown away a
// frame later, so the first real use of a template does not pay for its first build (sprites rasterised,
// texts measured) in the middle of a gesture.
class Preloader : public engine::Component {
 public:
  // Prefab paths ("Prefabs/..."), in the order they are built.
  std::vector<std::string> Templates;

 protected:
  void Start() override;

 private:
  engine::async::Task<void> WarmUp();
};

}  // namespace brelvin
