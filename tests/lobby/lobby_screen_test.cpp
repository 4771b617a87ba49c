// The lobby screen from its own templates: pages, the navigation bar, back handling and tiles.
#include "lobby/lobby_screen.h"

#include <filesystem>
#include <tuple>

#include "../shop/recording_client.h"
#include "../ui/ui_test_fixture.h"
#include "ads/quest/ad_quest_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "firstrun/player_manager.h"
#include "lobby/event_tiles.h"
#include "lobby/league_prizes_sync.h"
#include "lobby/lobby_manager.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_panel_fade.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/top_bar_funds.h"
#include "lobby/top_panel.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/scene_initializer.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer.h"
#include "wire/EventsAwards.h"
#include "wire/LobbySyncResponse.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/RealtimeLeague.h"
#include "wire/SyncMLRequest.h"
#include "wire/SyncMLResponse.h"

namespace {

// The server's two answers the lobby waits for, held until a test gives them.
class HeldLobbyRequests : public LobbyRequestsManager {
 public:
  bool answerAtOnce = true;
  std::vector<Callback<Ptr<wire::LobbySyncResponse>>> pending;
  int syncs = 0;
  void LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess, Callback<>) override {
    ++syncs;
    if (answerAtOnce) {
      onSuccess.Fire(New<wire::LobbySyncResponse>());
    } else {
      pending.push_back(onSuccess);
    }
  }
};

class HeldEvents : public GameEventManager {
 public:
  bool answerAtOnce = true;
  std::vector<Callback<>> pending;
  int loads = 0;
  void LoadEventsForCurrentCar(Callback<> callback) override {
    ++loads;
    if (answerAtOnce) {
      callback.Fire();
    } else {
      pending.push_back(callback);
    }
  }
};

// A full sync that answers at once; the lobby asks for one while the profile has no car. The
// personal discounts, which would wait for a server under the input lock, are asked for only
// when a test gives the requests a recording client.
class CountedSync : public PlayerManager {
 public:
  int syncs = 0;
  bool askDiscounts = false;
  void Sync(Callback<> onSuccess, Callback<Failure>) override {
    ++syncs;
    onSuccess.Fire();
  }
  void GetMlCarDiscounts() override {
    if (askDiscounts) PlayerManager::GetMlCarDiscounts();
  }
};

// A screen shown over the lobby, so that closing it shows the lobby again.
class OverLobbyScreen : public ScreenController {
  REFLECTED;
};
REFLECT(OverLobbyScreen, ScreenController);

class LobbyScreenTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(root_ / "data/preferences.json"));
    requests_ = New<HeldLobbyRequests>();
    events_ = New<HeldEvents>();
    DependencyInjector::ReplaceComponent<LobbyRequestsManager>(requests_);
    DependencyInjector::ReplaceComponent<GameEventManager>(events_);
    sync_ = New<CountedSync>();
    DependencyInjector::ReplaceComponent<PlayerManager>(sync_);
    // Copied: screens are found by listing the assets.
    CopyGameFolder("lobby");
    // The screens the career page's tiles open.
    CopyGameFolder("Career");
    // The shop, which the store page's tiles and the top bar's plus open.
    CopyGameFolder("shop");
    // The prize screens that the lucky wheel and crates tiles open, and the upgrades'.
    // The team tile's search, and the text field it borrows from the first run. The profile
    // that the profile and settings tiles open.
    // The holiday quest's hiding places on the lobby. The ad quest the store page's tile opens.
    for (const char* folder :
         {"rewards", "upgrades", "teams", "firstrun", "profile", "Holiday", "ads"})
      CopyGameFolder(folder);
    Write("test/Screen-OverLobby.yaml",
          "components:\n  UiRect: {anchor: stretch}\n  UiPlate: {fill: backdrop}\n"
          "  OverLobbyScreen: {}\n");
  }

  LobbyScreen* OpenLobby(int remembered) {
    DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex = remembered;
    LobbyScreen* lobby = Ui().Open<LobbyScreen>();
    // The lobby holds the input until the loading overlay that its opening takes down is gone.
    EXPECT_TRUE(Until([&] { return lobby->Shown() && Ui().IsInputEnabled(); }));
    return lobby;
  }
  // A click, then the quarter second the screens take before they take the next press, and
  // the pages' glide to a page that the click asked for.
  void Press(SceneObject* o) {
    Click(o);
    Frames(15);
    Glide();
  }
  void Back() {
    Escape();
    Glide();
  }
  void Glide() {
    LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
    ScrollSnapRect* scroll = lobby ? lobby->scrollSnapRect.get() : nullptr;
    ASSERT_TRUE(Until([&] { return !scroll || !scroll->Gliding(); }));
  }
  void TearDown() override {
    UiScreensTest::TearDown();
    Options::ResetForTests();
    PlayerPrefs::Use(nullptr);
  }

  Ptr<HeldLobbyRequests> requests_;
  Ptr<HeldEvents> events_;
  Ptr<CountedSync> sync_;

  SceneObject* At(LobbyScreen* lobby, const std::string& path) {
    return lobby->GameObject()->Find(path);
  }
};

TEST_F(LobbyScreenTest, StartsOnTheHubUnlessAPageBeyondItIsRemembered) {
  struct Case {
    int remembered, start;
  } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {40, 5}};
  for (const Case& c : cases) {
    LobbyScreen* lobby = OpenLobby(c.remembered);
    EXPECT_EQ(lobby->ActivePage(), c.start) << c.remembered;
    EXPECT_EQ(lobby->PageCount(), 6);
    Ui().ClearOnlyForTests();
    Frame();
  }
}

