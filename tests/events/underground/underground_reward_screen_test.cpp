// The underground's reward screen against offline mode: the won cash, one widget per stage
// blueprint and improver, one card per prize card, and no way on until every card is open.
#include "events/underground/event_underground_reward_screen.h"

#include "../../race/race_scene_fixture.h"
#include "../../ui/drawn_glyphs.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_manager.h"
#include "net/requests/response_handler.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "rewards/views/reward_views.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/Prize.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardOpenResponse.h"
#include "wire/PrizeCardType.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"

namespace {

// The offline service, whose prize-card opening can be refused as a server may refuse it.
class RefusingCards : public OfflineGameEventManager {
 public:
  bool refuse = true;
  void OpenPrizeCard(int32_t cardId, Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                     Callback<> onFailure) override {
    if (!refuse) return OfflineGameEventManager::OpenPrizeCard(cardId, onSuccess, onFailure);
    onFailure.Fire();
  }
};

class UndergroundRewardScreenTest : public race::testing::OfflineRaceSceneTest {
 protected:
  // The screen as the lobby or the claim button opens it, with no stage prizes, for a player
  // who holds the one card.
  EventUndergroundRewardScreen* OpenWithOneCard(int32_t id, wire::PrizeCardType type) {
    auto cards = New<List<Ptr<wire::PrizeCard>>>();
    auto card = New<wire::PrizeCard>();
    card->SetId(id);
    card->SetType(type);
    cards->Add(card);
    DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetPrizeCards(cards);
    auto* screen = Ui().Open<EventUndergroundRewardScreen>();
    if (!screen) return nullptr;
    screen->Init(nullptr, nullptr);
    if (!Until([&] { return screen->Shown() && Ui().IsInputEnabled(); })) return nullptr;
    return screen->Cards().size() == 1 ? screen : nullptr;
  }
};

TEST_F(UndergroundRewardScreenTest, EveryCardMustBeOpenedBeforeTheScreenCanBeLeft) {
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto cards = New<List<Ptr<wire::PrizeCard>>>();
  for (int32_t id : {11, 12}) {
    auto card = New<wire::PrizeCard>();
    card->SetId(id);
    card->SetType(id == 11 ? wire::PrizeCardType::YELLOW_CARD : wire::PrizeCardType::BLUE_CARD);
    cards->Add(card);
  }
  profile->Thrift()->SetPrizeCards(cards);
  profile->UCPrize = 500;
  auto stage = New<wire::Prize>();
  auto blueprints = New<List<Ptr<wire::UpgradeBlueprint>>>();
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetPlusPoints(3);
  blueprints->Add(blueprint);
  stage->SetBlueprints(blueprints);
  auto improvers = New<List<Ptr<wire::UpgradeBlueprintImprover>>>();
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetType(wire::UpgradeBlueprintImproverType::MODIFY_1);
  improvers->Add(improver);
  stage->SetBlueprintImprovers(improvers);
  auto stages = New<List<Ptr<wire::Prize>>>();
  stages->Add(stage);
  stages->Add(nullptr);  // a missing stage is left out

  auto* screen = Ui().Open<EventUndergroundRewardScreen>();
  ASSERT_TRUE(screen);
  screen->Init(stages, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_NE(screen->_wonCashLabel->Text().find("500"), std::string::npos);
  // The won cash is the big figure, in the values' ice; its caption before it is smaller and
  // white.
  UiColor ice, white;
  ASSERT_TRUE(UiColor::Parse("ice", ice) && UiColor::Parse("white", white));
  Frames(2);
  float captionHeight = 0, figureHeight = 0;
  const std::vector<text::GlyphQuad>& glyphs = screen->_wonCashLabel->Mesh().glyphs;
  ASSERT_GT(glyphs.size(), 3u);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const text::GlyphQuad& g = glyphs[i];
    const float height = g.corner[3].y - g.corner[0].y;
    if (i + 3 < glyphs.size()) {  // "Cash won:" before the cash mark
      EXPECT_EQ(g.color, white.rgba) << "caption glyph " << i;
      captionHeight = std::max(captionHeight, height);
    } else {  // "500"
      EXPECT_EQ(g.color, ice.rgba) << "figure glyph " << i;
      figureHeight = std::max(figureHeight, height);
    }
  }
  EXPECT_GT(captionHeight, 0);
  EXPECT_GT(figureHeight, 1.3f * captionHeight);
  ASSERT_EQ(screen->Cards().size(), 2u);
  EXPECT_EQ(screen->rewardLayout->ChildCount(), 4);  // blueprint, improver, two cards
  EXPECT_FALSE(screen->CanClose());
  EXPECT_FALSE(screen->_proceedButton->GetComponent<UiSelectable>()->Interactable());
  Escape();
  Frames(10);
  EXPECT_TRUE(Ui().DoesScreenExist<EventUndergroundRewardScreen>());

  const std::string pictures = std::string(STREVO_BINARY_DIR) + "/ui_underground_reward_";
  ui::SavePng(Render(), pictures + "closed.png");
  Click(screen->Cards()[0]->GameObject());
  // The card turns over: its face-down side fades while the reward it became comes up.
  Frames(6);
  auto* side = screen->Cards()[0]->faceDown->GetComponent<CanvasGroup>();
  ASSERT_TRUE(side);
  EXPECT_GT(side->Alpha(), 0.0f);
  EXPECT_LT(side->Alpha(), 1.0f);
  ui::SavePng(Render(), pictures + "turning.png");
  ASSERT_TRUE(Until([&] { return screen->Cards()[0]->Finished() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(Until([&] { return !screen->Cards()[0]->faceDown->ActiveSelf(); }));
  ui::SavePng(Render(), pictures + "opened.png");
  EXPECT_FALSE(screen->CanClose());
  EXPECT_EQ(profile->UCPrize, 500);
  Frames(20);  // presses closer than 0.2 s to the last release are ignored
  Click(screen->Cards()[1]->GameObject());
  EXPECT_TRUE(screen->Cards()[1]->Clicked());
  ASSERT_TRUE(Until([&] { return screen->CanClose() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(profile->UCPrize, 0);  // the cash is shown once
  Frames(20);
  Click(screen->_proceedButton.get());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventUndergroundRewardScreen>(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A face-down card is rimmed in its rarity's edge colour, so that the black card's dark
// picture still stands out from its plate.
TEST_F(UndergroundRewardScreenTest, AFaceDownCardIsRimmedInItsRarityEdge) {
  auto* screen = OpenWithOneCard(41, wire::PrizeCardType::BLACK_CARD);
  ASSERT_TRUE(screen);
  UndergroundPrizeCard* card = screen->Cards()[0].get();
  auto* plate = card->faceDown->GetComponent<UiPlate>();
  ASSERT_TRUE(plate);
  UiColor edge;
  ASSERT_TRUE(UiColor::Parse("rarity_black_edge", edge));
  EXPECT_GT(plate->border, 0.0f) << "the face-down plate has no rim";
  EXPECT_EQ(plate->border_color.rgba, edge.rgba);
}

// An opened card is the reward it became and nothing else: the blueprint's tile covers the
// card's box, and the card's frame and the reward's own plate behind it lean as the tile leans,
// so that no corner of one sticks out past another.
TEST_F(UndergroundRewardScreenTest, AnOpenedCardShowsNoCornerOfItsLeaningFrame) {
  auto* screen = OpenWithOneCard(31, wire::PrizeCardType::BLUE_CARD);
  ASSERT_TRUE(screen);
  UndergroundPrizeCard* opened = screen->Cards()[0].get();
  // The card names the car it was won with, whose blueprint it turns into.
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  (*settings->Profile()->UCPrizeCards())[0]->SetCarId(7);
  auto* frame = opened->GameObject()->GetComponent<UiPlate>();
  ASSERT_TRUE(frame);
  const float faceDownLean = frame->lean;
  EXPECT_GT(faceDownLean, 0.0f) << "the face-down card leans";
  Click(opened->GameObject());
  ASSERT_TRUE(Until([&] { return opened->Finished() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(Until([&] { return !opened->faceDown->ActiveSelf(); }));
  Frames(30);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_underground_reward_alone.png");
  Ui().Canvas()->Rebuild();
  auto views = opened->rewardRoot->GetComponentsInChildren<BigRewardController>();
  ASSERT_EQ(views.size(), 1u);
  auto tiles = views[0]->GameObject()->GetComponentsInChildren<InventoryItemTile>();
  ASSERT_EQ(tiles.size(), 1u) << "the card's blueprint shows as its tile";
  const ui::Rect box = opened->GameObject()->GetComponent<UiRect>()->WorldRect();
  for (SceneObject* o : {views[0]->GameObject(), tiles[0]->GameObject()}) {
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    EXPECT_NEAR(r.x0, box.x0, 0.5f) << o->Name();
    EXPECT_NEAR(r.y0, box.y0, 0.5f) << o->Name();
    EXPECT_NEAR(r.x1, box.x1, 0.5f) << o->Name();
    EXPECT_NEAR(r.y1, box.y1, 0.5f) << o->Name();
  }
  const float tileLean = tiles[0]->GameObject()->GetComponent<UiPlate>()->lean;
  EXPECT_EQ(frame->lean, tileLean) << "the card's frame shows at the tile's corners";
  SceneObject* card = views[0]->GameObject()->Find("Card");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetComponent<UiPlate>()->lean, tileLean)
      << "the reward's own plate shows at the tile's corners";
}

// The words that ask for the cards to be turned over show only while there are cards: offline,
// or once they are all claimed, the screen shows the stage prizes and the way on alone.
TEST_F(UndergroundRewardScreenTest, TheCardsHintShowsOnlyWhileThereAreCards) {
  auto* screen = OpenWithOneCard(71, wire::PrizeCardType::BLUE_CARD);
  ASSERT_TRUE(screen);
  SceneObject* hint = screen->GameObject()->Find("Hint");
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->ActiveInHierarchy());
  Ui().ClearOnlyForTests();
  Frame();
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetPrizeCards(
      New<List<Ptr<wire::PrizeCard>>>());
  screen = Ui().Open<EventUndergroundRewardScreen>();
  ASSERT_TRUE(screen);
  screen->Init(nullptr, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->Cards().empty());
  hint = screen->GameObject()->Find("Hint");
  ASSERT_TRUE(hint);
  EXPECT_FALSE(hint->ActiveInHierarchy()) << "the hint asks for cards that are not there";
  EXPECT_TRUE(screen->CanClose());
}

// The way on stands clear of the window's lower edge, as the other underground screens' buttons
// do, with its slanted streaks inside the window.
TEST_F(UndergroundRewardScreenTest, TheWayOnStandsClearOfTheWindowsEdge) {
  auto* screen = OpenWithOneCard(61, wire::PrizeCardType::BLUE_CARD);
  ASSERT_TRUE(screen);
  Ui().Canvas()->Rebuild();
  const ui::Rect window = screen->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect proceed = screen->_proceedButton->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(proceed.y1, window.y1 - 24) << "the button stands against the lower edge";
  EXPECT_LE(proceed.x1, window.x1 - 72) << "the button's streaks run out of the window";
}

// The lobby's pending popups show the reward while the current car's challenge is assigned or
// completed and prize cards are held; a challenge under way waits.
TEST_F(UndergroundRewardScreenTest, TheLobbyOffersTheCardsOfAFinishedChallenge) {
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto cards = New<List<Ptr<wire::PrizeCard>>>();
  auto card = New<wire::PrizeCard>();
  card->SetId(5);
  cards->Add(card);
  profile->Thrift()->SetPrizeCards(cards);
  auto record = New<wire::Event>();
  record->SetId(-3);
  record->SetType(wire::EventType::UNDERGROUND_CHALLENGE);
  // The event's stage prizes were shown after the race that won them; the lobby offers the
  // cards alone.
  auto stage = New<wire::Prize>();
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetPlusPoints(2);
  stage->SetBlueprints(New<List<Ptr<wire::UpgradeBlueprint>>>(
      std::initializer_list<Ptr<wire::UpgradeBlueprint>>{blueprint}));
  record->SetRacePrizes(
      New<List<Ptr<wire::Prize>>>(std::initializer_list<Ptr<wire::Prize>>{stage}));
  profile->PlayerCars->CurrentCar()->SetEvents({New<GameEvent>(record)});
  Ui();  // the UI root the screen opens on
  auto lobby = DependencyInjector::Resolve<LobbyManager>();
  record->SetState(wire::EventState::STARTED);
  EXPECT_FALSE(lobby->ShowUndergroundReward());
  record->SetState(wire::EventState::COMPLETED);
  ASSERT_TRUE(lobby->ShowUndergroundReward());
  ASSERT_TRUE(Until([&] {
    auto* screen = Ui().GetScreen<EventUndergroundRewardScreen>();
    return screen && screen->Shown() && screen->Cards().size() == 1;
  }));
  EXPECT_EQ(Ui().GetScreen<EventUndergroundRewardScreen>()->rewardLayout->ChildCount(), 1);
}

// A card whose opening the server refuses does not shut the player in: it lies face down to be
// tried again, the input comes back, and the screen can be left with the card still held.
TEST_F(UndergroundRewardScreenTest, ARefusedCardCanBeTriedAgainAndDoesNotShutTheScreen) {
  auto refusing = New<RefusingCards>();
  DependencyInjector::ReplaceComponent<GameEventManager>(refusing);
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto* screen = OpenWithOneCard(21, wire::PrizeCardType::WHITE_CARD);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->CanClose());
  Click(screen->Cards()[0]->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_FALSE(screen->Cards()[0]->Clicked()) << "the card may be opened again";
  EXPECT_TRUE(screen->Cards()[0]->faceDown->ActiveSelf());
  EXPECT_GT(screen->Cards()[0]->GameObject()->GetComponent<UiPlate>()->lean, 0.0f)
      << "the card lies face down, leaning as before";
  EXPECT_TRUE(screen->CanClose());
  EXPECT_TRUE(screen->_proceedButton->GetComponent<UiSelectable>()->Interactable());
  EXPECT_EQ(profile->UCPrizeCards()->Count(), 1) << "the card is still the player's";

  refusing->refuse = false;  // a second try that the server answers
  Frames(20);
  Click(screen->Cards()[0]->GameObject());
  ASSERT_TRUE(Until([&] { return screen->Cards()[0]->Finished() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(screen->CanClose());
  Frames(20);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventUndergroundRewardScreen>(); }));
}

}  // namespace

// The face-down card's "tap to open" stands inside the card's leaning face at its own height:
// near the bottom the face has moved left by its lean, and the words move with it.
TEST_F(UndergroundRewardScreenTest, TheTapToOpenWordsStayInsideTheLeaningFace) {
  auto* screen = OpenWithOneCard(51, wire::PrizeCardType::YELLOW_CARD);
  ASSERT_TRUE(screen);
  UndergroundPrizeCard* card = screen->Cards()[0].get();
  SceneObject* face = card->faceDown.get();
  SceneObject* tap = face->Find("Tap");
  ASSERT_TRUE(tap);
  Ui().Canvas()->Rebuild();
  auto* words = tap->GetComponent<UiText>();
  ASSERT_FALSE(words->Text().empty());
  // Clear of the rarity's rim by more than the slant of the words' own letters.
  ui::testing::ExpectLineInsideLeaning(*words, *face->GetComponent<UiPlate>(), 12);
}

// By keys alone: each card opened with Return after the arrows bring the ring to it, then Down
// from the last opened card reaches the way on, and Return takes it.
TEST_F(UndergroundRewardScreenTest, TheKeysOpenEveryCardAndReachTheWayOn) {
  auto cards = New<List<Ptr<wire::PrizeCard>>>();
  for (int32_t id : {61, 62}) {
    auto card = New<wire::PrizeCard>();
    card->SetId(id);
    card->SetType(wire::PrizeCardType::BLUE_CARD);
    cards->Add(card);
  }
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetPrizeCards(cards);
  auto* screen = Ui().Open<EventUndergroundRewardScreen>();
  ASSERT_TRUE(screen);
  screen->Init(nullptr, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_EQ(screen->Cards().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);  // the first arrow shows the ring on the first card
    Frames(2);
    EXPECT_EQ(Ui().InputModule()->Selected(), screen->Cards()[i]->GameObject());
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] { return screen->Cards()[i]->Finished() && Ui().IsInputEnabled(); }));
    Frames(20);
  }
  ASSERT_TRUE(screen->CanClose());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->_proceedButton.get())
      << Ui().InputModule()->Selected()->Name();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventUndergroundRewardScreen>(); }));
}
