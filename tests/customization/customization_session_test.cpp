// The customization session against a recording client: priced actions of every edit, the
// purchase request and its failure, drafts written, replayed and dropped, and the offline
// substitute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_generator.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "customization/car_customization_applier_editable.h"
#include "customization/customization_manager.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "offline/garage/offline_customization_manager.h"
#include "support/source_dir.h"
#include "upgrades/garage_fixture.h"
#include "wire/Car.h"
#include "wire/CarCustomizationDraftData.h"
#include "wire/Coupon.h"
#include "wire/Customization.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/CustomizeRequest.h"
#include "wire/CustomizeResponse.h"
#include "wire/PlayerCars.h"
#include "wire/Pricelist.h"
#include "wire/ResponseError.h"
#include "wire/Rims.h"
#include "wire/SyncResponse.h"
#include "wire/Underglow.h"
#include "wire/network_common_constants.h"

using wire::CarPart;
using wire::CustomizationVariant;
using wire::DecalView;
using wire::PaintFinishType;

namespace {

using testing_support::SourceDir;

Ptr<wire::Price> Premium(int amount) {
  auto p = New<wire::Price>();
  p->SetPremiumAmount(amount);
  return p;
}

Ptr<wire::Price> Funds(int amount) {
  auto p = New<wire::Price>();
  p->SetAmount(amount);
  return p;
}

// A car whose catalogue prices hood and whole-car paint, two decals, one rim and the underglow.
class SessionTest : public testing_garage::GarageTest {
 protected:
  static constexpr int kDecal = 1, kOtherDecal = 2, kRim = 5;

  void SetUp() override {
    GarageTest::SetUp();
    Resources::SetRoot(SourceDir() + "/assets");
    Resources::ClearCache();
    CarContent::Install();
    auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
    prices->Set(11, Premium(10));  // whole car, gloss
    prices->Set(12, Premium(20));  // whole car, matte
    prices->Set(13, Premium(5));   // hood, matte
    prices->Set(21, Funds(100));   // decal
    prices->Set(22, Funds(50));    // its colour
    prices->Set(31, Premium(7));   // rim
    prices->Set(32, Premium(3));   // rim colour
    prices->Set(41, Premium(15));  // underglow
    settings_->UpdateCarPriceList(prices);
    auto catalogue = New<wire::Customizations>();
    catalogue->SetStockPaintVariants(
        New<List<CustomizationVariant>>(std::initializer_list<CustomizationVariant>{
            CustomizationVariant::S, CustomizationVariant::A}));
    auto paint = New<Map<CarPart, Ptr<Map<PaintFinishType, int32_t>>>>();
    paint->Set(CarPart::ALL, New<Map<PaintFinishType, int32_t>>());
    paint->Get(CarPart::ALL)->Set(PaintFinishType::GLOSS, 11);
    paint->Get(CarPart::ALL)->Set(PaintFinishType::MATTE, 12);
    paint->Set(CarPart::HOOD, New<Map<PaintFinishType, int32_t>>());
    paint->Get(CarPart::HOOD)->Set(PaintFinishType::MATTE, 13);
    catalogue->SetCustomPaintPriceMap(paint);
    auto decals = New<List<int32_t>>();
    for (int id : {kDecal, kOtherDecal}) decals->Add(AddAsset(id, 21, 22));
    catalogue->SetDecalIds(decals);
    catalogue->SetRimIds(
        New<List<int32_t>>(std::initializer_list<int32_t>{AddAsset(kRim, 31, 32)}));
    catalogue->SetUnderglowAssetPriceId(41);
    stock_->Thrift()->SetCustomizations(catalogue);
    session_ = DependencyInjector::Resolve<CustomizationManager>();
  }

  int32_t AddAsset(int id, int priceId, int paintPriceId) {
    auto asset = New<wire::CustomizationAsset>();
    asset->SetId(id);
    asset->SetPriceId(priceId);
    asset->SetPaintPriceId(paintPriceId);
    return settings_->AddCarCustomizationAsset(asset);
  }

  // The customization scene's car, and a session on it.
  void StartSession() {
    if (!sceneCar_) {
      auto factory = DependencyInjector::Resolve<CarFactory>();
      Ptr<CarPhysicsTemplate> physics = factory->LoadPhysics("", "alfa_gt_v6");
      sceneCar_ =
          factory->Car()->WithPhysicsDetails(physics->Details())->Create<CarGarageCustomization>();
    }
    session_->Start(sceneCar_.get());
    ASSERT_TRUE(session_->IsActive());
  }

  Ptr<wire::DecalLayer> AddDecal(DecalView view, int id) {
    Ptr<wire::DecalLayer> layer = session_->AddDecal(view, *session_->GetDecalAsset(id));
    session_->RefreshDecalsActions();
    return layer;
  }

  std::string DraftPath() const {
    return DependencyInjector::Resolve<SystemTools>()->GetCacheDataPath() +
           "/CarCustomizationDrafts/draft3_41.thrift";
  }