TEST_F(LobbyScreenTest, AProfileWithoutCarsIsSyncedInFullBeforeTheLobby) {
  // The fixture's settings hold no profile, so no car either.
  LobbyScreen* lobby = OpenLobby(1);
  EXPECT_EQ(sync_->syncs, 1);
  EXPECT_EQ(requests_->syncs, 1);
  EXPECT_TRUE(lobby->InitCompleted());
}

// Every start of the lobby asks for the player's personal car discounts before it looks at the
// cars, by the id of the set it holds: "0" while it holds none, then the one the last answer
// gave; an answer without a set leaves none held.
TEST_F(LobbyScreenTest, EachStartOfTheLobbyFetchesThePersonalCarDiscounts) {
  auto client = shop_testing::RecordingClient::Install();
  sync_->askDiscounts = true;
  Config& config = *DependencyInjector::Resolve<Settings>()->Config();
  config.MLCars = nullptr;
  OpenLobby(1);
  ASSERT_EQ(client->Count(wire::Operation::SYNC_ML_OFFERS), 1u);
  EXPECT_EQ(client->sent.front().operation, wire::Operation::SYNC_ML_OFFERS);
  EXPECT_TRUE(client->sent.front().withUiLock);
  auto request = client->Last<wire::SyncMLRequest>(wire::Operation::SYNC_ML_OFFERS);
  ASSERT_TRUE(request && request->HasMlOfferId());
  EXPECT_EQ(request->MlOfferId(), "0");
  auto set = New<wire::MLCarsDiscounts>();
  set->SetId("set-7");
  auto answer = New<wire::SyncMLResponse>();
  answer->SetMlCarDiscounts(set);
  client->Answer(answer);
  ASSERT_TRUE(config.MLCars);
  EXPECT_EQ(config.MLCars->Id(), "set-7");

  Ui().ClearOnlyForTests();
  Frame();
  OpenLobby(1);
  ASSERT_EQ(client->Count(wire::Operation::SYNC_ML_OFFERS), 2u);
  EXPECT_EQ(client->Last<wire::SyncMLRequest>(wire::Operation::SYNC_ML_OFFERS)->MlOfferId(),
            "set-7");
  ASSERT_EQ(client->Pending(), 1u);
  client->Answer(New<wire::SyncMLResponse>());
  EXPECT_EQ(config.MLCars, nullptr);
}

// The ad quest's button: while today's video is still to watch it shows the play picture and
// its mark; once collected, the countdown to tomorrow and the waiting picture instead.
TEST_F(LobbyScreenTest, TheAdQuestButtonCountsDownOnceTodaysVideoIsCollected) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto profile = New<Profile>(settings.get(), 3, "hash");
  settings->SetProfile(profile);
  LobbyScreen* lobby = OpenLobby(1);
  SceneObject* button = lobby->GameObject()->Find("Navigation/Button-AdQuest");
  ASSERT_TRUE(button);
  SceneObject* timer = button->Find("Timer");
  SceneObject* mark = button->Find("QuestMark");
  UiPicture* icon = button->Find("Icon")->GetComponent<UiPicture>();
  EXPECT_FALSE(timer->ActiveSelf());
  EXPECT_TRUE(mark->ActiveSelf());
  EXPECT_EQ(icon->Picture(), "play-circle");

  auto quest = DependencyInjector::Resolve<AdQuestManager>();
  auto collected = New<List<int32_t>>();
  collected->Add(quest->Today());
  profile->Thrift()->SetCollectedAdvertisingQuestPrizes(collected);
  auto* home = lobby->GameObject()->GetComponentInChildren<LobbyPageHome>();
  ASSERT_TRUE(home);
  home->RefreshAdQuestButton();
  EXPECT_TRUE(timer->ActiveSelf());
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_EQ(icon->Picture(), "timer-sand");
  ASSERT_TRUE(timer->Find("Label"));
  EXPECT_EQ(timer->Find("Label")->GetComponent<Timer>()->EndTime(), quest->NextMidnight());
}

// A video provider whose ad framework has not started: on a desktop, where videos are not
// supported and it never starts, or on a device that can play videos before its first ad (or
// never, as on a television without an ad framework).
class UnstartedVideos : public VideoOffersManager {
 public:
  explicit UnstartedVideos(bool supported) : supported_(supported) {}
  bool IsSupported() override { return supported_; }
  bool IsAdProviderInitialized() override { return false; }

 private:
  bool supported_;
};

// Where videos cannot be watched, the lobby shows no ad button that only a video answers: the
// ad quest (with its "!" mark) and the round free-gift button are gone, even though the video
// provider never reports that it has started.
TEST_F(LobbyScreenTest, TheAdButtonsAreGoneWhereVideosCannotBeWatched) {
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<UnstartedVideos>(false));
  LobbyScreen* lobby = OpenLobby(1);
  Frames(10);
  for (const char* path : {"Navigation/Button-AdQuest", "Navigation/Button-AdQuest/QuestMark",
                           "Pages/Page-Home/Hub/Button-FreeGift"}) {
    SceneObject* o = At(lobby, path);
    ASSERT_TRUE(o) << path;
    EXPECT_FALSE(o->ActiveInHierarchy()) << path << " is shown";
  }
}

// Until the video provider has started, nothing tells the lobby whether the server switched the
// ad quest on: its button stays away, not standing there with a "!" mark that a press answers
// only with "no videos". Once the first video is loaded the button follows the quest's switch,
// here off: this server's configuration holds no ad quest.
TEST_F(LobbyScreenTest, TheAdQuestButtonWaitsForTheVideoProviderAndFollowsTheQuestsSwitch) {
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
  auto videos = New<UnstartedVideos>(true);
  DependencyInjector::ReplaceComponent<VideoOffersManager>(videos);
  LobbyScreen* lobby = OpenLobby(1);
  Frames(10);
  SceneObject* button = At(lobby, "Navigation/Button-AdQuest");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->ActiveInHierarchy());
  ASSERT_FALSE(videos->IsTurnOn(wire::VideoOfferType::ADVERTISING_QUEST));
  videos->OnAdLoaded.Fire();
  Frames(2);
  EXPECT_FALSE(button->ActiveInHierarchy());
}

