/*
 * Checks the views of the score sheet by building each one by hand, binding it to a model of the
 * player's sheet and comparing the texts, images and model values after a change. The estate and
 * park tests follow a provisional tick through its life: a model or view sets it, then ResetTemp
 * takes it back or ValidateTemp makes it real. The town title tests run in both directions, from
 * typed text to the model and from the model to the field, and on through saving and loading. In
 * the helpers, a view's parts are assigned before SetModel, and a frame is run where a test needs
 * the view started or redrawn.
 */
#include "core/models/CheckableValue.h"
#include "core/models/ModelBase.h"
#include "core/persistence/PersistenceService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "game/scoring/CityTitleController.h"
#include "game/scoring/CityTitleModel.h"
#include "game/scoring/IToggleModel.h"
#include "game/scoring/LandscaperController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/LandscaperRowScoreController.h"
#include "game/scoring/NotSupportedError.h"
#include "game/scoring/RealEstateCheckController.h"
#include "game/scoring/RealEstateCheckModel.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/TempCheckController.h"
#include "game/scoring/ToggleButtonController.h"
#include "tests/game/scoreviews/ScoreViewsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::CheckableValue;
using brelvin::MapType;

class SheetScoreViews : public scoreviews_test::ScoreViewsTest {
 protected:
  // The size is part of the object's path: Type(4) looks up "RealEstate/RealEstate 4".
  brelvin::RealEstateTypeModel& Type(int size) const {
    return Model<brelvin::RealEstateTypeModel>("RealEstate/RealEstate " + std::to_string(size));
  }
  // Copies the value of each box, ticks and provisional marks included, so a ladder taken earlier
  // stays unchanged and can be compared with a later one in a single step.
  static std::vector<CheckableValue> Ladder(const brelvin::RealEstateTypeModel& type) {
    std::vector<CheckableValue> out;
    for (const auto* box : type.RealEstateChecks) out.push_back(box->CheckableValue());
    return out;
  }
  // The size sets the position, so views of different sizes can share the canvas: size 3 sits at x
  // = 10 and size 4 at x = 80. At 60 units wide they leave a gap of 10, which the drag test
  // crosses. The object's name also carries the size, and tests use it as a path.
  brelvin::RealEstateTypeContoller& BuildTypeView(brelvin::RealEstateTypeModel& type) {
    engine::Object& o = Pressable("EstateSize " + std::to_string(type.Size), {60, 60});
    o.Rect().SetAnchoredPosition({-200 + 70.0f * static_cast<float>(type.Size), 0});
    auto& view = o.AddComponent<brelvin::RealEstateTypeContoller>();
    view.CountText = &o.AddChild("Count").AddComponent<engine::Text>();
    view.SetModel(&type);
    return view;
  }
  brelvin::LandscaperModel& Street(int row) const {
    return Model<brelvin::LandscaperModel>("Parks/Parks " + std::to_string(row));
  }
  // One entry per slot, the locked last one included. A provisional tick counts as ticked here;
  // Provisional tells it from a real one.
  static std::vector<bool> Ticks(const brelvin::LandscaperModel& street) {
    std::vector<bool> out;
    for (std::size_t i = 0; i < street.Values().Count(); ++i) out.push_back(street.Values()[i].IsChecked);
    return out;
  }
  static std::vector<bool> Provisional(const brelvin::LandscaperModel& street) {
    std::vector<bool> out;
    for (std::size_t i = 0; i < street.Values().Count(); ++i) out.push_back(street.Values()[i].IsTemporary);
    return out;
  }
  // Checks starts as an empty container. The view fills it with one child per tick, which is what
  // the tests count and measure.
  brelvin::LandscaperController& BuildParkView(brelvin::LandscaperModel& street) {
    engine::Object& o = Pressable("Parks view", {200, 30});
    auto& view = o.AddComponent<brelvin::LandscaperController>();
    view.Checks = &o.AddChild("Checks");
    view.SetModel(&street);
    return view;
  }
};

