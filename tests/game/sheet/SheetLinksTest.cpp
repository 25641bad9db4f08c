#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/PlayerSheetFactory.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/PoolScoreModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using brelvin::PlayerModel;
using testing::HasSubstr;

// A builder that forgets one link between models: the sheet is refused with the model, its object and the
// link named, instead of a track that silently scores nothing.
TEST(SheetLinks, AForgottenLinkIsRefusedWithTheModelItsObjectAndTheLinkNamed) {
  struct Case {
    const char* what;
    std::function<engine::Object&(PlayerModel&)> forget;  // clears a link, gives the model's object
    const char* type;
    const char* link;
  };
  const Case cases[] = {
      {"the truck of a street",
       [](PlayerModel& p) -> engine::Object& {
         auto* street = p.Locations->Rows[1];
         street->Truck = nullptr;
         return street->GetObject();
       },
       "brelvin::LocationRowModel", "Truck"},
      {"the house of a fence",
       [](PlayerModel& p) -> engine::Object& {
         auto* fence = p.Locations->Rows[0]->GetFence(2);
         fence->Location = nullptr;
         return fence->GetObject();
       },
       "brelvin::FenceModel", "Location"},
      {"the score of a track",
       [](PlayerModel& p) -> engine::Object& {
         p.Pool->Score = nullptr;
         return p.Pool->GetObject();
       },
       "brelvin::PoolScoreModel", "Score"},
      {"a track of the player",
       [](PlayerModel& p) -> engine::Object& {
         p.Plans = nullptr;
         return p.GetObject();
       },
       "brelvin::PlayerModel", "Plans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Scene scene;
    engine::Object& root = scene.CreateObject("Root");
    PlayerModel& player = brelvin::BuildPlayerSheet(root, sheet_test::Layout());
    EXPECT_NO_THROW(brelvin::CheckSheetLinks(root)) << "the built sheet has every link";
    const std::string object = c.forget(player).Name();
    try {
      brelvin::CheckSheetLinks(root);
      ADD_FAILURE() << "a sheet with a forgotten link was accepted";
    } catch (const brelvin::SheetLayoutError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.type));
      EXPECT_THAT(e.what(), HasSubstr("\"" + object + "\""));
      EXPECT_THAT(e.what(), HasSubstr(std::string("no ") + c.link + " link"));
    }
  }
}

}  // namespace