TEST_F(LobbyScreenTest, PagesAreInitialisedOnceBothAnswersAreIn) {
  for (bool lobbyFirst : {true, false}) {
    requests_->answerAtOnce = events_->answerAtOnce = false;
    LobbyScreen* lobby = OpenLobby(1);
    ASSERT_EQ(requests_->pending.size(), 1u);
    ASSERT_EQ(events_->pending.size(), 1u);
    if (lobbyFirst) {
      requests_->pending[0].Fire(New<wire::LobbySyncResponse>());
    } else {
      events_->pending[0].Fire();
    }
    EXPECT_FALSE(lobby->InitCompleted());
    if (lobbyFirst) {
      events_->pending[0].Fire();
    } else {
      requests_->pending[0].Fire(New<wire::LobbySyncResponse>());
    }
    EXPECT_TRUE(lobby->InitCompleted()) << lobbyFirst;
    requests_->pending.clear();
    events_->pending.clear();
    Ui().ClearOnlyForTests();
    Frame();
  }
}

// The sync that brings a league's prize has paid it into the profile, whose update reaches the
// top bar first; the bar keeps the wallet from before the prize from the moment the answer
// lands, through the frames until the league's popup comes, and counts the prize in on CLAIM:
// it never shows the prize, takes it away and gives it back.
TEST_F(LobbyScreenTest, TheTopBarNeverShowsALeaguesPrizeBeforeItsPopupIsClaimed) {
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
  requests_->answerAtOnce = events_->answerAtOnce = false;
  LobbyScreen* lobby = OpenLobby(1);
  ASSERT_EQ(requests_->pending.size(), 1u);
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel);
  auto shown = [&] { return TopBarCash(*bar); };
  Ptr<Profile> profile = settings->Profile();
  profile->SetFunds(1000);
  bar->UpdateProfileInfo(profile);
  auto answer = LeaguePrizesSync({{600}});
  // The answer's profile update comes before the answer itself.
  profile->SetFunds(1600);
  bar->UpdateProfileInfo(profile);
  requests_->pending[0].Fire(answer);
  events_->pending[0].Fire();
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    EXPECT_EQ(shown(), 1000) << "before the league's popup";
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(shown(), 1000);
  Click(popup->_claimRewardsButton.get());
  EXPECT_TRUE(Until([&] {
    EXPECT_GE(shown(), 1000);
    return shown() == 1600;
  }));
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  EXPECT_FALSE(bar->WalletHeld());
  (void)lobby;
}

TEST_F(LobbyScreenTest, AfterACarSwitchTheNextShowingReloadsTheCarsEventsBeforeThePages) {
  LobbyScreen* lobby = OpenLobby(1);
  ASSERT_TRUE(lobby->InitCompleted());
  auto showAgain = [&] {
    auto* over = Ui().Open<OverLobbyScreen>();
    EXPECT_TRUE(Until([&] { return over->Shown(); }));
    over->CloseScreen();
    EXPECT_TRUE(Until([&] { return lobby->Shown(); }));
  };
  EXPECT_EQ(events_->loads, 1);
  showAgain();
  EXPECT_EQ(requests_->syncs, 2);
  EXPECT_EQ(events_->loads, 1) << "no switch, no reload";

  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnCarSwitched(nullptr);
  EXPECT_TRUE(lobby->CarSwitched());
  events_->answerAtOnce = false;
  showAgain();
  EXPECT_FALSE(lobby->CarSwitched());
  ASSERT_EQ(events_->pending.size(), 1u);
  // The reload holds the input until the events are in.
  EXPECT_FALSE(Ui().IsInputEnabled());
  events_->pending[0].Fire();
  // The reload's answer keeps the events service alive: it goes with the list.
  events_->pending.clear();
  EXPECT_TRUE(Ui().IsInputEnabled());
  events_->answerAtOnce = true;
  showAgain();
  EXPECT_EQ(events_->loads, 2);
}

// An overlay still up when a later showing's answer comes is taken down by the lobby itself
// once the frames have settled, and the popups follow; nobody else need hide it.
TEST_F(LobbyScreenTest, AnOverlayUpWhenTheAnswerComesIsTakenDownAndThePopupsFollow) {
  LobbyScreen* lobby = OpenLobby(1);
  ASSERT_TRUE(lobby->InitCompleted());
  auto manager = DependencyInjector::Resolve<LobbyManager>();
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  requests_->answerAtOnce = false;
  auto* over = Ui().Open<OverLobbyScreen>();
  ASSERT_TRUE(Until([&] { return over->Shown(); }));
  over->CloseScreen();
  ASSERT_TRUE(Until([&] { return lobby->Shown(); }));
  ASSERT_EQ(requests_->pending.size(), 1u);
  Ui().GetLoading()->ShowDefault();
  ASSERT_TRUE(Until([&] { return Ui().IsLoadingShown() && Ui().GetLoading()->Shown(); }));
  const int before = manager->ChainsEnded();
  requests_->pending[0].Fire(New<wire::LobbySyncResponse>());
  requests_->pending.clear();
  EXPECT_TRUE(Until([&] { return !Ui().IsLoadingShown(); })) << "the overlay stays up";
  EXPECT_TRUE(Until([&] { return manager->ChainsEnded() == before + 1; }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

TEST_F(LobbyScreenTest, NavigationButtonsSwitchPagesAndRememberThem) {
  LobbyScreen* lobby = OpenLobby(0);
  SceneObject* garage = At(lobby, "Navigation/NavigationButtons/Button-2");
  ASSERT_NE(garage, nullptr);
  Press(garage);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::GaragePageIndex);
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Garage);
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex, 2);
  EXPECT_TRUE(At(lobby, "Pages/Page-Garage")->ActiveSelf());
  EXPECT_FALSE(At(lobby, "Pages/Page-Home")->ActiveSelf());
  EXPECT_EQ(garage->GetComponent<UiStyled>()->State(), "selected");
  Press(At(lobby, "Navigation/NavigationButtons/Button-1"));
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Store);
  Press(At(lobby, "Navigation/NavigationButtons/Button-3"));
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home);

  // Keys pass over the lit button and on: it keeps the look of the page shown.
  SceneObject* race = At(lobby, "Navigation/NavigationButtons/Button-3");
  auto look = [](SceneObject* o) {
    UiStyled* styled = o->GetComponent<UiStyled>();
    return styled->State().empty() ? styled->RestState() : styled->State();
  };
  Frame({Mouse(SDL_MOUSEMOTION, {5, 400})});
  Ui().InputModule()->SetSelected(race);
  Frame();
  Ui().InputModule()->SetSelected(At(lobby, "Pages/Page-Home/Hub/NavigationButtons/Button-5"));
  Frame();
  EXPECT_EQ(look(race), "selected");
  EXPECT_EQ(look(At(lobby, "Navigation/NavigationButtons/Button-1")), "");
}

