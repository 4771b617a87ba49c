// The promoter and the manager as the lobby's crew panel opens them: their options with their
// prices, the free option's limit, and accepting, which sends the crew request and closes.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cmath>

#include "../../career/offline_lobby_fixture.h"
#include "career/race_awards_model.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "lobby/lobby_screen.h"
#include "net/requests/response_handler.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SyncResponse.h"
#include "wire/network_crew_constants.h"

namespace {

// Offline events whose reload, once told to, fails: the callback is dropped, as a refused
// request drops it.
class FailingEventReload : public OfflineGameEventManager {
 public:
  bool fail = false;
  int reloads = 0;
  void LoadEventsForCurrentCar(Callback<> callback) override {
    if (fail) {
      ++reloads;
      return;
    }
    OfflineGameEventManager::LoadEventsForCurrentCar(callback);
  }
};

class CrewPromoterManagerTest : public career_testing::OfflineLobbyTest {
 protected:
  Ptr<Profile> ThePlayer() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  // The member is awake, so that no wake-up price stands in the way.
  void Awake(wire::CrewSpeciality speciality) {
    ThePlayer()->Thrift()->Crew()->At(speciality)->SetLastUseTime(0);
  }
  template <class T>
  T* Press(const char* member) {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    SceneObject* button = lobby ? lobby->GameObject()->FindDeep(member) : nullptr;
    EXPECT_NE(button, nullptr) << member;
    if (!button) return nullptr;
    Frames(20);
    Click(button);
    T* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  void PressIn(ScreenController* screen, const std::string& path) {
    SceneObject* o = screen->GameObject()->Find(path);
    ASSERT_NE(o, nullptr) << path;
    Frames(20);
    Click(o);
    Frames(3);
  }
  // The ticker with that text is up or waiting.
  bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    TickersDisplayer* shown = tickers->Displayer();
    Ticker* ticker = shown ? shown->GetTicker() : nullptr;
    if (ticker && ticker->GameObject()->ActiveSelf() && shown->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
  // Down from the control at `from` below `screen`, by keys: the control the ring lands on.
  SceneObject* DownFrom(ScreenController* screen, const std::string& from) {
    SceneObject* o = screen->GameObject()->Find(from);
    EXPECT_NE(o, nullptr) << from;
    if (!o) return nullptr;
    Ui().InputModule()->SetSelected(o);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(5);
    return Ui().InputModule()->Selected();
  }
  std::string TextOf(ScreenController* screen, const std::string& path) {
    SceneObject* o = screen->GameObject()->Find(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : std::string("(no label)");
  }
};

TEST_F(CrewPromoterManagerTest, ThePromotersFreeOptionDoublesPrizesAndCloses) {
  Awake(wire::CrewSpeciality::PROMOTER);
  ThePlayer()->Thrift()->SetPromoterRacesCount(0);
  DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetFreePromoterRacesLimit(10);
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  EXPECT_EQ(promoter->SelectedTab(), PromoterController::PromoterTab::ConsumableMultiplier);
  EXPECT_FALSE(promoter->SelectedMultiplier());
  EXPECT_EQ(TextOf(promoter, "Panel/Page-Consumables/Option-1/Price/Label"), Localize("labelFree"));
  EXPECT_EQ(TextOf(promoter, "Panel/Label-Status"), Localize("labelPromoterConsBonusUnActv"));
  PressIn(promoter, "Panel/Button-Accept");
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PromoterController>(); }));
  EXPECT_GT(ThePlayer()->Thrift()->PromoterRacesCount(), 0);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

// Near the free option's limit the promoter warns and still takes the free races; at the limit
// he warns and sends nothing, and the screen stays.
TEST_F(CrewPromoterManagerTest, TheFreeOptionWarnsNearItsLimitAndSendsNothingAtIt) {
  struct Case {
    int32_t count;
    bool sent;
  } cases[] = {{7, true}, {10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Awake(wire::CrewSpeciality::PROMOTER);
    ThePlayer()->Thrift()->SetPromoterRacesCount(c.count);
    DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetFreePromoterRacesLimit(
        10);
    auto* promoter = Press<PromoterController>("Promoter");
    ASSERT_NE(promoter, nullptr);
    // The free option chosen, accept is drawn lit below the limit and dimmed at it, where a
    // press still gives the warning.
    const UiStyled* accept =
        promoter->GameObject()->Find("Panel/Button-Accept")->GetComponent<UiStyled>();
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->RestState() == "disabled", !c.sent) << accept->State();
    PressIn(promoter, "Panel/Button-Accept");
    EXPECT_TRUE(Ticked("labelEnoughDoublePrizesAlready"));
    Frames(30);
    EXPECT_EQ(ThePlayer()->Thrift()->PromoterRacesCount() > c.count, c.sent);
    EXPECT_EQ(Ui().GetScreen<PromoterController>() == promoter, !c.sent);
    if (!c.sent) {
      // The events tab chooses no multiplier; back closes.
      PressIn(promoter, "Panel/Tabs/Tab-Events");
      EXPECT_EQ(promoter->SelectedTab(), PromoterController::PromoterTab::UnlockEvents);
      EXPECT_FALSE(promoter->SelectedMultiplier());
      Escape();
    }
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<PromoterController>() && Ui().IsInputEnabled(); }));
    ASSERT_TRUE(Until([&] { return !Ticked("labelEnoughDoublePrizesAlready"); }));
  }
}

