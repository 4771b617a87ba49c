// The rumble's screens against offline mode's rumble service: the group list opens the
// waiting room for the fee, the waiting room puts the player first and leaves or races, and
// the result screen counts the standings, shows the prizes once the rumble is over and races
// again. The widgets' figures are checked against the rules they show.
#include "events/rumble/random_rumble_briefing_screen.h"
#include "events/rumble/random_rumble_result_screen.h"
#include "events/rumble/random_rumble_screen.h"
#include "events/rumble/rumble_widgets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "../../race/race_scene_fixture.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/rumble_event_manager.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_prize_parts.h"
#include "offline/races/offline_rumble_event_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/rumble_race.h"
#include "rewards/views/reward_views.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/short_profile_screen.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/drawn_glyphs.h"
#include "ui/screens/scene_initializer.h"
#include "ui/sentence_case.h"
#include "ui/widgets/button_highlighter.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/OpponentCar.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaderboardEntry.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleState.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusResponse.h"

namespace {

TEST(RumbleWidgets, BankSharesAreRoundedUpFromTheFeesLessCommission) {
  struct Case {
    int32_t participants, fee, commission, percent, share;
  };
  for (Case c : {Case{10, 100, 5, 50, 475}, Case{3, 99, 7, 40, 111}, Case{1, 999, 3, 30, 291},
                 Case{0, 100, 5, 50, 0}}) {
    EXPECT_EQ(RumbleRewards::BankShare(c.participants, c.fee, c.commission, c.percent), c.share)
        << c.participants << " x " << c.fee;
  }
}

TEST(RumbleWaitingRoom, PagesHoldTheRumblesFieldAndThePlayerComesFirst) {
  EXPECT_EQ(RandomRumbleBriefingScreen::PageCount(10, 8), 2);
  EXPECT_EQ(RandomRumbleBriefingScreen::SlotsOnLastPage(10, 8), 2);
  EXPECT_EQ(RandomRumbleBriefingScreen::PageCount(8, 8), 1);
  EXPECT_EQ(RandomRumbleBriefingScreen::SlotsOnLastPage(8, 8), 8);
  auto board = New<wire::RumbleLeaderboard>();
  auto entries = New<List<Ptr<wire::RumbleLeaderboardEntry>>>();
  for (int64_t id : {5, 9, 7}) {
    auto row = New<wire::RumbleLeaderboardEntry>();
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetUserId(id);
    row->SetEntry(entry);
    entries->Add(row);
  }
  entries->Add(New<wire::RumbleLeaderboardEntry>());  // no racer: left out
  board->SetEntries(entries);
  auto rows = RandomRumbleBriefingScreen::RowsOf(board, 9);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Entry()->UserId(), 9);
  EXPECT_EQ(rows[1]->Entry()->UserId(), 5);
  EXPECT_EQ(rows[2]->Entry()->UserId(), 7);
  // Without the player's own entry the first slot stays an empty placeholder.
  rows = RandomRumbleBriefingScreen::RowsOf(board, 1);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], nullptr);
}

TEST(RumbleResult, AGroupLivesADayFromItsStart) {
  wire::Rumble rumble;
  rumble.SetStartTime(1000);
  EXPECT_FALSE(RandomRumbleResultScreen::IsGroupEnded(&rumble, 1000 + 86399));
  EXPECT_TRUE(RandomRumbleResultScreen::IsGroupEnded(&rumble, 1000 + 86400));
  EXPECT_TRUE(RandomRumbleResultScreen::IsGroupEnded(nullptr, 0));
}

// The offline rumble with the clock of a played game, whose entry answer hands out no car.
class CarlessRumbles : public OfflineRumbleEventManager {
  REFLECTED;

 public:
  void SendEnterRumbleRequest(const Ptr<wire::Rumble>& rumble,
                              Callback<Ptr<wire::RumbleEnterResponse>> onSuccess,
                              Callback<> onFailure) override {
    OfflineRumbleEventManager::SendEnterRumbleRequest(
        rumble,
        {{Keep{this},
          [onSuccess](Ptr<wire::RumbleEnterResponse> response) {
            response->SetCar(nullptr);
            DependencyInjector::Resolve<Settings>()->Profile()->Session->RumbleInfo->Car = nullptr;
            onSuccess.Fire(response);
          }}},
        onFailure);
  }
};
REFLECT(CarlessRumbles, OfflineRumbleEventManager);

class RumbleScreensTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    OfflineRaceSceneTest::SetUp();
    rumbles_ = Cast<OfflineRumbleEventManager>(DependencyInjector::Resolve<RumbleEventManager>());
    ASSERT_TRUE(rumbles_);
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    profile->Session->RumbleSets = rumbles_->CreateRumblerSet();
    const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
    for (const auto& rumble : *rumbles_->CurrentRumbleSet()->Rumbles())
      rumble->SetStartTime(static_cast<int32_t>(now - 100));
    profile->SetFunds(100000);
    profile->SetPremiumFunds(10000);
  }
  template <class T>
  T* UntilShown() {
    T* screen = nullptr;
    Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    });
    return screen && screen->Shown() ? screen : nullptr;
  }
  // The group list, shown with its two offline groups.
  RandomRumbleScreen* OpenGroups() {
    if (!Ui().Open<RandomRumbleScreen>()) return nullptr;
    RandomRumbleScreen* list = UntilShown<RandomRumbleScreen>();
    return list && list->Groups().size() == 2u ? list : nullptr;
  }
  // The result screen of the second group, completed with the player and `opponents` racers,
  // once it shows every row and the prizes and takes input.
  RandomRumbleResultScreen* OpenCompletedResult(int32_t opponents) {
    rumbles_->SetEnterRumblerResponse();
    auto rumble = (*rumbles_->CurrentRumbleSet()->Rumbles())[1];
    DependencyInjector::Resolve<Settings>()->Profile()->Session->RumbleInfo =
        New<RumbleInfo>(rumble, *rumbles_->EnterPreset());
    auto* screen = Ui().Open<RandomRumbleResultScreen>();
    if (!screen) return nullptr;
    rumbles_->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0,
                                      rumbles_->CreateRumblerLeaderboard(opponents));
    screen->Init(rumbles_->StatusPreset(), nullptr);
    const size_t rows = static_cast<size_t>(opponents) + 1;
    const bool shown = Until([&] {
      return screen->Shown() && screen->menu->ActiveInHierarchy() && Ui().IsInputEnabled() &&
             screen->Rows().size() == rows && screen->Rows()[0]->PrizeShown();
    });
    return shown ? screen : nullptr;
  }

  Ptr<OfflineRumbleEventManager> rumbles_;
};