TEST_F(LobbyScreenTest, HubTilesOpenTheirPagesAndBackReturnsHomeThenAsksToQuit) {
  LobbyScreen* lobby = OpenLobby(1);
  Press(At(lobby, "Pages/Page-Home/Hub/NavigationButtons/Button-5"));
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Career);
  EXPECT_TRUE(lobby->IsHomeReturnPage());
  EXPECT_FALSE(At(lobby, "Navigation")->ActiveSelf());
  EXPECT_NE(
      lobby->GetLobbyPage(LobbyPageType::Career)->GetEventTile(wire::EventType::SPECIAL_RACE_SET),
      nullptr);
  Back();
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home);
  EXPECT_TRUE(At(lobby, "Navigation")->ActiveSelf());

  Press(At(lobby, "Pages/Page-Home/Hub/NavigationButtons/Button-4"));
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Seasons);
  Back();
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home);

  // The drift school is reached from the hub too, and Escape leaves it for the hub.
  Press(At(lobby, "Pages/Page-Home/Hub/NavigationButtons/Button-6"));
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Hardcore);
  EXPECT_TRUE(lobby->IsHomeReturnPage());
  // Its tiles keep the sizes of their kinds: a stage as a small horizontal tile, a screen
  // shortcut as an extra small one.
  const auto sizeOf = [&](const std::string& name) {
    for (LobbyTile* tile : lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true))
      if (tile->GameObject()->Name() == name)
        return tile->GameObject()->GetComponent<UiRect>()->Size();
    return glm::vec2(-1);
  };
  for (const char* stage : {"Tile-DriftTutorial1", "Tile-DriftTutorial2", "Tile-DriftTutorial3"})
    EXPECT_EQ(sizeOf(stage), LobbyTile::TILE_SMALL_HORIZONTAL_SIZE) << stage;
  for (const char* screen :
       {"Tile-ShopScrollMainScreen", "Tile-ShopScrollScreen", "Tile-PremiumScreen"})
    EXPECT_EQ(sizeOf(screen), LobbyTile::TILE_EXTRA_SMALL_HORIZONTAL_SIZE) << screen;
  // A screen shortcut reads what it opens in words, not the screen's class name.
  const auto nameOf = [&](const std::string& name) {
    for (LobbyTile* tile : lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true))
      if (tile->GameObject()->Name() == name) return tile->TileName();
    return std::string("(none)");
  };
  EXPECT_EQ(nameOf("Tile-ShopScrollMainScreen"), "Shop");
  EXPECT_EQ(nameOf("Tile-ShopScrollScreen"), "Shop scroll");
  EXPECT_EQ(nameOf("Tile-PremiumScreen"), "Premium store");
  // A stage's focus ring and glow stay clear of the shortcut below it.
  const auto boxOf = [&](const std::string& name) {
    Ui().Canvas()->Rebuild();
    for (LobbyTile* tile : lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true))
      if (tile->GameObject()->Name() == name)
        return tile->GameObject()->GetComponent<UiRect>()->WorldRect();
    return ui::Rect{};
  };
  for (const auto& [upper, lower] :
       {std::pair{"Tile-DriftTutorial1", "Tile-ShopScrollMainScreen"},
        std::pair{"Tile-ShopScrollMainScreen", "Tile-ShopScrollScreen"},
        std::pair{"Tile-DriftTutorial2", "Tile-PremiumScreen"}})
    EXPECT_GE(boxOf(lower).y0 - boxOf(upper).y1, 20) << upper << " over " << lower;
  // The columns are as wide as their tiles reach, so the page's leaning tiles stay on the
  // screen with room at both sides.
  const ui::Rect screen = lobby->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float lean = std::tan(12.0f * 3.14159265f / 180.0f);
  for (const char* name :
       {"Tile-DriftTutorial1", "Tile-DriftTutorial2", "Tile-DriftTutorial3",
        "Tile-ShopScrollMainScreen", "Tile-ShopScrollScreen", "Tile-PremiumScreen"}) {
    const ui::Rect r = boxOf(name);
    const float overhang = lean * r.Height() / 2;
    EXPECT_GE(r.x0 - overhang - screen.x0, 24) << name;
    EXPECT_GE(screen.x1 - r.x1 - overhang, 24) << name;
  }
  Back();
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home);
  EXPECT_EQ(Ui().ActiveScreen(), lobby);

  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetAlert()->Shown(); }));
  Ui().GetAlert()->Negative();
  ASSERT_TRUE(Until([&] { return !Ui().GetAlert()->Shown(); }));
  EXPECT_FALSE(runtime_.QuitRequested());
  EXPECT_TRUE(lobby->Shown());
}

