#pragma once

#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/ValidationPanel.h"
#include "core/layout/TypeName.h"
#include "engine/ui/Image.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnCardGroup.h"
#include "game/flow/TurnCardPrefabs.h"
#include "game/sheet/HouseController.h"
#include "game/sheet/LocationModel.h"
#include "tests/game/flow/FlowScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace guided_test {

// The flow scene made playable as a guided turn: every house answers a press (its house marker and
// selectable item, as the app's houses have them), every fence slot too, and a hand of three turn cards sits
// in the lower right corner, below the streets.
class GuidedScene : public flow_test::FlowScene {
 public:
  explicit GuidedScene(brelvin::CardStateArray deal = {}) {
    brelvin::TurnCardPrefabs::Register(app->Context().Resources());
    for (auto& street : houseViews)
      for (brelvin::LocationController* view : street) {
        engine::Object& object = view->GetObject();
        // The house's texts are not press surfaces: their unsized rectangles would reach over the
        // neighbouring streets.
        for (engine::Text* text : object.GetComponentsInChildren<engine::Text>(true))
          text->SetRaycastTarget(false);
        object.AddComponent<engine::Image>().SetColor({1, 1, 1, 0.01f});
        auto& item = object.AddComponent<brelvin::SelectableItem>();
        auto& house = object.AddComponent<brelvin::HouseController>();
        house.Location = view;
        house.Selectable = &item;
        view->House = &house;
        brelvin::FenceController& fence = *view->Fence;
        fence.Rect().SetAnchors({1, 0.5f}, {1, 0.5f});
        fence.Rect().SetSizeDelta({6, 40});
        fence.Rect().SetAnchoredPosition({3, 0});
        fence.GetObject().AddComponent<engine::Image>().SetColor({1, 1, 1, 0.01f});
        fence.Selectable = &fence.GetObject().AddComponent<brelvin::SelectableItem>();
      }
    engine::Object& area = canvas->AddChild("Hand");
    area.Rect().SetAnchors({1, 0}, {1, 0});
    area.Rect().SetPivot({1, 0});
    area.Rect().SetSizeDelta({400, 170});
    area.Rect().SetLocalScale(0.45f);
    engine::Object& hand = brelvin::TurnCardPrefabs::BuildHand(area);
    group = hand.GetComponent<brelvin::TurnCardGroup>();
    group->Seed(12345);
    controller->TurnCardGroup = group;
    for (int j = 1; j <= 3; ++j) {
      auto* card = hand.Find("Card" + std::to_string(j))->GetComponent<brelvin::TurnCardController>();
      cards.push_back(card);
      controller->TurnCards.emplace_back(card);
    }
    controller->InitialCardState = std::move(deal);
    controller->UseGuidedTurn();
  }

  // Start-up, the free sheet, and the app's first deal run out.
  void StartDealt() {
    StartGame();
    app->Advance(0.6);
  }

  std::string CardPath(int j) const { return "Canvas/Hand/TurnCards/Card" + std::to_string(j); }
  std::string FencePath(int street, int index) const { return HousePath(street, index) + "/Fence"; }
  std::string PanelButton(int street, int index, const char* button) const {
    return HousePath(street, index) + "/Validation/" + button;
  }
  // Writes a number as an earlier turn would have: validated.
  void Write(int street, int index, int number) {
    House(street, index).SetStreetNumber(number);
    House(street, index).IsValidated = true;
  }
  template <typename T>
  T* Step() const {
    return dynamic_cast<T*>(controller->CurrentStep());
  }
  std::string StepName() const {
    brelvin::IGameStep* step = controller->CurrentStep();
    return step ? brelvin::ShortTypeNameOf(*step) : "";
  }

  brelvin::TurnCardGroup* group = nullptr;
  std::vector<brelvin::TurnCardController*> cards;
};

}  // namespace guided_test
