// Emoji sets, the AI's weighted choice, the path views' timing and the race panel's handling of
// what the opponent sends.
#include <gtest/gtest.h>

#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/emoji_settings.h"
#include "social/emojis/in_race_emojis.h"
#include "social/emojis/random_ai_emoji.h"
#include "wire/EmojiPackType.h"

namespace {

using Frames = std::vector<std::string>;

// The resource root is shared by the whole process, so it is put back after each test. It has to
// point at the assets before the settings are loaded from them.
class EmojisTest : public testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Resources::Root();
    Resources::SetRoot(std::filesystem::path(STREVO_SOURCE_DIR) / "assets");
    settings = EmojiPacksSettings::Load();
  }
  void TearDown() override { Resources::SetRoot(previousRoot_); }

  // Frames of 1/60 s until `seconds` have passed.
  void Run(double seconds) {
    // Time here is simulated, not real, which makes the view timings repeatable. Adding 0.5 rounds
    // to the nearest frame, so a product such as 0.15 * 60 that lands just under 9 still gives 9
    // frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) runtime.Frame(1.0 / 60);
  }

  Runtime runtime;
  Ptr<EmojiPacksSettings> settings;
  std::filesystem::path previousRoot_;
};

TEST_F(EmojisTest, TheGamesSetsHaveEveryKindAndUnknownPacksAreReported) {
  // The empty optional stands for the free set, the one a player has without a pack.
  for (auto pack :
       {std::optional<wire::EmojiPackType>{}, std::optional{wire::EmojiPackType::EMOJI_PACK_1}}) {
    auto set = settings->GetEmojiSet(pack);
    for (SmileType t :
         {SmileType::Fun, SmileType::Tired, SmileType::Mockery, SmileType::Angry, SmileType::Sad}) {
      EXPECT_FALSE(set->GetEmojiFrames(t).empty()) << static_cast<int>(t);
      EXPECT_FALSE(set->GetEmojiIcon(t).empty()) << static_cast<int>(t);
    }
  }
  EXPECT_GT(settings->GetEmojiSet(wire::EmojiPackType::EMOJI_PACK_1)
                ->GetEmojiFrames(SmileType::Fun)
                .size(),
            1u);
  // A value outside the known packs. The strict lookup throws, while the OrFree one falls back to
  // the very set that the empty optional gives.
  const auto unknown = static_cast<wire::EmojiPackType>(7);
  EXPECT_THROW(settings->GetEmojiSet(unknown), std::invalid_argument);
  EXPECT_EQ(settings->GetEmojiSetOrFree(unknown), settings->GetEmojiSet(std::nullopt));
  EXPECT_TRUE(settings->GetEmojiSet(std::nullopt)->GetEmojiFrames(SmileType::None).empty());
}

TEST_F(EmojisTest, TheAiDrawWalksTheWeights) {
  const auto table = RandomAIEmoji::GetOpponentBeatsRandomEmoji(*settings);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0].SmileType, SmileType::None);
  EXPECT_EQ(table[1].SmileType, SmileType::Fun);
  EXPECT_EQ(table[1].EmojiPackType, wire::EmojiPackType::EMOJI_PACK_1);
  EXPECT_EQ(table[2].SmileType, SmileType::Mockery);
  EXPECT_FALSE(table[3].EmojiPackType.has_value());
  EXPECT_FALSE(table[3].EmojiFrames.empty());
  // The ranges are 10, 35, 35 and 20 draws wide, 100 together: 9 is the last draw of the first
  // entry and 10 the first of the second. A draw of 100 lies past the last range and falls back to
  // entry 0, which shows no emoji.
  for (auto [from, to, index] : {std::tuple{0, 9, 0}, std::tuple{10, 44, 1}, std::tuple{45, 79, 2},
                                 std::tuple{80, 99, 3}, std::tuple{100, 100, 0}}) {
    for (int draw = from; draw <= to; ++draw) {
      EXPECT_EQ(RandomAIEmoji::PickEmoji(table, draw).RandomChance, table[index].RandomChance)
          << draw;
    }
  }
  const auto losing = RandomAIEmoji::GetPlayerBeatsRandomEmoji(*settings);
  EXPECT_EQ(losing[1].SmileType, SmileType::Sad);
  EXPECT_EQ(losing[2].SmileType, SmileType::Angry);
}