  Ptr<CustomizationManager> session_;
  Ptr<CarGarageCustomization> sceneCar_;
};

TEST_F(SessionTest, EditsRecordPricedActionsOnlyWhenTheyChangeSomething) {
  StartSession();
  glm::vec4 red{1, 0, 0, 1};
  session_->DoCustomPaint(CarPart::HOOD, red, PaintFinishType::MATTE);
  ASSERT_EQ(session_->ActionsCount(), 1);
  EXPECT_EQ(session_->GetAction(0)->Price->PremiumAmount(), 5);
  // The same finish and a colour equal to three decimals: nothing new.
  session_->DoCustomPaint(CarPart::HOOD, red + glm::vec4(0.0002f, 0, 0, 0), PaintFinishType::MATTE);
  EXPECT_EQ(session_->ActionsCount(), 1);
  // The whole car replaces every paint action and every part's paint.
  session_->DoCustomPaint(CarPart::ALL, {0, 0, 1, 1}, PaintFinishType::GLOSS);
  ASSERT_EQ(session_->ActionsCount(), 1);
  EXPECT_EQ(dynamic_cast<CustomPaintAction&>(*session_->GetAction(0)).CarPart, CarPart::ALL);
  EXPECT_FALSE(session_->DataCurrent->Parts->Contains(CarPart::HOOD));
  // A stock paint back to the start's variant, with no start custom paint: free and unrecorded.
  session_->DoStockPaint(CustomizationVariant::A, false);
  ASSERT_EQ(session_->ActionsCount(), 1);
  EXPECT_EQ(session_->GetAction(0)->Type, ActionType::StockPaint);
  EXPECT_TRUE(session_->GetAction(0)->Price->HasPremiumAmount());
  EXPECT_EQ(session_->GetAction(0)->Price->PremiumAmount(), 0);
  // Low profile alone: a rims action with an empty price; toggled back, none.
  session_->DoCustomRims(std::nullopt, std::nullopt, true);
  ASSERT_EQ(session_->ActionsCount(), 2);
  EXPECT_TRUE(session_->GetAction(1)->Price->Equals(wire::Price()));
  session_->DoCustomRims(std::nullopt, std::nullopt, false);
  EXPECT_EQ(session_->ActionsCount(), 1);
  // A rim with a colour pays for both.
  session_->DoCustomRims(kRim, glm::vec4(1), false);
  EXPECT_EQ(session_->GetAction(1)->Price->PremiumAmount(), 10);
  // Removing an underglow the car never had records nothing; installing one is priced.
  session_->DeleteUnderglow();
  EXPECT_EQ(session_->ActionsCount(), 2);
  auto glow = New<wire::Underglow>();
  glow->SetColor(255);
  session_->DoUnderglow(glow);
  EXPECT_EQ(session_->GetAction(2)->Price->PremiumAmount(), 15);
  EXPECT_EQ(session_->GetTotalActionsPrice(false)->PremiumAmount(), 25);
  EXPECT_EQ(session_->GetActionsForAnalytics(),
            (std::vector<std::string>{"StockPaint", "Rims", "Underglow"}));
  using Groups = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(session_->GameStatsCustomizationGroups(), (Groups{{"paint", 2}, {"rims", 1}}));
  // Starting again while a session runs changes nothing.
  session_->Start(sceneCar_.get());
  EXPECT_EQ(session_->ActionsCount(), 3);
}

// The rims' colour and a part's custom paint are priced by the colour the look stores and the
// server compares: a change within one step in 255, or of the alpha the look does not keep,
// paints nothing and costs nothing; a step paints for the colour's price; and back to the worn
// colour, the cart holds nothing again.
TEST_F(SessionTest, RimAndPaintColoursArePricedByTheColourTheLookStores) {
  const glm::vec4 worn{0.5f, 0.25f, 0.75f, 1};
  auto start = New<wire::Customization>();
  auto rims = New<wire::Rims>();
  rims->SetRimsId(kRim);
  rims->SetColor(BaseTypesExtensions::ColorToInt(worn));
  start->SetRims(rims);
  auto hood = New<wire::CarPartInfo>();
  hood->SetColor(BaseTypesExtensions::ColorToInt(worn));
  hood->SetFinishType(PaintFinishType::MATTE);
  auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
  parts->Set(CarPart::HOOD, hood);
  start->SetParts(parts);
  car_->Thrift()->SetCustomization(start);
  StartSession();
  const glm::vec4 stored = BaseTypesExtensions::IntToColor(rims->Color());
  const struct {
    const char* name;
    std::function<void(const glm::vec4&)> paint;
    int price;  // of a step
  } edits[] = {
      {"rims", [&](const glm::vec4& c) { session_->DoCustomRims(kRim, c, false); }, 3},
      {"hood",
       [&](const glm::vec4& c) {
         session_->DoCustomPaint(CarPart::HOOD, c, PaintFinishType::MATTE);
       },
       5},
  };
  const struct {
    const char* name;
    glm::vec4 color;
    bool charged;
  } cases[] = {
      {"the worn colour", stored, false},
      {"red within a step", stored + glm::vec4(0.4f / 255, 0, 0, 0), false},
      {"blue within a step", stored + glm::vec4(0, 0, 0.9f / 255, 0), false},
      {"another alpha", glm::vec4(glm::vec3(stored), 0.5f), false},
      {"red a step up", stored + glm::vec4(1.0f / 255, 0, 0, 0), true},
      {"back to the worn colour", stored, false},
  };
  for (const auto& edit : edits) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(edit.name) + ": " + c.name);
      edit.paint(c.color);
      if (!c.charged) {
        EXPECT_EQ(session_->ActionsCount(), 0);
      } else {
        ASSERT_EQ(session_->ActionsCount(), 1);
        EXPECT_EQ(session_->GetAction(0)->Price->PremiumAmount(), edit.price);
      }
    }
  }
}

