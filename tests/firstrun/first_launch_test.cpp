// The first launch's pieces on their own: the sign-in form's checks, the first cars offered,
// what a registration asks for from the remote configuration, and the two simple screens.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../ui/ui_test_fixture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/first_cars.h"
#include "firstrun/informing_screen.h"
#include "firstrun/privacy_policy_screen.h"
#include "firstrun/starter_remote_config.h"
#include "firstrun/welcome_screen.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/remote_config_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Config.h"
#include "wire/LoginRequest.h"

namespace {

TEST(SignInChecks, TheFirstFailedCheckNamesItsMessage) {
  struct Case {
    std::string name, password, fault;
  } cases[] = {
      {"", "secret", "labelLoginTooShort"},
      {"ab", "secret", "labelLoginTooShort"},
      {std::string(31, 'a'), "secret", "labelLoginTooBig"},
      // Too long wins over a well-formed address.
      {std::string(22, 'a') + "@mail.com", "secret", "labelLoginTooBig"},
      {"abc", "ab", "labelPasswordTooShort"},
      {"abc", std::string(31, 'p'), "labelPasswordTooBig"},
      {"john.smith", "secret", "labelLoginInvalidCharacters"},
      {"rock&roll", "secret", "labelLoginInvalidCharacters"},
      {"Fast_Racer-7 x", "secret", ""},
      {"a@b.io", "secret", ""},
      {"first.last+tag@mail-box.example", "pw1", "labelLoginTooBig"},
      {"me@mail-box.example", "pw1", ""},
      // Lengths count UTF-16 units: a character beyond the basic plane counts twice.
      {"ab", "\xF0\x9F\x8F\x81", "labelLoginTooShort"},
      {"abc", "\xF0\x9F\x8F\x81", "labelPasswordTooShort"},
      {"abc", "a\xF0\x9F\x8F\x81", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SignInScreen::Validate(c.name, c.password), c.fault) << c.name << " / " << c.password;
  }
  EXPECT_TRUE(SignInScreen::IsLoginDataValid("abc", "def"));
  EXPECT_FALSE(SignInScreen::IsLoginDataValid("abc", "de"));
}

Ptr<Settings> CatalogueOf(std::initializer_list<int32_t> carIds,
                          std::initializer_list<int32_t> offered) {
  auto settings = New<Settings>();
  for (int32_t id : carIds) {
    auto car = New<wire::Car>();
    car->SetId(id);
    car->SetAssetName("car" + std::to_string(id));
    settings->Cars()->AddCar(New<Cars::Car>(car));
  }
  auto config = New<wire::Config>();
  if (offered.size() > 0) config->SetNewPlayerSelectableCars(New<List<int32_t>>(offered));
  settings->Config()->Update(config);
  return settings;
}

TEST(FirstCarsInitializer, OffersTheConfiguredCarsShuffledAndCarFourWithoutAList) {
  Random random(7);
  auto settings = CatalogueOf({1, 2, 3, 4, 5}, {1, 2, 3});
  std::set<std::vector<int32_t>> orders;
  for (int i = 0; i < 20; ++i) {
    FirstCarsInfo info = FirstCarsInitializer::InitCars(*settings, random);
    std::vector<int32_t> ids;
    for (const auto& car : info.FreeCars) ids.push_back(car->Id());
    ASSERT_EQ(info.FirstCars->Count(), 3);
    // The map keeps the shown order; every entry is a free stock car without upgrades.
    size_t i2 = 0;
    for (const auto& [id, entry] : *info.FirstCars) {
      EXPECT_EQ(id, ids[i2++]);
      EXPECT_TRUE(entry->IsFree);
      EXPECT_FALSE(entry->ShowUpgrades);
    }
    orders.insert(ids);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  }
  EXPECT_GT(orders.size(), 1u);

  FirstCarsInfo fallback = FirstCarsInitializer::InitCars(*CatalogueOf({1, 4}, {}), random);
  ASSERT_EQ(fallback.FreeCars.size(), 1u);
  EXPECT_EQ(fallback.FreeCars[0]->Id(), 4);
  // A configured car the catalogue lacks is left out.
  FirstCarsInfo missing = FirstCarsInitializer::InitCars(*CatalogueOf({1}, {1, 9}), random);
  ASSERT_EQ(missing.FreeCars.size(), 1u);
  EXPECT_EQ(missing.FreeCars[0]->Id(), 1);
  // A car configured twice is one entry of the choice, the stock car without a build.
  FirstCarsInfo twice = FirstCarsInitializer::InitCars(*CatalogueOf({1, 2}, {2, 1, 2}), random);
  ASSERT_EQ(twice.FirstCars->Count(), 2);
  for (const auto& [id, entry] : *twice.FirstCars) {
    ASSERT_TRUE(entry->CustomBuildOrStock);
    EXPECT_EQ(entry->CustomBuildOrStock->Car->Id(), id);
    EXPECT_EQ(entry->CustomBuildOrStock->CustomBuild, nullptr);
  }
}

TEST(StarterRemoteConfig, ARegistrationAsksOnlyForValuesThatAreSet) {
  DependencyInjector::ClearCache();
  auto remote = DependencyInjector::Resolve<RemoteConfigManager>();
  auto funds = DependencyInjector::Resolve<StartFundsRemoteConfigManager>();
  auto car = DependencyInjector::Resolve<StarterCarRemoteConfigManager>();
  funds->PrepareDefaults();
  car->PrepareDefaults();
  funds->ApplyRemote();
  car->ApplyRemote();
  auto request = New<wire::LoginRequest>();
  funds->FillRegistration(*request);
  car->FillRegistration(*request);
  EXPECT_FALSE(request->HasStartFunds());
  EXPECT_FALSE(request->HasStartGold());
  EXPECT_FALSE(request->HasStarterCarId());

  remote->AddDefaultValues(
      {{"ab_start_funds", 0}, {"ab_start_gold", -5}, {"ab_starter_car_id", 1}});
  funds->ApplyRemote();
  car->ApplyRemote();
  request = New<wire::LoginRequest>();
  funds->FillRegistration(*request);
  car->FillRegistration(*request);
  ASSERT_TRUE(request->HasStartFunds());
  EXPECT_EQ(request->StartFunds(), 0);
  EXPECT_FALSE(request->HasStartGold());
  ASSERT_TRUE(request->HasStarterCarId());
  EXPECT_EQ(request->StarterCarId(), 1);

  // A remote configuration that did not come in time leaves everything out.
  funds->ApplyDefault();
  car->ApplyDefault();
  request = New<wire::LoginRequest>();
  funds->FillRegistration(*request);
  car->FillRegistration(*request);
  EXPECT_FALSE(request->HasStartFunds() || request->HasStartGold() || request->HasStarterCarId());
  DependencyInjector::ClearCache();
}

class FirstLaunchScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
  }
  void TearDown() override {
    // A profile set here is saved in the background; the folder goes only after that.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  template <class T>
  T* OpenShown() {
    T* screen = Ui().Open<T>();
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }
};

