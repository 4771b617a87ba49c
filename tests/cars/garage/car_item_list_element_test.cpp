// The opponents' list of an event: each element shows its opponent's car (brand logo,
// thumbnail, class badge), the rank points and the mark of an opponent who beat the player,
// also after the list recycles it for another opponent.
#include "cars/garage/car_item_list_element.h"

#include <gtest/gtest.h>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "core/injector.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_pictures.h"
#include "events/game_event_model.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/layout/collection_to_list_layout_binding.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Tier.h"

namespace {

// Logos for the brands the test names, none for the others.
class TestLogos : public CarAssetManager {
 public:
  std::string GetBrandLogo(const std::string& brandName) override {
    // The empty string stands for "no logo" and is what makes an element leave its brand picture
    // alone.
    return brandName == "Arvik" ? "Brands/Arvik" : std::string();
  }
};

class VMOpponents : public BindingContext {
 public:
  // The name given here is the path that the list's binding looks up in MakeList.
  Collection<Ptr<GameEventOpponentModel>> Opponents{this, "Opponents"};
};

Ptr<GameEventOpponentModel> Opponent(int32_t carId, int32_t rank, bool won) {
  auto o = New<GameEventOpponentModel>();
  o->CarId = carId;
  o->PotentialRank = rank;
  o->PassedWin = won;
  return o;
}

class CarItemListElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points data and cache at the temporary folder before any component is resolved, so that what
    // they write stays inside it.
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    // Clearing comes before the replacement; done afterwards, it would throw away the test logos
    // as well.
    DependencyInjector::ClearCache();
    DependencyInjector::ReplaceComponent<CarAssetManager>(New<TestLogos>());
    auto settings = DependencyInjector::Resolve<Settings>();
    // Car 7 has everything an element can show: a brand with a logo, a class and a tier. Car 8,
    // added below, keeps the fixture's values and has no logo here.
    Ptr<Cars::Car> branded = testing_upgrades::TestCar(7);
    branded->Thrift()->SetBrandName("Arvik");
    branded->SetClass(wire::CarClass::MODERN_SPORTS);
    branded->SetTier(wire::Tier::RACE);
    settings->Cars()->AddCar(branded);
    settings->Cars()->AddCar(testing_upgrades::TestCar(8));
  }
  void TearDown() override { DependencyInjector::ClearCache(); }

  // Declared ahead of the UI fixture and the scene objects, so it is destroyed after them and the
  // folder outlasts whatever may still use it.
  testing_support::TempFolder folder_;

  // A vertical list of opponents, one element 100 high in a window of `window`.
  ToolkitLayoutListDraggable* MakeList(std::vector<Ptr<GameEventOpponentModel>> opponents,
                                       float window) {
    // Replaces the model and screen of an earlier call, so a test that calls this repeatedly
    // destroys the old screen first.
    vm_ = New<VMOpponents>();
    for (auto& o : opponents) vm_->Opponents.Add(o);
    screen_ = SceneObject::Create("Screen", f_.root());
    screen_->AddComponent<DataContext>()->SetContext(vm_);
    auto o = SceneObject::Create("Opponents", screen_.get());
    // Kept inactive while it is put together, so that the list and its binding start only once the
    // element's fields, the clipping and the path are all set.
    o->SetActive(false);
    auto cell = SceneObject::Create("Opponent", o.get());
    cell->AddComponent<TkWidget>()->SetDimensions(100, 100);
    cell->AddComponent<TkCollider>();
    auto* element = cell->AddComponent<CarItemListElement>().get();
    element->brandTexture = SceneObject::Create("Brand", cell.get())->AddComponent<TkTexture>();
    // A recognisable start value: if it is still there later, the element did not touch the brand
    // picture.
    element->brandTexture->SetTexture("keep-me");
    element->thumbnailTexture =
        SceneObject::Create("Thumbnail", cell.get())->AddComponent<TkTexture>();
    element->carClassTierSprite =
        SceneObject::Create("Class", cell.get())->AddComponent<TkSprite>();
    element->carRankPoints = SceneObject::Create("Rank", cell.get())->AddComponent<TkLabel>();
    element->opponetWonGO = SceneObject::Create("Won", cell.get());
    auto* panel = o->AddComponent<TkPanel>().get();
    panel->clipping = TkClipping::soft_clip;
    panel->clip_softness = {0, 0};
    // The region is given by its centre and size. A window of 300 is centred at y = -100 and
    // reaches from 50 down to -250, so its top edge meets the top of the first 100-high element
    // and three elements fit.
    panel->SetBaseClipRegion({0, -window / 2 + 50, 100, window});
    auto* list = o->AddComponent<ToolkitLayoutListDraggable>().get();
    list->ListOrientation = ListOrientationValue::Vertical;
    o->AddComponent<CollectionToListLayoutBinding>()->path = "Opponents";
    list_object_ = o;
    o->SetActive(true);
    // One frame after activation lets the binding fill the list, so callers can ask for elements
    // straight away.
    f_.runtime().Frame();
    return list;
  }
  // Gives null when the list has no element for that index, which is normal for items scrolled far
  // out of view. Callers therefore assert before they use the result.
  static CarItemListElement* At(ToolkitLayoutListAbstract* list, int index) {
    ToolkitLayoutListsElement* e = list->GetElement(index);
    return e ? e->GameObject()->GetComponent<CarItemListElement>() : nullptr;
  }

  ui::testing::UiFixture f_;
  Ptr<VMOpponents> vm_;
  Ptr<SceneObject> screen_, list_object_;
};