// A catalogue without an underglow price id reads it as 0: the underglow is offered exactly
// when the car-entity price list holds a price under that id.
TEST_F(SessionTest, AnAbsentUnderglowPriceIdIsPriceZero) {
  auto catalogue = New<wire::Customizations>();
  catalogue->SetStockPaintVariants(stock_->Thrift()->Customizations()->StockPaintVariants());
  stock_->Thrift()->SetCustomizations(catalogue);
  auto glow = New<wire::Underglow>();
  glow->SetColor(255);
  settings_->UpdateCarPriceList(New<Map<int32_t, Ptr<wire::Price>>>());
  StartSession();
  session_->DoUnderglow(glow);
  EXPECT_EQ(session_->ActionsCount(), 0);
  auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
  prices->Set(0, Premium(9));
  settings_->UpdateCarPriceList(prices);
  session_->DoUnderglow(glow);
  ASSERT_EQ(session_->ActionsCount(), 1);
  EXPECT_EQ(session_->GetAction(0)->Price->PremiumAmount(), 9);
}

// A hood paint of 5 gold with one coupon used, for coupons of several worths: the total never
// goes below zero, and a coupon the server prices below zero takes nothing off (it adds nothing).
TEST_F(SessionTest, CouponsTakeFromTheTotalButNeverBelowZero) {
  const int32_t couponPriceId =
      wire::network_commonConstants::COUPON_PRICELIST()->Get(wire::Coupon::CUSTOMIZATION, 3201);
  struct Case {
    int worth, total, discount;
  } cases[] = {{2, 3, 2}, {9, 0, 9}, {-4, 5, 0}};
  for (const Case& c : cases) {
    auto list = New<wire::Pricelist>();
    list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
    list->Items()->Set(couponPriceId, Premium(c.worth));
    auto sync = New<wire::SyncResponse>();
    sync->SetPricelist(list);
    settings_->Update(sync);
    profile_->SetCustomizationCouponsCount(1);
    StartSession();
    EXPECT_TRUE(session_->GetTotalActionsPrice(true)->Equals(wire::Price()));
    session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
    session_->UseCoupon();
    session_->UseCoupon();  // only one left
    EXPECT_EQ(session_->CouponsUsed, 1);
    Ptr<wire::Price> total = session_->GetTotalActionsPrice(true);
    EXPECT_EQ(total->PremiumAmount(), c.total) << c.worth;
    EXPECT_EQ(session_->UsedCouponsDiscount()->PremiumAmount(), c.discount) << c.worth;
    ASSERT_TRUE(total->Coupons());
    EXPECT_EQ(total->Coupons()->Get(wire::Coupon::CUSTOMIZATION), 1);
    session_->RestoreTotalAndStop(true);
  }
}

TEST_F(SessionTest, DecalActionsFollowTheLayersAgainstTheStart) {
  auto start = New<wire::Customization>();
  auto layer = New<wire::DecalLayer>();
  layer->SetId(9);
  layer->SetDecalId(kDecal);
  layer->SetX(100);
  auto decals = New<Map<DecalView, Ptr<List<Ptr<wire::DecalLayer>>>>>();
  decals->Set(DecalView::LEFT, New<List<Ptr<wire::DecalLayer>>>(
                                   std::initializer_list<Ptr<wire::DecalLayer>>{layer}));
  start->SetDecals(decals);
  car_->Thrift()->SetCustomization(start);
  StartSession();
  Ptr<wire::DecalLayer> added = AddDecal(DecalView::TOP, kOtherDecal);
  ASSERT_EQ(session_->ActionsCount(), 1);
  EXPECT_EQ(session_->GetAction(0)->Price->Amount(), 100);
  // Moved and moved back: not an edit.
  Ptr<wire::DecalLayer> own = (*session_->GetSideDecals(0, true))[0];
  own->SetX(300);
  session_->RefreshDecalsActions();
  EXPECT_EQ(session_->ActionsCount(), 2);
  own->SetX(100);
  session_->RefreshDecalsActions();
  EXPECT_EQ(session_->ActionsCount(), 1);
  // Removing the start's layer is a free deletion; deleting that action from the cart puts the
  // layer back at the end of its view.
  ASSERT_TRUE(session_->RemoveDecal(DecalView::LEFT, own));
  session_->RefreshDecalsActions();
  ASSERT_EQ(session_->ActionsCount(), 2);
  // The views go LEFT, TOP, RIGHT: the removal on the left comes first.
  auto removal = session_->GetAction(0);
  EXPECT_EQ(dynamic_cast<DecalsAction&>(*removal).ActionTypeOfDecal, DecalsActionType::Delete);
  session_->DeleteAction(removal);
  EXPECT_EQ(session_->ActionsCount(), 1);
  ASSERT_EQ(session_->GetSideDecals(0, true)->Count(), 1);
  Ptr<wire::DecalLayer> back = (*session_->GetSideDecals(0, true))[0];
  EXPECT_EQ(back->Id(), 9);
  // The layer put back is the player's to edit: moving it again is an edit against the start,
  // which keeps its own place.
  back->SetX(400);
  session_->RefreshDecalsActions();
  ASSERT_EQ(session_->ActionsCount(), 2);
  EXPECT_EQ(dynamic_cast<DecalsAction&>(*session_->GetAction(0)).ActionTypeOfDecal,
            DecalsActionType::Edit);
  EXPECT_EQ((*session_->GetSideDecals(0, false))[0]->X(), 100);
}