// The promoter's warning comes as a ticker over his screen, which stays: the banner clears the
// screen's title instead of covering it.
TEST_F(CrewPromoterManagerTest, TheTickerOverThePromoterLeavesItsTitleClear) {
  Awake(wire::CrewSpeciality::PROMOTER);
  ThePlayer()->Thrift()->SetPromoterRacesCount(10);
  DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetFreePromoterRacesLimit(10);
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  PressIn(promoter, "Panel/Button-Accept");
  TickersDisplayer* shown = DependencyInjector::Resolve<TickersManager>()->Displayer();
  Ticker* ticker = shown ? shown->GetTicker() : nullptr;
  ASSERT_NE(ticker, nullptr);
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
  ASSERT_EQ(Ui().GetScreen<PromoterController>(), promoter);
  const ui::Rect banner =
      ticker->GameObject()->Find("BG-Ticker")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect title =
      promoter->GameObject()->Find("Panel/Title/Label")->GetComponent<UiRect>()->WorldRect();
  EXPECT_TRUE(banner.Intersect(title).Empty())
      << "banner " << banner.y0 << ".." << banner.y1 << ", title " << title.y0 << ".." << title.y1;
}

// The promoter makes the current car's club tournament raceable; when the reload of the car's
// events then fails, his work is done all the same: the screen closes and gives the keys back,
// instead of staying open on an event that looks not raceable and offers a second wake-up.
TEST_F(CrewPromoterManagerTest, AFailedReloadAfterTheEventWasMadeRaceableStillClosesThePromoter) {
  auto events = New<FailingEventReload>();
  DependencyInjector::ReplaceComponent<GameEventManager>(events);
  events->LoadEventsForCurrentCar({});
  Ptr<PlayerCar> car = ThePlayer()->PlayerCars->CurrentCar();
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::CLAN_TOURNAMENT);
  ASSERT_NE(event, nullptr);
  event->SetState(wire::EventState::COMPLETED);
  Awake(wire::CrewSpeciality::PROMOTER);
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  PressIn(promoter, "Panel/Tabs/Tab-Events");
  PressIn(promoter, "Panel/Page-Events/Event-RaceClub");
  ASSERT_TRUE(promoter->IsPromoterEventAvailable(wire::EventType::CLAN_TOURNAMENT, false));
  events->fail = true;
  PressIn(promoter, "Panel/Button-Accept");
  EXPECT_TRUE(event->IsRaceable());
  EXPECT_EQ(events->reloads, 1);
  EXPECT_TRUE(
      Until([&] { return !Ui().GetScreen<PromoterController>() && Ui().IsInputEnabled(); }));
}

