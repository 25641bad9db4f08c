/*
 * Takes one link at a time out of a freshly built sheet and checks that CheckSheetLinks refuses it
 * with a SheetLayoutError that names the model's type, its object and the link. Each case supplies
 * a function that breaks the link and returns the object of the model that held it; the shared
 * loop builds the sheet, confirms that it passes intact, breaks it and reads the message. A death
 * test, compiled only without NDEBUG, covers the later moment when scoring itself follows a link
 * that is gone.
 */
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/PlayerSheetFactory.h"
#include "game/scoring/ActivateOnMapType.h"
#include "game/scoring/BisScoreModel.h"
#include "game/scoring/BunkerScoreModel.h"
#include "game/scoring/EasterEggHuntScoreModel.h"
#include "game/scoring/GarlandRowModel.h"
#include "game/scoring/IceCreamRowScoreModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/PoolScoreModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/RoundaboutModel.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using brelvin::PlayerModel;
using testing::HasSubstr;

template <typename T>
T* Below(PlayerModel& player) {
  // Gives one match even where the sheet holds several, such as a garland row. Throwing on none
  // lets the cases use the result unchecked: a model gone from the sheet fails the test with a
  // message instead of a null access.
  T* found = player.GetObject().GetComponentInChildren<T>(true);
  if (!found) throw std::logic_error("the sheet has no such model");
  return found;
}

