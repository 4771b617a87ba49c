// The screen stack through real input: opening, hiding, closing and back navigation, the
// one-shot callbacks, the stack limit, input locks held while screens animate, and the life
// of screens across open-and-close cycles.
#include <gtest/gtest.h>

#include "platform/data_folders.h"
#include "shop/goods/shop_scroll_manager.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/GoodShopTile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"

#include "core/application_event_dispatcher.h"
#include "engine/runtime/log_sink.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "net/error_handler.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/planimator.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarData.h"

namespace {

std::vector<std::string> g_log;

// Screens that write their hooks into the log.
class LoggedScreen : public ScreenController {
  REFLECTED;

 protected:
  void OnStart() override { g_log.push_back(std::string(Type().Name()) + ".start"); }
  void OnShow() override { g_log.push_back(std::string(Type().Name()) + ".show"); }
  void OnHide() override { g_log.push_back(std::string(Type().Name()) + ".hide"); }
  void OnClose() override { g_log.push_back(std::string(Type().Name()) + ".close"); }
};

class AlphaScreen : public LoggedScreen {
  REFLECTED;

 public:
  int presses = 0;
  void Go() { ++presses; }
};
class BetaScreen : public LoggedScreen {
  REFLECTED;
};
class GammaController : public LoggedScreen {
  REFLECTED;
};
class VMDelta : public LoggedScreen {
  REFLECTED;
};
class StickyScreen : public LoggedScreen {
  REFLECTED;
};
class MixedScreen : public LoggedScreen {
  REFLECTED;
};
class Unnamed : public ScreenController {
  REFLECTED;
};

REFLECT(LoggedScreen, ScreenController);
REFLECT(AlphaScreen, LoggedScreen, METHOD(Go));
REFLECT(BetaScreen, LoggedScreen);
REFLECT(GammaController, LoggedScreen);
REFLECT(VMDelta, LoggedScreen);
REFLECT(StickyScreen, LoggedScreen);
REFLECT(MixedScreen, LoggedScreen);
REFLECT(Unnamed, ScreenController);

std::string ScreenTemplate(const std::string& cls, const std::string& extra = "") {
  return "components:\n"
         "  UiRect: {anchor: stretch}\n"
         "  UiPlate: {fill: backdrop}\n"
         "  " +
         cls + ": {" + extra +
         "}\n"
         "children:\n"
         "  - name: Title\n"
         "    use: ui/kit/title\n"
         "    pos: [56, 128]\n"
         "    children:\n"
         "      - {name: Label, text: " +
         cls +
         "}\n"
         "  - name: Button-Go\n"
         "    use: ui/kit/button\n"
         "    style: button_go\n"
         "    anchor: bottom_right\n"
         "    pos: [-72, -64]\n"
         "    text: Race\n";
}

class ScreenStackTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    g_log.clear();
    Write("test/Screen-Alpha.yaml", ScreenTemplate("AlphaScreen"));
    Write("test/Screen-Beta.yaml", ScreenTemplate("BetaScreen"));
    Write("test/View-Gamma.yaml", ScreenTemplate("GammaController"));
    Write("test/View-Delta.yaml", ScreenTemplate("VMDelta"));
    Write("test/Screen-Sticky.yaml",
          ScreenTemplate("StickyScreen", "_canBeClosedByBackButton: false"));
    Write("test/Screen-Mixed.yaml",
          ScreenTemplate("MixedScreen", "isMixedScreensWithToolkit: true"));
  }
  // Opens and lets it finish showing.
  template <class T>
  T* Shown() {
    T* s = Ui().Open<T>();
    EXPECT_TRUE(Until([&] { return s->Shown(); }));
    return s;
  }
};

TEST_F(ScreenStackTest, TemplateNamesFollowTheClassName) {
  EXPECT_EQ(UIManager::ResolvePrefabName(AlphaScreen::StaticType()), "Screen-Alpha");
  EXPECT_EQ(UIManager::ResolvePrefabName(GammaController::StaticType()), "View-Gamma");
  EXPECT_EQ(UIManager::ResolvePrefabName(VMDelta::StaticType()), "View-Delta");
  try {
    UIManager::ResolvePrefabName(Unnamed::StaticType());
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to resolve prefab name for type Unnamed");
  }
  Write("test/Screen-Logged.yaml", "components:\n  UiRect: {}\n");
  EXPECT_STREQ("UIManager.InstantiateScreen(Screen-Logged): ScreenController not found", [&] {
    try {
      Ui().Open<LoggedScreen>();
    } catch (const std::exception& e) {
      static std::string m;
      m = e.what();
      return m.c_str();
    }
    return "";
  }());
  EXPECT_TRUE(Ui().Screens().empty());
}