TEST_F(LobbyScreenTest, EveryTileAnswersAPressWithoutLeavingTheLobbyOrInputLocked) {
  LobbyScreen* lobby = OpenLobby(1);
  std::vector<LobbyTile*> tiles = lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true);
  ASSERT_GT(tiles.size(), 20u);
  for (LobbyTile* tile : tiles) {
    // A tile that loads a race or a scene of its own leaves the lobby; the race tests and the
    // styling scenarios follow it.
    if (!tile->race.empty() || !tile->scene.empty()) continue;
    // The VIP club shows the VIP levels of the configuration, which this lobby has none of: it
    // closes again at once. Its own tests open it with levels.
    if (tile->screen == "VipInfoScreen") continue;
    tile->OnPress();
    Frames(3);
    if (!tile->LastOpened().empty() && tile->page.empty()) {
      // A screen in the game opens, and back brings the lobby again.
      ASSERT_TRUE(Until([&] {
        return Ui().ActiveScreen() != lobby && Ui().ActiveScreen()->Shown() &&
               Ui().IsInputEnabled();
      })) << tile->GameObject()->Name();
      Ui().ActiveScreen()->OnBackPressed();
      ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby && lobby->Shown(); }))
          << tile->GameObject()->Name();
      Frames(3);
    }
    EXPECT_EQ(Ui().ActiveScreen(), lobby);
    EXPECT_TRUE(Ui().IsInputEnabled()) << tile->GameObject()->Name();
    if (lobby->IsHomeReturnPage()) lobby->GoToPageByType(LobbyPageType::Home);
  }
  EXPECT_NE(Ui().GetTicker()->GetState(), Ticker::State::Closed);
}

TEST_F(LobbyScreenTest, LockedTilesShowTheirLock) {
  LobbyScreen* lobby = OpenLobby(2);
  for (const char* lock : {"Tile-Upgrades/Lock"}) {
    SceneObject* o = At(lobby, std::string("Pages/Page-Garage/Grid/") + lock);
    ASSERT_NE(o, nullptr) << lock;
    EXPECT_TRUE(o->ActiveInHierarchy()) << lock;
  }
  EXPECT_FALSE(At(lobby, "Pages/Page-Garage/Grid/Tile-MyCars/Lock")->ActiveSelf());
}

}  // namespace

namespace {

// Escape on the hub asks whether to leave; the keys start from Cancel, so Return twice keeps the
// player in the lobby, the arrows go between the two answers, and Return on Cancel stays too.
TEST_F(LobbyScreenTest, KeysAloneAnswerTheLeaveQuestionWithCancel) {
  OpenLobby(1);
  Frames(15);
  // A tile chosen beforehand is covered by the question and is not where the keys start.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  Escape();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  SceneObject* ok = alert->positiveButton.get();
  SceneObject* cancel = alert->negativeButton.get();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Ui().InputModule()->Selected(), cancel);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(runtime_.QuitRequested());

  Escape();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Ui().InputModule()->Selected(), cancel);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(Ui().InputModule()->Selected(), ok);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Ui().InputModule()->Selected(), cancel);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
  EXPECT_FALSE(runtime_.QuitRequested());
}

// A page's button taken by keys keeps the focus ring over its chosen look, so the keys never
// stand on a control that looks like any other, and they go on from there.
TEST_F(LobbyScreenTest, KeysAloneOpenTheStorePageAndTheFocusStaysInSight) {
  LobbyScreen* lobby = OpenLobby(1);
  Frames(15);
  CanvasInputModule* input = Ui().InputModule();
  auto focusShown = [&](UiButton* button) {
    SceneObject* o = button ? button->GameObject() : nullptr;
    auto* styled = o ? o->GetComponent<UiStyled>() : nullptr;
    return o && input->Selected() == o && styled &&
           styled->State().find("focus") != std::string::npos;
  };
  for (auto [scan, key] : {std::pair{SDL_SCANCODE_DOWN, SDLK_DOWN},
                           {SDL_SCANCODE_DOWN, SDLK_DOWN},
                           {SDL_SCANCODE_LEFT, SDLK_LEFT}})
    Tap(scan, key);
  ASSERT_TRUE(focusShown(lobby->storePageButton.get()));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  Glide();
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Store);
  EXPECT_TRUE(focusShown(lobby->storePageButton.get())) << "after Return";
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_TRUE(focusShown(lobby->racePageButton.get())) << "after Right";
  // Up from the bar reaches the store's tiles, which are in sight: the free gift's tile itself,
  // not the small button inside it, which lies nearer.
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  ASSERT_NE(input->Selected(), nullptr);
  EXPECT_EQ(input->Selected()->Name(), "Tile-FreeGift");
  EXPECT_TRUE(input->Selected()->ActiveInHierarchy());
  EXPECT_EQ(input->Selected()->GetComponent<UiStyled>()->State(), "focus");
  // Down goes on to the tile's own button, then to the bar.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_NE(input->Selected(), nullptr);
  ASSERT_NE(input->Selected()->Parent(), nullptr);
  EXPECT_NE(input->Selected()->Name(), "Tile-FreeGift");
  auto* holder = input->Selected()->Parent()->GetComponentInParent<LobbyTile>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GameObject()->Name(), "Tile-FreeGift");
  // Back on the race page by keys the race button keeps the ring too.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_NE(input->Selected(), nullptr);
  UiButton* on = input->Selected()->GetComponent<UiButton>();
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(on->GameObject()->GetComponentInParent<LobbyTile>(), nullptr) << "on a bar button";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  Glide();
  EXPECT_TRUE(focusShown(on)) << input->Selected()->Name();
}