TEST_F(SheetScoreViews, TheEstateSizeViewShowsItsCountOnceTheSheetIsScored) {
  auto& view = BuildTypeView(Type(3));
  app->Frame();
  EXPECT_EQ(view.CountText->GetText(), "0");
  // Three houses between fences: one estate of 3.
  auto& street = *player->Locations->Rows[0];
  // Locations 0, 1 and 2 get the numbers 1, 2 and 3, and the fence after the third closes the
  // estate at exactly three houses.
  for (int i = 0; i < 3; ++i) street.GetLocation(i)->SetStreetNumber(i + 1);
  street.GetLocation(2)->Fence()->SetIsSet(true);
  app->Advance(1);
  // The count moves when the sheet is scored, so the test asks for it explicitly before reading
  // the total and the text.
  player->ComputeAllScores();
  EXPECT_EQ(Type(3).Total, 1);
  EXPECT_EQ(view.CountText->GetText(), "1");
}

TEST_F(SheetScoreViews, AProvisionalTickIsUndoneExactlyOrConfirmedWithoutItsMark) {
  auto& type = Type(4);
  auto& view = BuildTypeView(type);
  type.Add();  // one real tick first
  const auto before = Ladder(type);
  // The real tick holds box 0, so the provisional one has to land in box 1.
  ASSERT_TRUE(type.SetTemporaryNextAvailable());
  EXPECT_TRUE(type.RealEstateChecks[1]->CheckableValue().IsTemporary);
  view.ResetTemp();
  EXPECT_EQ(Ladder(type), before) << "the ladder as it was, real tick included";

  ASSERT_TRUE(type.SetTemporaryNextAvailable());
  view.ValidateTemp();
  auto expected = before;
  expected[1].IsChecked = true;
  EXPECT_EQ(Ladder(type), expected) << "the tick stays, only its provisional mark goes";
  // Resetting after a confirmation shows that the mark is really gone: had it stayed, this call
  // would remove the tick again.
  view.ResetTemp();
  EXPECT_EQ(Ladder(type), expected) << "a confirmed tick is not provisional any more";
}

TEST_F(SheetScoreViews, TheBoxViewTicksFaintlyWhileProvisionalAndShowsTheBulletOnTheZombieMapOnly) {
  auto& type = Type(3);
  auto* box = type.RealEstateChecks[2];
  // The bullet has to be there to begin with, or a hidden image on the other maps would prove
  // nothing.
  ASSERT_TRUE(box->HasBullet());
  engine::Object& o = canvas->AddChild("Box");
  auto& view = o.AddComponent<brelvin::RealEstateCheckController>();
  view.GameConfiguration = &Configuration();
  view.CheckImage = &o.AddChild("Check").AddComponent<engine::Image>();
  view.BulletImage = &o.AddChild("Bullet").AddComponent<engine::Image>();
  view.SetModel(box);
  app->Frame();
  for (MapType map : {MapType::Standard, MapType::EasterEggHunt, MapType::Doomsday, MapType::Zombie,
                      MapType::IceCreamTruck, MapType::Halloween, MapType::Winter}) {
    SCOPED_TRACE(static_cast<int>(map));
    SelectMap(map);
    EXPECT_EQ(view.BulletImage->Enabled(), map == MapType::Zombie);
  }
  SelectMap(MapType::Zombie);
  // The Zombie map is selected first, so the image can only disappear because the box lost its
  // bullet.
  box->SetHasBullet(false);
  EXPECT_FALSE(view.BulletImage->Enabled());

  EXPECT_FALSE(view.CheckImage->Enabled());
  // This is a copy; changing it does nothing until SetCheckableValue writes it back, which is also
  // what makes the view redraw.
  CheckableValue value = box->CheckableValue();
  value.IsChecked = true;
  value.IsTemporary = true;
  box->SetCheckableValue(value);
  EXPECT_TRUE(view.CheckImage->Enabled());
  EXPECT_LT(view.CheckImage->Alpha(), 1);
  value.IsTemporary = false;
  box->SetCheckableValue(value);
  EXPECT_EQ(view.CheckImage->Alpha(), 1);
}