TEST_F(ScreenStackTest, OpeningOverAShownScreenHidesItFirstAndBackShowsItAgain) {
  AlphaScreen* a = Shown<AlphaScreen>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"AlphaScreen.start", "AlphaScreen.show"}));
  EXPECT_TRUE(Ui().IsInputEnabled());
  g_log.clear();

  BetaScreen* b = Ui().Open<BetaScreen>();
  // Input is off from the open call until the new screen is up.
  EXPECT_FALSE(Ui().IsInputEnabled());
  ASSERT_TRUE(Until([&] { return b->Shown(); }));
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"BetaScreen.start", "AlphaScreen.hide", "BetaScreen.show"}));
  EXPECT_EQ(a->GetState(), ScreenController::State::HIDDEN);
  EXPECT_FALSE(a->GameObject()->ActiveSelf());
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_EQ(Ui().ActiveScreen(), b);
  g_log.clear();

  // The back key closes the top screen; the closed callbacks run before OnBack's.
  int order = 0, closedAt = 0, backAt = 0;
  b->OnClosed += {b, [&] { closedAt = ++order; }};
  b->OnBack += {b, [&] { backAt = ++order; }};
  Escape();
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  EXPECT_EQ(closedAt, 1);
  EXPECT_EQ(backAt, 2);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"BetaScreen.hide", "BetaScreen.close", "AlphaScreen.show"}));
  EXPECT_EQ(Ui().Screens().size(), 1u);
  EXPECT_EQ(Ui().ActiveScreen(), a);
}

TEST_F(ScreenStackTest, BackIsIgnoredWhileLockedAnimatingOrRefusedByTheScreen) {
  StickyScreen* s = Shown<StickyScreen>();
  Escape();
  Frames(30);
  EXPECT_TRUE(s->Shown());
  // A lock held elsewhere keeps the back key from reaching the screen.
  BetaScreen* b = Shown<BetaScreen>();
  Ptr<InputLock> lock = Ui().LockInput();
  Escape();
  Frames(30);
  EXPECT_TRUE(b->Shown());
  lock->Unlock();
  // While the top screen animates, back does nothing either.
  b->HideScreen();
  Escape();
  Frames(30);
  EXPECT_TRUE(Ui().DoesScreenExist<BetaScreen>());
}

TEST_F(ScreenStackTest, OneShotCallbacksFireOnceAndNotForHandlersAddedWhileFiring) {
  int shown = 0, late = 0;
  AlphaScreen* a = Ui().Open<AlphaScreen>({{&Ui(), [&] { ++shown; }}});
  a->OnShown += {a, [&, a] { a->OnShown += {a, [&] { ++late; }}; }};
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  // A second open of the class returns it and waits for its next showing.
  EXPECT_EQ(Ui().Open<AlphaScreen>({{&Ui(), [&] { ++shown; }}}), a);
  EXPECT_EQ(shown, 1);
  a->HideScreen();
  ASSERT_TRUE(Until([&] { return a->GetState() == ScreenController::State::HIDDEN; }));
  a->ShowScreen();
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(Ui().Screens().size(), 1u);
}

TEST_F(ScreenStackTest, TheStackHoldsTenScreensAndMixedScreensApart) {
  for (int i = 0; i < 20; ++i) Ui().Open<MixedScreen>({}, true);
  for (int i = 0; i < 10; ++i) Ui().Open<AlphaScreen>({}, true);
  EXPECT_EQ(Ui().Screens().size(), 10u);
  EXPECT_EQ(Ui().MixedScreensWithToolkit().size(), 20u);
  EXPECT_THROW(Ui().Open<BetaScreen>(), ErrorHandler::TooManyScreensException);
  EXPECT_THROW(Ui().Open<MixedScreen>({}, true), ErrorHandler::TooManyScreensException);
  EXPECT_FALSE(Ui().DoesScreenExist<BetaScreen>());
  // A refused screen leaves no object behind that could stand over the others.
  Frame();
  SceneObject* parent = Ui().GetScreensParent(BetaScreen::StaticType(), false);
  ASSERT_NE(parent, nullptr);
  EXPECT_TRUE(parent->GetComponentsInChildren<BetaScreen>(true).empty());
  // The lowest of duplicates is the one found; a mixed screen is never the active one.
  EXPECT_EQ(Ui().GetScreen<AlphaScreen>(), Ui().Screens().front().get());
  EXPECT_EQ(Ui().ActiveScreen(), Ui().Screens().back().get());
  EXPECT_EQ(Ui().GetScreen<LoggedScreen>(), nullptr);
}

