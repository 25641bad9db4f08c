/*
 * Keeps a running count of button presses and shows it in a text, with _subscribed and _token
 * pairing each click subscription with a single removal.
 */
#include "app/FirstLightController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace brelvin {

std::string FirstLightController::MessageFor(int presses, bool french) {
  if (presses == 0) return french ? "Appuyez sur le bouton" : "Press the button";
  if (french) return fmt::format("Bouton pressé {} fois", presses);
  return fmt::format("Pressed {} {}", presses, presses == 1 ? "time" : "times");
}

void FirstLightController::Configure(engine::Button& button, engine::Text& message, bool french) {
  // Lets go of the former button while _button still points to it; the token belongs to that
  // button's event.
  OnDisable();
  _button = &button;
  _message = &message;
  _french = french;
  message.SetText(MessageFor(_presses, _french));
  // An OnEnable that ran before there was a button returned early, so the subscription is made
  // here.
  if (IsActiveAndEnabled()) OnEnable();
}

void FirstLightController::OnEnable() {
  if (_subscribed || !_button) return;
  _token = _button->OnClick().Add([this] { OnPressed(); });
  _subscribed = true;
}

void FirstLightController::OnDisable() {
  if (!_subscribed) return;
  if (auto* button = _button.Get()) button->OnClick().Remove(_token);
  _subscribed = false;
}

void FirstLightController::OnPressed() {
  ++_presses;
  if (auto* message = _message.Get()) message->SetText(MessageFor(_presses, _french));
}

}  // namespace brelvin