TEST_F(SheetScoreViews, AnEstateSizeIsPickedByAPressOrADragThatEntersItButNotByAHover) {
  auto& three = BuildTypeView(Type(3));
  auto& four = BuildTypeView(Type(4));
  app->Frame();
  // Both views write into one list, so the test sees the order as well as the number of calls: for
  // each pick, the event comes before the stream.
  std::vector<std::string> order;
  (void)three.Selected.Add([&](brelvin::RealEstateTypeContoller&) { order.push_back("3 event"); });
  (void)four.Selected.Add([&](brelvin::RealEstateTypeContoller&) { order.push_back("4 event"); });
  auto s3 = three.SelectedObservable().Subscribe([&](const brelvin::SelectionEventData& e) {
    EXPECT_EQ(e.Sender(), &three);
    order.push_back("3 stream");
  });
  auto s4 = four.SelectedObservable().Subscribe(
      [&](const brelvin::SelectionEventData&) { order.push_back("4 stream"); });

  app->MoveTo(app->CenterOf("Canvas/EstateSize 3"));
  app->MoveTo(app->CenterOf("Canvas/EstateSize 4"));
  EXPECT_TRUE(order.empty()) << "entering without a held button picks nothing";

  // Press holds the button down. The pick happens at once, and the move that follows is a drag, so
  // entering the second view picks it too. The release at the end adds nothing: the list stays at
  // four entries.
  app->Press("Canvas/EstateSize 3");
  EXPECT_EQ(order, (std::vector<std::string>{"3 event", "3 stream"}));
  app->MoveTo(app->CenterOf("Canvas/EstateSize 4"));
  app->ReleaseAt(app->CenterOf("Canvas/EstateSize 4"));
  EXPECT_EQ(order, (std::vector<std::string>{"3 event", "3 stream", "4 event", "4 stream"}));

  // This view offers selection only; the other parts of the interface throw instead of returning
  // an empty result.
  EXPECT_THROW(three.OpenedObservable(), brelvin::NotSupportedError);
  EXPECT_THROW(three.SelectionIndicatorRect(), brelvin::NotSupportedError);
  EXPECT_THROW(three.SelectionPanelRect(), brelvin::NotSupportedError);
}

TEST_F(SheetScoreViews, TheProvisionalParkTakesTheFirstFreeSlotOnceAndIsUndoneOrConfirmed) {
  auto& street = Street(0);  // 0, 2, 4, [10 locked]
  auto& view = BuildParkView(street);
  street.Add();
  const auto ticked = Ticks(street);
  // The single Add ticked slot 0, which leaves slot 1 as the first free one.
  ASSERT_EQ(ticked, (std::vector<bool>{true, false, false, false}));
  view.SelectFirstUnchecked();
  EXPECT_EQ(Ticks(street), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Provisional(street), (std::vector<bool>{false, true, false, false}));
  // A second request must not move on to slot 2 while slot 1 is still provisional.
  view.SelectFirstUnchecked();
  EXPECT_EQ(Ticks(street), (std::vector<bool>{true, true, false, false})) << "still one provisional slot";
  view.ResetTemp();
  EXPECT_EQ(Ticks(street), ticked);
  EXPECT_EQ(Provisional(street), (std::vector<bool>(4, false)));
  // The reset freed slot 1 again, so the same slot is chosen and this time confirmed: its tick
  // stays and its mark goes.
  view.SelectFirstUnchecked();
  view.ValidateTemp();
  EXPECT_EQ(Ticks(street), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Provisional(street), (std::vector<bool>(4, false)));
}

TEST_F(SheetScoreViews, AFullStreetGetsNoProvisionalPark) {
  auto& street = Street(0);
  auto& view = BuildParkView(street);
  // Three slots are open, so the last two calls find no room and must leave the locked box alone.
  for (int i = 0; i < 5; ++i) street.Add();
  const auto full = Ticks(street);
  ASSERT_EQ(full, (std::vector<bool>{true, true, true, false})) << "only the locked box is left";
  view.SelectFirstUnchecked();
  EXPECT_EQ(Ticks(street), full);
  EXPECT_EQ(Provisional(street), (std::vector<bool>(4, false)));
  app->Frame();
  EXPECT_EQ(view.Checks->ChildCount(), 3u);
}