TEST_F(SessionTest, PurchaseSendsTheCustomizationAndTheCarWearsItAfterTheAnswer) {
  StartSession();
  session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
  ASSERT_TRUE(session_->SaveDraft());
  bool bought = false, failed = false;
  session_->PurchaseAndStop({{Keep{session_.get()}, [&] { bought = true; }}},
                            {{Keep{session_.get()}, [&] { failed = true; }}});
  auto request = client_->Last<wire::CustomizeRequest>(wire::Operation::PLAYER_CAR_CUSTOMIZE);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->CustomizationPrice()->PremiumAmount(), 5);
  EXPECT_EQ(client_->locksHeld, 1);
  auto response = New<wire::CustomizeResponse>();
  auto cars = New<wire::PlayerCars>();
  cars->SetVersion(2);
  auto record = wire::Clone(car_->Thrift());
  record->SetCustomization(request->Customization());
  record->SetVersion(2);
  cars->SetItems(
      New<List<Ptr<wire::PlayerCar>>>(std::initializer_list<Ptr<wire::PlayerCar>>{record}));
  response->SetPlayerCars(cars);
  client_->Answer(response);
  EXPECT_TRUE(bought);
  EXPECT_FALSE(failed);
  EXPECT_EQ(client_->locksHeld, 0);
  EXPECT_FALSE(session_->IsActive());
  EXPECT_FALSE(std::filesystem::exists(DraftPath()));
  const auto& worn = profile_->PlayerCars->CurrentCar()->Thrift()->Customization();
  ASSERT_TRUE(worn && worn->Parts() && worn->Parts()->Contains(CarPart::HOOD));
}

TEST_F(SessionTest, AFailedPurchaseKeepsADraftAndLeavesFundsAndCarAsTheyWere) {
  StartSession();
  session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
  bool bought = false, failed = false;
  session_->PurchaseAndStop({{Keep{session_.get()}, [&] { bought = true; }}},
                            {{Keep{session_.get()}, [&] { failed = true; }}});
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_FALSE(bought);
  EXPECT_TRUE(failed);
  EXPECT_EQ(client_->locksHeld, 0);
  EXPECT_EQ(client_->errorHandlerCalls, 1);  // the error is left to the client's handler too
  EXPECT_FALSE(session_->IsActive());
  EXPECT_TRUE(std::filesystem::exists(DraftPath()));
  EXPECT_EQ(profile_->Thrift()->PremiumFunds(), 100);
  EXPECT_FALSE(car_->Thrift()->Customization() && car_->Thrift()->Customization()->Parts());
}

// Bought though the answer was lost: the sync after it holds the look and the charge, so the
// purchase ends as bought, without a draft that would sell the same changes again.
TEST_F(SessionTest, APurchaseWhoseAnswerWasLostEndsAsBoughtOnceItWasApplied) {
  StartSession();
  session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
  bool bought = false, failed = false;
  session_->PurchaseAndStop({{Keep{session_.get()}, [&] { bought = true; }}},
                            {{Keep{session_.get()}, [&] { failed = true; }}});
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_TRUE(bought);
  EXPECT_FALSE(failed);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  EXPECT_FALSE(session_->IsActive());
  EXPECT_FALSE(std::filesystem::exists(DraftPath()));

  // Nothing tells: the changes are kept as the draft and the player is told.
  StartSession();
  session_->DoCustomPaint(CarPart::HOOD, {0, 1, 0, 1}, PaintFinishType::MATTE);
  bought = false;
  session_->PurchaseAndStop({{Keep{session_.get()}, [&] { bought = true; }}},
                            {{Keep{session_.get()}, [&] { failed = true; }}});
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  EXPECT_FALSE(bought);
  EXPECT_TRUE(failed);
  EXPECT_EQ(client_->errorHandlerCalls, 1);
  EXPECT_TRUE(std::filesystem::exists(DraftPath()));
}

