/*
 * Drives the ticket shop popup and the race entry that opens it, on a real canvas and against a
 * recorded client instead of a server. The fixture builds one world: a season and a stage that are
 * running, two ticket configs, 100 premium funds and a client that keeps requests until a test
 * answers or fails them. A test sets the tickets held with Hold, opens the popup through the
 * tickets manager, presses its buttons and then reads the profile, the sent requests, the scene
 * and the banner. The season, stage, config and profile objects stay shared with the code under
 * test, so a test can change them while the popup is up. Waiting is done by running frames until a
 * condition holds, since screens and scenes change over several frames.
 */
#include "events/tickets/buy_tickets_popup_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/restrictions/event_restrictions.h"
#include "events/season_manager.h"
#include "events/tickets/event_tickets_controller.h"
#include "events/tickets/event_tickets_manager.h"
#include "lobby/lobby_screen.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/video_offers_manager.h"
#include "shop/recording_client.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer.h"
#include "wire/Config.h"
#include "wire/EventTicket.h"
#include "wire/EventTicketConfig.h"
#include "wire/EventTicketsConfig.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseEventTicketRequest.h"
#include "wire/PurchaseEventTicketResponse.h"
#include "wire/RaceTrack.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UnixTimeInterval.h"

// The race mode a race-entry test loads.
class TicketedTestRace : public Component {
  REFLECTED;

 public:
  // Counts how many times the race mode was woken. It is static and outlives a test, so each test
  // that reads it sets it to 0 first.
  static inline int added = 0;
  void Awake() override { ++added; }
};
REFLECT(TicketedTestRace, Component);

