// The presentation of a newly introduced car, as the car introduction's briefing opens it: the
// first notification that has started, has not expired, was not shown and names a known car
// opens it once; its button leads a player without the car to the dealer filtered to it alone,
// and closes for one who has it; by mouse and by keys.
#include "events/car_intro/car_introduction_popup_controller.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "../event_lobby_fixture.h"

#include "cars/dealer/cars_filter.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/popups/popups_manager.h"
#include "player/config.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "ui/canvas/canvas_input_module.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/NotificationConfig.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/Variant.h"
#include "wire/codec.h"

namespace {

using wire::ServerNotificationType;

// Gives each test two cars, one the player owns and one only the catalogue knows, and the means to
// serve notifications and ask for the popup as the lobby does.
class CarIntroductionPopupTest : public events::testing::EventLobbyTest {
 protected:
  void SetUp() override {
    EventLobbyTest::SetUp();
    settings_ = DependencyInjector::Resolve<Settings>();
    now_ = static_cast<int32_t>(settings_->CurrentServerTimestamp());
    // The player's car, and a car of the catalogue that the player does not own.
    const Ptr<::Cars>& cars = settings_->Cars();
    ownedCar_ = cars->Item(Profile()->PlayerCars->Items().front()->CarId());
    ASSERT_TRUE(ownedCar_);
    // The record is cloned before its id changes, so the owned car's entry stays as it was. The
    // new car keeps the same model data and assets, and the id, 1000 higher, is what makes it one
    // the player lacks.
    Ptr<wire::Car> record = wire::Clone(ownedCar_->Thrift());
    record->SetId(ownedCar_->Id() + 1000);
    newCar_ = New<Cars::Car>(record);
    cars->AddCar(newCar_);
  }
  // The car's id travels as the single 32-bit parameter. A start or expiry of 0 sets no limit, so
  // 0, 0 makes a notification that is valid at any time.
  Ptr<wire::ServerNotification> Notification(uint8_t id, ServerNotificationType type, int32_t carId,
                                             int32_t start, int32_t expires) {
    auto notification = New<wire::ServerNotification>();
    notification->SetId(wire::Bytes{id});
    notification->SetType(type);
    auto parameter = New<wire::Variant>();
    parameter->SetValue_i32(carId);
    auto parameters = New<List<Ptr<wire::Variant>>>();
    parameters->Add(parameter);
    notification->SetParameters(parameters);
    notification->SetStartTime(start);
    notification->SetExpirationTime(expires);
    return notification;
  }
  // Replaces the whole list, so notifications of an earlier call are gone. The order is kept, and
  // it matters because the first suitable one is opened.
  void Serve(std::vector<Ptr<wire::ServerNotification>> notifications) {
    auto list = New<List<Ptr<wire::ServerNotification>>>();
    for (auto& n : notifications) list->Add(n);
    auto config = New<wire::NotificationConfig>();
    config->SetServerNotifications(list);
    settings_->Config()->GetThriftData()->SetNotification(config);
  }
  // True when a notification was found and its popup is opening; the screen itself still has to be
  // waited for.
  bool Present() {
    return DependencyInjector::Resolve<PopupsManager>()->ShowCarIntroPresentationPopup();
  }
  // A missing object and one hidden through a parent both count as not shown.
  static bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }

  Ptr<Settings> settings_;
  int32_t now_ = 0;
  Ptr<Cars::Car> ownedCar_, newCar_;
};

TEST_F(CarIntroductionPopupTest, OnlyAStartedUnexpiredUnshownNotificationOfAKnownCarOpensItOnce) {
  auto shown = Notification(1, ServerNotificationType::CAR_INTRO_POPUP, ownedCar_->Id(), 0, 0);
  // Marks it as shown before anything is served, so it is passed over for that reason alone.
  DependencyInjector::Resolve<NotificationManager>()->ShowServerNotif(shown);
  auto taken = Notification(7, ServerNotificationType::CAR_INTRO_POPUP, newCar_->Id(), now_ - 60,
                            now_ + 3600);
  // The suitable one stands last, so it opens only if each one before it is refused: an unknown
  // car, a start 60 seconds ahead, an expiry exactly at now_, another type and one already shown.
  Serve({
      Notification(2, ServerNotificationType::CAR_INTRO_POPUP, 999999, 0, 0),  // no such car
      Notification(3, ServerNotificationType::CAR_INTRO_POPUP, ownedCar_->Id(), now_ + 60, 0),
      Notification(4, ServerNotificationType::CAR_INTRO_POPUP, ownedCar_->Id(), 0, now_),
      Notification(5, static_cast<ServerNotificationType>(1), ownedCar_->Id(), 0, 0),
      shown,
      taken,
  });
  ASSERT_TRUE(Present());
  auto* popup = UntilShown<CarIntroductionPopupController>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Car(), newCar_);
  // The mark is set while the popup is still open, not when it is closed.
  EXPECT_TRUE(DependencyInjector::Resolve<NotificationManager>()->ServerNotifAlreadyShown(*taken));
  EXPECT_NE(popup->carNameText->Text().find(newCar_->ModelName()), std::string::npos);
  EXPECT_EQ(popup->titleText->Text(),
            CarIntroductionPopupController::TitleText("New car: " + newCar_->ModelName()));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/car_introduction_popup.png");
  Escape();
  ASSERT_TRUE(UntilBackInLobby());
  // Once shown, the same notification opens nothing.
  EXPECT_FALSE(Present());
  EXPECT_EQ(Ui().GetScreen<CarIntroductionPopupController>(), nullptr);
}