TEST_F(FirstLaunchScreensTest, InformingScreenRunsItsActionOnceOnContinueOrBack) {
  int runs = 0;
  auto owner = New<Object>();
  auto* screen = OpenShown<InformingScreen>();
  screen->Init("", "TutorialLoadingBody_1", {{Keep{owner}, [&] { ++runs; }}});
  SceneObject* header = screen->GameObject()->Find("Popup/Label-Header");
  EXPECT_FALSE(header->ActiveSelf());
  auto* label = screen->GameObject()->Find("Popup/Label-Message")->GetComponent<UiText>();
  EXPECT_EQ(label->Text(), Localize("TutorialLoadingBody_1"));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<InformingScreen>(); }));
  EXPECT_EQ(runs, 1);

  // A second one, continued by its button; an action-less one just closes.
  screen = OpenShown<InformingScreen>();
  screen->Init("Header", "Text", {{Keep{owner}, [&] { ++runs; }}});
  Click(screen->GameObject()->Find("Popup/Button-Continue"));
  Frames(3);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<InformingScreen>(); }));
  EXPECT_EQ(runs, 2);
  screen = OpenShown<InformingScreen>();
  screen->Init("Header", "Text", nullptr);
  Click(screen->GameObject()->Find("Popup/Button-Continue"));
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<InformingScreen>(); }));
}

// The informing popup's ice line runs along its leaning top edge: it starts inside the top-left
// corner, not out in the scrim, and reaches on to the top-right one.
TEST_F(FirstLaunchScreensTest, TheInformingPopupsTopLineRunsAlongItsLeaningTopEdge) {
  auto* screen = OpenShown<InformingScreen>();
  screen->Init("Header", "Text", nullptr);
  Frames(20);  // past its fade-in
  SceneObject* popup = screen->GameObject()->Find("Popup");
  ASSERT_NE(popup, nullptr);
  const ui::Image img = Render();
  UiCanvas* canvas = Ui().Canvas();
  const ui::Rect r = popup->GetComponent<UiRect>()->WorldRect();
  // The plate leans about its middle: its top corners lie this far right of the rectangle's.
  const float shift =
      std::tan(popup->GetComponent<UiPlate>()->lean * 3.14159265f / 180) * r.Height() / 2;
  auto ice = [&](float x) {
    const glm::vec4 c = ui::Unpack(img.At(static_cast<int>(x * canvas->Scale()),
                                          static_cast<int>((r.y0 + 3) * canvas->Scale())));
    return c.z > 0.8f && c.y > 0.7f && c.x < 0.5f;
  };
  EXPECT_FALSE(ice(r.x0 + shift - 12)) << "the line starts left of the popup";
  EXPECT_TRUE(ice(r.x0 + shift + 24));
  EXPECT_TRUE(ice(r.x1 + shift - 24)) << "the line stops short of the top-right corner";
}