TEST_F(ScreenStackTest, ClosingReshowsTheScreenBelowUnlessTheCallbackOpenedAnother) {
  AlphaScreen* a = Shown<AlphaScreen>();
  BetaScreen* b = Shown<BetaScreen>();
  GammaController* g = nullptr;
  b->CloseScreen({{b, [&] { g = Ui().Open<GammaController>(); }}});
  ASSERT_TRUE(Until([&] { return g && g->Shown(); }));
  Frames(20);
  EXPECT_EQ(a->GetState(), ScreenController::State::HIDDEN);
  EXPECT_EQ(Ui().ActiveScreen(), g);
}

// A screen closed while the one below is still fading out for it leaves the stack with the one
// below on show again, instead of a hidden top screen that nothing shows and back cannot leave.
TEST_F(ScreenStackTest, AScreenClosedWhileTheOneBelowHidesForItBringsThatOneBack) {
  AlphaScreen* a = Shown<AlphaScreen>();
  BetaScreen* b = Ui().Open<BetaScreen>();
  ASSERT_TRUE(Until([&] { return a->GetState() == ScreenController::State::HIDING; }));
  b->CloseScreen();
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  EXPECT_EQ(Ui().ActiveScreen(), a);
  EXPECT_EQ(Ui().Screens().size(), 1u);
  EXPECT_TRUE(a->GameObject()->ActiveSelf());
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_EQ(Ui().InputLockCount(), 0u);
}

// A screen that closes while the loading overlay is up, or still fading out, leaves the one
// below for the overlay to uncover: it shows once the overlay has gone, not never.
TEST_F(ScreenStackTest, AScreenClosedUnderTheLoadingOverlayBringsTheOneBelowBackOnceItGoes) {
  AlphaScreen* a = Shown<AlphaScreen>();
  BetaScreen* b = Shown<BetaScreen>();
  Loading* overlay = Ui().GetLoading();
  bool up = false;
  overlay->ShowDefault({{a, [&] { up = true; }}});
  ASSERT_TRUE(Until([&] { return up; }));
  // What a failed wait does: the overlay starts to go, and its screen leaves at once.
  overlay->Hide();
  Frame();
  ASSERT_TRUE(overlay->Hiding());
  b->CloseScreen();
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  EXPECT_EQ(Ui().ActiveScreen(), a);

  // Closed while the overlay stays up: shown when a later hide takes it down.
  GammaController* g = Shown<GammaController>();
  up = false;
  overlay->ShowDefault({{a, [&] { up = true; }}});
  ASSERT_TRUE(Until([&] { return up; }));
  g->CloseScreen();
  Frames(30);
  EXPECT_FALSE(a->Shown()) << "nothing shows under the overlay";
  overlay->Hide();
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_EQ(Ui().InputLockCount(), 0u);
}

// Opening a type whose screen is fading out on its close gives a new screen that shows, with
// its shown callback, in place of the closing one that never shows again; a screen that is only
// hidden is still returned as it is.
TEST_F(ScreenStackTest, OpeningATypeWhileItsScreenClosesShowsANewOne) {
  AlphaScreen* a = Shown<AlphaScreen>();
  BetaScreen* old = Shown<BetaScreen>();
  Ref<BetaScreen> oldRef = old;
  old->CloseScreen();
  ASSERT_EQ(old->GetState(), ScreenController::State::HIDING);
  bool shown = false;
  BetaScreen* again = Ui().Open<BetaScreen>({{a, [&] { shown = true; }}});
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, old);
  ASSERT_TRUE(Until([&] { return again->Shown(); }));
  EXPECT_TRUE(shown);
  Frames(20);
  EXPECT_EQ(oldRef.get(), nullptr);
  EXPECT_EQ(Ui().ActiveScreen(), again);
  EXPECT_EQ(Ui().Screens().size(), 2u);
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_EQ(Ui().InputLockCount(), 0u);

  // Hidden under another screen, not closing: the same screen comes back.
  GammaController* g = Shown<GammaController>();
  EXPECT_EQ(Ui().Open<BetaScreen>(), again);
  g->CloseScreen();
  ASSERT_TRUE(Until([&] { return again->Shown(); }));
}