// An event the promoter cannot make raceable has a tile that does nothing when pressed: it shows
// its lock and looks dimmed, while the tile of one it can make raceable stays bright.
TEST_F(CrewPromoterManagerTest, AnEventTileThatCannotBeChosenLooksDimmed) {
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  Ptr<PlayerCar> car = ThePlayer()->PlayerCars->CurrentCar();
  Ptr<GameEvent> club = car->FindEventByType(wire::EventType::CLAN_TOURNAMENT);
  ASSERT_NE(club, nullptr);
  club->SetState(wire::EventState::COMPLETED);
  Awake(wire::CrewSpeciality::PROMOTER);
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  const UiPlate* accept =
      promoter->GameObject()->Find("Panel/Button-Accept")->GetComponent<UiPlate>();
  PressIn(promoter, "Panel/Tabs/Tab-Events");
  const std::string acceptShut = accept->fill;
  ASSERT_TRUE(promoter->IsPromoterEventAvailable(wire::EventType::CLAN_TOURNAMENT, false));
  const bool battleOpen =
      promoter->IsPromoterEventAvailable(wire::EventType::DRIVERS_BATTLE, false);
  ASSERT_FALSE(battleOpen) << "the drivers battle is open to the promoter offline";
  auto look = [&](const char* path) {
    SceneObject* tile = promoter->GameObject()->Find(path);
    EXPECT_NE(tile, nullptr) << path;
    return tile ? tile->GetComponent<UiStyled>() : nullptr;
  };
  UiStyled* open = look("Panel/Page-Events/Event-RaceClub");
  UiStyled* shut = look("Panel/Page-Events/Event-DriversBattle");
  ASSERT_TRUE(open && shut);
  EXPECT_EQ(shut->State(), "disabled");
  EXPECT_NE(open->State(), "disabled");
  const auto* shutPlate = shut->GameObject()->GetComponent<UiPlate>();
  const auto* openPlate = open->GameObject()->GetComponent<UiPlate>();
  EXPECT_NE(shutPlate->fill, openPlate->fill) << "the shut tile is filled as the open one";
  const UiText* shutName = shut->GameObject()->Find("Label")->GetComponent<UiText>();
  const UiText* openName = open->GameObject()->Find("Label")->GetComponent<UiText>();
  EXPECT_NE(shutName->color, openName->color) << "the shut tile's name is as bright";
  EXPECT_TRUE(shut->GameObject()->Find("Lock")->ActiveSelf());
  // A click on it chooses nothing; the open one lights accept again.
  PressIn(promoter, "Panel/Page-Events/Event-DriversBattle");
  EXPECT_FALSE(shut->GameObject()->Find("Selected")->ActiveSelf());
  PressIn(promoter, "Panel/Page-Events/Event-RaceClub");
  // Accept did nothing and looked so while no event was chosen; now it lights up.
  EXPECT_NE(accept->fill, acceptShut) << "accept looked as pressable with no event chosen";
}

TEST_F(CrewPromoterManagerTest, TheManagerStartsOnTheFreePackageAndAPaidOneIsChosenByItsTile) {
  Awake(wire::CrewSpeciality::MANAGER);
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->Context(), nullptr);
  EXPECT_EQ(manager->Context()->SelectedVariant(), VMCrewManager::OPT_1);
  EXPECT_EQ(TextOf(manager, "Panel/Label-Prompt"),
            Format(Localize("labelManagerActionDescription"), 5));
  // Offline the paid packages cost what the promoter's do.
  for (auto [pack, price] : {std::pair{"10", "6"}, std::pair{"50", "40"}, std::pair{"200", "150"}})
    EXPECT_EQ(TextOf(manager, std::string("Panel/Variants/Variant-") + pack + "/Price/Label"),
              price)
        << pack;
  PressIn(manager, "Panel/Variants/Variant-50");
  EXPECT_EQ(manager->Context()->SelectedVariant(), VMCrewManager::OPT_3);
  EXPECT_TRUE(manager->IsAcceptEnabled());
  EXPECT_EQ(TextOf(manager, "Panel/Label-Prompt"),
            Format(Localize("labelManagerActionDescription"), 50));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>(); }));
}

// At the free limit the manager's ACCEPT is drawn dimmed as the screen opens, before any
// press, and lights up once a paid package is chosen.
TEST_F(CrewPromoterManagerTest, AtTheFreeLimitTheManagersAcceptLooksDimmedBeforeAnyPress) {
  Awake(wire::CrewSpeciality::MANAGER);
  DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetFreeManagerRacesLimit(10);
  ThePlayer()->Thrift()->SetManagerRacesCount(10);
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  Frames(3);
  SceneObject* accept = manager->GameObject()->Find("Panel/Button-Accept");
  ASSERT_NE(accept, nullptr);
  const UiPlate* plate = accept->GetComponent<UiPlate>();
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(manager->IsAcceptEnabled());
  EXPECT_EQ(accept->GetComponent<UiStyled>()->RestState(), "disabled");
  const std::string dimmed = plate->fill;
  PressIn(manager, "Panel/Variants/Variant-50");
  EXPECT_TRUE(manager->IsAcceptEnabled());
  EXPECT_NE(plate->fill, dimmed) << "ACCEPT looked the same at the free limit as when it takes";
  PressIn(manager, "Panel/Variants/Variant-5");
  EXPECT_EQ(plate->fill, dimmed);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>(); }));
}