TEST_F(EmojisTest, APathViewShowsAKindOnceAndHidesStillAndAnimatedEmojisInTime) {
  Ptr<SceneObject> root = SceneObject::Create("Path");
  Ptr<SceneObject> emoji = SceneObject::Create("Emoji", root.get());
  UiPicture* picture = emoji->AddComponent<UiPicture>().get();
  auto view = New<EmojiOnPathView>(emoji.get());
  // As the steps below show, a single-frame emoji stays for the 3 seconds, while one with several
  // frames gives each 0.1 second and then goes.
  view->Init(3.0f, 0.1f);
  emoji->SetActive(false);

  EXPECT_THROW(view->ShowEmoji(SmileType::Fun, {}), std::invalid_argument);
  EXPECT_TRUE(view->ShowEmoji(SmileType::Fun, Frames{"a"}));
  EXPECT_TRUE(view->Shown());
  EXPECT_FALSE(view->ShowEmoji(SmileType::Fun, Frames{"a"}));  // still shown
  // 2.9 seconds is just short of the limit; the 0.2 that follow bring it to 3.1, past it.
  Run(2.9);
  EXPECT_TRUE(view->Shown());
  Run(0.2);
  EXPECT_FALSE(view->Shown());
  EXPECT_TRUE(view->ShowEmoji(SmileType::Fun, Frames{"a"}));  // hidden, so shown again

  // Another kind replaces the one on show at once; just the repeat of the same kind is refused.
  EXPECT_TRUE(view->ShowEmoji(SmileType::Sad, Frames{"s1", "s2", "s3"}));
  EXPECT_EQ(picture->Picture(), "s1");
  // The frames change at 0.1 and 0.2 and end at 0.3. The checks fall at 0.15, 0.25 and 0.35, in
  // the middle of each step, so rounding to whole frames cannot tip them.
  Run(0.15);
  EXPECT_EQ(picture->Picture(), "s2");
  Run(0.1);
  EXPECT_EQ(picture->Picture(), "s3");
  EXPECT_TRUE(view->Shown());
  Run(0.1);
  EXPECT_FALSE(view->Shown());
  // Hiding resets the last kind to None, and that is what lets the same kind be shown again.
  EXPECT_EQ(view->LastEmojiType(), SmileType::None);

  // An animated emoji cut short by a still one plays in full, and goes, when it comes again.
  EXPECT_TRUE(view->ShowEmoji(SmileType::Sad, Frames{"s1", "s2", "s3"}));
  // Cuts the animation within its first frame. Progress left over from this run would show below
  // as a wrong picture at 0.15 seconds or as an emoji still there at 0.4.
  Run(0.05);
  EXPECT_TRUE(view->ShowEmoji(SmileType::Fun, Frames{"a"}));
  Run(3.1);
  EXPECT_FALSE(view->Shown());
  EXPECT_TRUE(view->ShowEmoji(SmileType::Sad, Frames{"s1", "s2", "s3"}));
  Run(0.15);
  EXPECT_EQ(picture->Picture(), "s2");
  Run(0.25);
  EXPECT_FALSE(view->Shown());
  view->Dispose();
}

TEST_F(EmojisTest, ThePanelShowsTheOpponentsEmojisOnlyWhenItShould) {
  Ptr<SceneObject> panel = SceneObject::Create("Emojis");
  Ptr<SceneObject> paths = SceneObject::Create("Paths");
  SceneObject* playerPath = SceneObject::Create("Player", paths.get()).get();
  SceneObject* opponentPath = SceneObject::Create("Opponent", paths.get()).get();
  InRaceEmojis* emojis = panel->AddComponent<InRaceEmojis>().get();
  // The pack settings go in before Init, which is given the player's own pack and the two path
  // objects for the views.
  emojis->SetPacksSettings(settings);
  emojis->Init(wire::EmojiPackType::EMOJI_PACK_1, playerPath, opponentPath);
  EmojiOnPathView* opponent = emojis->OpponentView();
  ASSERT_TRUE(opponent && opponent->EmojiObject());

  emojis->OnOpponentSmileUsed(std::nullopt, SmileType::Fun);  // before the start
  EXPECT_FALSE(opponent->Shown());
  emojis->SetRaceStarted(true);
  // The race has started by now, so it is the kind itself that keeps these three from showing on
  // the path.
  for (SmileType raceOnly : {SmileType::None, SmileType::Disconnect, SmileType::EngineCrashed}) {
    emojis->OnOpponentSmileUsed(std::nullopt, raceOnly);
    EXPECT_FALSE(opponent->Shown());
  }
  // A pack this game does not know (a newer peer) shows nothing, and the race goes on.
  emojis->OnOpponentSmileUsed(static_cast<wire::EmojiPackType>(42), SmileType::Angry);
  EXPECT_FALSE(opponent->Shown());
  emojis->OnOpponentSmileUsed(std::nullopt, SmileType::Angry);
  EXPECT_TRUE(opponent->Shown());
  EXPECT_EQ(opponent->LastEmojiType(), SmileType::Angry);

  std::vector<SmileType> sent;
  // The event carries the player's own pack and the frames along with the kind. More than one
  // frame means that they come from the animated pack.
  emojis->PlayerSmile += {emojis, [&](std::optional<wire::EmojiPackType> pack, SmileType t,
                                      const std::vector<std::string>& frames) {
                            EXPECT_EQ(pack, wire::EmojiPackType::EMOJI_PACK_1);
                            EXPECT_GT(frames.size(), 1u);
                            sent.push_back(t);
                          }};
  // A single choice must do both: raise the event once and show the emoji on the player's own
  // path.
  emojis->OnEmojiSelected(SmileType::Mockery);
  EXPECT_EQ(sent, std::vector<SmileType>{SmileType::Mockery});
  EXPECT_TRUE(emojis->PlayerView()->Shown());
}

}  // namespace