namespace {

using wire::EventType;

// Takes 64-bit times so that sums with now_ need no cast at the call, and narrows them to the
// 32-bit seconds of the wire record.
Ptr<wire::UnixTimeInterval> Interval(int64_t starts, int64_t ends) {
  auto i = New<wire::UnixTimeInterval>();
  i->SetStarts(static_cast<int32_t>(starts));
  i->SetEnds(static_cast<int32_t>(ends));
  return i;
}

// Every test starts with SEASON and DRIFT_SEASON configured and with no ticket record at all; a
// test that needs one calls Hold before it opens the popup.
class BuyTicketsPopupTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("events");
    std::filesystem::create_directories(root_ / "data" / "cache");
    // The error steps go back to the lobby: its screen, without the lobby's pages.
    Write("test/Screen-Lobby.yaml",
          "components:\n  UiRect: {anchor: stretch}\n  CanvasGroup: {}\n  LobbyScreen: {}\n");
    // The folders are pointed at the test's own root before Settings is resolved, so that what is
    // resolved afterwards finds them already in place.
    platform::SetCurrentFolders({root_ / "data", root_ / "data" / "cache"});
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    // The amounts checked later rest on this 100: one ticket at 20 leaves 80, and a refused or
    // failed purchase leaves 100.
    settings_->Profile()->Thrift()->SetPremiumFunds(100);
    client_ = shop_testing::RecordingClient::Install();
    // Read once, so every interval and restore time of a test is relative to the same moment while
    // the server clock moves on.
    now_ = settings_->CurrentServerTimestamp();
    // The two types differ only in the energy flag, which decides the caption over the popup's
    // countdown.
    Configure(EventType::SEASON, false);
    Configure(EventType::DRIFT_SEASON, true);
    season_ = New<wire::Season>();
    season_->SetSeasonId(1);
    season_->SetActiveInterval(Interval(now_ - 1000, now_ + 100'000));
    stage_ = New<wire::SeasonStageInfo>();
    stage_->SetActiveInterval(Interval(now_ - 60, now_ + 3600));
    season_->SetQualification(stage_);
    // One stage object serves both qualifications, so changing its interval opens or closes the
    // stage for both kinds of ticket.
    season_->SetDriftQualification(stage_);
    DependencyInjector::Resolve<SeasonManager>()->SetSeason(season_);
    Ui();
    // The pictures of the ticket and the season, as the game reads them.
    resources_->Pictures().SetFileReader([](std::string_view name) {
      const std::string base = std::string("ui/") += name;
      if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
      return Resources::LoadBytes(base);
    });
    tickets_ = DependencyInjector::Resolve<EventTicketsManager>();
  }
  void TearDown() override {
    client_->sent.clear();  // the recorded callbacks hold the client
    // Drained on both sides of the base teardown: first so that loader work of the test ends while
    // the fixture still stands, then again for work that is left after it. Each wait is limited to
    // five seconds.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  // Adds or replaces the config of one event type and keeps the others. The limit of 5 is what a
  // player without a ticket record is given, and the price of 20 is what the purchase tests
  // expect.
  void Configure(EventType type, bool energy) {
    auto config = New<wire::EventTicketConfig>();
    config->SetActive(true);
    config->SetFreeTicketsLimit(5);
    config->SetFreeTicketsRestorePeriodInSeconds(600);
    config->SetRestoreFreeTicketsLikeEnergy(energy);
    config->SetRestoreFreeTicketsQuantity(1);
    auto price = New<wire::Price>();
    price->SetPremiumAmount(20);
    config->SetTicketPrice(price);
    // The first call finds no config data and builds a record; the second reuses that record, so
    // DRIFT_SEASON joins SEASON in the same map instead of replacing it.
    auto record = settings_->Config()->GetThriftData() ? settings_->Config()->GetThriftData()
                                                       : New<wire::Config>();
    if (!record->EventTicketsConfig()) {
      auto all = New<wire::EventTicketsConfig>();
      all->SetTicketConfigs(New<Map<int32_t, Ptr<wire::EventTicketConfig>>>());
      record->SetEventTicketsConfig(all);
    }
    record->EventTicketsConfig()->TicketConfigs()->Set(static_cast<int32_t>(type), config);
    settings_->Config()->Update(record);
  }
  // Replaces the whole ticket entry of the type, so a loop can call it each round to undo what the
  // last round left. The map is made on the first call only, which is why a test that never calls
  // Hold has a profile without ticket records.
  void Hold(EventType type, int32_t quantity, int64_t nextRestore) {
    auto& profile = settings_->Profile()->Thrift();
    if (!profile->EventTickets())
      profile->SetEventTickets(New<Map<EventType, Ptr<wire::EventTicket>>>());
    auto ticket = New<wire::EventTicket>();
    ticket->SetEventType(type);
    ticket->SetQuantity(quantity);
    ticket->SetNextRestoreTime(static_cast<int32_t>(nextRestore));
    profile->EventTickets()->Set(type, ticket);
  }
  // The premium price of one ticket of a configured event.
  void PriceTicket(EventType type, int32_t premium) {
    // Changes the price inside the live config, so it has to run before Open for the popup to be
    // built with it. The type must have been through Configure, because each step of the chain is
    // used without a null check.
    settings_->Config()
        ->GetThriftData()
        ->EventTicketsConfig()
        ->TicketConfigs()
        ->Get(static_cast<int32_t>(type))
        ->TicketPrice()
        ->SetPremiumAmount(premium);
  }
  BuyTicketsPopupScreen* Popup() { return Ui().GetScreen<BuyTicketsPopupScreen>(); }
  // Goes through the manager as the game does and returns once the popup is shown. A popup that
  // never comes fails the test but still returns null, so callers that go on to use it assert the
  // pointer. The callback only counts, which makes obtained_ the number of times the caller was
  // run again.
  BuyTicketsPopupScreen* Open(EventType type = EventType::SEASON) {
    tickets_->OpenTicketsShop(type, {{Keep{tickets_}, [this] { ++obtained_; }}});
    EXPECT_TRUE(Until([&] { return Popup() && Popup()->Shown(); }));
    return Popup();
  }
  // The banner's text, once it is up.
  std::string Banner() {
    auto* displayer = DependencyInjector::Resolve<TickersManager>()->Displayer();
    // Without a displayer the text is empty, so an expected empty banner also holds when no ticker
    // was ever put up.
    return displayer ? displayer->CurrentTicker().Message : "";
  }
  bool InLobby() { return Ui().CurrentSceneName() == "Lobby"; }
  // Builds the server's answer to a purchase: a copy of the current profile with 80 funds and the
  // given quantity of season tickets. The copy keeps the player's own profile unchanged until the
  // answer is delivered. Hold must have run before, since the copied profile needs its ticket map.
  Ptr<wire::PurchaseEventTicketResponse> Bought(int32_t quantity) {
    auto response = New<wire::PurchaseEventTicketResponse>();
    auto profile = wire::Clone(settings_->Profile()->Thrift());
    profile->SetPremiumFunds(80);
    auto ticket = New<wire::EventTicket>();
    ticket->SetQuantity(quantity);
    profile->EventTickets()->Set(EventType::SEASON, ticket);
    response->SetProfile(profile);
    return response;
  }

  Ptr<Settings> settings_;
  Ptr<shop_testing::RecordingClient> client_;
  Ptr<EventTicketsManager> tickets_;
  // The same object the season manager was given; setting a new interval on it takes effect
  // without another SetSeason.
  Ptr<wire::Season> season_;
  Ptr<wire::SeasonStageInfo> stage_;
  int64_t now_ = 0;
  int obtained_ = 0;
};

TEST_F(BuyTicketsPopupTest, ShowsTheKindTheEmptyWidgetThePriceAndTheRestockCaption) {
  Hold(EventType::SEASON, 0, now_ + 3 * 3600);
  auto* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsDrift());
  EXPECT_EQ(popup->titleTxt->Text(), "Out of league tickets");
  EXPECT_EQ(popup->restockCaptionTxt->Text(), "Free tickets back in");
  EventTicketsController* widget = popup->ticketsController.get();
  EXPECT_EQ(widget->heldText->Text(), "0");
  EXPECT_EQ(widget->limitText->Text(), "5");
  EXPECT_TRUE(widget->countWidget->ActiveSelf());
  // With no ticket held the widget still shows its count, "0" of "5"; the time to the next ticket
  // belongs to the popup's own countdown.
  EXPECT_FALSE(widget->timerWidget->ActiveSelf());
  EXPECT_EQ(widget->ticketIcon->picture, "sprites/Misc/Ticket-Drag");
  EXPECT_EQ(popup->countdown->EndTime(), now_ + 3 * 3600);
  EXPECT_TRUE(popup->countdown->Ticking());
  // Searched for inside the text rather than compared whole, because the price is drawn together
  // with a currency mark.
  EXPECT_NE(popup->priceTxt->Text().find("20"), std::string::npos);
  EXPECT_FALSE(popup->background->picture.empty());
  // No video offer is configured: the video button is not offered.
  EXPECT_FALSE(popup->videoButton->ActiveSelf());
  // A picture is written only when the environment variable names a file for it; otherwise the
  // test renders nothing.
  if (const char* shot = std::getenv("STREVO_TICKETS_SHOT")) SavePng(Render(), shot);

  // The same widget switched to its other form: the timer takes the place of the count, and the
  // true flag turns the season icon into the drift one.
  widget->InitWithTimer(static_cast<int32_t>(now_ + 90), true, {});
  EXPECT_FALSE(widget->countWidget->ActiveSelf());
  EXPECT_TRUE(widget->timerWidget->ActiveSelf());
  EXPECT_EQ(widget->ticketIcon->picture, "sprites/Misc/Ticket-Drift");
}

// Where a text's glyphs and pictures are drawn, in canvas units.
ui::Rect Drawn(UiText* text) {
  // Mesh corners are relative to the text's rectangle, so its origin is added to each. With an
  // origin of 100, a corner at 12 is drawn at 112.
  const ui::Rect box = text->GetComponent<UiRect>()->WorldRect();
  // Starts inside out so that the first corner sets all four sides. A text with nothing drawn
  // keeps this box, which Inside would accept anywhere.
  ui::Rect drawn{1e9f, 1e9f, -1e9f, -1e9f};
  auto take = [&](const glm::vec2(&corner)[4]) {
    for (const glm::vec2& c : corner) {
      drawn.x0 = std::min(drawn.x0, box.x0 + c.x);
      drawn.y0 = std::min(drawn.y0, box.y0 + c.y);
      drawn.x1 = std::max(drawn.x1, box.x0 + c.x);
      drawn.y1 = std::max(drawn.y1, box.y0 + c.y);
    }
  };
  for (const auto& g : text->Mesh().glyphs) take(g.corner);
  for (const auto& p : text->Mesh().pictures) take(p.corner);
  return drawn;
}

// Shared edges count as inside: a box ending at 200 fits a button ending at 200, and one ending at
// 200.5 does not.
bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
         inner.y1 <= outer.y1;
}