// The manager's prize shows the consumable that the real-time bet event pays: the first of its
// reward map, drawn in place of the template's engine kit.
TEST_F(CrewPromoterManagerTest, TheManagersPrizeIconShowsTheConsumableTheBetEventPays) {
  Awake(wire::CrewSpeciality::MANAGER);
  auto iconPixels = [&](VMCrewManager* manager) {
    SceneObject* icon = manager->GameObject()->Find("Panel/Prize/Icon");
    Frames(5);
    ui::Image image = Render();
    const ui::Rect box = icon->GetComponent<UiRect>()->WorldRect();
    const float scale = Ui().Canvas()->Scale();
    std::vector<uint32_t> pixels;
    for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y)
      for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x)
        pixels.push_back(image.At(x, y));
    return pixels;
  };
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  const std::vector<uint32_t> engineKit = iconPixels(manager);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>() && Ui().IsInputEnabled(); }));
  Ptr<GameEventModel> model =
      DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(
          wire::EventType::REALTIME_BET, true);
  auto* bet = dynamic_cast<GameRealtimeBetEventModel*>(model.get());
  ASSERT_NE(bet, nullptr);
  bet->AwardsData = New<RaceAwardsModel>();
  bet->AwardsData->RewardConsumables = New<Map<wire::Consumable, int32_t>>();
  bet->AwardsData->RewardConsumables->Set(wire::Consumable::NITROUS_KIT, 2);
  manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GameObject()->Find("Panel/Prize/Icon")->GetComponent<UiPicture>()->Picture(),
            "sprites/Main/Consumable-NITROUS_KIT");
  EXPECT_NE(iconPixels(manager), engineKit) << "the nitrous kit is drawn";
}

// A package whose price the server sent below zero is not for sale: the promoter's and the
// manager's tiles read so instead of a minus sign or "Free", their accept is dimmed while it is
// chosen, and a press takes nothing and sends nothing.
TEST_F(CrewPromoterManagerTest, APackagePricedBelowZeroReadsNotForSaleAndAcceptTakesNothing) {
  namespace C = wire::network_crewConstants;
  // The server's price list changes the two 10-race packages.
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  for (int32_t id : {C::CREW_PROMOTER_10_RACES_PRICE_ID, C::CREW_MANAGER_10_RACES_PRICE_ID}) {
    auto below = New<wire::Price>();
    below->SetPremiumAmount(-5);
    list->Items()->Set(id, below);
  }
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  Awake(wire::CrewSpeciality::PROMOTER);
  Awake(wire::CrewSpeciality::MANAGER);
  ThePlayer()->Thrift()->SetPremiumFunds(100);
  const int32_t promoterRaces = ThePlayer()->Thrift()->PromoterRacesCount();
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  EXPECT_EQ(TextOf(promoter, "Panel/Page-Consumables/Option-2/Price/Label"),
            Localize("labelShopNotForSale"));
  PressIn(promoter, "Panel/Page-Consumables/Option-2");
  EXPECT_FALSE(promoter->AcceptEnabled());
  PressIn(promoter, "Panel/Button-Accept");
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<PromoterController>(), promoter);
  EXPECT_EQ(ThePlayer()->Thrift()->PromoterRacesCount(), promoterRaces);
  EXPECT_EQ(ThePlayer()->Thrift()->PremiumFunds(), 100);
  // The other paid packages are still for sale.
  PressIn(promoter, "Panel/Page-Consumables/Option-3");
  EXPECT_TRUE(promoter->AcceptEnabled());
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<PromoterController>() && Ui().IsInputEnabled(); }));

  const int32_t managerRaces = ThePlayer()->Thrift()->ManagerRacesCount();
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(TextOf(manager, "Panel/Variants/Variant-10/Price/Label"),
            Localize("labelShopNotForSale"));
  PressIn(manager, "Panel/Variants/Variant-10");
  EXPECT_FALSE(manager->IsAcceptEnabled());
  PressIn(manager, "Panel/Button-Accept");
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<VMCrewManager>(), manager);
  EXPECT_EQ(ThePlayer()->Thrift()->ManagerRacesCount(), managerRaces);
  EXPECT_EQ(ThePlayer()->Thrift()->PremiumFunds(), 100);
  PressIn(manager, "Panel/Variants/Variant-50");
  EXPECT_TRUE(manager->IsAcceptEnabled());
}