TEST_F(SessionTest, ADraftIsReplayedThroughTheEditsAndKeepsOrRemovesTheUnderglow) {
  auto start = New<wire::Customization>();
  auto glow = New<wire::Underglow>();
  glow->SetColor(0xff00);
  start->SetUnderglow(glow);
  car_->Thrift()->SetCustomization(start);
  StartSession();
  auto tint = New<wire::CustomizationColor>();
  tint->SetColor(0x202020);
  session_->DoTint(tint);
  AddDecal(DecalView::RIGHT, kDecal);
  EXPECT_EQ(session_->ActionsCount(), 2);
  EXPECT_FALSE(session_->RestoreTotalAndStop(true));  // discarded: no draft
  EXPECT_FALSE(std::filesystem::exists(DraftPath()));
  StartSession();
  session_->DoTint(tint);
  AddDecal(DecalView::RIGHT, kDecal);
  EXPECT_TRUE(session_->RestoreTotalAndStop(false));
  ASSERT_TRUE(std::filesystem::exists(DraftPath()));
  EXPECT_FALSE(car_->Thrift()->Customization()->HasStockTint());
  StartSession();
  EXPECT_EQ(session_->ActionsCount(), 0);
  ASSERT_TRUE(session_->LoadDraft());
  EXPECT_EQ(session_->ActionsCount(), 2);
  ASSERT_TRUE(session_->DataCurrent->Tint);
  EXPECT_EQ(session_->DataCurrent->Tint->Color(), 0x202020);
  ASSERT_TRUE(session_->GetCurrentUnderglow());  // the draft had none: the car keeps its own
  EXPECT_EQ(session_->GetSideDecals(2, true)->Count(), 1);
  // Everything undone: a save finds no difference and removes the file.
  session_->ResetTint();
  session_->RemoveDecal(DecalView::RIGHT, (*session_->GetSideDecals(2, true))[0]);
  EXPECT_FALSE(session_->SaveDraft());
  EXPECT_FALSE(std::filesystem::exists(DraftPath()));
  // A removed underglow alone is kept too, and removes the car's own when replayed.
  session_->DeleteUnderglow();
  EXPECT_TRUE(session_->RestoreTotalAndStop(false));
  StartSession();
  ASSERT_TRUE(session_->GetCurrentUnderglow());
  ASSERT_TRUE(session_->LoadDraft());
  EXPECT_FALSE(session_->GetCurrentUnderglow());
  ASSERT_EQ(session_->ActionsCount(), 1);
  EXPECT_EQ(session_->GetAction(0)->Type, ActionType::Underglow);
}

TEST_F(SessionTest, AnUnreadableDraftOrOneWithAssetsTheCarLacksIsDroppedWithoutTouchingTheCar) {
  StartSession();
  session_->DoTint(New<wire::CustomizationColor>());
  AddDecal(DecalView::LEFT, kDecal);
  ASSERT_TRUE(session_->SaveDraft());
  session_->RestoreTotalAndStop(true);
  // A draft cut short, as a crash while writing would leave it without atomic writes.
  std::filesystem::create_directories(std::filesystem::path(DraftPath()).parent_path());
  std::ofstream(DraftPath(), std::ios::binary | std::ios::trunc) << "\x19\x1c\x15";
  StartSession();
  session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
  EXPECT_FALSE(session_->LoadDraft());
  EXPECT_EQ(session_->ActionsCount(), 1);  // the session is untouched
  EXPECT_FALSE(std::filesystem::exists(DraftPath()));
  // A draft whose decal the catalogue no longer lists.
  AddDecal(DecalView::LEFT, kDecal);
  ASSERT_TRUE(session_->SaveDraft());
  session_->RestoreTotalAndStop(true);
  stock_->Thrift()->Customizations()->DecalIds()->RemoveAt(0);
  StartSession();
  EXPECT_FALSE(session_->LoadDraft());
  EXPECT_EQ(session_->ActionsCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(DraftPath()));
}

TEST_F(SessionTest, ADraftNamingAViewOrPartTheCarDoesNotHaveIsDroppedWithoutTouchingTheCar) {
  using Draft = wire::CarCustomizationDraftData;
  using Layers = List<Ptr<wire::DecalLayer>>;
  auto decals = [](int view) {
    auto layer = New<wire::DecalLayer>();
    layer->SetId(1);
    layer->SetDecalId(kDecal);
    auto map = New<Map<DecalView, Ptr<Layers>>>();
    map->Set(static_cast<DecalView>(view),
             New<Layers>(std::initializer_list<Ptr<wire::DecalLayer>>{layer}));
    return map;
  };
  std::vector<std::pair<const char*, std::function<void(Draft&)>>> cases = {
      {"added on view 3", [&](Draft& d) { d.SetAddedDecals(decals(3)); }},
      {"edited on view 7", [&](Draft& d) { d.SetEditedDecals(decals(7)); }},
      {"removed on view -1", [&](Draft& d) { d.SetRemovedDecals(decals(-1)); }},
      {"paint of part 99", [](Draft& d) {
         auto info = New<wire::CarPartInfo>();
         info->SetColor(0xff0000);
         info->SetFinishType(PaintFinishType::MATTE);
         auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
         parts->Set(static_cast<CarPart>(99), info);
         d.SetParts(parts);
       }}};
  auto tools = DependencyInjector::Resolve<SystemTools>();
  for (const auto& [name, fill] : cases) {
    SCOPED_TRACE(name);
    Draft draft;
    fill(draft);
    tools->CreateDirectory(std::filesystem::path(DraftPath()).parent_path().string());
    tools->SaveThriftToFile(DraftPath(), draft);
    StartSession();
    session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
    EXPECT_FALSE(session_->LoadDraft());
    EXPECT_EQ(session_->ActionsCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(DraftPath()));
    session_->RestoreTotalAndStop(true);
  }
}