// A player on the keys who closes a screen above finds the keys' choice where it was; one on
// the mouse finds no highlight put up for them.
TEST_F(ScreenStackTest, TheKeysChoiceComesBackWhenTheScreenAboveClosesAndOnlyForTheKeys) {
  AlphaScreen* a = Shown<AlphaScreen>();
  SceneObject* go = a->GameObject()->Find("Button-Go");
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  Ui().InputModule()->SetSelected(go);
  BetaScreen* b = Shown<BetaScreen>();
  Frames(15);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Ui().InputModule()->SetSelected(b->GameObject()->Find("Button-Go"));
  Frames(15);
  Escape();
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  Frame();
  EXPECT_EQ(Ui().InputModule()->Selected(), go);
  // Return presses it at once.
  go->GetComponent<UiButton>()->clicked += {a, &AlphaScreen::Go};
  Frames(15);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(a->presses, 1);

  // By the mouse (a click puts the keys out of use): nothing chosen before or in the screen
  // above, nothing chosen after.
  Click(go);
  Ui().InputModule()->SetSelected(nullptr);
  b = Shown<BetaScreen>();
  Frames(15);
  b->CloseScreen();
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  Frame();
  EXPECT_EQ(Ui().InputModule()->Selected(), nullptr);
}

// A box that took the keys gives them back once Return has closed it: to the control they
// left when the box lay over the screen, and to the one the screen below remembers when the
// screen the box opened over closed under it (a failed request's error).
TEST_F(ScreenStackTest, TheKeysComeBackFromAnAlertClosedByReturn) {
  AlphaScreen* a = Shown<AlphaScreen>();
  SceneObject* go = a->GameObject()->Find("Button-Go");
  go->GetComponent<UiButton>()->clicked += {a, &AlphaScreen::Go};
  Alert* box = Ui().GetAlert();
  for (bool closedUnder : {false, true}) {
    SCOPED_TRACE(closedUnder ? "a screen closed under the box" : "the box over the screen");
    a->presses = 0;
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Ui().InputModule()->SetSelected(go);
    BetaScreen* b = nullptr;
    if (closedUnder) {
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      ASSERT_EQ(a->presses, 1);
      a->presses = 0;
      b = Shown<BetaScreen>();
      Frames(15);
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
      box->Error("labelSessionTakenOver");
    } else {
      box->Message("labelSessionTakenOver");
    }
    ASSERT_TRUE(Until([&] { return !box->Fading(); }));
    ASSERT_EQ(Ui().InputModule()->Selected(), box->positiveButton.get());
    if (b) {
      b->CloseScreen();
      ASSERT_TRUE(Until([&] { return a->Shown(); }));
      Frames(5);
    }
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] { return !box->Shown(); }));
    Frames(2);
    SceneObject* chosen = Ui().InputModule()->Selected();
    EXPECT_EQ(chosen, go) << "the keys stood on " << (chosen ? chosen->Name() : "nothing");
    // The next Return presses it.
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(a->presses, 1);
  }
}

TEST_F(ScreenStackTest, ClicksReachTheShownScreenAndNotOneThatIsFading) {
  AlphaScreen* a = Ui().Open<AlphaScreen>();
  SceneObject* go = a->GameObject()->Find("Button-Go");
  go->GetComponent<UiButton>()->clicked += {a, &AlphaScreen::Go};
  Frame();
  // Mid-fade-in the screen holds a lock: a click on it waits and acts once it is up.
  Click(go);
  EXPECT_EQ(a->presses, 0);
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  Frame();
  EXPECT_EQ(a->presses, 1);
  Frames(15);
  Click(go);
  EXPECT_EQ(a->presses, 2);
  Frames(15);
  Touch(go);
  EXPECT_EQ(a->presses, 3);
  // Keys: the first arrow selects the screen's first control; Return presses it.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_NE(Ui().InputModule()->Selected(), nullptr);
  Ui().InputModule()->SetSelected(go);
  EXPECT_EQ(go->GetComponent<UiStyled>()->State(), "focus");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(a->presses, 4);
  // A screen fading out takes no click, then or later, as long as it is there to take one.
  Frames(15);
  a->CloseScreen();
  Frame();
  Click(go);
  for (int i = 0; i < 30 && Ui().DoesScreenExist<AlphaScreen>(); ++i) {
    EXPECT_EQ(a->presses, 4);
    Frame();
  }
  EXPECT_FALSE(Ui().DoesScreenExist<AlphaScreen>());
}

