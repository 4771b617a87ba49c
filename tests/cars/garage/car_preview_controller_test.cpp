// The full car preview over the dealer's showroom, through real clicks and keys: the factory
// paints as buttons, the first test drive free, the engine start that asks for sound first when
// it is off, the pedal that takes the start button's place once the engine runs, and back.
#include "cars/garage/car_preview_controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "cars/car_asset_manager.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_screen.h"
#include "core/settings/options.h"
#include "customization/car_customization_data.h"
#include "engine/audio/audio_system.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/Customizations.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SyncResponse.h"
#include "wire/network_common_constants.h"

namespace {

// The offline purchases, counting the test drives asked for.
class CountedTestDrives : public OfflineCarPurchaseManager {
 public:
  int asked = 0;
  void StartTestDrive(const Ptr<Cars::Car>&, const Ptr<wire::CarCustomBuild>&,
                      const Ptr<wire::Price>&, Callback<Ptr<wire::CarDetails>>,
                      Callback<>) override {
    ++asked;
  }
};

class CarPreviewControllerTest : public career_testing::OfflineLobbyTest {
 protected:
  // Sounds play out in time (silently), so that the starter ends.
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    audio_ = AudioSystem::Open({.silent = true});
    audio_->Attach(runtime_);
  }
  Ptr<AudioSystem> audio_;

  // The preview over the dealer's showroom, its car in place.
  CarPreviewController* OpenOverTheDealer() {
    Ui().LoadScene(SceneName::Shop);
    CarShopScreen* dealer = nullptr;
    EXPECT_TRUE(Until([&] {
      dealer = Ui().GetScreen<CarShopScreen>();
      return dealer && dealer->Shown() && !dealer->IsLoadingCar() && Ui().IsInputEnabled() &&
             dealer->SelectedCar();
    }));
    auto* preview = Ui().Open<CarPreviewController>();
    EXPECT_TRUE(Until([&] { return preview->Shown() && Ui().IsInputEnabled(); }));
    return preview;
  }
  static std::string PedalPicture(CarPreviewController& p) {
    return p.buttonAccelSprite->Picture();
  }
};

TEST_F(CarPreviewControllerTest, PaintsAndAFreeFirstTestDriveInTheDealer) {
  auto* preview = OpenOverTheDealer();
  ASSERT_NE(preview, nullptr);
  // One button per factory paint that the car has a material for, seven at most.
  const auto& buttons = preview->PaintButtons();
  ASSERT_FALSE(buttons.empty());
  EXPECT_LE(buttons.size(), 7u);
  EXPECT_EQ(preview->SelectedButtonIndex(), 0);
  EXPECT_TRUE(buttons[0]->Find("Selection")->ActiveSelf());
  // A player who never test-drove a car drives for free.
  ASSERT_TRUE(preview->TestDrivePrice());
  EXPECT_TRUE(preview->TestDrivePrice()->IsZero());
  EXPECT_TRUE(preview->testDriveFree->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(preview->testDriveForGP->GameObject()->ActiveInHierarchy());
  if (buttons.size() >= 2) {
    Click(buttons[1].get());
    EXPECT_EQ(preview->SelectedButtonIndex(), 1);
    EXPECT_FALSE(buttons[0]->Find("Selection")->ActiveSelf());
    EXPECT_TRUE(buttons[1]->Find("Selection")->ActiveSelf());
    // The paint picked is remembered for the car, for the test drive and later previews.
    auto assets = DependencyInjector::Resolve<CarAssetManager>();
    Ptr<CarCustomizationData> data =
        assets->CarToCustomizationData->Get(Ui().GetScreen<CarShopScreen>()->SelectedCar()->Id());
    ASSERT_TRUE(data && data->StockPaintVariant);
    EXPECT_EQ(std::string(wire::EnumName(*data->StockPaintVariant)), buttons[1]->Name());
  }
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<CarPreviewController>(); }));
}

