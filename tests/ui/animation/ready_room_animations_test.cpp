// The ready room's animations: attempts marks spent since the last visit pop in together, the
// plain opponents play fades every car in, and the replace sequence drops the beaten cards,
// calls its owner while they are out of sight and fades them in again, in about 1.9 s without
// the cross and 2.9 s with it.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/animation/qor_animations_ready_room.h"

namespace {

using ui::testing::UiFixture;

class ReadyRoomAnimationsTest : public ::testing::Test {
 protected:
  SceneObject* Widget(const std::string& name, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name, parent ? parent : f_.root());
    o->AddComponent<TkWidget>();
    return o.get();
  }
  // Frames of 1/60 s until `done`, at most `limit`; the frames it took.
  template <class F>
  int FramesUntil(F done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      f_.runtime().Frame();
      ++n;
    }
    return n;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) f_.runtime().Frame();
  }
  float Alpha(SceneObject* o) { return o->GetComponent<TkWidget>()->Alpha(); }

  struct Card {
    SceneObject* object;
    SceneObject* car;
    SceneObject* blink;
    QorAnimationScale* cross;
  };
  Card MakeCard(const std::string& name, SceneObject* parent, glm::vec3 home) {
    SceneObject* o = Widget(name, parent);
    o->SetLocalPosition(home);
    SceneObject* car = Widget("Car", o);
    SceneObject* blink = Widget("Blink", o);
    SceneObject* cross = Widget("Cross", o);
    auto* scale = cross->AddComponent<QorAnimationScale>().get();
    scale->duration = 0.5f;
    auto* appear = o->AddComponent<QorAnimationUCReadyRoomOpponentAppear>().get();
    appear->OpponentCarWidget = car;
    appear->BlinkWidget = blink;
    auto* fall = o->AddComponent<QorAnimationUCReadyRoomOpponentFall>().get();
    fall->OpponentCarWidget = car;
    fall->BlinkWidget = blink;
    return {o, car, blink, scale};
  }
  QorAnimationUCReadyRoomOpponents* MakeOpponents(std::vector<Card>& cards) {
    SceneObject* list = Widget("Car-List");
    for (int i = 0; i < 4; ++i)
      cards.push_back(MakeCard("Opponent-0" + std::to_string(i + 1), list, {i * 300.f, 0, 0}));
    auto* all = list->AddComponent<QorAnimationUCReadyRoomOpponents>().get();
    for (const Card& c : cards) all->opponents.emplace_back(c.object);
    return all;
  }

  UiFixture f_;
};

TEST_F(ReadyRoomAnimationsTest, SpentAttemptsPopInTogether) {
  SceneObject* row = Widget("Attempts");
  auto* attempts = row->AddComponent<QorAnimationUCReadyRoomAttempts>().get();
  std::vector<QorAnimationScale*> marks;
  for (int i = 0; i < 3; ++i) {
    auto* mark = Widget("Mark" + std::to_string(i), row)->AddComponent<QorAnimationScale>().get();
    mark->duration = 0.5f;
    marks.push_back(mark);
    attempts->attempts.emplace_back(mark);
  }
  attempts->previousAttemptsCount = 3;
  attempts->attemptsCount = 1;
  attempts->ResetAttempts();
  for (auto* m : marks) EXPECT_FLOAT_EQ(Alpha(m->GameObject()), 0) << m->GameObject()->Name();

  int finished = 0;
  attempts->Play(true, Event<>::Handler{attempts, [&finished] { ++finished; }});
  EXPECT_FALSE(marks[0]->Playing());
  EXPECT_TRUE(marks[1]->Playing());
  EXPECT_TRUE(marks[2]->Playing());
  FramesUntil([&] { return finished > 0; });
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(Alpha(marks[0]->GameObject()), 0);  // the attempt still left
  EXPECT_FLOAT_EQ(Alpha(marks[1]->GameObject()), 1);
  EXPECT_FLOAT_EQ(Alpha(marks[2]->GameObject()), 1);

  // Nothing spent since the last visit: the play ends at once and no mark moves; a mark at or
  // above the count left shows as spent.
  attempts->previousAttemptsCount = 1;
  attempts->ResetAttempts();
  EXPECT_FLOAT_EQ(Alpha(marks[0]->GameObject()), 0);
  EXPECT_FLOAT_EQ(Alpha(marks[2]->GameObject()), 1);
  attempts->Play(true, Event<>::Handler{attempts, [&finished] { ++finished; }});
  EXPECT_EQ(finished, 2);
  for (auto* m : marks) EXPECT_FALSE(m->Playing());
}

