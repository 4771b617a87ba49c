// Car-class icons: copies per pair reused across changes, the highest class alone, child
// sprites for a level, and the names of team events.
#include <gtest/gtest.h>

#include "core/injector.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "wire/Car.h"

#include "cars/bindings/car_class_bindings.h"
#include "cars/car_class_level_extensions.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_fixture.h"
#include "ui/text/localization.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/Tier.h"

namespace {

// Class names come from the English texts, read without the player's settings.
class CarClassBindingsTest : public ::testing::Test {
 protected:
  // The localization state is static and outlives a test, so the constructor sets it to known
  // values and the destructor resets it for whatever runs next.
  CarClassBindingsTest() {
    Localization::Reset();
    Localization::SetGamepadForTests(false);
    Localization::SetLanguage(Language::English);
  }
  ~CarClassBindingsTest() override {
    Localization::Reset();
    // An empty optional takes back the fixed gamepad answer, which would otherwise stay false for
    // later tests.
    Localization::SetGamepadForTests(std::nullopt);
  }
};

Ptr<wire::CarClassTier> Pair(int car_class, wire::Tier tier) {
  auto p = New<wire::CarClassTier>();
  p->SetCarClass(static_cast<wire::CarClass>(car_class));
  p->SetTier(tier);
  return p;
}

TEST_F(CarClassBindingsTest, CopiesPerPairAreReused) {
  ui::testing::UiFixture f;
  auto row = SceneObject::Create("Classes", f.root());
  auto icon = SceneObject::Create("Icon", row.get());
  icon->AddComponent<TkSprite>();
  auto* a = row->AddComponent<CarClassTiersApplier>().get();
  a->classSpriteGOPrefab = icon.get();
  a->Awake();
  // Copies are named by their position in the list, starting at "02", and not by class. The second
  // pair, class 3, therefore sits in "03", and the third, class 2, in "04".
  a->Apply({Pair(1, wire::Tier::STREET), Pair(3, wire::Tier::RACE), Pair(2, wire::Tier::STREET)});
  ASSERT_NE(row->Find("02"), nullptr);
  ASSERT_NE(row->Find("04"), nullptr);
  EXPECT_EQ(row->Find("03")->GetComponent<TkSprite>()->SpriteName(),
            CarClassIcons::GetIconName(*Pair(3, wire::Tier::RACE)));
  const int children = row->ChildCount();
  a->showOnlyHighestClass = true;
  // The same three pairs now leave one icon. Class 3 is the highest, so it moves from "03" to the
  // first copy, "02", and "03" is switched off but not destroyed, which keeps the child count the
  // same.
  a->Apply({Pair(1, wire::Tier::STREET), Pair(3, wire::Tier::RACE), Pair(2, wire::Tier::STREET)});
  EXPECT_EQ(row->ChildCount(), children);  // copies are reused
  EXPECT_TRUE(row->Find("02")->ActiveSelf());
  EXPECT_FALSE(row->Find("03")->ActiveSelf());
  EXPECT_EQ(row->Find("02")->GetComponent<TkSprite>()->SpriteName(),
            CarClassIcons::GetIconName(*Pair(3, wire::Tier::RACE)));
  // Searching backwards from position 0 can match only at the front, so this tests how the name
  // starts. The next check takes the last five characters, the length of "-race".
  EXPECT_EQ(CarClassIcons::GetIconName(*Pair(3, wire::Tier::RACE)).rfind("Class_", 0), 0u);
  EXPECT_EQ(CarClassIcons::GetIconName(*Pair(3, wire::Tier::RACE))
                .substr(CarClassIcons::GetIconName(*Pair(3, wire::Tier::RACE)).size() - 5),
            "-race");
}

TEST_F(CarClassBindingsTest, LevelIconsOnChildSpritesAndEventNames) {
  ui::testing::UiFixture f;
  auto row = SceneObject::Create("Level", f.root());
  // The applier works on sprites that are already there. Those with an index below the number of
  // pairs are switched on and the rest off; with two pairs, for example, children 0 and 1 would
  // show.
  for (int i = 0; i < 6; ++i) SceneObject::Create("S", row.get())->AddComponent<TkSprite>();
  auto* a = row->AddComponent<CarClassLevelApplier>().get();
  a->Apply(wire::CarClassLevel::B_B1);
  const size_t pairs = CarClassIcons::Pairs(wire::CarClassLevel::B_B1).size();
  ASSERT_GT(pairs, 0u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(row->Child(i)->ActiveSelf(), static_cast<size_t>(i) < pairs) << i;
  }
  // The children were all created as "S", so finding "Class_0" proves that the applier renames the
  // ones it uses.
  EXPECT_NE(row->Find("Class_0"), nullptr);
  // Without a level the children stay as they are.
  a->Apply(std::nullopt);
  EXPECT_NE(row->Find("Class_0"), nullptr);
  EXPECT_EQ(CarClassIcons::GetTeamEventName({}), "");
  EXPECT_EQ(CarClassIcons::GetCarClasses({}), "");
  const auto two =
      std::vector<Ptr<wire::CarClassTier>>{Pair(1, wire::Tier::STREET), Pair(2, wire::Tier::RACE)};
  // The class name comes from the localized texts, so only what follows it is checked: a space,
  // the tier, and the comma before the second pair.
  EXPECT_NE(CarClassIcons::GetCarClasses(two).find(" STREET, "), std::string::npos);
}

class VMEvent : public BindingContext {
 public:
  // The text is the name that a binding's path is matched with, so it must equal the "Classes" set
  // as path below.
  Property<CarClassTierList> Classes{this, "Classes"};
};

TEST_F(CarClassBindingsTest, TheViewModelsListIsLeftWhole) {
  ui::testing::UiFixture f;
  auto vm = New<VMEvent>();
  auto list = New<List<Ptr<wire::CarClassTier>>>();
  list->Add(Pair(1, wire::Tier::STREET));
  list->Add(Pair(3, wire::Tier::RACE));
  vm->Classes.Set(list);
  auto screen = SceneObject::Create("Screen", f.root());
  // The context sits on the parent object, and the binding on the row below finds it from there.
  screen->AddComponent<DataContext>()->SetContext(vm);
  auto row = SceneObject::Create("Classes", screen.get());
  auto icon = SceneObject::Create("Icon", row.get());
  icon->AddComponent<TkSprite>();
  auto* b = row->AddComponent<CarClassTierKeysListBinding>().get();
  b->classSpriteGOPrefab = icon.get();
  b->showOnlyHighestClass = true;
  b->path = "Classes";
  b->UpdateBinding();
  // Picking the highest class must not remove pairs from this list: it belongs to the view model,
  // and dropping the street pair would change the event for its other readers.
  EXPECT_EQ(list->size(), 2u);
  ASSERT_NE(row->Find("02"), nullptr);
  // This row has been filled only once, with the flag already set, so a second copy was never
  // made. In the first test it existed and was merely hidden.
  EXPECT_EQ(row->Find("03"), nullptr);
}

class VMTeamEvent : public BindingContext {
 public:
  Property<CarClassTierList> Classes{this, "Classes"};
  Property<int> CarId{this, "CarId"};
};

TEST_F(CarClassBindingsTest, TeamEventBadgeShowsOneClassIcon) {
  ui::testing::UiFixture f;
  auto vm = New<VMTeamEvent>();
  auto list = New<List<Ptr<wire::CarClassTier>>>();
  list->Add(Pair(2, wire::Tier::STREET));
  vm->Classes.Set(list);
  auto badge = SceneObject::Create("Badge", f.root());
  badge->AddComponent<DataContext>()->SetContext(vm);
  auto* b = badge->AddComponent<TeamEventIconBinding>().get();
  std::vector<SceneObject*> icons;
  // The slots must be listed in the numeric order of the class levels, because the level is used
  // below as an index into the icons. In another order the check would look at the wrong icon.
  for (auto* slot : {&b->iconD, &b->iconC, &b->iconB, &b->iconB1, &b->iconAA1, &b->iconRaceDC,
                     &b->iconRaceBB1, &b->iconRaceAA1S, &b->iconRaceS1}) {
    icons.push_back(SceneObject::Create("Icon", badge.get()).get());
    *slot = icons.back();
  }
  b->path = "Classes";
  b->pathCarId = "CarId";
  // CarId has not been set yet, so the badge goes by the class list.
  b->UpdateBinding();
  int shown = 0;
  // A visible icon adds 1 and a hidden one 0, so the sum is the number of icons on show.
  for (auto* i : icons) shown += i->ActiveSelf();
  EXPECT_EQ(shown, 1);
  const int level = static_cast<int>(CarClassLevelExtensions::ToCarClassLevel(*(*list)[0]));
  EXPECT_TRUE(icons[static_cast<size_t>(level)]->ActiveSelf());
  // A one-car event shows the brand instead: the car's logo.
  auto settings = New<Settings>();
  auto model = New<wire::Car>();
  model->SetId(12);
  model->SetBrandName("Arvik");
  settings->Cars()->AddCar(New<Cars::Car>(model));
  // The settings have to be in the injector before CarId is set, because the change refreshes the
  // badge at once and the car is looked up then.
  DependencyInjector::ReplaceComponent<Settings>(settings);
  auto brand = SceneObject::Create("Brand", badge.get());
  // The first update ran without the brand slots. They need to be in place before CarId changes,
  // since no further UpdateBinding call follows.
  b->iconBrand = brand.get();
  b->brandTexture = brand->AddComponent<TkTexture>().get();
  vm->CarId.Set(12);
  for (auto* i : icons) EXPECT_FALSE(i->ActiveSelf());
  EXPECT_TRUE(brand->ActiveSelf());
  EXPECT_EQ(b->brandTexture->Texture(), "sprites/Brands/Arvik");
  vm->CarId.Set(13);  // not in the catalogue: nothing shows
  EXPECT_FALSE(brand->ActiveSelf());
  // The injector is shared between tests; without this, later ones would get these settings with
  // car 12 as the only one added.
  DependencyInjector::ClearCache();
}

}  // namespace