// The price of a ticket is drawn on the buy button, after its words and in the button's ink,
// where it stood above the button's corner; the wider button keeps clear of the other two, the
// video button shown as well, for a small price, a large one and one not for sale.
TEST_F(BuyTicketsPopupTest, ThePriceIsDrawnOnTheBuyButtonAfterItsWords) {
  for (const int32_t amount : {20, 12500, 0}) {
    SCOPED_TRACE(amount);
    Hold(EventType::SEASON, 0, now_ + 3600);
    PriceTicket(EventType::SEASON, amount);
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Forced on because no video offer is configured and the popup hides the button, while the
    // layout has to hold with all three buttons present.
    popup->videoButton->SetActive(true);
    Frames(2);
    // The rectangles and meshes measured below must already include the button just shown and the
    // text of this round's price.
    Ui().Canvas()->Rebuild();
    UiText* price = popup->priceTxt.get();
    UiText* words = popup->buyButton->Find("Label")->GetComponent<UiText>();
    ASSERT_TRUE(price && words);
    // Guards the measurement: an empty price would give the inside-out box and pass the
    // containment check without being drawn.
    ASSERT_FALSE(price->Mesh().glyphs.empty()) << price->Text();
    const ui::Rect button = popup->buyButton->GetComponent<UiRect>()->WorldRect();
    const ui::Rect drawnPrice = Drawn(price);
    const ui::Rect drawnWords = Drawn(words);
    EXPECT_TRUE(Inside(drawnPrice, button))
        << "the price is drawn at " << drawnPrice.x0 << "," << drawnPrice.y0 << "-" << drawnPrice.x1
        << "," << drawnPrice.y1 << ", off the button at " << button.x0 << "," << button.y0 << "-"
        << button.x1 << "," << button.y1;
    EXPECT_TRUE(Inside(drawnWords, button)) << "the words run off the button";
    // Compares the layout boxes, not the glyphs, so the two texts stay apart even when their drawn
    // parts are shorter than their boxes.
    EXPECT_GE(price->GetComponent<UiRect>()->WorldRect().x0,
              words->GetComponent<UiRect>()->WorldRect().x1)
        << "the price is laid over the words";
    EXPECT_EQ(price->Color().rgba, words->Color().rgba) << "the price is not in the button's ink";
    for (const auto& mark : price->Mesh().pictures)
      EXPECT_EQ(mark.color, words->Color().rgba) << "the currency mark is not in the button's ink";
    for (const char* other : {"Panel/Close", "Panel/Offers/Video"}) {
      SceneObject* o = popup->GameObject()->Find(other);
      ASSERT_TRUE(o) << other;
      EXPECT_TRUE(button.Intersect(o->GetComponent<UiRect>()->WorldRect()).Empty())
          << "the buy button overlaps " << other;
    }
    // The next round opens its own popup with a new price. Without waiting for this one to go,
    // Popup() would still find it and Open would return the old price.
    popup->ClosePressed();
    ASSERT_TRUE(Until([&] { return !Popup(); }));
  }
}