TEST_F(ReadyRoomAnimationsTest, PlainPlayFadesEveryCarInAndBackwardOnlyWaits) {
  std::vector<Card> cards;
  auto* all = MakeOpponents(cards);
  cards[2].object->GetComponent<QorAnimationUCReadyRoomOpponentAppear>()->Delay = 0.5f;
  all->ResetToStart();
  for (const Card& c : cards) EXPECT_FLOAT_EQ(Alpha(c.car), 0);
  int finished = 0;
  all->Play(true, Event<>::Handler{all, [&finished] { ++finished; }});
  const int frames = FramesUntil([&] { return finished > 0; });
  EXPECT_NEAR(frames / 60.0, 0.5 + 0.33, 0.1);  // the latest card's delay and its fade
  for (const Card& c : cards) EXPECT_FLOAT_EQ(Alpha(c.car), 1);

  all->Play(false, Event<>::Handler{all, [&finished] { ++finished; }});
  const int back = FramesUntil([&] { return finished > 1; });
  EXPECT_NEAR(back / 60.0, 0.5, 0.05);
  for (const Card& c : cards) EXPECT_FLOAT_EQ(Alpha(c.car), 1);  // nothing moved
}

TEST_F(ReadyRoomAnimationsTest, ReplaceDropsTheBeatenCardsAndFadesThemBackIn) {
  struct Case {
    bool cross;
    std::vector<bool> replace;
    double seconds;
  };
  for (const Case& c : {Case{false, {false, false, false, false}, 1.9},
                        Case{true, {false, false, true, false}, 2.9}}) {
    SCOPED_TRACE(c.cross ? "with the cross" : "without the cross");
    std::vector<Card> cards;
    auto* all = MakeOpponents(cards);
    int fallen = 0, finished = 0;
    glm::vec3 thirdAtFall{0};
    all->PlayReplace(c.replace, c.cross, Callback<>{{all, [&] {
                                                       ++fallen;
                                                       thirdAtFall =
                                                           cards[2].object->LocalPosition();
                                                     }}});
    all->ResetToStart();
    for (const Card& card : cards) EXPECT_FLOAT_EQ(Alpha(card.car), 1);
    all->Play(true, Event<>::Handler{all, [&finished] { ++finished; }});
    if (c.cross) {
      Frames(40);  // past the first half second
      EXPECT_TRUE(cards[2].cross->Playing());
      EXPECT_FALSE(cards[1].cross->Playing());
    }
    const int frames = FramesUntil([&] { return finished > 0; });
    EXPECT_NEAR((frames + (c.cross ? 40 : 0)) / 60.0, c.seconds, 0.1);
    EXPECT_EQ(fallen, 1);
    if (c.cross) {
      EXPECT_FLOAT_EQ(thirdAtFall.y, -1000);  // out of sight when the owner swaps it
      EXPECT_FLOAT_EQ(cards[2].object->LocalPosition().y, 0);
      EXPECT_FLOAT_EQ(Alpha(cards[2].car), 1);
    }
    for (const Card& card : cards) {
      EXPECT_TRUE(card.object->ActiveSelf());
      EXPECT_FLOAT_EQ(card.object->LocalPosition().y, 0);
    }
    // The replace settings stay: the next forward play repeats the sequence.
    all->Play(true);
    FramesUntil([&] { return fallen > 1; });
    EXPECT_EQ(fallen, 2);
    all->Stop();
  }
}

}  // namespace
