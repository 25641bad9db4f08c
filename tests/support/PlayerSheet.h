#pragma once

#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/PlayerSheetFactory.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapType.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayout.h"
#include "game/sheet/SheetLayoutFile.h"
#include "tests/support/TestRecords.h"

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testing_support {

inline std::filesystem::path LayoutDir() {
  return std::filesystem::path(engine::Resources::DefaultAssetsRoot()) / "layout";
}

// The layout is read once: every test builds its sheet from the same data the app uses.
inline const brelvin::SheetLayout& Layout() {
  static const brelvin::SheetLayout layout = brelvin::LoadSheetLayout(LayoutDir());
  return layout;
}

// The player's whole sheet of models, built from the app's layout data as the app builds it, and what the
// fixtures that test on it ask of it: a street, a house, the map, a model by its path below the player.
// Header only: the programs that include it link the game.
class PlayerSheet {
 public:
  // Registers the save records in the scene's app, as the app does at start-up, then builds the sheet
  // below a new object of that name.
  engine::Object& BuildSheet(engine::Scene& scene, const std::string& objectName) {
    RegisterTestRecords(scene.Context());
    engine::Object& object = scene.CreateObject(objectName);
    player = &brelvin::BuildPlayerSheet(object, Layout());
    return object;
  }

  brelvin::LocationRowModel& Street(int row) const {
    return *player->Locations->Rows[static_cast<std::size_t>(row)];
  }
  brelvin::LocationModel& House(int row, int index) const { return *Street(row).GetLocation(index); }
  brelvin::GameConfigurationModel& Configuration() const {
    return *player->GetObject()
                .Find(Layout().ConfigurationObjectName)
                ->GetComponent<brelvin::GameConfigurationModel>();
  }
  // Selects the first map of that type, as the set-up screen does; a sheet without one fails the test.
  void SelectMap(brelvin::MapType type) const {
    auto& configuration = Configuration();
    for (std::size_t i = 0; i < configuration.MapConfigurations.size(); ++i)
      if (configuration.MapConfigurations[i]->Type() == type) {
        configuration.SetSelectedIndex(static_cast<int>(i));
        break;
      }
    const brelvin::MapConfigurationModel* selected = configuration.SelectedMap();
    if (!selected || selected->Type() != type) throw std::logic_error("no map of that type");
  }
  // The model of type T on the object at `path` below the player; a missing one fails the test.
  template <typename T>
  T& Model(const std::string& path) const {
    engine::Object* object = player->GetObject().Find(path);
    if (!object) throw std::logic_error("no object '" + path + "' below the player");
    T* model = object->GetComponent<T>();
    if (!model) throw std::logic_error("no such model on '" + path + "'");
    return *model;
  }

  // A street as the player reads it, written into street `row` from its left end: numbers, "." empty, "b"
  // after a bis copy, "p" after a penalty-free one, "R" a roundabout, "Z" an overrun house, "|" after a house
  // whose right fence is drawn, and one house in brackets, whose index is returned (-1 without one).
  int WriteStreet(int row, const std::string& text) const {
    std::istringstream in(text);
    std::string token;
    int i = 0, target = -1;
    while (in >> token) {
      brelvin::LocationModel& house = House(row, i);
      if (token.front() == '[') {
        target = i;
        token = token.substr(1, token.size() - 2);
      }
      ++i;
      if (!token.empty() && token.back() == '|') {
        house.Fence()->SetIsSet(true);
        token.pop_back();
      }
      if (token == "." || token.empty()) continue;
      if (token == "R") {
        house.SetIsRoundabout(true);
        continue;
      }
      if (token == "Z") {
        house.SetIsInfested(true);
        continue;
      }
      const bool penaltyFree = token.back() == 'p';
      if (penaltyFree) token.pop_back();
      const bool bis = token.back() == 'b';
      if (bis) token.pop_back();
      house.SetStreetNumber(std::stoi(token));
      house.SetIsBis(bis || penaltyFree);
      house.SetBisPenaltyFree(penaltyFree);
    }
    return target;
  }

  brelvin::PlayerModel* player = nullptr;
};

}  // namespace testing_support