// The alert is modal over everything shown, the top bar included: its scrim covers the bar, so
// the bar's back button takes no click while a question waits for its answer.
TEST_F(ScreenStackTest, AnAlertCoversTheTopBarSoItsBackButtonTakesNoClick) {
  AlphaScreen* a = Shown<AlphaScreen>();
  BetaScreen* b = Shown<BetaScreen>();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(a && b && bar);
  Frames(20);
  SceneObject* back = bar->GameObject()->Find("Button-Back");
  ASSERT_TRUE(back && back->ActiveInHierarchy());
  const glm::vec2 at = CentreOf(back);
  const uint32_t uncovered = Render().At(static_cast<int>(at.x), static_cast<int>(at.y));
  Alert* alert = Ui().GetAlert();
  int answered = 0;
  alert->Confirm("labelQuit", "buttonOk", {{alert, [&answered] { ++answered; }}}, "buttonCancel",
                 {{alert, [&answered] { ++answered; }}});
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  EXPECT_NE(Render().At(static_cast<int>(at.x), static_cast<int>(at.y)), uncovered)
      << "the alert's scrim is drawn over the bar";
  Click(back);
  Frames(30);
  EXPECT_TRUE(Ui().DoesScreenExist<BetaScreen>()) << "the bar's back went back under the alert";
  EXPECT_TRUE(alert->Shown());
  EXPECT_EQ(answered, 0);
}

TEST_F(ScreenStackTest, TheTopBarFollowsTheActiveScreenAndItsBackButtonGoesBack) {
  AlphaScreen* a = Shown<AlphaScreen>();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->GameObject()->ActiveSelf());
  BetaScreen* b = Shown<BetaScreen>();
  Frames(20);
  Click(bar->GameObject()->Find("Button-Back"));
  ASSERT_TRUE(Until([&] { return a->Shown(); }));
  EXPECT_FALSE(Ui().DoesScreenExist<BetaScreen>());
  (void)b;
  // The wallet counts up to a new amount, its amount swelling as it counts, and settles.
  for (const bool cash : {true, false}) {
    SCOPED_TRACE(cash);
    cash ? bar->PlayCashCount(0, 1500) : bar->PlayPremiumCount(0, 40);
    UiRect* amount = (cash ? bar->fundsLabel : bar->premiumFundsLabel)
                         ->GameObject()
                         ->Parent()
                         ->GetComponent<UiRect>();
    float most = 1;
    for (int i = 0; i < 60; ++i) {
      Frame();
      most = std::max(most, amount->ScaleX());
    }
    EXPECT_GT(most, 1.1f);
    EXPECT_FLOAT_EQ(amount->ScaleX(), 1);
  }
  EXPECT_EQ(bar->fundsLabel->Text(), "<sprite name=\"cash\"> 1,500");
  EXPECT_EQ(bar->premiumFundsLabel->Text(), "<sprite name=\"gold\"> 40");
  // With nothing open the bar fades out and goes.
  a->CloseScreen();
  ASSERT_TRUE(Until([&] { return !bar->GameObject()->ActiveSelf(); }));
}

