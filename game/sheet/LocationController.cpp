#include "game/sheet/LocationController.h"

#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/sheet/SheetViewElements.h"

#include <fmt/format.h>

#include <string>

namespace brelvin {

engine::rx::Observable<LocationController*> LocationController::SelectedObservable() {
  // The stream holds the view weakly: a subscription that outlives the view ends quietly.
  engine::Ref<LocationController> self(this);
  return engine::rx::Observable<LocationController*>(
      [self](engine::rx::Observer<LocationController*> observer) {
        LocationController* view = self.Get();
        if (!view) return engine::rx::Subscription{};
        auto token = view->Selected.Add([observer](LocationController& sender) { observer(&sender); });
        return engine::rx::Subscription([self, token] {
          if (LocationController* alive = self.Get()) alive->Selected.Remove(token);
        });
      });
}

void LocationController::ResetLocation() {
  if (LocationModel* model = Model()) {
    model->SetStreetNumber(-1);
    model->SetIsTemporary(false);
    // A pool is built with its number: an empty house has none.
    model->SetIsPoolValid(false);
  }
  Refresh(true);
}

void LocationController::DisableSelection() {
  ShowElement(Overlay, false);
}

void LocationController::EnableSelection() {
  ShowElement(Overlay, true);
}

void LocationController::Refresh(bool /*setup*/) {
  LocationModel* model = Model();
  engine::Text* numberText = StreetNumberText.Get();
  if (!model || !Overlay || !numberText || !Num) return;

  const bool hasNumber = model->HasStreetNumber();
  if (engine::CanvasGroup* group = NumCanvasGroup.Get()) group->SetAlpha(model->IsTemporary() ? 0.5f : 1.0f);

  if (hasNumber) {
    numberText->SetText(std::to_string(model->StreetNumber()));
    ShowElement(Num, true);
    ShowElement(ForbiddenImage, false);
  } else {
    numberText->SetText("");
    // A number being chosen shows its (still empty) box faded, so the player sees where it goes.
    ShowElement(Num, model->IsTemporary());
    ShowElement(ForbiddenImage, !model->IsAllowed());
    // An infested house of the zombie map is lost: nothing can be written into it.
    const bool lost = model->IsMapType(MapType::Zombie) && model->IsInfested();
    ShowElement(Overlay, model->CanSelect() && !lost);
  }

  if (model->HasPool()) {
    ShowElement(InvalidPool, !model->IsPoolValid() && hasNumber);
    ShowElement(ValidPool, model->IsPoolValid());
  } else {
    ShowElement(InvalidPool, false);
    ShowElement(ValidPool, false);
  }

  if (engine::Text* bunker = BunkerCapacity.Get())
    bunker->SetText(hasNumber && model->HasBunker() ? std::to_string(model->StreetNumber()) : "");

  ShowElement(Roundabout, model->IsRoundabout());
  ShowElement(Barricade, model->HasBarricade());
  ShowElement(InfestedImage, model->IsInfested());

  ShowElement(IceCreamCollectedImage, model->HasIceCream() && model->IceCreamCollected());
  ShowElement(IceCreamMissedImage, model->HasIceCream() && model->IceCreamMissed());

  ShowElement(GardlandImage, model->HasGarland());

  ShowElement(Bis, model->IsBis() && hasNumber);

  // The player strikes out the option not taken.
  const bool trickOrTreat = model->HasTrickOrTreat() && hasNumber;
  ShowElement(TrickStroke, trickOrTreat && model->IsTreat());
  ShowElement(TreatStroke, trickOrTreat && model->IsTrick());

  ShowElement(BisPenaltyFreeImage, hasNumber && model->IsBis() && model->BisPenaltyFree());

  const int eggs = model->CollectedEggCount();
  if (engine::Text* eggText = CollectedEggsCountText.Get())
    eggText->SetText(eggs > 0 ? fmt::format("{}x", eggs) : "");
  ShowElement(CollectedEggsIcon, eggs > 0);
}

}  // namespace brelvin