TEST_F(SessionTest, ResettingTheWholeCarAfterABoughtPaintReturnsToThatPaint) {
  auto bought = New<wire::CarPartInfo>();
  bought->SetColor(0xff0000);
  bought->SetFinishType(PaintFinishType::GLOSS);
  auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
  parts->Set(CarPart::ALL, bought);
  auto hood = New<wire::CarPartInfo>();  // a bought body kit part beside the paint
  hood->SetCarPartVariant(CustomizationVariant::A);
  parts->Set(CarPart::HOOD, hood);
  auto start = New<wire::Customization>();
  start->SetParts(parts);
  start->SetStockPaintVariant(CustomizationVariant::A);  // bought over a factory paint
  car_->Thrift()->SetCustomization(start);
  StartSession();
  session_->BeginCustomPaint();
  session_->DoCustomPaint(CarPart::ALL, {0, 0, 0, 1}, PaintFinishType::MATTE);
  session_->EndCustomPaint();
  ASSERT_EQ(session_->ActionsCount(), 1);
  session_->ResetColor(CarPart::ALL);
  auto all = session_->GetCurrentPaint(CarPart::ALL);
  ASSERT_TRUE(all && all->Color());
  EXPECT_EQ(*all->Color(), BaseTypesExtensions::IntToColor(0xff0000));
  EXPECT_EQ(all->FinishType(), PaintFinishType::GLOSS);
  EXPECT_EQ(session_->ActionsCount(), 0);  // no factory paint is priced
}

// A part that wore the whole car's paint, painted the colour that paint had once the whole car
// is another colour, wears that colour of its own and is charged for it: it does not take on the
// whole car's new colour.
TEST_F(SessionTest, APartPaintedTheWholeCarsFormerColourWearsItAfterTheCarIsRepainted) {
  const glm::vec4 former{0.8f, 0.2f, 0.2f, 1};
  auto red = New<wire::CarPartInfo>();
  red->SetColor(BaseTypesExtensions::ColorToInt(former));
  red->SetFinishType(PaintFinishType::GLOSS);
  auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
  parts->Set(CarPart::ALL, red);
  auto start = New<wire::Customization>();
  start->SetParts(parts);
  car_->Thrift()->SetCustomization(start);
  StartSession();
  session_->DoCustomPaint(CarPart::ALL, {0, 0, 1, 1}, PaintFinishType::GLOSS);
  ASSERT_EQ(session_->ActionsCount(), 1);
  session_->DoCustomPaint(CarPart::HOOD, former, PaintFinishType::GLOSS);
  auto hood = session_->GetCurrentPaint(CarPart::HOOD);
  ASSERT_TRUE(hood && hood->Color());
  EXPECT_EQ(BaseTypesExtensions::ColorToInt(*hood->Color()),
            BaseTypesExtensions::ColorToInt(former))
      << "the hood is red";
  EXPECT_EQ(session_->ActionsCount(), 2) << "the red hood is a change against the blue car";
}

TEST_F(SessionTest, TakingBackAStockPaintLeavesTheStartPaintUntouchedByLaterEdits) {
  auto hood = New<wire::CarPartInfo>();
  hood->SetColor(0xff0000);
  hood->SetFinishType(PaintFinishType::MATTE);
  auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
  parts->Set(CarPart::HOOD, hood);
  auto start = New<wire::Customization>();
  start->SetParts(parts);
  car_->Thrift()->SetCustomization(start);
  StartSession();
  // The factory paint clears the hood's paint; taking it back from the cart brings it again.
  session_->DoStockPaint(CustomizationVariant::A, false);
  ASSERT_EQ(session_->ActionsCount(), 1);
  session_->DeleteAction(session_->GetAction(0));
  auto back = session_->DataCurrent->GetCustomPaintInfo(CarPart::HOOD);
  ASSERT_TRUE(back && back->Color());
  EXPECT_EQ(*back->Color(), BaseTypesExtensions::IntToColor(0xff0000));
  // Painting the hood again changes the current data only: the start stays what was bought.
  session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
  auto onStart = session_->DataOnStart()->GetCustomPaintInfo(CarPart::HOOD);
  ASSERT_TRUE(onStart && onStart->Color());
  EXPECT_EQ(*onStart->Color(), BaseTypesExtensions::IntToColor(0xff0000));
  ASSERT_EQ(session_->ActionsCount(), 1);
  EXPECT_EQ(session_->GetAction(0)->Type, ActionType::CustomPaint);
}