TEST_F(RumbleScreensTest, TheQuestBarCountsFromTheQuestsStartAndRoundsHalvesToEven) {
  Ptr<SceneObject> holder = SceneObject::Create("Quest");
  auto* bar = holder->AddComponent<RumbleQuestProgressBarController>().get();
  auto quest = New<wire::RumbleQuest>();
  quest->SetStartProgress(3);
  quest->SetCurrentProgress(5);
  quest->SetMaxProgress(10);
  bar->Init(quest);
  EXPECT_EQ(bar->MaxPoints(), 7);
  EXPECT_EQ(bar->DisplayedPoints(), 2);
  bar->SetProgress(2.5f);
  EXPECT_EQ(bar->DisplayedPoints(), 2);
  bar->SetProgress(3.5f);
  EXPECT_EQ(bar->DisplayedPoints(), 4);
  Destroy(holder.get());
}

TEST_F(RumbleScreensTest, RowTimesShowSecondsToTheMillisecondOrWhyThereIsNone) {
  EXPECT_EQ(RumblePlayerResultElement::TimeText(0), "---");
  EXPECT_EQ(RumblePlayerResultElement::TimeText(-5), "---");
  EXPECT_EQ(RumblePlayerResultElement::TimeText(12345), "12.345");
  EXPECT_EQ(RumblePlayerResultElement::TimeText(2147483646), "DNF");
}

// Every plate of the group cards, with what its lean sets beyond its box, lies inside the
// list's clipped window.
TEST_F(RumbleScreensTest, TheGroupCardsLieWhollyInsideTheList) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  Frames(2);
  const ui::Rect window = list->GameObject()->Find("Scroll")->GetComponent<UiRect>()->WorldRect();
  int plates = 0;
  std::function<void(SceneObject*)> check = [&](SceneObject* object) {
    if (!object->ActiveInHierarchy()) return;
    if (auto* plate = object->GetComponent<UiPlate>()) {
      const ui::Rect r = object->GetComponent<UiRect>()->WorldRect();
      const float overhang = std::tan(std::abs(plate->lean) * 3.14159265f / 180) * r.Height() / 2;
      EXPECT_GE(r.x0 - overhang, window.x0 - 1) << object->Name();
      EXPECT_LE(r.x1 + overhang, window.x1 + 1) << object->Name();
      ++plates;
    }
    for (const Ptr<SceneObject>& child : object->Children()) check(child.get());
  };
  for (const auto& card : list->Groups()) check(card->GameObject());
  EXPECT_GT(plates, 2);
}

// Each open group's header takes its rumble's own colour, the one its prize pool's splat
// shows washed thin, so that the two cards read apart; a locked group's header greys.
TEST_F(RumbleScreensTest, EachOpenGroupsHeaderTakesItsRumblesOwnColour) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  std::vector<std::string> fills;
  for (const auto& card : list->Groups()) {
    ASSERT_TRUE(card->IsEventAvailable());
    const std::string fill = card->lockState->headerImage->fill;
    EXPECT_EQ(fill, card->rewardSplatImage->fill) << card->groupName->Text();
    // The splat behind the place tiles wears that colour washed thin, under the tiles' figures.
    EXPECT_LT(card->rewardSplatImage->color.rgba & 0xFFu, 0x80u) << "the splat is drawn solid";
    EXPECT_NE(std::ranges::find(card->backgroundColors, fill), card->backgroundColors.end())
        << card->groupName->Text() << " header " << fill;
    fills.push_back(fill);
  }
  EXPECT_NE(fills[0], fills[1]);
  RandomRumbleGroupElement* card = list->Groups()[0].get();
  (*rumbles_->CurrentRumbleSet()->Rumbles())[0]->SetStartTime(static_cast<int32_t>(
      DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() + 600));
  card->Init((*rumbles_->CurrentRumbleSet()->Rumbles())[0], nullptr, 86400, {});
  EXPECT_FALSE(card->IsEventAvailable());
  EXPECT_EQ(card->lockState->headerImage->fill, card->lockState->unavailableHeaderColor);
}

// A group card's header and every line it writes lie inside the card's leaning outline, so
// that the focus ring drawn around the card runs outside all of them.
TEST_F(RumbleScreensTest, TheGroupCardsHeaderAndLinesLieInsideItsLeaningOutline) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  Frames(2);
  for (const auto& card : list->Groups()) {
    const UiPlate& outline = *card->GetComponent<UiPlate>();
    const ui::Rect box = card->GetComponent<UiRect>()->WorldRect();
    const UiPlate& header = *card->lockState->headerImage;
    const ui::Rect h = header.GameObject()->GetComponent<UiRect>()->WorldRect();
    const float shift = std::tan(header.lean * 3.14159265f / 180) * h.Height() / 2;
    for (glm::vec2 corner : {glm::vec2{h.x0 + shift, h.y0}, glm::vec2{h.x1 + shift, h.y0},
                             glm::vec2{h.x0 - shift, h.y1}, glm::vec2{h.x1 - shift, h.y1}}) {
      EXPECT_TRUE(ui::testing::InsideLeaning(box, outline.lean, corner, 1))
          << card->groupName->Text() << ": the header's corner " << corner.x << "," << corner.y;
    }
    for (UiText* text : card->GameObject()->GetComponentsInChildren<UiText>(false)) {
      if (text->Text().empty()) continue;
      EXPECT_EQ(ui::testing::GlyphCornersOff(*text, outline), 0)
          << card->groupName->Text() << ": " << text->GameObject()->Path();
    }
  }
}