TEST_F(BuyTicketsPopupTest, AnEnergyLikeDriftPopupNamesTheNextTicket) {
  Hold(EventType::DRIFT_SEASON, 0, now_ + 600);
  auto* popup = Open(EventType::DRIFT_SEASON);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsDrift());
  EXPECT_EQ(popup->titleTxt->Text(), "Out of drift league tickets");
  // The energy flag chooses this wording; the season config without it reads "Free tickets back
  // in".
  EXPECT_EQ(popup->restockCaptionTxt->Text(), "Next free ticket in");
  EXPECT_EQ(popup->OfferType(), wire::VideoOfferType::TICKET_DRIFT_SEASON);
}

TEST_F(BuyTicketsPopupTest, BuyingSendsOneTicketAtThePriceAndRunsTheCallerAgain) {
  Hold(EventType::SEASON, 0, now_ + 3600);
  auto* popup = Open();
  Click(popup->buyButton.get());
  ASSERT_EQ(client_->Count(wire::Operation::PURCHASE_EVENT_TICKET), 1u);
  auto request =
      client_->Last<wire::PurchaseEventTicketRequest>(wire::Operation::PURCHASE_EVENT_TICKET);
  EXPECT_EQ(request->EventType(), EventType::SEASON);
  EXPECT_EQ(request->Price()->PremiumAmount(), 20);
  EXPECT_FALSE(request->PurchasePack());
  EXPECT_FALSE(popup->countdown->Ticking());  // paused while the purchase runs
  // Sending the request is not yet a purchase: the caller runs only after the answer has arrived.
  EXPECT_EQ(obtained_, 0);
  // The funds of 80 and the single ticket checked below come from this answer's profile, which
  // takes the place of the one the player had.
  client_->Answer(Bought(1));
  EXPECT_EQ(obtained_, 1);
  EXPECT_EQ(settings_->Profile()->PremiumFunds(), 80);
  EXPECT_EQ(tickets_->GetAvaliableTickets(EventType::SEASON), 1);
  EXPECT_FALSE(InLobby());
}

