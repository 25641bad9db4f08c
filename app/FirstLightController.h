#pragma once

#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace brelvin {

// The first-light scene's one behaviour: each press of the button rewrites the message with the count.
class FirstLightController : public engine::Component {
 public:
  void Configure(engine::Button& button, engine::Text& message, bool french);
  int Presses() const { return _presses; }
  static std::string MessageFor(int presses, bool french);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPressed();

  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Text> _message;
  engine::rx::Event<>::Token _token = 0;
  bool _subscribed = false;
  bool _french = false;
  int _presses = 0;
};

}  // namespace brelvin