TEST_F(SheetScoreViews, TheParkTicksSitOneSlotApartAndTheProvisionalOneIsFainter) {
  auto& street = Street(2);  // six slots
  auto& view = BuildParkView(street);
  // Slots 0 to 2 get real ticks, so the provisional one falls in slot 3 and is drawn at 3 * 30 =
  // 90.
  for (int i = 0; i < 3; ++i) street.Add();
  view.SelectFirstUnchecked();  // slot 3
  app->Frame();
  std::vector<float> xs;
  std::vector<float> alphas;
  for (const auto& tick : view.Checks->Children()) {
    // A redraw can leave old ticks in the list while they wait to be destroyed; they are not part
    // of the picture.
    if (tick->IsDestroying()) continue;
    xs.push_back(tick->Rect().AnchoredPosition().x);
    alphas.push_back(tick->GetComponent<engine::Image>()->GetColor().a);
  }
  EXPECT_EQ(xs, (std::vector<float>{0, 30, 60, 90}));
  EXPECT_EQ(alphas, (std::vector<float>{1, 1, 1, 0.7f}));
  view.ValidateTemp();
  app->Frame();
  EXPECT_EQ(view.Checks->ChildCount(), 4u) << "redrawn, not added to";
  EXPECT_EQ(view.Checks->Child(3).GetComponent<engine::Image>()->GetColor().a, 1);
}

TEST_F(SheetScoreViews, TheParkRowScoreShowsTheStreetsValue) {
  auto& street = Street(1);  // 0, 2, 4, 6, [14]
  engine::Object& o = canvas->AddChild("Parks score");
  auto& view = o.AddComponent<brelvin::LandscaperRowScoreController>();
  view.ScoreField = &o.AddComponent<engine::Text>();
  view.SetModel(&street);
  // The score is the value of the first slot without a tick: no tick gives 0, two ticks give the
  // third value, 4. Once the four open slots are ticked, that slot is the locked one, worth 14,
  // and further calls change nothing.
  EXPECT_EQ(view.ScoreField->GetText(), "0");
  street.Add();
  street.Add();
  EXPECT_EQ(view.ScoreField->GetText(), "4");
  for (int i = 0; i < 5; ++i) street.Add();
  EXPECT_EQ(view.ScoreField->GetText(), "14") << "a full street keeps its locked top value";
}

TEST_F(SheetScoreViews, ATempTickShowsWhatTheLayoutSays) {
  for (bool checked : {false, true}) {
    engine::Object& o = canvas->AddChild("Tick");
    auto& view = o.AddComponent<brelvin::TempCheckController>();
    view.CheckImage = &o.AddComponent<engine::Image>();
    // Set before the first frame, since the view has no model and takes its state from this field.
    view.IsChecked = checked;
    app->Frame();
    EXPECT_EQ(view.CheckImage->Enabled(), checked);
  }
}

// A minimal model for the button. SetProperty stores the value and announces it under the name
// "IsPushed", which lets the view follow without a frame in between.
class Toggle : public brelvin::ModelBase, public brelvin::IToggleModel {
 public:
  bool IsPushed() const override { return _pushed; }
  void SetIsPushed(bool value) override { SetProperty(_pushed, value, "IsPushed"); }

 private:
  bool _pushed = false;
};

TEST_F(SheetScoreViews, AToggleButtonFlipsItsModelAndFadesWhileReleased) {
  engine::Object& o = Pressable("Toggle", {60, 60});
  auto& toggle = o.AddComponent<Toggle>();
  auto& view = o.AddComponent<brelvin::ToggleButtonController>();
  view.CanvasGroup = &o.AddComponent<engine::CanvasGroup>();
  // The cast hands over the interface alone, so the view is tested against IToggleModel and not
  // against this class.
  view.SetModel(static_cast<brelvin::IToggleModel*>(&toggle));
  app->Frame();
  EXPECT_FLOAT_EQ(view.CanvasGroup->Alpha(), 0.7f);
  // No frame runs between the push and the checks: the model and the alpha have to change within
  // the call.
  view.OnPushed();
  EXPECT_TRUE(toggle.IsPushed());
  EXPECT_FLOAT_EQ(view.CanvasGroup->Alpha(), 1);
  view.OnPushed();
  EXPECT_FLOAT_EQ(view.CanvasGroup->Alpha(), 0.7f);
}

}  // namespace