TEST_F(BuyTicketsPopupTest, AnUnaffordableTicketSendsNothingAndRunsNothing) {
  Hold(EventType::SEASON, 0, now_ + 3600);
  // One below the price of 20, the largest amount that still cannot pay for a ticket.
  settings_->Profile()->Thrift()->SetPremiumFunds(19);
  auto* popup = Open();
  Click(popup->buyButton.get());
  EXPECT_TRUE(client_->sent.empty());
  EXPECT_EQ(obtained_, 0);
  EXPECT_EQ(settings_->Profile()->PremiumFunds(), 19);
  // A refused press must leave the screen usable, so input may not stay blocked as it would be for
  // a running request.
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(InLobby());
}

// A ticket the server priced at nothing or below read its amount with a minus sign and was sold
// for it. It reads Not for sale; a press tells of a server fault, sends nothing and leaves the
// popup up.
TEST_F(BuyTicketsPopupTest, ATicketPricedBelowOneIsNotForSaleAndAPressTellsWhy) {
  for (const int32_t amount : {-10, 0}) {
    SCOPED_TRACE(amount);
    Hold(EventType::SEASON, 0, now_ + 3600);
    PriceTicket(EventType::SEASON, amount);
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->priceTxt->Text(), Localize("labelShopNotForSale"));
    Click(popup->buyButton.get());
    EXPECT_TRUE(Until([&] {
      Alert* alert = Ui().GetAlert();
      return alert && alert->Shown() &&
             alert->message->Text() == Localize("labelTechnicalServerFailure");
    }));
    EXPECT_TRUE(client_->sent.empty());
    EXPECT_EQ(obtained_, 0);
    EXPECT_EQ(settings_->Profile()->PremiumFunds(), 100);
    // The same popup object, not one opened anew after the alert.
    EXPECT_EQ(Popup(), popup);
    EXPECT_FALSE(InLobby());
    // The alert lies over the popup, so it is dismissed first; the popup is then closed and waited
    // for, so the next amount starts from none.
    Click(Ui().GetAlert()->positiveButton.get());
    popup->ClosePressed();
    EXPECT_TRUE(Until([&] { return !Popup(); }));
  }
}