// A builder that forgets one link between models: the sheet is refused with the model, its object and the
// link named, instead of a track that silently scores nothing.
TEST(SheetLinks, AForgottenLinkIsRefusedWithTheModelItsObjectAndTheLinkNamed) {
  struct Case {
    const char* what;
    // The returned object must outlive the call, since the loop reads its name straight
    // afterwards.
    std::function<engine::Object&(PlayerModel&)> forget;  // clears a link, gives the model's object
    const char* type;
    // The member's name as it must appear in the message, so "Truck" is looked for as "no Truck
    // link".
    const char* link;
  };
  const Case cases[] = {
      {"the truck of a street",
       [](PlayerModel& p) -> engine::Object& {
         // Breaks the middle street and leaves the other two whole, so the check has to go through
         // the streets and name the right one.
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
         // The link belongs to the track, not to the player, so the track's own object is
         // returned. In the next case the player itself holds the missing link and its object is
         // the one expected.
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
      // Each of these used to score a silent 0 (or a bonus never won) where the link was missing.
      {"the street of a garland (its run counted as 0)",
       [](PlayerModel& p) -> engine::Object& {
         auto* garland = Below<brelvin::GarlandRowModel>(p);
         garland->Row = nullptr;
         return garland->GetObject();
       },
       "brelvin::GarlandRowModel", "Row"},
      {"the cream-cone bonus of a street (never won)",
       [](PlayerModel& p) -> engine::Object& {
         auto* iceCream = Below<brelvin::IceCreamRowScoreModel>(p);
         iceCream->CreamConeBonus = nullptr;
         return iceCream->GetObject();
       },
       "brelvin::IceCreamRowScoreModel", "CreamConeBonus"},
      {"the streets of the egg hunt (no egg counted)",
       [](PlayerModel& p) -> engine::Object& {
         auto* eggs = Below<brelvin::EasterEggHuntScoreModel>(p);
         eggs->Locations = nullptr;
         return eggs->GetObject();
       },
       "brelvin::EasterEggHuntScoreModel", "Locations"},
      {"the streets of the bis track (no bis counted)",
       [](PlayerModel& p) -> engine::Object& {
         auto* bis = Below<brelvin::BisScoreModel>(p);
         bis->Locations = nullptr;
         return bis->GetObject();
       },
       "brelvin::BisScoreModel", "Locations"},
      {"the score boxes of the temp agency (no box kept)",
       [](PlayerModel& p) -> engine::Object& {
         p.TempAgency->ScoreChecks = nullptr;
         return p.TempAgency->GetObject();
       },
       "brelvin::TempAgencyModel", "ScoreChecks"},
      {"the score of a city plan (its points lost)",
       [](PlayerModel& p) -> engine::Object& {
         // A link one level deeper: the player's Plans and its Cards are intact, and the fault
         // lies in a single card.
         auto* card = p.Plans->Cards[0];
         card->Score = nullptr;
         return card->GetObject();
       },
       "brelvin::PlanCardModel", "Score"},
      {"the score of the roundabouts (never written)",
       [](PlayerModel& p) -> engine::Object& {
         auto* roundabouts = Below<brelvin::RoundaboutModel>(p);
         roundabouts->Score = nullptr;
         return roundabouts->GetObject();
       },
       "brelvin::RoundaboutModel", "Score"},
      {"the configuration of the bunkers (counted on every map)",
       [](PlayerModel& p) -> engine::Object& {
         auto* bunkers = Below<brelvin::BunkerScoreModel>(p);
         bunkers->Configuration = nullptr;
         return bunkers->GetObject();
       },
       "brelvin::BunkerScoreModel", "Configuration"},
      {"the configuration of a variant's map switch (counted on every map)",
       [](PlayerModel& p) -> engine::Object& {
         auto* activation = Below<brelvin::ActivateOnMapType>(p);
         activation->Configuration = nullptr;
         return activation->GetObject();
       },
       "brelvin::ActivateOnMapType", "Configuration"},
      {"a refusal track whose own score is gone when it is wired again (its penalty lost)",
       [](PlayerModel& p) -> engine::Object& {
         brelvin::RefusalModel& refusals = *p.Refusal;
         auto* score = refusals.GetComponent<brelvin::SingleScoreModel>();
         // No flush here, unlike the next case. Destroy has to come before Validate, which looks
         // up the score again and must pass over one that is already destroyed.
         refusals.GetObject().GetScene().Destroy(*score);
         refusals.Validate();  // takes the score of its own object: there is none now
         return refusals.GetObject();
       },
       "brelvin::RefusalModel", "Score"},
      {"a score freed under the track that writes it",
       [](PlayerModel& p) -> engine::Object& {
         // Nothing assigns the link in this case: it goes dead because its target is freed. The
         // component is taken from the pool track's own object, where the score that the link
         // points to sits.
         auto& score = *p.Pool->GetComponent<brelvin::SingleScoreModel>();
         p.Pool->GetObject().GetScene().Destroy(score);
         p.Pool->GetObject().GetScene().FlushDestroyed();  // the link now reads as absent
         return p.Pool->GetObject();
       },
       "brelvin::PoolScoreModel", "Score"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, because the broken sheet cannot be used again.
    engine::Scene scene;
    engine::Object& root = scene.CreateObject("Root");
    PlayerModel& player = brelvin::BuildPlayerSheet(root, sheet_test::Layout());
    // Without this, a sheet that was faulty from the start could pass the test for the wrong
    // reason.
    EXPECT_NO_THROW(brelvin::CheckSheetLinks(root)) << "the built sheet has every link";
    const std::string object = c.forget(player).Name();
    try {
      brelvin::CheckSheetLinks(root);
      ADD_FAILURE() << "a sheet with a forgotten link was accepted";
    } catch (const brelvin::SheetLayoutError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.type));
      // The quotes make the name match as a whole, so "House 1" is not found inside "House 11".
      EXPECT_THAT(e.what(), HasSubstr("\"" + object + "\""));
      EXPECT_THAT(e.what(), HasSubstr(std::string("no ") + c.link + " link"));
    }
  }
}

}  // namespace

#ifndef NDEBUG
// Past the build, a link that is gone is not followed as a zero: the track stops on the dead link.
TEST(SheetLinksDeathTest, ATrackWhoseLinkIsGoneStopsInsteadOfScoringNothing) {
  engine::Scene scene;
  engine::Object& root = scene.CreateObject("Root");
  PlayerModel& player = brelvin::BuildPlayerSheet(root, sheet_test::Layout());
  // The sheet was complete when built, so this stands for a link lost during play, after
  // CheckSheetLinks would have run.
  player.Pool->Score = nullptr;
  // EXPECT_DEATH runs the call in a child process and matches the text it writes to stderr. This
  // process lives on, so the same sheet can serve the garland check below.
  EXPECT_DEATH(player.Pool->ComputeScore(), "target is gone");
  auto* garland = Below<brelvin::GarlandRowModel>(player);
  garland->Row = nullptr;
  EXPECT_DEATH(garland->ComputeScore(), "target is gone");
}
#endif