namespace {

using scoreviews_test::ScoreViewsTest;

// Holds the title model of the player's sheet and builds a field for it, editable or read-only as
// the test asks.
class CityTitle : public ScoreViewsTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the lookup below starts from the player it
    // provides.
    ScoreViewsTest::SetUp();
    model = player->GetObject()
                .Find(brelvin::CityTitleModel::ObjectName)
                ->GetComponent<brelvin::CityTitleModel>();
    ASSERT_NE(model, nullptr);
  }
  // A map in its design units, drawn at half size, with the field on it.
  brelvin::CityTitleController& BuildField(bool readOnly) {
    engine::Object& map = canvas->AddChild("Map");
    map.Rect().SetSizeDelta({1400, 700});
    // At half scale the field's 240 by 36 units take up 120 by 18 on the canvas, so clicks and
    // clipping are tested under a scaled parent.
    map.Rect().SetLocalScale(0.5f);
    engine::Object& field = map.AddChild("CityTitle");
    field.Rect().SetSizeDelta({240, 36});
    // Cuts the text at the field's edge; without it a long name would be drawn across the map.
    field.AddComponent<engine::RectMask>();
    field.AddComponent<engine::Image>().SetColor({1, 1, 1, 1});
    auto& input = field.AddComponent<engine::InputField>();
    engine::Object& label = field.AddChild("Text");
    label.Rect().StretchToParent();
    auto& text = label.AddComponent<engine::Text>();
    text.SetFontSize(20);
    text.SetColor({0, 0, 0, 1});
    // The label covers the whole field and would otherwise catch the click meant for it.
    text.SetRaycastTarget(false);
    input.SetTextComponent(&text);
    auto& view = map.AddComponent<brelvin::CityTitleController>();
    view.IsReadOnly = readOnly;
    view.CityTitleModel = model;
    view.InputField = &input;
    view.FieldTransform = &field.Rect();
    // The view is bound to the configuration, with the title model given as a separate field. It
    // therefore follows two sources: the selected map for its place and the model for its text.
    view.SetModel(&Configuration());
    app->Frame();
    return view;
  }
  // A read-only field cannot take the focus, so focus is required only when the field is
  // interactable. The text is sent in both cases, which lets a test show that it has no effect. A
  // failed assertion here leaves this helper, not the calling test.
  void Type(const std::string& text) {
    app->Click("Canvas/Map/CityTitle");
    auto* input = app->Find("Canvas/Map/CityTitle").GetComponent<engine::InputField>();
    if (input->Interactable()) {
      ASSERT_TRUE(input->IsFocused());
    }
    app->Platform().TypeText(text);
    app->Frame();
  }

  // Belongs to the player's sheet; null until SetUp has found it.
  brelvin::CityTitleModel* model = nullptr;
};

TEST_F(CityTitle, TypingNamesTheTownAndTheFieldFollowsTheName) {
  auto& view = BuildField(false);
  Type("Brelvin-sur-Mer");
  EXPECT_EQ(model->Title(), "Brelvin-sur-Mer");
  model->SetTitle("Port Neuf");
  EXPECT_EQ(view.InputField->GetText(), "Port Neuf");
  player->ResetAllData();
  EXPECT_EQ(model->Title(), "");
  EXPECT_EQ(view.InputField->GetText(), "") << "a new game empties the field";
}

TEST_F(CityTitle, AReadOnlyFieldShowsTheNameButTypingChangesNothing) {
  // The name is set before the view exists, so the field has to pick it up on binding, not from a
  // later change.
  model->SetTitle("Hameau");
  auto& view = BuildField(true);
  EXPECT_EQ(view.InputField->GetText(), "Hameau");
  Type("X");
  EXPECT_EQ(model->Title(), "Hameau");
  view.InputField->SetText("Y");  // even a change that reaches the field is not written
  EXPECT_EQ(model->Title(), "Hameau");
}

TEST_F(CityTitle, TheFieldSitsWhereEachMapPrintsTheTitleTurnedAsTheMapTurnsIt) {
  auto& view = BuildField(false);
  auto& configuration = Configuration();
  // Walks the configuration by index, so each map listed there is checked without being named
  // here.
  for (std::size_t i = 0; i < configuration.MapConfigurations.size(); ++i) {
    SCOPED_TRACE(configuration.MapConfigurations[i]->Name);
    configuration.SetSelectedIndex(static_cast<int>(i));
    const auto* map = configuration.SelectedMap();
    EXPECT_EQ(view.FieldTransform->AnchoredPosition(), map->CityTitlePosition);
    EXPECT_EQ(view.FieldTransform->Rotation(), map->CityTitleOrientation);
  }
}