// The group list writes its tagline and rules as sentences, not in capitals. Each prize slot
// shows its place whole across its top, a small space clear of its leaning borders, and the
// place's reward tile beneath it at the tile's own size, so that the amount reads at the
// look's text sizes; the tile lies on the slot's plate and leaves the place uncovered.
TEST_F(RumbleScreensTest, TheRulesReadAsSentencesAndThePrizeTilesStandWholeUnderTheirPlaces) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  Frames(2);
  EXPECT_EQ(ui::testing::SentencesInCapitals(*list->GameObject()), std::vector<std::string>{});
  int places = 0;
  for (const auto& card : list->Groups()) {
    for (int place = 1; place <= 3; ++place) {
      SceneObject* slot =
          card->GameObject()->Find("Pool/Rewards/RewardObject-" + std::to_string(place));
      ASSERT_NE(slot, nullptr);
      if (!slot->ActiveInHierarchy()) continue;
      SCOPED_TRACE(slot->Path());
      SceneObject* holder = slot->Find("Object_RewradMini");
      SceneObject* label = slot->Find("Place-" + std::to_string(place));
      ASSERT_TRUE(holder && label);
      auto* text = label->GetComponent<UiText>();
      ASSERT_FALSE(text->Text().empty());
      const UiPlate& plate = *slot->GetComponent<UiPlate>();
      EXPECT_EQ(ui::testing::GlyphCornersOff(*text, plate, 8), 0);
      ASSERT_EQ(holder->Children().size(), 1u);
      SceneObject* tile = holder->Children()[0].get();
      ASSERT_NE(tile->GetComponent<UiPlate>(), nullptr);
      const ui::Rect drawn = tile->GetComponent<UiRect>()->WorldRect();
      EXPECT_NEAR(drawn.Width(), 170, 0.5f);
      EXPECT_NEAR(drawn.Height(), 190, 0.5f);
      // The tile's leaning plate lies on the slot's, inside its border.
      const ui::Rect inside = slot->GetComponent<UiRect>()->WorldRect().Inset(
          plate.border, plate.border, plate.border, plate.border);
      const float t = std::tan(12 * 3.14159265f / 180) * drawn.Height() / 2;
      for (glm::vec2 corner :
           {glm::vec2{drawn.x0 + t, drawn.y0}, glm::vec2{drawn.x1 + t, drawn.y0},
            glm::vec2{drawn.x0 - t, drawn.y1}, glm::vec2{drawn.x1 - t, drawn.y1}})
        EXPECT_TRUE(ui::testing::InsideLeaning(inside, plate.lean, corner))
            << corner.x << "," << corner.y;
      for (glm::vec2 corner : ui::testing::DrawnGlyphCorners(*text))
        EXPECT_LE(corner.y, drawn.y0) << "the tile covers the place";
      ++places;
    }
  }
  EXPECT_GE(places, 3);
}

// Each rumble screen's title row starts where what stands under it starts (the rules' text on
// the list, the panels of the waiting room and the result), the title right after its stripe
// and the tagline right after the title, as every screen's title does.
TEST_F(RumbleScreensTest, EachScreensTitleRowStartsWhereWhatStandsUnderItStarts) {
  auto rowStartsAt = [this](SceneObject* screen, const char* under) {
    SCOPED_TRACE(screen->Name());
    Ui().Canvas()->Rebuild();
    SceneObject* header = screen->Find("Header");
    ASSERT_NE(header, nullptr);
    const float left = screen->Find(under)->GetComponent<UiRect>()->WorldRect().x0;
    float x = left;
    bool first = true;
    for (const Ptr<SceneObject>& part : header->Children()) {
      if (!part->ActiveSelf()) continue;
      const ui::Rect r = part->GetComponent<UiRect>()->WorldRect();
      auto* text = part->GetComponent<UiText>();
      if (text && text->Text().empty()) continue;
      if (first)
        EXPECT_NEAR(r.x0, left, 1) << part->Name() << " stands apart from " << under;
      else
        EXPECT_NEAR(r.x0, x + 20, 1) << part->Name() << " stands apart from the part before it";
      x = r.x1;
      first = false;
    }
  };
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  rowStartsAt(list->GameObject(), "Rules-RunningLine/Rules");
  Click(list->Groups()[1]->GameObject());
  auto* room = UntilShown<RandomRumbleBriefingScreen>();
  ASSERT_TRUE(room);
  rowStartsAt(room->GameObject(), "Scroll");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RandomRumbleBriefingScreen>(); }));
  ASSERT_TRUE(UntilShown<RandomRumbleScreen>());
  auto* result = OpenCompletedResult(4);
  ASSERT_TRUE(result);
  rowStartsAt(result->GameObject(), "Leaderboard/ScrollRectCanvas");
}

// The group list's cards enter their rumble with the mouse; the waiting room shows the player
// in the first slot and the rumble's minimum slots apart, and Escape leaves it with the fee
// returned.
TEST_F(RumbleScreensTest, AGroupCardEntersTheWaitingRoomAndEscapeLeavesIt) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  RandomRumbleGroupElement* card = list->Groups()[1].get();
  EXPECT_TRUE(card->IsEventAvailable());
  EXPECT_NE(card->groupName->Text().find("Test Rumble2"), std::string::npos);
  Click(card->GameObject());
  auto* room = UntilShown<RandomRumbleBriefingScreen>();
  ASSERT_TRUE(room);
  ASSERT_EQ(room->Slots().size(), 8u);
  EXPECT_FALSE(room->Slots()[0]->IsEmpty());
  EXPECT_EQ(room->Slots()[0]->Shown()->UserId(),
            DependencyInjector::Resolve<Settings>()->Profile()->Id());
  EXPECT_TRUE(room->Slots()[0]->IsMinSlot());
  EXPECT_FALSE(room->Slots()[1]->IsMinSlot());
  EXPECT_EQ(room->Pages(), 2);
  EXPECT_EQ(room->pagesCounter->Text(), "1/2");
  Click(room->GameObject()->Find("Footer/Btn-Next"));
  EXPECT_EQ(room->CurrentPage(), 1);
  EXPECT_EQ(room->pagesCounter->Text(), "2/2");
  EXPECT_FALSE(room->Slots()[2]->GameObject()->ActiveSelf());
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RandomRumbleBriefingScreen>(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_TRUE(UntilShown<RandomRumbleScreen>());
}

// Each rumble's waiting room wears the header its card wears in the group list, so the two
// rooms read apart as their cards do, and each names its rumble on it.
TEST_F(RumbleScreensTest, EachWaitingRoomWearsItsCardsHeader) {
  std::vector<std::string> fills;
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    RandomRumbleGroupElement* card = list->Groups()[i].get();
    const std::string header = card->lockState->headerImage->fill;
    Click(card->GameObject());
    auto* room = UntilShown<RandomRumbleBriefingScreen>();
    ASSERT_TRUE(room);
    SceneObject* picture = room->GameObject()->Find("HeaderPicture");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(room->headerSprite);
    EXPECT_EQ(room->headerSprite->GameObject(), picture);
    EXPECT_EQ(room->headerSprite->fill, header) << card->groupName->Text();
    fills.push_back(room->headerSprite->fill);
    EXPECT_EQ(room->title->Text(), card->groupName->Text());
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RandomRumbleBriefingScreen>(); }));
    list = UntilShown<RandomRumbleScreen>();
    ASSERT_TRUE(list);
  }
  EXPECT_NE(fills[0], fills[1]);
}