// A test drive whose fee the server sent below zero is not for sale: the paid button reads so,
// dimmed, and a press asks for nothing, where a minus sign and a drive for a negative fee were.
TEST_F(CarPreviewControllerTest, ATestDriveFeeBelowZeroReadsNotForSaleAndAsksNothing) {
  auto purchases = New<CountedTestDrives>();
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(purchases);
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto below = New<wire::Price>();
  below->SetPremiumAmount(-5);
  list->Items()->Set(wire::network_commonConstants::CAR_TEST_DRIVE_PRICE_ID, below);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Update(sync);
  // Past the free first drive and far from the car's price, the player pays the fee.
  settings->Profile()->Thrift()->SetSomeCarTestDriven(true);
  settings->Profile()->Thrift()->SetFunds(0);
  settings->Profile()->Thrift()->SetPremiumFunds(0);
  auto* preview = OpenOverTheDealer();
  ASSERT_NE(preview, nullptr);
  UiButton* paid = preview->testDriveForGP.get();
  ASSERT_TRUE(paid && paid->GameObject()->ActiveInHierarchy()) << "a drive for free was offered";
  EXPECT_FALSE(preview->testDriveFree->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(preview->testDrivePriceLabel->Text(), Localize("labelShopNotForSale"));
  EXPECT_FALSE(paid->Interactable());
  Click(paid->GameObject());
  Frames(30);
  EXPECT_EQ(purchases->asked, 0);
  EXPECT_EQ(Ui().GetScreen<CarPreviewController>(), preview);
}

TEST_F(CarPreviewControllerTest, TheEngineStartsAndThePedalRevsItOnceTheStarterHasRun) {
  Options::SetIsSoundEnabled(true);
  auto* preview = OpenOverTheDealer();
  ASSERT_NE(preview, nullptr);
  SceneObject* start = preview->buttonStart->GameObject();
  EXPECT_FALSE(preview->PedalShown());
  Click(start);
  EXPECT_TRUE(preview->StartPlayed());
  EXPECT_FALSE(preview->buttonStart->Interactable());
  // The pedal comes a second after the starter has run, and the start button goes.
  EXPECT_FALSE(preview->PedalShown());
  ASSERT_TRUE(Until([&] { return preview->PedalShown() && !start->ActiveSelf(); }));
  EXPECT_EQ(PedalPicture(*preview), CarPreviewController::PedalUpSprite);
  // Held by the mouse, it revs; let go, it stops.
  SceneObject* pedal = preview->buttonAccel->GameObject();
  Frame({Mouse(SDL_MOUSEMOTION, CentreOf(pedal)), Mouse(SDL_MOUSEBUTTONDOWN, CentreOf(pedal))});
  Frames(2);
  EXPECT_EQ(preview->Accel(), 1);
  EXPECT_EQ(PedalPicture(*preview), CarPreviewController::PedalDownSprite);
  Frame({Mouse(SDL_MOUSEBUTTONUP, CentreOf(pedal))});
  Frames(2);
  EXPECT_EQ(preview->Accel(), 0);
  EXPECT_EQ(PedalPicture(*preview), CarPreviewController::PedalUpSprite);
  // By keys the pedal is the keys' choice now, and Return revs it for a moment.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(preview->Accel(), 1);
  Frames(40);
  EXPECT_EQ(preview->Accel(), 0);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<CarPreviewController>(); }));
}

TEST_F(CarPreviewControllerTest, WithSoundOffTheStartAsksAndNotNowLeavesTheEngineOff) {
  Options::SetIsSoundEnabled(false);
  auto* preview = OpenOverTheDealer();
  ASSERT_NE(preview, nullptr);
  Click(preview->buttonStart->GameObject());
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  Click(alert->GameObject()->Find("Background/Buttons/Button-Cancel"));
  ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
  EXPECT_FALSE(preview->StartPlayed());
  EXPECT_FALSE(Options::IsSoundEnabled());
  EXPECT_TRUE(preview->buttonStart->Interactable());
  Click(preview->buttonStart->GameObject());
  ASSERT_TRUE(Until([&] { return alert->Shown() && Ui().IsInputEnabled(); }));
  Click(alert->GameObject()->Find("Background/Buttons/Button-OK"));
  EXPECT_TRUE(Until([&] { return preview->StartPlayed(); }));
  EXPECT_TRUE(Options::IsSoundEnabled());
}

}  // namespace