// The first car's sentence under its title and the figures with units keep their case: "240 kW"
// and "6.06 s", not "240 KW" and "6.06 S".
TEST_F(FirstLaunchScreensTest, TheFirstCarsSubtitleAndFiguresKeepTheirCase) {
  auto holder = SceneObject::Create("Holder");
  holder->SetActive(false);
  Ptr<SceneObject> built =
      Resources::LoadTemplate("firstrun/Screen-FirstCar")->Instantiate(holder.get());
  ASSERT_TRUE(built);
  for (const char* path :
       {"Title/Label-Subtitle", "Info/Stats/Power/Value", "Info/Stats/Weight/Value",
        "Info/Stats/Grip/Value", "Info/Specs/Acceleration/Value", "Info/Specs/QuarterMile/Value"}) {
    SceneObject* o = built->Find(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_FALSE(o->GetComponent<UiText>()->upper) << path;
  }
}

TEST_F(FirstLaunchScreensTest, PrivacyPolicyBackDeclinesOnlyWithAProfile) {
  int agreed = 0, declined = 0;
  auto owner = New<Object>();
  auto* screen = OpenShown<PrivacyPolicyScreen>();
  screen->OnAgreed = {{Keep{owner}, [&] { ++agreed; }}};
  screen->OnDeclined = {{Keep{owner}, [&] { ++declined; }}};
  Escape();
  Frames(5);
  EXPECT_EQ(declined, 0);
  EXPECT_TRUE(screen->Shown());

  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
  Escape();
  Frames(5);
  EXPECT_EQ(declined, 1);
  // One answer per screen: accepting twice agrees once.
  Click(screen->GameObject()->Find("Panel/Btn-Accept"));
  Frames(20);
  Click(screen->GameObject()->Find("Panel/Btn-Accept"));
  EXPECT_EQ(agreed, 1);
}

TEST_F(FirstLaunchScreensTest, PasswordsAreShownAsDots) {
  auto* screen = OpenShown<SignInScreen>();
  auto* field = screen->passwordInput->GetComponent<UiInputField>();
  field->SetText("s3cr\xC3\xA9t");
  auto* label = screen->passwordInput->Find("Label")->GetComponent<UiText>();
  EXPECT_EQ(label->Text(), "\u2022\u2022\u2022\u2022\u2022\u2022");
  EXPECT_EQ(field->Text(), "s3cr\xC3\xA9t");
}

}  // namespace

TEST(FirstCarScreenFraming, NarrowScreensSeeAsMuchAcrossAsAWideOneAndKeepTheCarLeftOfThePanel) {
  // How far across the garage the picture reaches at a distance of one: the same from 16:9 down.
  auto across = [](float fov, float aspect) {
    return std::tan(fov * 3.14159265f / 360.0f) * aspect;
  };
  const float wide = across(30.0f, 16.0f / 9.0f);
  for (float aspect : {4.0f / 3.0f, 1.6f, 16.0f / 10.0f}) {
    float fov = FirstCarScreen::FittedFieldOfView(30.0f, aspect);
    EXPECT_GT(fov, 30.0f) << aspect;
    EXPECT_NEAR(across(fov, aspect), wide, 1e-4f) << aspect;
  }
  for (float aspect : {16.0f / 9.0f, 2340.0f / 1080.0f, 0.0f})
    EXPECT_FLOAT_EQ(FirstCarScreen::FittedFieldOfView(30.0f, aspect), 30.0f) << aspect;
  EXPECT_LT(FirstCarScreen::CarPlaceAcross(4.0f / 3.0f), 0.5f);
  EXPECT_LT(FirstCarScreen::CarPlaceAcross(16.0f / 9.0f), 0.5f);
  EXPECT_FLOAT_EQ(FirstCarScreen::CarPlaceAcross(2340.0f / 1080.0f), 0.5f);
}
