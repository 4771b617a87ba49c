// The career's opponent card filled from an event model: the car, the name as the card writes
// it, the bet, the difficulty's text and colour, and the boss icon of the current stage.
#include "career/career_opponent_view.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "offline_lobby_fixture.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "wire/Career.h"

namespace {

// The card is built by hand from bare scene objects bound to the view's fields, and the same view
// is filled again and again, so each later Init must overwrite what the one before left.
class CareerOpponentViewTest : public career_testing::OfflineLobbyTest {
 protected:
  // The local handle ends with the call, so the returned raw pointer relies on the parent keeping
  // the child alive.
  template <class T>
  T* Child(SceneObject* parent, const char* name) {
    Ptr<SceneObject> o = SceneObject::Create(name, parent);
    return o->AddComponent<T>().get();
  }
};

TEST_F(CareerOpponentViewTest, TheCardShowsTheOpponentItsBetDifficultyAndTheStagesBoss) {
  Ptr<SceneObject> root = SceneObject::Create("Card");
  auto view = root->AddComponent<CareerOpponentView>();
  view->opponentCarThumbnail = Child<UiPicture>(root.get(), "Car");
  view->opponentNameLabel = Child<UiText>(root.get(), "Name");
  view->betLabel = Child<UiText>(root.get(), "Bet");
  view->difficultyLabel = Child<UiText>(root.get(), "Difficulty");
  view->betImage = SceneObject::Create("BetImage", root.get());
  view->betInfo = SceneObject::Create("BetInfo", root.get());
  Ptr<SceneObject> bosses = SceneObject::Create("Bosses", root.get());
  // Icon names count from 1, while the profile's stage number counts from 0: stage number 2 below
  // must light "Texture-Stage-3".
  for (int stage = 1; stage <= 9; ++stage)
    SceneObject::Create(CareerOpponentView::StageIconPrefix + std::to_string(stage), bosses.get());
  view->bossIconsContainer = bosses;

  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Profile()->Career->SetCurrentStageNr(2);
  auto model = New<GameEventModel>();
  model->SelectedOpponent = New<GameEventOpponentModel>();
  // The card upper-cases the name and doubles each space, so the single space becomes two and the
  // double space four.
  model->SelectedOpponent->Name = "Big Al  Jr";
  model->SelectedOpponent->CarId = settings->Cars()->Item(0)->Id();
  model->SelectedOpponent->Complexity = wire::OpponentComplexity::IMPOSSIBLE;
  model->IsHaveBet = true;
  model->Bet = 2500;
  view->Init(*model);

  EXPECT_EQ(view->opponentNameLabel->text, "BIG  AL    JR");
  EXPECT_FALSE(view->opponentCarThumbnail->Picture().empty());
  EXPECT_EQ(view->betLabel->text, "2500");
  EXPECT_TRUE(view->betImage->ActiveSelf());
  EXPECT_TRUE(view->betInfo->ActiveSelf());
  // Any complexity but easy and hard reads as normal, in yellow.
  EXPECT_EQ(view->difficultyLabel->text, Localize("labelNormal"));
  EXPECT_EQ(view->difficultyLabel->Color(), UiColor(0xFFEB04FF));
  // Walking all nine icons checks that the other eight are off as well as that the third is on.
  for (const Ptr<SceneObject>& icon : bosses->Children())
    EXPECT_EQ(icon->ActiveSelf(), icon->Name() == "Texture-Stage-3") << icon->Name();

  // Bet stays at 2500, so the flag alone must hide the two bet objects that the first Init left
  // active.
  model->IsHaveBet = false;
  // The u suffixes keep the three tuples one type, which the braced list needs: without them
  // 0x00FF00FF would be int but 0xFF0000FF unsigned. NORMAL follows HARD, so yellow has to replace
  // red.
  for (auto [complexity, key, color] :
       {std::tuple{wire::OpponentComplexity::EASY, "labelEasy", 0x00FF00FFu},
        std::tuple{wire::OpponentComplexity::HARD, "labelHard", 0xFF0000FFu},
        std::tuple{wire::OpponentComplexity::NORMAL, "labelNormal", 0xFFEB04FFu}}) {
    model->SelectedOpponent->Complexity = complexity;
    view->Init(*model);
    EXPECT_EQ(view->difficultyLabel->text, Localize(key));
    EXPECT_EQ(view->difficultyLabel->Color(), UiColor(color));
  }
  EXPECT_FALSE(view->betImage->ActiveSelf());
  EXPECT_FALSE(view->betInfo->ActiveSelf());
}

}  // namespace