// Up from each of the store page's lower tiles is the tile right above it, not the top bar's
// car plate further up, whose centre lies more in line with a tile under a wide one.
TEST_F(LobbyScreenTest, UpFromTheStoresLowerTilesIsTheTileAbove) {
  LobbyScreen* lobby = OpenLobby(1);
  Frames(15);
  CanvasInputModule* input = Ui().InputModule();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  input->SetSelected(lobby->storePageButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  Glide();
  ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Store);
  SceneObject* page = lobby->GameObject()->Find("Pages/Page-Store");
  ASSERT_NE(page, nullptr);
  const std::pair<const char*, const char*> cases[] = {{"Tile-CarDealer", "Tile-Offers"},
                                                       {"Tile-FortuneWheel", "Tile-Shop"},
                                                       {"Tile-FreeGift", "Tile-Shop"},
                                                       {"Tile-DailyGift", "Tile-RacePass"}};
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(from);
    SceneObject* tile = page->FindDeep(from);
    ASSERT_NE(tile, nullptr);
    input->SetSelected(tile);
    Frames(2);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    SceneObject* at = input->Selected();
    EXPECT_EQ(at, page->FindDeep(to)) << "up went to " << (at ? at->Path() : "nothing");
  }
}

// Right from the career tile is the free gifts below the crates; Up is the crates, and the next
// Up at once the top bar's "+" above them.
TEST_F(LobbyScreenTest, UpFromTheHubsCratesReachesTheShopButtonAtTheFirstPress) {
  OpenLobby(1);
  Frames(15);
  CanvasInputModule* input = Ui().InputModule();
  for (const auto& [scan, key, name] :
       {std::tuple{SDL_SCANCODE_RIGHT, SDLK_RIGHT, "Tile-FreeGifts"},
        std::tuple{SDL_SCANCODE_UP, SDLK_UP, "Tile-Crates"},
        std::tuple{SDL_SCANCODE_UP, SDLK_UP, "Button-PremiumShop"}}) {
    Tap(scan, key);
    SceneObject* at = input->Selected();
    ASSERT_NE(at, nullptr) << name;
    EXPECT_EQ(at->Name(), name) << at->Path();
  }
}

TEST_F(LobbyScreenTest, KeysAloneReachTheCareerPageAndComeBack) {
  LobbyScreen* lobby = OpenLobby(1);
  Frames(15);
  // The hub starts on its career tile; the way to the event pages is a few keys away.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected()->Name(), "Tile-FreeGifts");
  for (auto [scan, key] :
       {std::pair{SDL_SCANCODE_DOWN, SDLK_DOWN}, {SDL_SCANCODE_RIGHT, SDLK_RIGHT}})
    Tap(scan, key);
  EXPECT_EQ(Ui().InputModule()->Selected()->Name(), "Button-5");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  Glide();
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Career);
  // The selection follows onto the page shown.
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  EXPECT_TRUE(Ui().InputModule()->Selected()->ActiveInHierarchy());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_TRUE(Ui().InputModule()->Selected()->ActiveInHierarchy());
  Back();
  Frames(15);
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home);
  EXPECT_TRUE(Ui().InputModule()->Selected()->ActiveInHierarchy());
}

// Back on the hub from an event page, the keys stand on the hub's tile that opened the page,
// whether the mouse or the keys opened it, not on the hub's first tile.
TEST_F(LobbyScreenTest, BackFromAnEventPageTheKeysStandOnTheTileThatOpenedIt) {
  LobbyScreen* lobby = OpenLobby(1);
  Frames(15);
  const auto nameOf = [](SceneObject* o) { return o ? o->Name() : std::string("(none)"); };
  for (const char* name : {"Button-4", "Button-5", "Button-6"}) {
    SceneObject* tile = At(lobby, std::string("Pages/Page-Home/Hub/NavigationButtons/") + name);
    ASSERT_NE(tile, nullptr) << name;
    Press(tile);
    ASSERT_TRUE(lobby->IsHomeReturnPage()) << name;
    Back();
    Frames(15);
    ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home) << name;
    EXPECT_EQ(lobby->SelectedItem.get(), tile) << nameOf(lobby->SelectedItem.get());
    EXPECT_EQ(Ui().InputModule()->Selected(), tile)
        << name << " opened by the mouse, the keys on " << nameOf(Ui().InputModule()->Selected());
  }
  // By the keys alone: Return on the online events tile, Escape, and the ring is back on it.
  SceneObject* online = At(lobby, "Pages/Page-Home/Hub/NavigationButtons/Button-4");
  Ui().InputModule()->SetSelected(online);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(15);
  Glide();
  ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Seasons);
  Back();
  Frames(15);
  ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Home);
  EXPECT_EQ(Ui().InputModule()->Selected(), online) << nameOf(Ui().InputModule()->Selected());
}