// The waiting room's header line (the title, the rumble's name and the tagline) ends on the
// header plate behind it, for the longer name too; the tagline ran past the plate's end.
TEST_F(RumbleScreensTest, TheWaitingRoomsHeaderLineEndsOnItsPlate) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  for (size_t i = 0; i < 2; ++i) {
    RandomRumbleGroupElement* card = list->Groups()[i].get();
    const std::string name = card->groupName->Text();
    Click(card->GameObject());
    auto* room = UntilShown<RandomRumbleBriefingScreen>();
    ASSERT_TRUE(room);
    Frames(2);
    Ui().Canvas()->Rebuild();
    const float plateEnd = room->headerSprite->GetComponent<UiRect>()->WorldRect().x1;
    for (const char* path : {"Header/Name", "Header/Title2"}) {
      SceneObject* line = room->GameObject()->Find(path);
      ASSERT_NE(line, nullptr) << path;
      auto* text = line->GetComponent<UiText>();
      text->Measure(line->GetComponent<UiRect>()->WorldRect().Width());
      const float end = line->GetComponent<UiRect>()->WorldRect().x0 + text->Mesh().size.x;
      EXPECT_LE(end, plateEnd - 16) << name << ": " << path << " \"" << text->Text() << "\"";
    }
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RandomRumbleBriefingScreen>(); }));
    list = UntilShown<RandomRumbleScreen>();
    ASSERT_TRUE(list);
  }
}

// A group card pressed by Return opens the waiting room with the ring already on one of its
// controls, so the player on keys sees where the next Return goes without pressing an arrow.
TEST_F(RumbleScreensTest, TheWaitingRoomOpenedByReturnShowsTheRingOnItsFirstControl) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  CanvasInputModule* keys = Ui().InputModule();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  keys->SetSelected(list->Groups()[1]->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* room = UntilShown<RandomRumbleBriefingScreen>();
  ASSERT_TRUE(room);
  Frames(5);
  SceneObject* chosen = keys->Selected();
  bool inRoom = false;
  for (SceneObject* o = chosen; o; o = o->Parent()) inRoom = inRoom || o == room->GameObject();
  EXPECT_TRUE(inRoom) << "the keys stood on " << (chosen ? chosen->Name() : "nothing");
  ButtonHighlighter* ring = keys->buttonHighlighter.get();
  EXPECT_TRUE(ring && ring->GameObject()->ActiveInHierarchy() && ring->CurrentItem() == chosen)
      << "no ring on the waiting room";
}

// In a played offline game the rumble takes its fee on entering; leaving the waiting room by
// Escape before the start gives it back, as the banner then says.
TEST_F(RumbleScreensTest, LeavingTheWaitingRoomBeforeTheStartGivesTheFeeBack) {
  rumbles_->PlayOnTheClock();
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  const int32_t funds = profile->Funds();
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  const int32_t fee = list->Groups()[1]->Rumble()->ParticipationCost()->Amount();
  ASSERT_GT(fee, 0);
  Click(list->Groups()[1]->GameObject());
  ASSERT_TRUE(UntilShown<RandomRumbleBriefingScreen>());
  EXPECT_EQ(profile->Funds(), funds - fee);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RandomRumbleBriefingScreen>(); }));
  ASSERT_TRUE(UntilShown<RandomRumbleScreen>());
  EXPECT_EQ(profile->Funds(), funds);
}

// An entry whose answer hands out no car cannot be raced: the waiting room leaves the rumble at
// once, the fee comes back and no race is loaded.
TEST_F(RumbleScreensTest, AnEntryThatGivesNoCarIsLeftAtOnceWithTheFeeBack) {
  auto carless = New<CarlessRumbles>();
  DependencyInjector::ReplaceComponent<RumbleEventManager>(carless);
  carless->PlayOnTheClock();
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->Session->RumbleSets = carless->CreateRumblerSet();
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  for (const auto& rumble : *carless->CurrentRumbleSet()->Rumbles())
    rumble->SetStartTime(static_cast<int32_t>(now - 100));
  const int32_t funds = profile->Funds();
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  Click(list->Groups()[1]->GameObject());
  ASSERT_TRUE(Until([&] {
    return !Ui().DoesScreenExist<RandomRumbleBriefingScreen>() &&
           UntilShown<RandomRumbleScreen>() != nullptr;
  }));
  Frames(60 * 12);
  EXPECT_EQ(dynamic_cast<RumbleRace*>(RumbleRace::Find()), nullptr);
  EXPECT_EQ(profile->Funds(), funds);
}

// A player short of the fee who tops up in the shop from the shortage popup is taken on into
// the waiting room once the shop closes, without pressing the group again.
TEST_F(RumbleScreensTest, ToppingUpInTheShopFromTheShortagePopupCarriesOnIntoTheRumble) {
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  for (const auto& rumble : *rumbles_->CurrentRumbleSet()->Rumbles()) {
    auto fee = New<wire::Price>();
    fee->SetAmount(500);
    rumble->SetParticipationCost(fee);
  }
  profile->Thrift()->SetFunds(100);
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  Click(list->Groups()[1]->GameObject());
  auto* shortage = UntilShown<NotEnoughFundsScreen>();
  ASSERT_TRUE(shortage);
  shortage->OnShopPressed();
  auto* shop = UntilShown<ShopScrollMainScreen>();
  ASSERT_TRUE(shop);
  EXPECT_FALSE(Ui().DoesScreenExist<RandomRumbleBriefingScreen>());
  profile->Thrift()->SetFunds(1000);  // bought in the shop
  Escape();
  EXPECT_TRUE(UntilShown<RandomRumbleBriefingScreen>());
}

// Once the server says the rumble started, the waiting room loads the rumble race.
TEST_F(RumbleScreensTest, TheWaitingRoomLeavesForTheRaceWhenTheRumbleStarts) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  Click(list->Groups()[0]->GameObject());
  // The premium fee asks first; the confirmation's positive button pays.
  auto* room = UntilShown<RandomRumbleBriefingScreen>();
  if (!room) {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    room = UntilShown<RandomRumbleBriefingScreen>();
  }
  ASSERT_TRUE(room);
  Ref<RandomRumbleBriefingScreen> kept = room;
  rumbles_->SetRumbleStatusResponse(wire::RumbleState::STARTED);
  ASSERT_TRUE(Until([&] { return !kept || !kept->Polling(); }));
  ASSERT_TRUE(Until([&] { return dynamic_cast<RumbleRace*>(RumbleRace::Find()) != nullptr; }));
  EXPECT_EQ(
      DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData->LastPlayedEventType(),
      static_cast<int32_t>(wire::EventType::RUMBLE));
}