TEST_F(SessionTest, ADraftItemTheCarDoesNotOfferIsDroppedAndTheRestComesBack) {
  using Draft = wire::CarCustomizationDraftData;
  using Layers = List<Ptr<wire::DecalLayer>>;
  auto layer = [](int id, int decal) {
    auto l = New<wire::DecalLayer>();
    l->SetId(id);
    l->SetDecalId(decal);
    return l;
  };
  auto partEntry = [](CustomizationVariant variant, bool painted) {
    auto info = New<wire::CarPartInfo>();
    info->SetCarPartVariant(variant);
    if (painted) {
      info->SetColor(0xff0000);
      info->SetFinishType(PaintFinishType::MATTE);
    }
    auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
    parts->Set(CarPart::HOOD, info);
    return parts;
  };
  struct Case {
    const char* name;
    std::function<void(Draft&)> fill;
    int decalsBack;      // decals of the right view the car shows after the load
    bool hoodPaintBack;  // the hood keeps the draft's paint
  };
  const Case cases[] = {
      {"a factory paint the car lacks",
       [](Draft& d) { d.SetStockPaintVariant(CustomizationVariant::Z); }, 0, false},
      {"rims the car lacks",
       [](Draft& d) {
         auto rims = New<wire::Rims>();
         rims->SetRimsId(999);
         d.SetRims(rims);
       },
       0, false},
      {"a decal the car lacks beside one it has",
       [&](Draft& d) {
         auto map = New<Map<DecalView, Ptr<Layers>>>();
         map->Set(DecalView::RIGHT, New<Layers>(std::initializer_list<Ptr<wire::DecalLayer>>{
                                        layer(1, 999), layer(2, kDecal)}));
         d.SetAddedDecals(map);
       },
       1, false},
      {"decals on a view the car lacks beside a view it has",
       [&](Draft& d) {
         auto map = New<Map<DecalView, Ptr<Layers>>>();
         map->Set(static_cast<DecalView>(5),
                  New<Layers>(std::initializer_list<Ptr<wire::DecalLayer>>{layer(1, kDecal)}));
         map->Set(DecalView::RIGHT,
                  New<Layers>(std::initializer_list<Ptr<wire::DecalLayer>>{layer(2, kDecal)}));
         d.SetAddedDecals(map);
       },
       1, false},
      {"a hood variant the car lacks, its paint kept",
       [&](Draft& d) { d.SetParts(partEntry(CustomizationVariant::Z, true)); }, 0, true},
      {"a hood variant the car lacks",
       [&](Draft& d) { d.SetParts(partEntry(CustomizationVariant::Z, false)); }, 0, false},
  };
  auto tools = DependencyInjector::Resolve<SystemTools>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draft draft;
    auto tint = New<wire::CustomizationColor>();
    tint->SetColor(0x202020);
    draft.SetTint(tint);  // what the car offers
    c.fill(draft);
    tools->CreateDirectory(std::filesystem::path(DraftPath()).parent_path().string());
    tools->SaveThriftToFile(DraftPath(), draft);
    StartSession();
    ASSERT_TRUE(session_->LoadDraft());
    ASSERT_TRUE(session_->DataCurrent->Tint);
    EXPECT_EQ(session_->DataCurrent->Tint->Color(), 0x202020);
    EXPECT_NE(session_->DataCurrent->StockPaintVariant, CustomizationVariant::Z);
    EXPECT_FALSE(session_->GetRimsId(session_->DataCurrent.get()) == 999);
    EXPECT_FALSE(session_->HasChangedCustomParts());
    EXPECT_EQ(session_->GetSideDecals(2, true)->Count(), c.decalsBack);
    auto hood = session_->GetCurrentPaint(CarPart::HOOD);
    EXPECT_EQ(hood && hood->Color().has_value(), c.hoodPaintBack);
    session_->RestoreTotalAndStop(true);
  }
}