// Without a help centre the Help tile shows the game's own help, the controls, over the lobby:
// the lobby stays the screen shown and takes no press under it, the tabs switch between the
// keyboard's and the pad's controls, and the back key closes the help and nothing more.
TEST_F(LobbyScreenTest, TheHelpTileShowsTheControlsOverTheLobbyAndBackClosesOnlyThem) {
  LobbyScreen* lobby = OpenLobby(2);
  ASSERT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Garage);
  SceneObject* help = At(lobby, "Help");
  Press(At(lobby, "Pages/Page-Garage/Grid/Tile-Helpshift"));
  ASSERT_TRUE(lobby->HelpOpen());
  EXPECT_TRUE(help->ActiveInHierarchy());
  EXPECT_EQ(Ui().ActiveScreen(), lobby);
  EXPECT_TRUE(lobby->Shown());
  EXPECT_TRUE(At(lobby, "Help/Panel/Keyboard")->ActiveInHierarchy());
  EXPECT_FALSE(At(lobby, "Help/Panel/Gamepad")->ActiveInHierarchy());
  // A click on the settings tile, which the help covers, opens nothing.
  Press(At(lobby, "Pages/Page-Garage/Grid/Tile-Settings"));
  EXPECT_EQ(Ui().ActiveScreen(), lobby);
  EXPECT_TRUE(lobby->HelpOpen());
  Press(At(lobby, "Help/Panel/Tabs/Gamepad"));
  EXPECT_TRUE(At(lobby, "Help/Panel/Gamepad")->ActiveInHierarchy());
  EXPECT_FALSE(At(lobby, "Help/Panel/Keyboard")->ActiveInHierarchy());
  Back();
  EXPECT_FALSE(lobby->HelpOpen());
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Garage);
  EXPECT_EQ(Ui().ActiveScreen(), lobby);
  // The close button closes it too.
  Press(At(lobby, "Pages/Page-Garage/Grid/Tile-Helpshift"));
  ASSERT_TRUE(lobby->HelpOpen());
  Press(At(lobby, "Help/Panel/Button-Close"));
  EXPECT_FALSE(lobby->HelpOpen());
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Garage);
}

// By keys alone: the arrows never reach the lobby's controls under the help (only its own and
// the top bar's), and Return on the close button gives the keys back to the lobby.
TEST_F(LobbyScreenTest, KeysAloneGoThroughTheHelpAndCloseIt) {
  LobbyScreen* lobby = OpenLobby(2);
  Frames(15);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  // Return on the Help tile, once the keys stand on it.
  Ui().InputModule()->SetSelected(At(lobby, "Pages/Page-Garage/Grid/Tile-Helpshift"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return lobby->HelpOpen(); }));
  Frames(2);
  auto under = [&](const char* path) {
    SceneObject* root = At(lobby, path);
    for (SceneObject* o = Ui().InputModule()->Selected(); o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  auto inHelp = [&] { return under("Help"); };
  EXPECT_EQ(Ui().InputModule()->Selected(), At(lobby, "Help/Panel/Button-Close"));
  for (auto [scan, key] : {std::pair{SDL_SCANCODE_UP, SDLK_UP},
                           {SDL_SCANCODE_LEFT, SDLK_LEFT},
                           {SDL_SCANCODE_DOWN, SDLK_DOWN},
                           {SDL_SCANCODE_DOWN, SDLK_DOWN},
                           {SDL_SCANCODE_LEFT, SDLK_LEFT}}) {
    Tap(scan, key);
    ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
    EXPECT_FALSE(under("Pages") || under("Navigation"))
        << (Ui().InputModule()->Selected() ? Ui().InputModule()->Selected()->Path()
                                           : std::string("-"));
  }
  // Up from the close button reaches the pad's tab above it, Return shows the pad's page, and
  // down leads back to the close button.
  Ui().InputModule()->SetSelected(At(lobby, "Help/Panel/Button-Close"));
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  ASSERT_EQ(Ui().InputModule()->Selected(), At(lobby, "Help/Panel/Tabs/Gamepad"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(At(lobby, "Help/Panel/Gamepad")->ActiveInHierarchy());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_EQ(Ui().InputModule()->Selected(), At(lobby, "Help/Panel/Button-Close"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_FALSE(lobby->HelpOpen());
  ASSERT_NE(Ui().InputModule()->Selected(), nullptr);
  EXPECT_FALSE(inHelp());
  EXPECT_TRUE(Ui().InputModule()->Selected()->ActiveInHierarchy());
}

}  // namespace

namespace {

// The pages glide sideways to the page asked for and snap on arrival.
class LobbyPagingTest : public LobbyScreenTest {
 protected:
  LobbyScreen* OpenAtHub() {
    LobbyScreen* lobby = OpenLobby(1);
    Frames(15);
    scroll_ = lobby->scrollSnapRect.get();
    return lobby;
  }
  float PagesX(LobbyScreen* lobby) { return At(lobby, "Pages")->GetComponent<UiRect>()->Pos().x; }
  float ViewWidth(LobbyScreen* lobby) {
    return lobby->GetComponent<UiRect>()->LocalRect().Size().x;
  }
  ScrollSnapRect* scroll_ = nullptr;
};

TEST_F(LobbyPagingTest, ANavigationButtonGlidesThereAndTheLobbySnapsOnArrival) {
  LobbyScreen* lobby = OpenAtHub();
  ASSERT_NE(scroll_, nullptr);
  const float width = ViewWidth(lobby);
  EXPECT_FLOAT_EQ(PagesX(lobby), -width);
  int changes = 0;
  lobby->OnPageChanged += {lobby, [&changes] { ++changes; }};
  Click(At(lobby, "Navigation/NavigationButtons/Button-2"));
  Frames(3);
  // Mid-way: the page asked for and the one before it are shown, the lobby has not snapped.
  ASSERT_TRUE(scroll_->Gliding());
  EXPECT_LT(PagesX(lobby), -width);
  EXPECT_GT(PagesX(lobby), -2 * width);
  EXPECT_TRUE(At(lobby, "Pages/Page-Garage")->ActiveSelf());
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::RacePageIndex);
  EXPECT_EQ(changes, 0);
  // The garage button is lit at once.
  EXPECT_EQ(At(lobby, "Navigation/NavigationButtons/Button-2")->GetComponent<UiStyled>()->State(),
            "selected");
  Glide();
  EXPECT_FLOAT_EQ(PagesX(lobby), -2 * width);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::GaragePageIndex);
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->LastLobbyPageIndex, 2);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(At(lobby, "Pages/Page-Home")->ActiveSelf());
  EXPECT_FALSE(At(lobby, "Pages/Page-Seasons")->ActiveSelf());
}

TEST_F(LobbyPagingTest, ASwipeTurnsToTheNextPageAndASlowShortDragSpringsBack) {
  LobbyScreen* lobby = OpenAtHub();
  const float width = ViewWidth(lobby);
  const float px = Ui().Canvas()->Scale();
  // Dragged from the empty band between the hub's tiles and the navigation bar.
  glm::vec2 at = CentreOf(At(lobby, "Pages")) + glm::vec2(0, 300 * px);
  auto drag = [&](float units, int frames) {
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    for (int f = 1; f <= frames; ++f)
      Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(units * px * f / frames, 0))});
    Frame({Mouse(SDL_MOUSEBUTTONUP, at + glm::vec2(units * px, 0))});
    Glide();
  };
  drag(-120, 40);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::RacePageIndex);
  EXPECT_FLOAT_EQ(PagesX(lobby), -width);
  drag(-300, 3);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::GaragePageIndex);
  EXPECT_EQ(lobby->CurrentLobbyPageType(), LobbyPageType::Garage);
  EXPECT_FLOAT_EQ(PagesX(lobby), -2 * width);
  drag(300, 3);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::RacePageIndex);

  // While the UI holds its input the pages do not follow a swipe.
  Ptr<InputLock> lock = Ui().LockInput();
  drag(-300, 3);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::RacePageIndex);
  EXPECT_FLOAT_EQ(PagesX(lobby), -width);
  lock->Unlock();
  Frame();
  drag(-300, 3);
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::GaragePageIndex);
}