// A status answer without a state is no phase of the rumble: the waiting room keeps what it
// shows until an answer in the preparation phase brings the new racers.
TEST_F(RumbleScreensTest, AStatusWithoutAStateLeavesTheWaitingRoomAsItWas) {
  auto* list = OpenGroups();
  ASSERT_TRUE(list);
  Click(list->Groups()[1]->GameObject());
  auto* room = UntilShown<RandomRumbleBriefingScreen>();
  ASSERT_TRUE(room);
  auto filled = [&] {
    return std::count_if(room->Slots().begin(), room->Slots().end(),
                         [](const auto& slot) { return slot && !slot->IsEmpty(); });
  };
  const auto before = filled();
  rumbles_->SetRumbleStatusResponse(wire::RumbleState{}, 600,
                                    rumbles_->CreateRumblerLeaderboard(6));
  Frames(60 * 5);
  ASSERT_TRUE(Ui().GetScreen<RandomRumbleBriefingScreen>() == room);
  EXPECT_EQ(filled(), before);
  rumbles_->SetRumbleStatusResponse(wire::RumbleState::PREPARATION, 600,
                                    rumbles_->CreateRumblerLeaderboard(6));
  EXPECT_TRUE(Until([&] { return filled() == 7; }));
}

// A completed standing shows every racer with the prizes of the places, and racing again pays
// the fee and goes back to the waiting room.
TEST_F(RumbleScreensTest, TheResultShowsThePrizesAndRacesAgain) {
  auto* screen = OpenCompletedResult(4);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->Completed());
  EXPECT_FALSE(screen->Polling());
  // A place's prize tiles stay inside the row: they do not cover the rows below.
  Frames(2);
  for (const auto& row : screen->Rows()) {
    if (!row->PrizeShown()) continue;
    const ui::Rect line = row->GameObject()->GetComponent<UiRect>()->WorldRect();
    for (const Ptr<SceneObject>& tile : row->prizeRoot->Children()) {
      const ui::Rect r = tile->GetComponent<UiRect>()->WorldRect();
      EXPECT_GE(r.y0, line.y0 - 0.5f);
      EXPECT_LE(r.y1, line.y1 + 0.5f);
      EXPECT_GT(r.Height(), line.Height() / 2);
    }
  }
  EXPECT_TRUE(screen->Rows()[0]->currentPlayerGO->ActiveSelf());
  EXPECT_FALSE(screen->Rows()[1]->currentPlayerGO->ActiveSelf());
  const int32_t funds = DependencyInjector::Resolve<Settings>()->Profile()->Funds();
  Click(screen->GameObject()->Find("Menu/Button_Restart"));
  auto* room = UntilShown<RandomRumbleBriefingScreen>();
  ASSERT_TRUE(room);
  EXPECT_LT(DependencyInjector::Resolve<Settings>()->Profile()->Funds(), funds + 1);
}

// Raced again from the result and left before the start, the waiting room takes the player to
// the lobby's group list; back from there reaches the lobby, not an empty screen.
TEST_F(RumbleScreensTest, LeftAfterRacingAgainTheGroupListGoesBackToTheLobby) {
  rumbles_->PlayOnTheClock();
  auto* screen = OpenCompletedResult(4);
  ASSERT_TRUE(screen);
  Click(screen->GameObject()->Find("Menu/Button_Restart"));
  ASSERT_TRUE(UntilShown<RandomRumbleBriefingScreen>());
  auto scene = [&] { return runtime_.ActiveScene() ? runtime_.ActiveScene()->Name() : ""; };
  ASSERT_NE(scene(), "Lobby");
  Escape();
  ASSERT_TRUE(Until([&] { return scene() == "Lobby"; }));
  ASSERT_TRUE(UntilShown<RandomRumbleScreen>());
  Escape();
  EXPECT_TRUE(UntilShown<LobbyScreen>()) << "back from the group list left no screen";
}

// Left by Escape after racing again, the group list that the lobby scene is loaded with shows
// the ring on one of its controls, as the screen the keys left would have shown it.
TEST_F(RumbleScreensTest, LeftByEscapeAfterRacingAgainTheGroupListShowsTheRing) {
  rumbles_->PlayOnTheClock();
  auto* screen = OpenCompletedResult(4);
  ASSERT_TRUE(screen);
  Click(screen->GameObject()->Find("Menu/Button_Restart"));
  ASSERT_TRUE(UntilShown<RandomRumbleBriefingScreen>());
  auto scene = [&] { return runtime_.ActiveScene() ? runtime_.ActiveScene()->Name() : ""; };
  Escape();
  ASSERT_TRUE(Until([&] { return scene() == "Lobby"; }));
  auto* list = UntilShown<RandomRumbleScreen>();
  ASSERT_TRUE(list);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled() && !Ui().IsLoadingShown(); }));
  Frames(30);
  CanvasInputModule* keys = Ui().InputModule();
  SceneObject* chosen = keys->Selected();
  bool inList = false;
  for (SceneObject* o = chosen; o; o = o->Parent()) inList = inList || o == list->GameObject();
  EXPECT_TRUE(inList) << "the keys stood on " << (chosen ? chosen->Name() : "nothing");
  ButtonHighlighter* ring = keys->buttonHighlighter.get();
  EXPECT_TRUE(ring && ring->GameObject()->ActiveInHierarchy() && ring->CurrentItem() == chosen)
      << "no ring on the group list";
}