TEST_F(ScreenStackTest, TheTopBarShowsTheCurrentCarAndFollowsASwitch) {
  Shown<AlphaScreen>();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->carNameLabel && bar->carRankLabel && bar->carClassBadge);
  EXPECT_FALSE(bar->carClassBadge->ActiveSelf());
  auto record = New<wire::PlayerCar>();
  record->SetName("Night Owl");
  auto data = New<wire::PlayerCarData>();
  data->SetPlayerCar(record);
  auto car = New<PlayerCar>(data, New<Cars>());
  car->SetCarRank(612);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnCarSwitched(car);
  EXPECT_EQ(bar->carNameLabel->Text(), "Night Owl");
  EXPECT_EQ(bar->carRankLabel->Text(), "<color=#F65C01><sprite name=gear></color> 612");
  EXPECT_TRUE(bar->carClassBadge->ActiveSelf());
  // None leaves the bar as it was.
  bar->UpdateCarInfo(nullptr);
  EXPECT_EQ(bar->carNameLabel->Text(), "Night Owl");
  // The template's back icon comes back with its own rotation.
  const std::string icon = bar->BackButtonIcon();
  bar->SetBackButtonIcon("account");
  bar->SetBackButtonRotation(45);
  bar->UpdatePanel(Ui().ActiveScreen());
  EXPECT_EQ(bar->BackButtonIcon(), icon);
  EXPECT_EQ(bar->BackButtonRotation(), 0);
}

TEST_F(ScreenStackTest, TheTopBarShowsTheShopBadgeOnceTheCatalogueIsThere) {
  // The badge reads the player's view times from the preferences.
  std::filesystem::create_directories(root_ / "cache");
  platform::SetCurrentFolders({root_, root_ / "cache"});
  Shown<AlphaScreen>();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->shopNotificationRoot.get(), nullptr);
  EXPECT_FALSE(bar->shopNotificationRoot->ActiveSelf());
  // Two server tabs never looked at, each with a good to show: one reason beyond the first.
  auto catalogue = New<wire::PurchaseGoods>();
  auto good = New<wire::PurchaseGood>();
  good->SetId("a");
  catalogue->SetGoods(New<List<Ptr<wire::PurchaseGood>>>(std::vector{good}));
  auto shop = New<wire::GoodShopTabsConfig>();
  shop->SetTabs(New<List<Ptr<wire::GoodShopTabConfig>>>());
  for (const char* name : {"CARS2", "EXCLUSIVE"}) {
    auto tab = New<wire::GoodShopTabConfig>();
    tab->SetName(name);
    tab->SetActive(true);
    auto tile = New<wire::GoodShopTile>();
    tile->SetGoodId("a");
    tile->SetActive(true);
    tab->SetTiles(New<List<Ptr<wire::GoodShopTile>>>(std::vector{tile}));
    shop->Tabs()->Add(tab);
  }
  catalogue->SetShop(shop);
  DependencyInjector::Resolve<ShopScrollManager>()->UpdateGoods(catalogue);
  EXPECT_TRUE(bar->shopNotificationRoot->ActiveSelf());
  EXPECT_EQ(bar->shopNotificationText->Text(), "!");
}

// While the store has a special product on offer, the premium shop button plays its special
// look over every screen; without one it rests at the look's first frame.
TEST_F(ScreenStackTest, ThePremiumShopButtonGlowsWhileASpecialProductIsOnOffer) {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 7, "hash"));
  auto special = New<wire::PurchaseProduct>();
  special->SetSpecial(true);
  auto products = New<wire::PurchaseProducts>();
  products->SetProducts(New<List<Ptr<wire::PurchaseProduct>>>(std::vector{special}));
  settings->Profile()->PurchaseProducts = products;
  Shown<AlphaScreen>();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_NE(bar, nullptr);
  SceneObject* button = bar->premiumShop->GameObject();
  auto* look = button->GetComponent<Planimator>();
  ASSERT_NE(look, nullptr);
  CanvasGroup* glow = button->Find("Glow")->GetComponent<CanvasGroup>();
  EXPECT_TRUE(look->Playing());
  // It draws: the glow comes and goes as the look loops.
  float least = 1, most = 0;
  for (int i = 0; i < 90; ++i) {
    Frame();
    least = std::min(least, glow->Alpha());
    most = std::max(most, glow->Alpha());
  }
  EXPECT_LT(least, 0.2f);
  EXPECT_GT(most, 0.8f);

  products->Products()->clear();
  Shown<BetaScreen>();
  EXPECT_FALSE(look->Playing());
  EXPECT_EQ(glow->Alpha(), 0);
}

TEST_F(ScreenStackTest, OpenAndCloseCyclesLeaveNothingBehind) {
  Shown<AlphaScreen>();
  Frames(2);
  size_t before = runtime_.LiveComponentCount();
  for (int i = 0; i < 50; ++i) {
    BetaScreen* b = Shown<BetaScreen>();
    b->CloseScreen();
    ASSERT_TRUE(
        Until([&] { return !Ui().DoesScreenExist<BetaScreen>() && Ui().ActiveScreen()->Shown(); }));
  }
  Frames(2);
  EXPECT_EQ(runtime_.LiveComponentCount(), before);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
}