// The offline manager's free package is taken by ACCEPT: the races are counted and the screen
// closes.
TEST_F(CrewPromoterManagerTest, TheManagersAcceptTakesTheFreePackageAndCloses) {
  // The offline world's own limit, and the manager awake.
  Awake(wire::CrewSpeciality::MANAGER);
  ThePlayer()->Thrift()->SetManagerRacesCount(0);
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsAcceptEnabled());
  PressIn(manager, "Panel/Button-Accept");
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>(); }));
  EXPECT_GT(ThePlayer()->Thrift()->ManagerRacesCount(), 0);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
}

// The manager's and the promoter's popups close on the way back, by Escape as by the pad's back
// button, and leave the lobby ready for input.
TEST_F(CrewPromoterManagerTest, TheManagerAndPromoterPopupsCloseOnBack) {
  Awake(wire::CrewSpeciality::MANAGER);
  Awake(wire::CrewSpeciality::PROMOTER);
  ASSERT_NE(Press<VMCrewManager>("Manager"), nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<VMCrewManager>() && Ui().IsInputEnabled(); }));
  ASSERT_NE(Press<PromoterController>("Promoter"), nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_TRUE(
      Until([&] { return !Ui().GetScreen<PromoterController>() && Ui().IsInputEnabled(); }));
}

// Played by keys, down from any of the promoter's options or events goes to his accept button,
// where only the rightmost option used to lead there and the others went nowhere.
TEST_F(CrewPromoterManagerTest, DownFromEveryChoiceOfThePromoterIsHisAccept) {
  Awake(wire::CrewSpeciality::PROMOTER);
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  SceneObject* accept = promoter->GameObject()->Find("Panel/Button-Accept");
  ASSERT_NE(accept, nullptr);
  auto downFrom = [&](const std::string& path) {
    SceneObject* chosen = DownFrom(promoter, path);
    EXPECT_EQ(chosen, accept) << path << ": " << (chosen ? chosen->Name() : "(none)");
  };
  for (int option = 1; option <= 4; ++option)
    downFrom("Panel/Page-Consumables/Option-" + std::to_string(option));
  PressIn(promoter, "Panel/Tabs/Tab-Events");
  for (const char* event : {"Event-RaceClub", "Event-DriversBattle"})
    if (promoter->GameObject()
            ->Find(std::string("Panel/Page-Events/") + event)
            ->GetComponent<UiSelectable>()
            ->Interactable())
      downFrom(std::string("Panel/Page-Events/") + event);
}

// The manager by keys likewise: down from any of his packages goes to his accept button, where
// the row of packages led nowhere and the ring stayed on the package.
TEST_F(CrewPromoterManagerTest, DownFromEveryPackageOfTheManagerIsHisAccept) {
  Awake(wire::CrewSpeciality::MANAGER);
  auto* manager = Press<VMCrewManager>("Manager");
  ASSERT_NE(manager, nullptr);
  SceneObject* accept = manager->GameObject()->Find("Panel/Button-Accept");
  ASSERT_NE(accept, nullptr);
  for (const char* package : {"5", "10", "50", "200"}) {
    SceneObject* chosen = DownFrom(manager, std::string("Panel/Variants/Variant-") + package);
    EXPECT_EQ(chosen, accept) << package << ": " << (chosen ? chosen->Name() : "(none)");
  }
}

}  // namespace

// The four options stand inside the promoter's leaning panel, the last one too: none of them
// runs out past the panel's right edge, at its top or its foot.
TEST_F(CrewPromoterManagerTest, EveryOptionStandsInsideThePromotersPanel) {
  auto* promoter = Press<PromoterController>("Promoter");
  ASSERT_NE(promoter, nullptr);
  SceneObject* panel = promoter->GameObject()->Find("Panel");
  ASSERT_NE(panel, nullptr);
  // The right edge of a leaning plate at the height y: its top leans right, its foot left.
  auto rightEdgeAt = [](SceneObject* o, float y) {
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    const float lean = o->GetComponent<UiPlate>()->lean;
    return r.x1 + ((r.y0 + r.y1) / 2 - y) * std::tan(lean * 3.14159265f / 180.0f);
  };
  Frames(5);
  for (int i = 1; i <= 4; ++i) {
    SceneObject* option =
        promoter->GameObject()->Find("Panel/Page-Consumables/Option-" + std::to_string(i));
    ASSERT_NE(option, nullptr);
    const ui::Rect r = option->GetComponent<UiRect>()->WorldRect();
    for (const float y : {r.y0, r.y1})
      EXPECT_LE(rightEdgeAt(option, y), rightEdgeAt(panel, y)) << "option " << i << " at " << y;
  }
}