// Each row's prize reads at a glance at the row's size: the amount at no less than the look's
// smallest text, an item's picture as large as the row's portrait, and the prize within its
// column, clear of the race time. The first places are paid from the bank, the later ones with
// the rumble's own prize of cash and kits, the two side by side.
TEST_F(RumbleScreensTest, EachRowsPrizeReadsAtTheRowsSizeInItsColumn) {
  auto rumble = (*rumbles_->CurrentRumbleSet()->Rumbles())[1];
  auto place = New<wire::PlacePrize>();
  place->SetPlace(10);
  auto prize = New<wire::Prize>();
  prize->SetFunds(1200);
  prize->SetConsumables(
      OfflinePrizeParts::Consumables({{wire::Consumable::ENGINE_UPGRADE_KIT, 3}}));
  place->SetPrize(prize);
  rumble->PlacePrizes()->Add(place);
  auto* screen = OpenCompletedResult(4);
  ASSERT_TRUE(screen);
  Until([&] { return screen->Rows().back()->PrizeShown(); });
  Frames(2);
  Ui().Canvas()->Rebuild();
  constexpr float kSmallestText = 24;  // the look's smallest text, in canvas units
  auto drawnSize = [](const UiText& label) {
    return label.Mesh().font_size * label.GameObject()->GetComponent<UiRect>()->ToCanvas().Scale();
  };
  int amounts = 0, pictures = 0;
  for (const auto& row : screen->Rows()) {
    if (!row->PrizeShown()) continue;
    SCOPED_TRACE(row->playerPlace->Text());
    const ui::Rect line = row->GameObject()->GetComponent<UiRect>()->WorldRect();
    const float portrait =
        row->avatar->GameObject()->Parent()->GetComponent<UiRect>()->WorldRect().Height();
    float timeStarts = line.x1;
    for (glm::vec2 c : ui::testing::DrawnGlyphCorners(*row->raceTime))
      timeStarts = std::min(timeStarts, c.x);
    for (auto* view : row->prizeRoot->GetComponentsInChildren<MiniRewardController>()) {
      const ui::Rect drawn = view->GameObject()->GetComponent<UiRect>()->WorldRect();
      EXPECT_GE(drawn.y0, line.y0 - 0.5f);
      EXPECT_LE(drawn.y1, line.y1 + 0.5f);
      EXPECT_LT(drawn.x1, timeStarts) << "the prize runs into the time";
      for (UiText* label : {view->moneyOrBrand.get(), view->countOrModel.get()}) {
        if (!label->GameObject()->ActiveInHierarchy() || label->Text().empty()) continue;
        EXPECT_GE(drawnSize(*label), kSmallestText) << label->Text();
        const UiRect& box = *label->GameObject()->GetComponent<UiRect>();
        for (const text::GlyphQuad& g : label->Mesh().glyphs)
          for (glm::vec2 c : g.corner) {
            const glm::vec2 at =
                box.ToCanvas().Apply(c + glm::vec2(box.LocalRect().x0, box.LocalRect().y0));
            EXPECT_LE(at.x, drawn.x1 + 0.5f) << label->Text() << " stands off its tile";
          }
        ++amounts;
      }
      if (view->image->GameObject()->ActiveInHierarchy()) {
        EXPECT_GE(view->image->GameObject()->GetComponent<UiRect>()->WorldRect().Height(),
                  portrait * 0.7f);
        ++pictures;
      }
    }
  }
  EXPECT_GE(amounts, 5);  // three bank shares, and the cash and the kits of the later places
  EXPECT_GE(pictures, 1);
}

// Once the rumble that the race left still running is over, a racer's row opens that racer's
// short profile, by a click and by the keys, every time: the standings that come back from a
// profile are the completed ones, with their prizes, not the answer the race opened them with.
TEST_F(RumbleScreensTest, EveryRowOpensItsRacersProfileOnceTheRumbleIsOver) {
  rumbles_->SetEnterRumblerResponse();
  auto rumble = (*rumbles_->CurrentRumbleSet()->Rumbles())[1];
  DependencyInjector::Resolve<Settings>()->Profile()->Session->RumbleInfo =
      New<RumbleInfo>(rumble, *rumbles_->EnterPreset());
  auto* screen = Ui().Open<RandomRumbleResultScreen>();
  ASSERT_TRUE(screen);
  auto standings = rumbles_->CreateRumblerLeaderboard(4);
  rumbles_->SetRumbleStatusResponse(wire::RumbleState::STARTED, 10, standings);
  screen->Init(rumbles_->StatusPreset(), nullptr);
  rumbles_->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0, standings);
  ASSERT_TRUE(Until([&] {
    return screen->Completed() && screen->menu->ActiveInHierarchy() && Ui().IsInputEnabled() &&
           screen->Rows().size() == 5u && screen->Rows()[0]->PrizeShown();
  }));
  auto profileFrom = [&](int row, bool keys) {
    SCOPED_TRACE(keys ? "Return on row " + std::to_string(row)
                      : "click on row " + std::to_string(row));
    if (keys) {
      UiEventSystem::Current()->SetSelected(screen->Rows()[row]->GameObject());
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      Click(screen->Rows()[row]->GameObject());
    }
    ASSERT_TRUE(UntilShown<ShortProfileScreen>());
    // The card goes by the name the row gives the racer.
    EXPECT_EQ(Ui().GetScreen<ShortProfileScreen>()->nameText->Text(),
              screen->Rows()[row]->Entry()->Entry()->Name());
    EXPECT_FALSE(Ui().GetScreen<ShortProfileScreen>()->nameText->Text().empty());
    Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    ASSERT_TRUE(
        Until([&] { return !Ui().GetScreen<ShortProfileScreen>() && Ui().IsInputEnabled(); }));
    Frames(5);
    EXPECT_TRUE(screen->Rows()[0]->PrizeShown());
    EXPECT_FALSE(screen->Polling());
  };
  profileFrom(2, false);
  profileFrom(1, true);
  profileFrom(3, false);
}

// Racing again for a premium fee shows the fee on the lime button in the button's own ink, as
// its caption and a cash fee are, not in the premium gold, which does not read on lime.
TEST_F(RumbleScreensTest, APremiumFeeOnRaceAgainReadsInTheButtonsInk) {
  rumbles_->SetEnterRumblerResponse();
  auto rumble = (*rumbles_->CurrentRumbleSet()->Rumbles())[0];
  ASSERT_GT(rumble->ParticipationCost()->PremiumAmount(), 0);
  DependencyInjector::Resolve<Settings>()->Profile()->Session->RumbleInfo =
      New<RumbleInfo>(rumble, *rumbles_->EnterPreset());
  auto* screen = Ui().Open<RandomRumbleResultScreen>();
  ASSERT_TRUE(screen);
  rumbles_->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0,
                                    rumbles_->CreateRumblerLeaderboard(2));
  screen->Init(rumbles_->StatusPreset(), nullptr);
  ASSERT_TRUE(Until([&] { return screen->menu->ActiveInHierarchy() && Ui().IsInputEnabled(); }));
  const UiText& caption =
      *screen->GameObject()->Find("Menu/Button_Restart/Label")->GetComponent<UiText>();
  const UiText& fee = *screen->continueRumblePrice;
  EXPECT_NE(fee.Text().find(std::to_string(rumble->ParticipationCost()->PremiumAmount())),
            std::string::npos);
  EXPECT_EQ(fee.Color().rgba, caption.Color().rgba);
}