// A screen that waits for the screen it opened to close, and goes before it (the stack closed at
// once, or both closed in one frame), takes its wait with it: the other screen's close calls
// nothing of it and warns of no listener left behind by a screen that went.
TEST_F(ScreenStackTest, AScreenThatGoesBeforeTheOneItWaitsForLeavesNoListenerBehind) {
  for (bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce ? "the stack closed at once" : "both closed in one frame");
    AlphaScreen* a = Shown<AlphaScreen>();
    BetaScreen* b = Shown<BetaScreen>();
    int called = 0;
    b->OnClosed += {a, [&called] { ++called; }};
    b->OnHidden += {a, [&called] { ++called; }};
    std::vector<std::string> warnings;
    int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
      if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    if (atOnce) {
      Ui().CloseAllScreens();
    } else {
      a->CloseScreen();
      b->CloseScreen();
    }
    EXPECT_TRUE(Until([&] {
      return !Ui().DoesScreenExist<AlphaScreen>() && !Ui().DoesScreenExist<BetaScreen>();
    }));
    Frames(20);
    LogSink::RemoveObserver(observer);
    EXPECT_EQ(called, 0);
    for (const std::string& w : warnings) ADD_FAILURE() << w;
  }
}

// --- Input locks ---

TEST_F(ScreenStackTest, InputComesBackWithTheLastLockAndExtraUnlocksAreReported) {
  std::vector<std::string> errors;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  Ptr<InputLock> one = Ui().LockInput();
  Ptr<InputLock> two = Ui().LockInput();
  EXPECT_EQ(two->LockIndex(), one->LockIndex() + 1);
  EXPECT_EQ(one->LockName(), "InputLock" + std::to_string(one->LockIndex()));
  EXPECT_FALSE(Ui().IsInputEnabled());
  one->Unlock();
  EXPECT_FALSE(Ui().IsInputEnabled());
  two->Unlock();
  EXPECT_TRUE(Ui().IsInputEnabled());
  two->Unlock();
  EXPECT_TRUE(Ui().IsInputEnabled());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Input is not locked, unable to unlock"), std::string::npos);
  // Locks dropped all at once unlock silently later.
  Ptr<InputLock> three = Ui().LockInput();
  Ui().ClearInputLocks();
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(three->IsValid());
  three->Unlock();
  EXPECT_EQ(errors.size(), 1u);
  // While input may not be blocked, a lock leaves it on but is still held.
  UIManager::SetPreventBlockInput(true);
  Ptr<InputLock> four = Ui().LockInput();
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_TRUE(UIManager::IsToolkitInputEnabled());
  EXPECT_TRUE(four->IsValid());
  four->Unlock();
  // A lock let go without unlocking is reported.
  UIManager::SetPreventBlockInput(false);
  Ui().LockInput();
  EXPECT_TRUE(Ui().IsInputEnabled());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("Input lock has not been released"), std::string::npos);
  LogSink::RemoveObserver(observer);
}

TEST_F(ScreenStackTest, LocksOfAClearedUIGoWithItAndBuildNoNewRoot) {
  std::vector<std::string> errors;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  Ptr<InputLock> held = Ui().LockInput();
  Ui().ClearOnlyForTests();
  Frames(2);
  EXPECT_FALSE(held->IsValid());
  held = nullptr;
  EXPECT_FALSE(Ui().IsInitialized()) << "a dropped lock builds no UI";
  EXPECT_TRUE(errors.empty()) << errors.front();
  Ui().Init();
  EXPECT_TRUE(Ui().IsInputEnabled());
  // A lock dropped unreleased after its UI went is reported and builds none either.
  Ptr<InputLock> orphan = Ui().LockInput();
  Destroy(Runtime::Current()->PersistentScene()->Find("UI"));
  Frames(2);
  ASSERT_FALSE(Ui().IsInitialized());
  orphan = nullptr;
  EXPECT_FALSE(Ui().IsInitialized());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Input lock has not been released"), std::string::npos);
  LogSink::RemoveObserver(observer);
}

}  // namespace