TEST_F(CarIntroductionPopupTest, TheTitleIsUpperCaseWithEveryBlankDoubled) {
  // Each single blank becomes two and the letters are raised, while the colon stays as it is.
  EXPECT_EQ(CarIntroductionPopupController::TitleText("New car: Rs nitro"), "NEW  CAR:  RS  NITRO");
}

TEST_F(CarIntroductionPopupTest, ANewCarLeadsToTheDealerShowingItAloneAndAnOwnedOneBackToTheEvent) {
  Serve({Notification(1, ServerNotificationType::CAR_INTRO_POPUP, ownedCar_->Id(), 0, 0)});
  ASSERT_TRUE(Present());
  auto* popup = UntilShown<CarIntroductionPopupController>();
  ASSERT_NE(popup, nullptr);
  // One button replaces the other by ownership: the owner gets the way back to the event, anybody
  // else the way to the shop.
  EXPECT_FALSE(Shown(popup->shopButton));
  ASSERT_TRUE(Shown(popup->selectEventButton));
  // By keys: Return shows the screen's choice, the way on before the close button, and the next
  // presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(Ui().InputModule()->Selected(), popup->selectEventButton.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(UntilBackInLobby());

  // A second id is used because a notification that was shown does not open again.
  Serve({Notification(2, ServerNotificationType::CAR_INTRO_POPUP, newCar_->Id(), 0, 0)});
  ASSERT_TRUE(Present());
  popup = UntilShown<CarIntroductionPopupController>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Shown(popup->shopButton));
  EXPECT_FALSE(Shown(popup->selectEventButton));
  Click(popup->shopButton.get());
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Shop"; }));
  // The filter holds this one id and nothing else, so the dealer lists the new car alone.
  EXPECT_EQ(filter->Conditions()->ModelIdsFilter, std::vector<int32_t>{newCar_->Id()});
}

TEST_F(CarIntroductionPopupTest, TheCarStandsOnItsOwnStageOrWithAWarningOnTheGenericOne) {
  std::vector<std::string> warnings;
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  // A car of the catalogue, and one whose asset has no stage drawn for it.
  Ptr<wire::Car> record = wire::Clone(ownedCar_->Thrift());
  // An offset of 2000 keeps this car apart from the new one at 1000. Only the asset name decides
  // its stage; the rest is the owned car's data.
  record->SetId(ownedCar_->Id() + 2000);
  record->SetAssetName("car99");
  Ptr<Cars::Car> unstaged = New<Cars::Car>(record);
  settings_->Cars()->AddCar(unstaged);
  struct Case {
    Ptr<Cars::Car> car;
    std::string stage;
    bool warned;
  };
  const std::string prefix = CarIntroductionPopupController::PicturePrefix;
  // Counts up so that each round serves a notification not shown before: 10 for the first car, 11
  // for the second.
  uint8_t id = 10;
  // The new car shares the owned car's assets and so has a stage of its own, prefix, dash and
  // asset name. The other falls back to the bare prefix and must be warned about.
  for (const Case& c : {Case{newCar_, prefix + "-" + newCar_->AdditionalAssetName(), false},
                        Case{unstaged, prefix, true}}) {
    // Warnings of the round before, or of the way back to the lobby, must not count for this car.
    warnings.clear();
    Serve({Notification(id++, ServerNotificationType::CAR_INTRO_POPUP, c.car->Id(), 0, 0)});
    ASSERT_TRUE(Present());
    auto* popup = UntilShown<CarIntroductionPopupController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->carPicture->Picture(), "sprites/" + c.stage) << c.car->AssetName();
    // The car itself stands on the stage, drawn from its model.
    EXPECT_FALSE(popup->carModelPicture->Picture().empty()) << c.car->AssetName();
    // Looked for as part of a line, so other warnings do not disturb the check and the log may add
    // text around it.
    const std::string warning = "Can't find texture " + prefix + "-" + c.car->AdditionalAssetName();
    const bool warned = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
      return w.find(warning) != std::string::npos;
    });
    // Checked both ways: a car with its own stage must stay silent, just as the one without must
    // be reported.
    EXPECT_EQ(warned, c.warned) << c.car->AssetName();
    Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    ASSERT_TRUE(UntilBackInLobby());
  }
  LogSink::RemoveObserver(observer);
}

}  // namespace