// The server's record of the car naming what its catalogue does not offer: the session starts
// with the rest, and a purchase does not send the dropped items back.
TEST_F(SessionTest, WhatTheServerKeepsForTheCarAndItDoesNotOfferIsLeftOutOfTheSession) {
  using Layers = List<Ptr<wire::DecalLayer>>;
  auto own = New<wire::Customization>();
  own->SetStockPaintVariant(CustomizationVariant::Z);
  auto rims = New<wire::Rims>();
  rims->SetRimsId(999);
  own->SetRims(rims);
  auto layer = [](int id, int decal) {
    auto l = New<wire::DecalLayer>();
    l->SetId(id);
    l->SetDecalId(decal);
    return l;
  };
  auto decals = New<Map<DecalView, Ptr<Layers>>>();
  decals->Set(DecalView::LEFT, New<Layers>(std::initializer_list<Ptr<wire::DecalLayer>>{
                                   layer(1, 999), layer(2, kDecal)}));
  decals->Set(static_cast<DecalView>(7),
              New<Layers>(std::initializer_list<Ptr<wire::DecalLayer>>{layer(3, kDecal)}));
  own->SetDecals(decals);
  auto hood = New<wire::CarPartInfo>();
  hood->SetCarPartVariant(CustomizationVariant::Z);
  hood->SetColor(0x0000ff);
  hood->SetFinishType(PaintFinishType::MATTE);
  auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
  parts->Set(CarPart::HOOD, hood);
  own->SetParts(parts);
  auto tint = New<wire::CustomizationColor>();
  tint->SetColor(0x202020);
  own->SetStockTint(tint);
  car_->Thrift()->SetCustomization(own);

  StartSession();
  const CarCustomizationData& data = *session_->DataCurrent;
  EXPECT_FALSE(data.StockPaintVariant.has_value());
  EXPECT_EQ(data.Rims, nullptr);
  ASSERT_EQ(session_->GetSideDecals(static_cast<int>(DecalView::LEFT), true)->Count(), 1);
  EXPECT_EQ((*session_->GetSideDecals(static_cast<int>(DecalView::LEFT), true))[0]->DecalId(),
            kDecal);
  auto hoodPaint = session_->GetCurrentPaint(CarPart::HOOD);
  ASSERT_TRUE(hoodPaint && hoodPaint->Color());
  EXPECT_FALSE(hoodPaint->CarPartVariant().has_value());
  ASSERT_TRUE(data.Tint);
  EXPECT_EQ(data.Tint->Color(), 0x202020);
  // Nothing was changed by the player: the cart is empty.
  EXPECT_EQ(session_->ActionsCount(), 0);
  Ptr<wire::Customization> sent = data.ToThrift();
  EXPECT_FALSE(sent->Decals()->Contains(static_cast<DecalView>(7)));
  EXPECT_FALSE(sent->HasRims());
  // The car's own record is left as the server sent it.
  EXPECT_TRUE(car_->Thrift()->Customization()->HasRims());
  session_->RestoreTotalAndStop(true);
}

TEST_F(SessionTest, OfflineCustomizationChargesTheProfileAndKeepsDraftsInMemory) {
  auto offline = New<OfflineCustomizationManager>();
  DependencyInjector::ReplaceComponent<CustomizationManager>(offline);
  session_ = DependencyInjector::Resolve<CustomizationManager>();
  auto coupons = New<Map<wire::Coupon, int32_t>>();
  coupons->Set(wire::Coupon::CUSTOMIZATION, 3);
  profile_->Thrift()->SetCoupons(coupons);
  StartSession();
  session_->DoCustomPaint(CarPart::HOOD, {1, 0, 0, 1}, PaintFinishType::MATTE);
  ASSERT_TRUE(session_->SaveDraft());
  EXPECT_EQ(offline->Drafts().Count(), 1);
  EXPECT_FALSE(std::filesystem::exists(DraftPath()));
  bool bought = false;
  session_->CouponsUsed = 2;
  session_->PurchaseAndStop({{Keep{session_.get()}, [&] { bought = true; }}}, {});
  EXPECT_TRUE(bought);
  EXPECT_TRUE(client_->sent.empty());
  EXPECT_EQ(offline->Drafts().Count(), 0);
  EXPECT_EQ(profile_->Thrift()->Coupons()->Get(wire::Coupon::CUSTOMIZATION), 1);
  const auto& worn = profile_->PlayerCars->CurrentCar()->Thrift()->Customization();
  ASSERT_TRUE(worn && worn->Parts() && worn->Parts()->Contains(CarPart::HOOD));
}

}  // namespace

// A session whose scene car went away with its scene is started afresh on the next car: it
// listens to the application's suspend, resume and screen changes once, not once a start, and
// ending it leaves none of them behind.
TEST_F(SessionTest, ASessionStartedAgainAfterItsCarWentAwayListensOnceToTheApplication) {
  auto events = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  const size_t suspend = events->OnSuspend.HandlerCount();
  const size_t resume = events->OnResume.HandlerCount();
  const size_t resized = events->OnScreenSizeChanged.HandlerCount();
  StartSession();
  session_->DoTint(New<wire::CustomizationColor>());
  Destroy(sceneCar_->GameObject());
  sceneCar_ = nullptr;
  ASSERT_FALSE(session_->IsActive());
  StartSession();
  EXPECT_EQ(session_->ActionsCount(), 0);
  EXPECT_EQ(events->OnSuspend.HandlerCount(), suspend + 1);
  EXPECT_EQ(events->OnResume.HandlerCount(), resume + 1);
  EXPECT_EQ(events->OnScreenSizeChanged.HandlerCount(), resized + 1);
  session_->RestoreTotalAndStop(true);
  EXPECT_EQ(events->OnSuspend.HandlerCount(), suspend);
  EXPECT_EQ(events->OnResume.HandlerCount(), resume);
  EXPECT_EQ(events->OnScreenSizeChanged.HandlerCount(), resized);
}