TEST_F(LobbyPagingTest, AHeldArrowKeyMovesTheSelectionWithoutTurningThePage) {
  LobbyScreen* lobby = OpenAtHub();
  Frame({Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true)});
  Frames(12);
  Frame({Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false)});
  Glide();
  EXPECT_EQ(lobby->ActivePage(), LobbyScreen::RacePageIndex);
  EXPECT_FALSE(scroll_->Gliding());
}

TEST_F(LobbyPagingTest, ANewWindowSizeKeepsThePageShownFillingTheView) {
  LobbyScreen* lobby = OpenAtHub();
  Press(At(lobby, "Navigation/NavigationButtons/Button-2"));
  for (glm::ivec2 screen : {glm::ivec2(1024, 768), glm::ivec2(2340, 1080)}) {
    Ui().Canvas()->SetScreen(screen);
    Frames(3);
    const float width = ViewWidth(lobby);
    EXPECT_NEAR(PagesX(lobby), -2 * width, 0.01f) << screen.x;
    EXPECT_NEAR(At(lobby, "Pages/Page-Garage")->GetComponent<UiRect>()->LocalRect().Width(), width,
                0.01f)
        << screen.x;
    EXPECT_EQ(lobby->ActivePage(), LobbyScreen::GaragePageIndex);
  }
}

}  // namespace

namespace {

// The game's own lobby scene, whose root names the lobby screen.
class LobbySceneTest : public LobbyScreenTest {
 protected:
  void SetUp() override {
    LobbyScreenTest::SetUp();
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/scenes/Lobby.yaml",
                               root_ / "scenes/Lobby.yaml",
                               std::filesystem::copy_options::overwrite_existing);
    SceneInitializer::OfflineModeEntered = true;
  }
  void TearDown() override {
    LobbyScreenTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
};

TEST_F(LobbySceneTest, LoadingTheLobbyOpensItsScreen) {
  SceneInitializer::AppStartInitialized = true;
  runtime_.NewScene("Empty");
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  }));
  EXPECT_EQ(Ui().Screens().size(), 1u);
  EXPECT_NE(SceneInitializer::Current(), nullptr);
}

TEST_F(LobbySceneTest, ALobbyStartedOnItsOwnOpensItsScreenAndMarksTheStart) {
  Ui();
  runtime_.LoadScene("Lobby");
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  }));
  EXPECT_TRUE(SceneInitializer::AppStartInitialized);
  EXPECT_EQ(Ui().Screens().size(), 1u);
}

}  // namespace

// The fading panel: on the page it waits for it is all there, half a page off it has gone.
TEST_F(LobbyScreenTest, AFadingPanelComesInOnlyNearItsPage) {
  struct Case {
    float x;
    int pages, home;
    float alpha;
  } cases[] = {{0.0f, 6, 2, 0.0f},    {0.25f, 6, 2, 0.0f}, {0.2917f, 6, 2, 0.5f},
               {0.3333f, 6, 2, 1.0f}, {1.0f, 6, 2, 1.0f},  {0.5f, 6, 5, 0.0f},
               {0.5f, 0, 2, 0.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(LobbyPanelFade::AlphaFor(c.x, c.pages, c.home), c.alpha, 0.01f) << c.x;

  LobbyScreen* lobby = OpenLobby(1);
  ASSERT_TRUE(lobby->InitCompleted());
  Ptr<SceneObject> holder = New<SceneObject>("FadeHolder");
  holder->SetParent(lobby->GameObject());
  holder->AddComponent<UiRect>();
  Ptr<SceneObject> panel = New<SceneObject>("Panel");
  panel->SetParent(lobby->GameObject());
  panel->AddComponent<UiRect>();
  auto group = panel->AddComponent<CanvasGroup>();
  auto fade = holder->AddComponent<LobbyPanelFade>();
  fade->scrollView = lobby->GameObject()->GetComponent<UiScrollRect>();
  fade->canvasGroup = group.get();
  fade->disableOnZeroAlpha = true;
  Frames(2);
  // On the hub, a page before the panel's.
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(group->Interactable());

  lobby->GoToPage(LobbyScreen::GaragePageIndex);
  Glide();
  Frames(2);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_TRUE(group->Interactable());

  lobby->GoToPage(LobbyScreen::RacePageIndex);
  Glide();
  Frames(2);
  EXPECT_FALSE(panel->ActiveSelf());
}