// Whatever the name, it is kept exactly, saved and loaded exactly, and drawn inside its field only.
TEST_F(CityTitle, AnyNameIsKeptSavedAndLoadedExactlyAndDrawnInsideItsField) {
  struct Case {
    const char* name;
    std::string title;
    bool typed;  // typed by the player; otherwise it came from elsewhere (a save file)
    // Empty means that the field shows the title unchanged.
    std::string shown;
  };
  std::string longName;
  // Repeats the alphabet up to 10,000 characters, far more than the field can show, so the
  // clipping is really put to work.
  for (int i = 0; i < 10000; ++i) longName += static_cast<char>('a' + i % 26);
  // The control case gives its length explicitly: 5 letters, 5 control characters and 4 more for "
  // fin" make 14. It goes in through SetTitle, because typing would drop those characters.
  const std::vector<Case> cases = {
      {"10,000 characters", longName, true, longName},
      {"emoji",
       "\xF0\x9F\x8F\xA0\xF0\x9F\x8C\xB3 Ville "
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
       true, ""},
      {"right to left", "\xD7\xA2\xD7\x99\xD7\xA8 \xD9\x85\xD8\xAF\xD9\x8A\xD9\x86\xD8\xA9 \xE2\x80\x8F",
       true, ""},
      // The field draws no control character; the name keeps them.
      {"control characters", std::string("Ville\x01\t\n\r\x7F fin", 14), false, "Ville fin"},
  };
  auto& view = BuildField(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the field, so typing starts from nothing and not after the previous case's name.
    model->SetTitle("");
    if (c.typed)
      Type(c.title);
    else
      model->SetTitle(c.title);
    // The picture and the saved file below mean nothing if the name is already wrong, so the test
    // stops here.
    ASSERT_EQ(model->Title(), c.title);
    EXPECT_EQ(view.InputField->GetText(), c.shown.empty() ? c.title : c.shown);
    app->Frame();

    // Drawn inside the field: outside it, the frame is as it is without the name.
    const engine::Rect field = view.FieldTransform->WorldRect();
    const auto picture = app->Render();
    model->SetTitle("");
    app->Frame();
    const auto blank = app->Render();
    const int h = picture.Height();
    // The field's rectangle is measured from the bottom, the picture's rows from the top. In a
    // picture 600 high, a field at y = 400 with height 18 starts at row 600 - 418 = 182.
    const int top = h - static_cast<int>(field.y + field.height);
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        // One extra pixel on each side allows for the fractions lost when the edges are cut to
        // whole numbers.
        const bool inside = x >= static_cast<int>(field.x) - 1 &&
                            x <= static_cast<int>(field.x + field.width) + 1 && y >= top - 1 &&
                            y <= top + static_cast<int>(field.height) + 1;
        if (!inside && !(picture.Pixel(x, y) == blank.Pixel(x, y))) ++differing;
      }
    EXPECT_EQ(differing, 0) << "the name overflows its field";

    // Saved, and read back into a fresh sheet.
    model->SetTitle(c.title);
    player->SetDataFolder(app->DataPath());
    player->SaveAll();
    // A second sheet reading the same folder shows that the name comes from the saved data and not
    // from the model still in memory.
    engine::Object& other = app->Scene().CreateObject("Other");
    auto& restored = brelvin::BuildPlayerSheet(other, sheet_test::Layout());
    restored.SetDataFolder(app->DataPath());
    restored.LoadAllData();
    const auto* back = restored.GetObject()
                           .Find(brelvin::CityTitleModel::ObjectName)
                           ->GetComponent<brelvin::CityTitleModel>();
    EXPECT_EQ(back->Title(), c.title);
    // Removed before the next case, which builds its own sheet under the same name.
    app->Scene().Destroy(other);
    app->Frame();
  }
}

TEST_F(CityTitle, TypedControlCharactersAreDroppedByTheField) {
  BuildField(false);
  // The literal is split because a hex escape takes in as many hex digits as follow, and "c" is
  // one. The length 5 counts A, b, the two control characters and c; the field lets only the three
  // letters through.
  Type(
      std::string("Ab\x01\x7F"
                  "c",
                  5));
  EXPECT_EQ(model->Title(), "Abc");
}

}  // namespace
