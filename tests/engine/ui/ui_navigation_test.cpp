// Keys and the pad move between controls by position; a control's look under focus keeps its
// resting look; a button's click calls the method it names on the nearest component with it.
#include <gtest/gtest.h>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_styled.h"
#include "ui_fixture.h"

namespace {

using ui::testing::UiFixture;

class UiNavigationTest : public ::testing::Test {
 protected:
  UiButton* Button(const std::string& name, glm::vec2 pos, glm::vec2 size) {
    auto o = ui_.Element(name, nullptr, Anchor::top_left, pos, size);
    kept_.push_back(o);
    return o->AddComponent<UiButton>().get();
  }
  void Lay() { ui_.canvas().Rebuild(); }

  UiFixture ui_{{1920, 1080}};
  std::vector<Ptr<SceneObject>> kept_;
};

const glm::vec2 kLeft{-1, 0}, kRight{1, 0}, kDown{0, -1}, kUp{0, 1};

// A small tile beside a big one goes left to the big one, not to a small button lower down that
// lies a little nearer by the centres.
TEST_F(UiNavigationTest, ABigTileBesideASmallOneIsReachedBeforeAButtonBelow) {
  UiButton* career = Button("Career", {600, 180}, {640, 560});
  UiButton* gifts = Button("Gifts", {1190, 480}, {340, 260});
  Button("Round", {1100, 760}, {96, 96});
  Lay();
  EXPECT_EQ(gifts->FindNeighbour(kLeft), career);
}

// A control more beside than beyond, edge to edge, is not that way: down from a wide card
// skips a button that starts past its end; a control on the card's own row is not taken for
// up, and down from the row's end finds nothing far to the side.
TEST_F(UiNavigationTest, WhatLiesMoreBesideThanBeyondIsNotThatWay) {
  UiButton* card = Button("Card", {100, 100}, {1000, 100});
  UiButton* below = Button("Below", {500, 400}, {200, 60});
  Button("BesideBelow", {1105, 215}, {60, 60});
  UiButton* beside = Button("Beside", {1300, 90}, {200, 100});
  Button("FarBelow", {1800, 400}, {100, 60});
  Lay();
  EXPECT_EQ(card->FindNeighbour(kDown), below);
  EXPECT_EQ(card->FindNeighbour(kUp), nullptr);
  EXPECT_EQ(card->FindNeighbour(kRight), beside) << "not the nearer one just below the end";
  EXPECT_EQ(beside->FindNeighbour(kDown), nullptr);
  EXPECT_EQ(below->FindNeighbour(kUp), card);
}

// Down from a small tab above a column of wide rows is the first row, which the tab's edges
// overlap, though its centre lies far to the side; up from that row is the tab again.
TEST_F(UiNavigationTest, DownFromASmallTabAboveWideRowsIsTheFirstRow) {
  UiButton* tab = Button("Tab", {90, 310}, {340, 96});
  std::vector<UiButton*> rows;
  for (int i = 0; i < 4; ++i)
    rows.push_back(Button("Row" + std::to_string(i), {100, 440 + 170.0f * i}, {1380, 150}));
  Lay();
  EXPECT_EQ(tab->FindNeighbour(kDown), rows[0]);
  EXPECT_EQ(rows[0]->FindNeighbour(kUp), tab);
  EXPECT_EQ(rows[0]->FindNeighbour(kDown), rows[1]);
}

// A neighbour named as a group of controls is the group's nearest control the way pressed,
// however it lies: right from a row to a panel's button low beside it, not to a button
// further right that the search by position would take. A group whose button is disabled
// holds the keys where they are; a hidden group is as if no neighbour were named, and with
// explicit navigation that is nothing.
TEST_F(UiNavigationTest, ANeighbourNamedAsAGroupIsItsNearestControlThatWay) {
  UiButton* row = Button("Row", {100, 260}, {500, 70});
  auto panel = ui_.Element("Panel", nullptr, Anchor::top_left, {640, 200}, {500, 600});
  kept_.push_back(panel);
  auto sellObject = ui_.Element("Sell", panel.get(), Anchor::top_left, {180, 500}, {140, 60});
  kept_.push_back(sellObject);
  UiButton* sell = sellObject->AddComponent<UiButton>().get();
  UiButton* plus = Button("Plus", {1300, 190}, {70, 50});
  Lay();
  ASSERT_EQ(row->FindNeighbour(kRight), plus) << "the search by position alone";
  row->nav_right = panel.get();
  EXPECT_EQ(row->FindNeighbour(kRight), sell);
  sell->SetInteractable(false);
  EXPECT_EQ(row->FindNeighbour(kRight), nullptr);
  sell->SetInteractable(true);
  panel->SetActive(false);
  EXPECT_EQ(row->FindNeighbour(kRight), plus);
  row->explicit_navigation = true;
  EXPECT_EQ(row->FindNeighbour(kRight), nullptr);
}

// A tile with a small button of its own is reached whole from outside it: up from the bar below
// is the tile, not its button though that lies nearer; from the tile the keys go on to its button,
// and from the button back down to the bar.
TEST_F(UiNavigationTest, ATileIsReachedBeforeTheSmallButtonItHolds) {
  UiButton* tile = Button("Gifts", {1000, 300}, {400, 260});
  auto inner = ui_.Element("Gold", tile->GameObject(), Anchor::top_left, {20, 170}, {160, 50});
  kept_.push_back(inner);
  UiButton* gold = inner->AddComponent<UiButton>().get();
  UiButton* bar = Button("Race", {900, 620}, {240, 70});
  Lay();
  EXPECT_EQ(bar->FindNeighbour(kUp), tile);
  EXPECT_EQ(tile->FindNeighbour(kLeft), gold);
  EXPECT_EQ(gold->FindNeighbour(kDown), bar);
}

// A selected tab that takes the focus keeps its selected plate and gains the ring.
TEST_F(UiNavigationTest, AFocusedSelectedTabKeepsItsPlateAndGainsTheRing) {
  UiButton* tab = Button("Tab", {100, 100}, {300, 104});
  auto* plate = tab->GameObject()->AddComponent<UiPlate>().get();
  auto* styled = tab->GameObject()->AddComponent<UiStyled>().get();
  styled->SetStyle("nav_tab");
  const std::string plain = plate->fill;
  styled->SetRestState("selected");
  const std::string selected = plate->fill;
  ASSERT_NE(selected, plain);
  EXPECT_FALSE(plate->ring);
  styled->SetState("focus");
  EXPECT_EQ(plate->fill, selected);
  EXPECT_TRUE(plate->ring);
  styled->SetState("");
  EXPECT_EQ(plate->fill, selected);
  EXPECT_FALSE(plate->ring);
  styled->SetRestState("");
  styled->SetState("focus");
  EXPECT_EQ(plate->fill, plain);
  EXPECT_TRUE(plate->ring) << "a plain tab rings too";
  // Chosen while in focus (clicked, then marked by its screen): the chosen fill shows at once,
  // and unchoosing it while in focus takes the fill away again.
  styled->SetRestState("selected");
  EXPECT_EQ(plate->fill, selected);
  EXPECT_TRUE(plate->ring);
  styled->SetRestState("");
  EXPECT_EQ(plate->fill, plain);
  EXPECT_TRUE(plate->ring);
}

// A component above a button that the button's click names.
class PressCounter : public Component {
  REFLECTED;

 public:
  int presses = 0;
  void Press() { ++presses; }
};
REFLECT(PressCounter, Component, METHOD(Press));

// A button whose click names "Press", a method it has itself, reaches the component above it
// once instead of calling itself for ever.
TEST_F(UiNavigationTest, AClickNamingTheButtonsOwnMethodReachesTheComponentAbove) {
  auto holder = ui_.Element("Holder", nullptr, Anchor::top_left, {0, 0}, {400, 400});
  auto* counter = holder->AddComponent<PressCounter>().get();
  auto o = ui_.Element("Button", holder.get(), Anchor::top_left, {10, 10}, {200, 96});
  auto* button = o->AddComponent<UiButton>().get();
  button->on_click = "Press";
  int clicked = 0;
  button->clicked += {button, [&clicked] { ++clicked; }};
  button->Press();
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(counter->presses, 1);
}

}  // namespace