// A press whose season, stage or ticket state no longer allows a purchase sends nothing and
// goes back to the lobby, with the ticker that says why.
TEST_F(BuyTicketsPopupTest, AStaleStateReturnsToTheLobbyWithItsTicker) {
  struct Case {
    const char* name;
    // Runs after the popup is up, so the state was good when it opened and is stale only by the
    // time of the press.
    std::function<void()> spoil;
    std::string ticker;
  };
  // An interval that ends at now_ is over for any press, since the server clock is at now_ or
  // later by then. The held ticket has no message of its own, so its expected banner is empty.
  const Case cases[] = {
      {"a ticket is held", [this] { Hold(EventType::SEASON, 1, 0); }, ""},
      {"the season ended", [this] { season_->SetActiveInterval(Interval(now_ - 1000, now_)); },
       "The season has ended. Come back for the next one."},
      {"the stage stopped", [this] { stage_->SetActiveInterval(Interval(now_ - 60, now_)); },
       "This event is not running right now."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three states are set again each round, because the case before has spoiled one of them
    // in objects that the rounds share.
    Hold(EventType::SEASON, 0, now_ + 3600);
    season_->SetActiveInterval(Interval(now_ - 1000, now_ + 100'000));
    stage_->SetActiveInterval(Interval(now_ - 60, now_ + 3600));
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    c.spoil();
    Click(popup->buyButton.get());
    EXPECT_EQ(client_->Count(wire::Operation::PURCHASE_EVENT_TICKET), 0u);
    // The way back to the lobby has to end, with input on and the loading screen gone, before the
    // banner is read and the next round opens its popup.
    ASSERT_TRUE(Until([&] { return InLobby() && Ui().IsInputEnabled(); }));
    ASSERT_TRUE(Until([&] { return !Ui().GetLoading()->Shown(); }));
    EXPECT_TRUE(Until([&] { return Banner() == c.ticker; }));
    EXPECT_EQ(obtained_, 0);
  }
}

TEST_F(BuyTicketsPopupTest, AFailedPurchaseReturnsToTheLobbyAndSpendsNothing) {
  Hold(EventType::SEASON, 0, now_ + 3600);
  auto* popup = Open();
  Click(popup->buyButton.get());
  ASSERT_EQ(client_->Pending(), 1u);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(obtained_, 0);
  // Nothing is deducted ahead of the answer, so a failure has no funds to give back.
  EXPECT_EQ(settings_->Profile()->PremiumFunds(), 100);
  ASSERT_TRUE(Until([&] { return InLobby() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(Until([&] {
    return Banner() == "Your game fell out of step with the server. It will load your data again.";
  }));
}

TEST_F(BuyTicketsPopupTest, TheCountdownClosesThePopupAtItsEnd) {
  Hold(EventType::SEASON, 0, now_ + 2);
  auto* popup = Open();
  ASSERT_NE(popup, nullptr);
  // The popup has to outlive its first frames; otherwise one that closed at once would pass the
  // wait below.
  Frames(60);
  EXPECT_NE(Popup(), nullptr);
  EXPECT_TRUE(Until([&] { return Popup() == nullptr; }));
  // The end lies at now_ + 2, yet the popup goes only when the clock has passed it by a full
  // second, at now_ + 3 or later.
  EXPECT_GE(settings_->CurrentServerTimestamp(), now_ + 3);
  EXPECT_EQ(obtained_, 0);
}

TEST_F(BuyTicketsPopupTest, TheOpenShopNeedsAConfigOfTheType) {
  // CAREER is the type SetUp leaves without a config. The frames that follow give a popup time to
  // appear, so its absence means something.
  tickets_->OpenTicketsShop(EventType::CAREER, {});
  Frames(10);
  EXPECT_EQ(Popup(), nullptr);
}

// The race entry check: without a ticket it opens the ticket shop, and the bought ticket runs
// the whole check again, which then loads the race.
TEST_F(BuyTicketsPopupTest, TheRaceEntryLoadsTheRaceOnceATicketIsHad) {
  // A default RaceTrack leads to this scene, so a minimal one must exist before the race is
  // entered.
  Write("scenes/RaceAmsterdamNight.yaml", "children:\n  - name: Track\n");
  Hold(EventType::SEASON, 0, now_ + 3600);
  auto events = DependencyInjector::Resolve<GameEventManager>();
  auto run = [&](int32_t raceIndex) {
    return events->RunRaceWithSuitableCar<TicketedTestRace>(nullptr, wire::RaceTrack{},
                                                            EventType::SEASON, raceIndex);
  };
  TicketedTestRace::added = 0;
  // The result tells only whether this call loaded the race. It is false here although the race
  // loads later, when the bought ticket runs the check again.
  EXPECT_FALSE(run(3));
  ASSERT_TRUE(Until([&] { return Popup() && Popup()->Shown(); }));
  Click(Popup()->buyButton.get());
  client_->Answer(Bought(1));
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "RaceAmsterdamNight"; }));
  EXPECT_EQ(settings_->Profile()->CrossSessionData->LastPlayedEventType(),
            static_cast<int32_t>(EventType::SEASON));
  EXPECT_EQ(settings_->Profile()->Session->CurrentRaceIndex, 0);  // a rerun starts from 0
  // The mode is awaited separately, since the scene's name can change before its component wakes.
  // Exactly one means the rerun did not load the race twice.
  EXPECT_TRUE(Until([&] { return TicketedTestRace::added == 1; }));

  // Holding a ticket, it loads at once with the given race index.
  EXPECT_TRUE(run(2));
  // The direct path keeps the index it was given, 2, where the rerun above started from 0.
  EXPECT_EQ(settings_->Profile()->Session->CurrentRaceIndex, 2);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A player without a ticket record is owed the full free tickets: the race entry's popup
// restores them and the race loads, where it used to stand with an ended countdown and a price.
TEST_F(BuyTicketsPopupTest, WithoutATicketRecordTheFreeTicketsDueAreGivenAndTheRaceLoads) {
  Write("scenes/RaceAmsterdamNight.yaml", "children:\n  - name: Track\n");
  // States the precondition: Hold was not called, so there is no ticket map, which differs from a
  // record that holds 0.
  ASSERT_FALSE(settings_->Profile()->Thrift()->EventTickets());
  auto events = DependencyInjector::Resolve<GameEventManager>();
  TicketedTestRace::added = 0;
  EXPECT_FALSE(events->RunRaceWithSuitableCar<TicketedTestRace>(nullptr, wire::RaceTrack{},
                                                                EventType::SEASON, 1));
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "RaceAmsterdamNight"; }));
  EXPECT_TRUE(Until([&] { return TicketedTestRace::added == 1; }));
  // The full limit set in Configure, still 5 after the race has loaded, so entering it has taken
  // no ticket.
  EXPECT_EQ(tickets_->GetAvaliableTickets(EventType::SEASON), 5);
  EXPECT_TRUE(client_->sent.empty()) << "nothing bought";
}

TEST_F(BuyTicketsPopupTest, TheRaceEntryStopsAtTheLicenseAndTheCars) {
  auto events = DependencyInjector::Resolve<GameEventManager>();
  auto restrictions = New<EventRestrictions>();
  // The licence is checked first, so this flag alone ends the entry with a banner, and the cars
  // are not looked at.
  restrictions->CarLicensePassed = false;
  EXPECT_FALSE(events->RunRaceWithSuitableCar<TicketedTestRace>(restrictions, wire::RaceTrack{},
                                                                EventType::SEASON));
  EXPECT_TRUE(Until([&] { return Banner() == "Get a higher licence to race this stage"; }));
  // No car suits even partly: the dealer.
  restrictions->CarLicensePassed = true;
  EXPECT_FALSE(events->RunRaceWithSuitableCar<TicketedTestRace>(restrictions, wire::RaceTrack{},
                                                                EventType::SEASON));
  EXPECT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Shop"; }));
  // Neither stop reaches the ticket check: the player holds no ticket, yet no ticket shop opens.
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_TRUE(client_->sent.empty());
}

}  // namespace