// A rumble that moved the quest on without a prize to claim shows the bar counting up to the
// progress the server gives before the menu takes its place.
TEST_F(RumbleScreensTest, TheQuestBarCountsUpToTheNewProgressBeforeTheMenuComes) {
  rumbles_->SetEnterRumblerResponse(true, 2, 10);
  auto rumble = (*rumbles_->CurrentRumbleSet()->Rumbles())[1];
  DependencyInjector::Resolve<Settings>()->Profile()->Session->RumbleInfo =
      New<RumbleInfo>(rumble, *rumbles_->EnterPreset());
  auto* screen = Ui().Open<RandomRumbleResultScreen>();
  ASSERT_TRUE(screen);
  rumbles_->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0,
                                    rumbles_->CreateRumblerLeaderboard(2));
  auto answer = rumbles_->StatusPreset();
  auto moved = New<wire::RumbleQuest>();
  moved->SetMaxProgress(10);
  moved->SetCurrentProgress(3);
  answer->SetQuest(moved);
  screen->Init(answer, nullptr);
  RumbleQuestProgressBarController* bar = screen->questProgressBar.get();
  ASSERT_NE(bar, nullptr);
  bool counted = false;
  ASSERT_TRUE(Until([&] {
    counted = counted || (bar->GameObject()->ActiveInHierarchy() && bar->DisplayedPoints() == 3 &&
                          !screen->menu->ActiveInHierarchy());
    return screen->menu->ActiveInHierarchy() && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(counted) << "the bar went before it reached the new progress";
}

// Once the rumble is over and the quest has had its turn, racing again and the lobby come in
// with the menu's clip, faded from nothing.
TEST_F(RumbleScreensTest, TheMenuComesInWithItsClipOnceTheRumbleIsOver) {
  rumbles_->SetEnterRumblerResponse();
  auto rumble = (*rumbles_->CurrentRumbleSet()->Rumbles())[1];
  DependencyInjector::Resolve<Settings>()->Profile()->Session->RumbleInfo =
      New<RumbleInfo>(rumble, *rumbles_->EnterPreset());
  auto* screen = Ui().Open<RandomRumbleResultScreen>();
  ASSERT_TRUE(screen);
  rumbles_->SetRumbleStatusResponse(wire::RumbleState::COMPLETED, 0,
                                    rumbles_->CreateRumblerLeaderboard(3));
  screen->Init(rumbles_->StatusPreset(), nullptr);
  ASSERT_TRUE(Until([&] { return screen->menu->ActiveInHierarchy(); }));
  auto* fade = screen->menu->GetComponent<CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  const float first = fade->Alpha();
  Frames(3);
  const float during = fade->Alpha();
  Frames(30);
  EXPECT_LT(first, during);
  EXPECT_LT(during, 1.0f);
  EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);
}

// The result's two leaning panels, the standings and the quest beside them, lean wholly inside
// the window with room to spare: at the full height of the screen the standings leant their
// bottom-left corner off the left edge and the quest panel its top-right one off the right.
TEST_F(RumbleScreensTest, TheResultsLeaningPanelsStayInsideTheWindow) {
  auto* screen = OpenCompletedResult(4);
  ASSERT_TRUE(screen);
  Ui().Canvas()->Rebuild();
  const ui::Rect window = Ui().Canvas()->GameObject()->GetComponent<UiRect>()->WorldRect();
  float last = window.x0;
  for (const char* path : {"Leaderboard/ScrollRectCanvas", "Leaderboard/ProgressQuest"}) {
    SCOPED_TRACE(path);
    SceneObject* panel = screen->GameObject()->Find(path);
    ASSERT_NE(panel, nullptr);
    const ui::Rect r = panel->GetComponent<UiRect>()->WorldRect();
    const float overhang =
        std::tan(panel->GetComponent<UiPlate>()->lean * 3.14159265f / 180) * r.Height() / 2;
    EXPECT_GE(r.x0 - overhang, window.x0 + 24) << "leans off the left edge";
    EXPECT_LE(r.x1 + overhang, window.x1 - 24) << "leans off the right edge";
    EXPECT_GE(r.x0, last + 16) << "runs into the panel before it";
    last = r.x1;
  }
  // The quest bar, or the hint in its place, stands within its panel.
  SceneObject* quest = screen->GameObject()->Find("Leaderboard/ProgressQuest");
  const ui::Rect outline = quest->GetComponent<UiRect>()->WorldRect();
  int inside = 0;
  for (const char* part : {"ProgressAnimtion", "LetsRaceAgain!"}) {
    SceneObject* o = quest->Find(part);
    if (!o || !o->ActiveInHierarchy()) continue;
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(r.x0, outline.x0 + 8) << part;
    EXPECT_LE(r.x1, outline.x1 - 8) << part;
    ++inside;
  }
  EXPECT_GE(inside, 1);
}

// The standings are walked by the arrow keys from the first row to the last: the list scrolls
// so that the chosen row, its focus ring whole, is in view and the next one can be reached.
TEST_F(RumbleScreensTest, KeysReachEveryRowOfTheStandingsAndTheListFollowsThem) {
  auto* screen = OpenCompletedResult(9);
  ASSERT_TRUE(screen);
  const ui::Rect view = screen->viewport->WorldRect();
  auto selected = []() -> SceneObject* {
    return UiEventSystem::Current() ? UiEventSystem::Current()->Selected() : nullptr;
  };
  auto indexOf = [&](SceneObject* row) {
    for (size_t i = 0; i < screen->Rows().size(); ++i)
      if (screen->Rows()[i]->GameObject() == row) return static_cast<int>(i);
    return -1;
  };
  std::set<int> reached;
  // Left from the emoticons onto the list, up to the first row, then down to the last.
  for (int i = 0; i < 6 && indexOf(selected()) < 0; ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
  }
  ASSERT_GE(indexOf(selected()), 0) << "the keys reach the list";
  auto step = [&](SDL_Scancode code, SDL_Keycode sym) {
    Tap(code, sym);
    Frames(2);
    SceneObject* row = selected();
    const int k = indexOf(row);
    if (k < 0) return;
    reached.insert(k);
    // The chosen row's focus ring and its glow, out to where the glow has faded to an eighth,
    // are not cut flat at the view's edge: the ring stands 9 units out from the grown row and
    // its glow fades over 10 more each; the leaning sides reach further out at the corners.
    Ui().Canvas()->Rebuild();
    const ui::Rect r = row->GetComponent<UiRect>()->WorldRect();
    const UiPlate* plate = row->GetComponent<UiPlate>();
    ASSERT_NE(plate, nullptr);
    constexpr float kGlow = 9 + 2 * 10;
    const float lean = std::tan(std::abs(plate->lean) * 3.14159265f / 180.0f);
    const float side = kGlow + lean * (r.Height() / 2 + kGlow);
    EXPECT_GE(r.y0 - kGlow, view.y0 - 1) << "row " << k;
    EXPECT_LE(r.y1 + kGlow, view.y1 + 1) << "row " << k;
    EXPECT_GE(r.x0 - side, view.x0 - 1) << "row " << k;
    EXPECT_LE(r.x1 + side, view.x1 + 1) << "row " << k;
  };
  for (int i = 0; i < 14 && indexOf(selected()) != 0; ++i) step(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(indexOf(selected()), 0) << "up to the first row";
  for (int i = 0; i < 14 && indexOf(selected()) != 9; ++i) step(SDL_SCANCODE_DOWN, SDLK_DOWN);
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(reached.count(k)) << "row " << k;
}

// The two ways on lie side by side: left from RACE AGAIN is LOBBY and right from LOBBY is RACE
// AGAIN, whatever rows of the list stand nearer; up from RACE AGAIN is the emoticons above it.
TEST_F(RumbleScreensTest, TheKeysGoBetweenRaceAgainAndLobbyAndUpToTheEmoticons) {
  auto* screen = OpenCompletedResult(9);
  ASSERT_TRUE(screen);
  SceneObject* again = screen->GameObject()->Find("Menu/Button_Restart");
  SceneObject* lobby = screen->GameObject()->Find("Menu/Button_Lobby");
  SceneObject* smiles = screen->GameObject()->Find("Leaderboard/ProgressQuest/Smiles");
  CanvasInputModule* keys = Ui().InputModule();
  auto name = [](SceneObject* o) { return o ? o->Name() : std::string("nothing"); };
  auto within = [](SceneObject* o, SceneObject* root) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  // With the list at its top and at its end.
  for (bool end : {false, true}) {
    SCOPED_TRACE(end ? "the list at its end" : "the list at its top");
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    if (end) {
      keys->SetSelected(screen->Rows().back()->GameObject());
      Tap(SDL_SCANCODE_UP, SDLK_UP);
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Frames(30);
    }
    keys->SetSelected(again);
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    EXPECT_EQ(keys->Selected(), lobby) << "left from RACE AGAIN went to " << name(keys->Selected());
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    EXPECT_EQ(keys->Selected(), again) << "right from LOBBY went to " << name(keys->Selected());
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_TRUE(within(keys->Selected(), smiles))
        << "up from RACE AGAIN went to " << name(keys->Selected());
  }
}

// The copy of the player's row pinned over the list's edge, once the list has scrolled the row
// away, is the row itself: the same place, time and prize, where it showed no prize.
TEST_F(RumbleScreensTest, ThePinnedCopyOfThePlayersRowShowsItsPrizeAsTheRowDoes) {
  auto* screen = OpenCompletedResult(9);
  ASSERT_TRUE(screen);
  RumblePlayerResultElement* own = screen->Rows()[0].get();
  ASSERT_TRUE(own->currentPlayerGO->ActiveSelf());
  ASSERT_TRUE(own->PrizeShown());
  // The keys walk the list down to its last row, which scrolls the player's row out at the top.
  for (int i = 0; i < 6 && !screen->playerTopElement->GameObject()->ActiveSelf(); ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
  }
  for (int i = 0; i < 14 && !screen->playerTopElement->GameObject()->ActiveSelf(); ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
  }
  RumblePlayerResultElement* pinned = screen->playerTopElement.get();
  ASSERT_TRUE(pinned->GameObject()->ActiveSelf()) << "the player's row never left the view";
  Frames(5);
  EXPECT_EQ(pinned->playerPlace->Text(), own->playerPlace->Text());
  EXPECT_EQ(pinned->raceTime->Text(), own->raceTime->Text());
  EXPECT_TRUE(pinned->PrizeShown()) << "the pinned copy shows no prize";
  auto amounts = [](RumblePlayerResultElement& row) {
    std::vector<std::string> texts;
    for (UiText* t : row.prizeRoot->GetComponentsInChildren<UiText>()) texts.push_back(t->Text());
    return texts;
  };
  EXPECT_EQ(amounts(*pinned), amounts(*own));
}

// An emoticon chosen while the player's row is scrolled away shows on the copy pinned over the
// list, where the player sees their row, as it shows on the row itself while that is in view.
TEST_F(RumbleScreensTest, AnEmoticonShowsOnThePinnedCopyOfThePlayersRow) {
  auto* screen = OpenCompletedResult(9);
  ASSERT_TRUE(screen);
  RumblePlayerResultElement* pinned = screen->playerTopElement.get();
  for (int i = 0; i < 6 && !pinned->GameObject()->ActiveSelf(); ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
  }
  for (int i = 0; i < 14 && !pinned->GameObject()->ActiveSelf(); ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
  }
  ASSERT_TRUE(pinned->GameObject()->ActiveSelf()) << "the player's row never left the view";
  ASSERT_FALSE(pinned->smileRoot->ActiveSelf());
  Click(screen->GameObject()->Find("Leaderboard/ProgressQuest/Smiles/Angry"));
  Frames(2);
  EXPECT_TRUE(pinned->smileRoot->ActiveInHierarchy()) << "the pinned copy shows no emoticon";
  EXPECT_NE(pinned->smile->Picture().find("Angry"), std::string::npos) << pinned->smile->Picture();
}

}  // namespace

// While a copy of the player's row is pinned over the list's top, the rows scrolled under it
// are cut away: none is drawn beneath the copy, and none shows only a sliver past its edge.
TEST_F(RumbleScreensTest, NoRowShowsPastTheCopyPinnedOverTheList) {
  auto* screen = OpenCompletedResult(9);
  ASSERT_TRUE(screen);
  RumblePlayerResultElement* pinned = screen->playerTopElement.get();
  for (int i = 0; i < 6 && !screen->playerTopElement->GameObject()->ActiveSelf(); ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
  }
  int checked = 0;
  for (int i = 0; i < 14; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(3);
    if (!pinned->GameObject()->ActiveSelf()) continue;
    Ui().Canvas()->Rebuild();
    const ui::Rect copy = pinned->GetComponent<UiRect>()->WorldRect();
    for (size_t k = 0; k < screen->Rows().size(); ++k) {
      const UiRect* r = screen->Rows()[k]->GetComponent<UiRect>();
      const ui::Rect row = r->WorldRect();
      const ui::Rect drawn = row.Intersect(r->ClipRect());
      if (drawn.Empty() || row.y0 >= copy.y1) continue;
      ++checked;
      EXPECT_GE(drawn.y0, copy.y1 - 0.5f) << "row " << k << " is drawn under the copy";
      EXPECT_GE(drawn.Height(), row.Height() / 2 - 0.5f)
          << "row " << k << " shows a sliver of " << drawn.Height() << " past the copy";
    }
  }
  EXPECT_GT(checked, 0) << "no row went under the pinned copy";
}