TEST_F(CarItemListElementTest, EachOpponentShowsItsCarRankAndWhetherItBeatThePlayer) {
  auto* list = MakeList({Opponent(7, 345, true), Opponent(8, 120, false)}, 300);
  CarItemListElement* winner = At(list, 0);
  CarItemListElement* loser = At(list, 1);
  ASSERT_TRUE(winner && loser);
  EXPECT_EQ(winner->carRankPoints->Text(), "345");
  EXPECT_TRUE(winner->opponetWonGO->ActiveSelf());
  EXPECT_EQ(winner->brandTexture->Texture(), "Brands/Arvik");
  // The expected name comes from the same helper as the badge, so this checks that the car's tier
  // and class arrive, not how icons are named.
  EXPECT_EQ(winner->carClassTierSprite->SpriteName(),
            CarClassLevelExtensions::GetIconName(wire::Tier::RACE, wire::CarClass::MODERN_SPORTS));
  // Only checked for being set, since the name of a generated thumbnail is not fixed.
  EXPECT_FALSE(winner->thumbnailTexture->Texture().empty());
  EXPECT_EQ(loser->carRankPoints->Text(), "120");
  EXPECT_FALSE(loser->opponetWonGO->ActiveSelf());
  // A car without a logo keeps the brand picture the element had.
  EXPECT_EQ(loser->brandTexture->Texture(), "keep-me");
}

TEST_F(CarItemListElementTest, ARecycledElementShowsItsNewOpponent) {
  std::vector<Ptr<GameEventOpponentModel>> many;
  // Even indices use car 7, odd ones car 8, and the rank 1000 + i identifies the item. Only
  // opponent 30 has won, so a mark left over from another item would show.
  for (int i = 0; i < 40; ++i) many.push_back(Opponent(i % 2 ? 8 : 7, 1000 + i, i == 30));
  auto* list = MakeList(many, 300);
  // Thirty steps of 100, one element height each, bring item 30 to the top of the window. Moving
  // step by step makes the list reuse its elements along the way.
  for (int i = 0; i < 30; ++i) list->MoveList(0, 100, true);
  f_.runtime().Frame();
  CarItemListElement* element = At(list, 30);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->carRankPoints->Text(), "1030");
  EXPECT_TRUE(element->opponetWonGO->ActiveSelf());
  CarItemListElement* next = At(list, 31);
  ASSERT_NE(next, nullptr);
  // The neighbour lost, so its mark must be switched off and not merely left unset.
  EXPECT_FALSE(next->opponetWonGO->ActiveSelf());
}

// An event's opponents are looked at again on every visit: each visit's elements make their
// thumbnails, and what the elements made goes with them, so that the pictures and their atlas
// space stay as they were after the first visit however many visits follow.
TEST_F(CarItemListElementTest, VisitsAgainAndAgainKeepThePicturesWithinTheFirstVisits) {
  UiPictureAtlas& pictures = f_.resources().Pictures();
  size_t pages = 0;
  for (int visit = 0; visit < 30; ++visit) {
    auto* list = MakeList({Opponent(7, 345, true), Opponent(8, 120, false)}, 300);
    f_.Render();
    ASSERT_FALSE(At(list, 0)->thumbnailTexture->Texture().empty());
    // Two opponents with different cars make one thumbnail each. If earlier visits left theirs
    // behind, the count would grow by two per visit.
    EXPECT_EQ(pictures.RuntimePictureCount(), 2u) << "visit " << visit;
    // The first visit sets the measure for atlas pages; later visits must fit into the space it
    // freed.
    if (visit == 0) pages = pictures.Pages().size();
    EXPECT_EQ(pictures.Pages().size(), pages) << "visit " << visit;
    Destroy(screen_.get());
    // Destruction gets a frame to take effect before the pictures are counted.
    f_.runtime().Frame();
    // The fixture still holds pointers to the screen and the list at this point, so the pictures
    // must be released by the destruction itself, not by the last reference going away.
    EXPECT_EQ(pictures.RuntimePictureCount(), 0u) << "visit " << visit;
  }
}

}  // namespace
