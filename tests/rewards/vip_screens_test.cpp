// The VIP screens: a page per level opened at the player's, tints, rewards and bonus rows; the
// progress bar at the final level; the new-level popup walking the levels the player reached.
#include "rewards/vip/vip_info_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/vip/vip_level_info_element.h"
#include "rewards/vip/vip_manager.h"
#include "rewards/vip/vip_progress_bar_controller.h"
#include "rewards/vip/vip_status_popup_screen.h"
#include "shop/premium/product_list_popup_screen.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/enclosed_scroll.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer.h"
#include "wire/Consumable.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"
#include "wire/Vip.h"
#include "wire/VipBonus.h"
#include "wire/VipBonusType.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatus.h"

namespace {

class VipScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/rewards", root_ / "rewards");
    for (const char* screen :
         {"Screen-VipInfo.yaml", "Screen-VipStatusPopup.yaml", "Screen-MultiRewardPopup.yaml"})
      fs::copy_file(ui::testing::SourceDir() + "/assets/rewards/" + screen,
                    root_ / "test" / screen);
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
    config = New<wire::VipConfig>();
    config->SetActive(true);
    config->SetLevels(New<List<Ptr<wire::VipLevelConfig>>>());
    for (int level = 1; level <= 5; ++level) {
      auto entry = New<wire::VipLevelConfig>();
      entry->SetLevel(level);
      entry->SetVipPoints(100 * level);
      config->Levels()->Add(entry);
    }
    settings->VipConfig = config;
    vip = DependencyInjector::Resolve<VipManager>();
  }
  void Player(int32_t level, int32_t points, bool paid) {
    auto record = New<wire::Vip>();
    record->SetLevel(level);
    record->SetPoints(points);
    if (paid) {
      auto interval = New<wire::UnixTimeInterval>();
      interval->SetStarts(static_cast<int32_t>(settings->CurrentServerTimestamp() - 10));
      interval->SetEnds(static_cast<int32_t>(settings->CurrentServerTimestamp() + 7200));
      auto status = New<wire::VipStatus>();
      status->SetActiveInterval(interval);
      record->SetStatus(status);
    }
    settings->Profile()->Thrift()->SetVip(record);
  }
  static Ptr<wire::Variant> Text(const std::string& text) {
    auto v = New<wire::Variant>();
    v->SetValue_string(text);
    return v;
  }
  VipInfoScreen* OpenInfo() {
    vip->ShowVipScreen({});
    auto* screen = Ui().GetScreen<VipInfoScreen>();
    if (screen) Until([&] { return screen->Shown(); });
    return screen;
  }
  Ptr<Settings> settings;
  Ptr<wire::VipConfig> config;
  Ptr<VipManager> vip;
};

TEST(VipLevelArt, TheFirstPictureCyclesWithEachLevelTheSecondOncePerCycle) {
  std::vector<std::string> first, second;
  for (int i = 0; i < 12; ++i) first.push_back("a" + std::to_string(i));
  for (int i = 0; i < 4; ++i) second.push_back("b" + std::to_string(i));
  using Art = std::pair<std::string, std::string>;
  EXPECT_EQ(VipLevelInfoElement::LevelArt(13, first, second), Art("a0", "b1"));
  EXPECT_EQ(VipLevelInfoElement::LevelArt(1, first, second), Art("a0", "b0"));
  EXPECT_EQ(VipLevelInfoElement::LevelArt(12, first, second), Art("a11", "b0"));
}

TEST_F(VipScreensTest, TheInfoScreenOpensAtThePlayersLevelWithItsRewardsAndBonuses) {
  Player(2, 120, true);
  auto bonus = New<wire::VipBonus>();
  bonus->SetType(wire::VipBonusType::MARKET_SLOT);
  bonus->SetDescription(Text("Market slots {2}"));
  bonus->SetDescription2(Text("+{1}"));
  bonus->SetValue(10);
  vip->GetVipLevelConfig(2)->SetBonuses(New<List<Ptr<wire::VipBonus>>>());
  vip->GetVipLevelConfig(2)->Bonuses()->Add(bonus);
  auto prize = New<wire::Prize>();
  prize->SetFunds(1000);
  prize->SetPremiumFunds(20);
  prize->SetVipStatusHours(24);
  prize->SetSeasonPoints(5);
  prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
  for (auto kind : {wire::Consumable::NITROUS_KIT, wire::Consumable::TIRE_PREP}) {
    auto kit = New<wire::PrizeConsumable>();
    kit->SetConsumable(kind);
    kit->SetAmount(2);
    prize->Consumables()->Add(kit);
  }
  vip->GetVipLevelConfig(2)->SetPrize(prize);

  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Pages().size(), 5u);
  VipLevelInfoElement* page = screen->CurrentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Level(), 2);
  EXPECT_EQ(page->levelNumber->Text(), "2");
  EXPECT_EQ(page->vipPoints->Text(), "200");
  for (const auto& p : screen->Pages())
    EXPECT_EQ(p->inactiveTintGO->ActiveSelf(), p.get() != page) << p->Level();
  EXPECT_TRUE(page->activeStatusButtonRoot->ActiveSelf());
  EXPECT_TRUE(page->activeStatusDescriptionTimer->GameObject()->ActiveSelf());
  // More display items than three: three cards are kept.
  PrizeExtention::ExtractPrizeConfig grouping;
  grouping.DefaultShouldGroup = true;
  ASSERT_GT(PrizeExtention::ExtractPrizes(prize, &grouping)->Count(), 3);
  EXPECT_EQ(page->oneTimeRewardsRoot->Children().size(), 3u);
  // The bonus row: the template stays hidden, its copy carries the values.
  SceneObject* rows = page->descriptionGO->Parent();
  ASSERT_EQ(rows->Children().size(), 2u);
  SceneObject* row = rows->Children()[1].get();
  EXPECT_EQ(row->Find("Text-count")->GetComponent<UiText>()->Text(), "+10");
  EXPECT_EQ(row->Find("Text-point")->GetComponent<UiText>()->Text(), "Market slots ");
  // The bar shows the player's points towards level 3.
  EXPECT_EQ(screen->vipProgressBar->pointsText->Text(), "120 / 300");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_vip_info.png");
}

// The level's reward cards stand inside its page, and every text on them, the kits' name and
// count among them, is drawn at least at the smallest text size, 24.
TEST_F(VipScreensTest, TheRewardCardsTextsAreDrawnAtTheSmallestTextSizeAtLeast) {
  Player(1, 0, false);
  auto prize = New<wire::Prize>();
  prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
  for (auto kind : {wire::Consumable::NITROUS_KIT, wire::Consumable::TIRE_PREP}) {
    auto kit = New<wire::PrizeConsumable>();
    kit->SetConsumable(kind);
    kit->SetAmount(6);
    prize->Consumables()->Add(kit);
  }
  prize->SetFunds(1000);
  vip->GetVipLevelConfig(1)->SetPrize(prize);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  VipLevelInfoElement* page = screen->CurrentPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->oneTimeRewardsRoot->Children().size(), 2u) << "the kits on one card, the cash";
  Frames(2);
  const ui::Rect row = page->oneTimeRewardsRoot->GetComponent<UiRect>()->WorldRect();
  const ui::Rect card = page->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(row.x0, card.x0);
  EXPECT_LE(row.x1, card.x1);
  int texts = 0;
  for (UiText* t : page->oneTimeRewardsRoot->GetComponentsInChildren<UiText>()) {
    if (!t->GameObject()->ActiveInHierarchy() || t->Text().empty()) continue;
    float scale = 1;
    for (SceneObject* o = t->GameObject(); o; o = o->Parent())
      if (auto* rect = o->GetComponent<UiRect>()) scale *= rect->scale.y;
    ASSERT_GT(t->size, 0) << t->GameObject()->Path();
    EXPECT_GE(t->size * scale, 24.0f) << t->GameObject()->Path() << " " << t->Text();
    ++texts;
  }
  EXPECT_GE(texts, 3) << "the kits' name and count and the cash";
}

TEST_F(VipScreensTest, ALevelZeroPlayerSeesLevelOneUntintedAndNoButton) {
  Player(0, 40, false);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Pages().size(), 5u);
  EXPECT_FALSE(screen->Pages()[0]->inactiveTintGO->ActiveSelf());
  for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(screen->Pages()[i]->inactiveTintGO->ActiveSelf());
  EXPECT_FALSE(screen->Pages()[0]->activeStatusButtonRoot->ActiveSelf());
}

// The current page by the player's status: without it the button and the text that invites to
// buy; paid, the button and the time left; free, neither the button nor the status block.
TEST_F(VipScreensTest, TheCurrentPageShowsTheStatusAsItStands) {
  struct Case {
    const char* name;
    bool paid, free;
    bool button, block, text, timer;
    const char* state;
  };
  for (const Case c : {Case{"inactive", false, false, true, true, true, false, "StatusNotActive"},
                       Case{"paid", true, false, true, true, false, true, "StatusActive"},
                       Case{"free", false, true, false, false, false, false, "StatusActive"}}) {
    SCOPED_TRACE(c.name);
    config->SetStatusFree(c.free);
    Player(2, 250, c.paid);
    auto* screen = OpenInfo();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Pages().size(), 5u);
    VipLevelInfoElement* page = screen->Pages()[1].get();
    EXPECT_EQ(page->activeStatusButtonRoot->ActiveSelf(), c.button);
    EXPECT_EQ(page->activeStatusDescriptionRoot->ActiveSelf(), c.block);
    if (c.block) {
      EXPECT_EQ(page->activeStatusDescriptionText->GameObject()->ActiveSelf(), c.text);
      EXPECT_EQ(page->activeStatusDescriptionTimer->GameObject()->ActiveSelf(), c.timer);
    }
    EXPECT_TRUE(page->activePlanimator->IsCurrentState(c.state));
    EXPECT_TRUE(screen->Pages()[0]->activePlanimator->IsCurrentState("StatusNotSelectable"));
    Escape();
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<VipInfoScreen>() == nullptr; }));
  }
}

TEST_F(VipScreensTest, AtTheFinalLevelTheBarIsFullWithoutANextLevel) {
  Player(5, 777, false);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  VipProgressBarController* bar = screen->vipProgressBar.get();
  EXPECT_FLOAT_EQ(bar->progressBar->Value(), 1.0f);
  EXPECT_FALSE(bar->nextLvlGo->ActiveSelf());
  EXPECT_EQ(bar->pointsText->Text(), "777");
}

// Chosen by keys, the bar is ringed as every control is: leaning with its level plates, with
// the ice glow outside the white line, not a bare white rectangle.
TEST_F(VipScreensTest, TheBarChosenByKeysWearsTheLeaningGlowingRing) {
  Player(2, 120, false);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  SceneObject* bar = screen->vipProgressBar->GameObject();
  CanvasInputModule* input = Ui().InputModule();
  ButtonHighlighter* highlighter = input->buttonHighlighter.get();
  ASSERT_NE(highlighter, nullptr);
  input->SetEnableKeyboardAndGamepadNavigation(false);
  Frame();
  const ui::Image without = Render();
  input->SetEnableKeyboardAndGamepadNavigation(true);
  input->SetSelected(bar);
  Frames(2);
  ASSERT_EQ(highlighter->CurrentItem(), bar);
  UiPlate* ring = highlighter->frame.get();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->Enabled());
  EXPECT_FLOAT_EQ(ring->lean, bar->Find("Current")->GetComponent<UiPlate>()->lean);
  const ui::Image with = Render();
  // Beyond the white line, right of the bar's middle, the glow lies over the screen.
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect r = bar->GetComponent<UiRect>()->WorldRect();
  const int y = static_cast<int>(r.Center().y * scale);
  int glowing = 0;
  for (float d = ring->ring_outset + 2; d < ring->ring_outset + 8; d += 1)
    glowing += with.At(static_cast<int>((r.x1 + d) * scale), y) !=
               without.At(static_cast<int>((r.x1 + d) * scale), y);
  EXPECT_GT(glowing, 0) << "no glow outside the ring";
}

// By keys the club starts from the player's level, as every screen starts from its own choice:
// the first arrow moves on from the player's page, not from the top bar; each push turns one
// page, and Return on the player's page offers VIP time.
TEST_F(VipScreensTest, TheArrowKeysWalkThePagesFromThePlayersLevel) {
  Player(2, 120, false);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Pages().size(), 5u);
  CanvasInputModule* input = Ui().InputModule();
  auto page = [&](size_t i) { return screen->Pages()[i]->Selectable()->GameObject(); };
  auto chosen = [&] { return input->Selected() ? input->Selected()->Path() : "nothing"; };
  struct Step {
    SDL_Scancode scancode;
    SDL_Keycode key;
    size_t page;
  } steps[] = {{SDL_SCANCODE_RIGHT, SDLK_RIGHT, 2},
               {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 3},
               {SDL_SCANCODE_LEFT, SDLK_LEFT, 2},
               {SDL_SCANCODE_LEFT, SDLK_LEFT, 1}};
  for (const Step& step : steps) {
    Tap(step.scancode, step.key);
    Frames(3);
    ASSERT_EQ(input->Selected(), page(step.page)) << "chose " << chosen();
  }
  // Return on the player's page presses its button for VIP time, as a click does.
  std::filesystem::copy_file(
      ui::testing::SourceDir() + "/assets/shop/premium/Screen-ProductListPopup.yaml",
      root_ / "test" / "Screen-ProductListPopup.yaml");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<ProductListPopupScreen>() != nullptr; }))
      << "Return on the player's page offers no VIP time";
}

// However the keys walk the pages, each page the list draws shows whole: at the ends of the
// walk, where the list can scroll no further, no page stands half cut at the other side, at any
// shape of window the game opens (4:3, 16:10, 16:9, between 16:9 and 2:1, 2:1 and 21:9). The
// test server offers three levels, the offline club five.
TEST_F(VipScreensTest, TheKeysWalkThePagesWithNoPageCutAtTheListsSides) {
  const std::pair<glm::ivec2, const char*> shapes[] = {
      {{1024, 768}, "4:3"},    {{1280, 800}, "16:10"}, {{1280, 720}, "16:9"},
      {{2052, 1080}, "1.9:1"}, {{2160, 1080}, "2:1"},  {{2560, 1080}, "21:9"},
      {{3440, 1440}, "43:18"}};
  for (const auto& [screenSize, shape] : shapes) {
    for (int levels : {3, 5, 8}) {
      SCOPED_TRACE(std::string(shape) + ", " + std::to_string(levels) + " levels");
      Ui().Canvas()->SetScreen(screenSize);
      input_->SetScreenSize(screenSize.x, screenSize.y);
      config->SetLevels(New<List<Ptr<wire::VipLevelConfig>>>());
      for (int level = 1; level <= levels; ++level) {
        auto entry = New<wire::VipLevelConfig>();
        entry->SetLevel(level);
        entry->SetVipPoints(100 * level);
        config->Levels()->Add(entry);
      }
      Player(1, 0, false);
      auto* screen = OpenInfo();
      ASSERT_NE(screen, nullptr);
      ASSERT_EQ(screen->Pages().size(), static_cast<size_t>(levels));
      UiRect* list = screen->GameObject()->Find("Pages")->GetComponent<UiRect>();
      auto expectChosen = [&](int index, const std::string& when) {
        SceneObject* at = Ui().InputModule()->Selected();
        EXPECT_EQ(at, screen->Pages()[index]->Selectable()->GameObject())
            << when << ": the keys should have chosen VIP " << index + 1 << ", not "
            << (at ? at->Path() : "nothing");
      };
      auto expectWhole = [&](const std::string& when) {
        Frames(40);
        Ui().Canvas()->Rebuild();
        // What the list draws: its pages are cut to this.
        const ui::Rect view = list->ClipWorldRect();
        constexpr float kShadow = 14;
        int whole = 0;
        for (size_t i = 0; i < screen->Pages().size(); ++i) {
          const ui::Rect r = screen->Pages()[i]->GameObject()->GetComponent<UiRect>()->WorldRect();
          // A page out of view keeps its shadow out of the cut too.
          const bool out = r.x1 <= view.x0 - kShadow || r.x0 >= view.x1 + kShadow;
          const bool in = r.x0 >= view.x0 - 0.5f && r.x1 <= view.x1 + 0.5f;
          whole += in ? 1 : 0;
          EXPECT_TRUE(out || in) << when << ": VIP " << i + 1 << " shows from " << r.x0 << " to "
                                 << r.x1 << " in a view from " << view.x0 << " to " << view.x1;
        }
        EXPECT_GE(whole, std::min(levels, 2)) << when << ": too few pages show";
        // The chosen page's ring stands round it inside the cut.
        for (const auto& page : screen->Pages()) {
          if (!page->Selectable() || page->Selectable()->GameObject() != screen->SelectedItem.get())
            continue;
          const ui::Rect r = page->GameObject()->GetComponent<UiRect>()->WorldRect();
          EXPECT_GE(r.x0 - view.x0, 7.0f) << when << ": the chosen page's ring is cut at the left";
          EXPECT_GE(view.x1 - r.x1, 7.0f) << when << ": the chosen page's ring is cut at the right";
        }
      };
      expectWhole("opened");
      for (int step = 1; step < levels; ++step) {
        Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
        expectWhole("Right x" + std::to_string(step));
        expectChosen(step, "Right x" + std::to_string(step));
      }
      // Pressed and let go within one frame, as a quick tap comes.
      for (int step = 1; step < levels; ++step) {
        Frame({Key(SDL_SCANCODE_LEFT, SDLK_LEFT, true), Key(SDL_SCANCODE_LEFT, SDLK_LEFT, false)});
        expectWhole("Left x" + std::to_string(step));
        expectChosen(levels - 1 - step, "Left x" + std::to_string(step));
      }
      // The window changes its shape with the club open: the list follows.
      Ui().Canvas()->SetScreen(screenSize.x * 9 > screenSize.y * 16 ? glm::ivec2{1280, 720}
                                                                    : glm::ivec2{2560, 1080});
      expectWhole("reshaped");
      screen->CloseScreen();
      Until([&] { return !Ui().GetScreen<VipInfoScreen>(); });
    }
  }
  Ui().Canvas()->SetScreen({1280, 720});
  input_->SetScreenSize(1280, 720);
}

// A purchase that lifts the player two levels fills the bar to the end of each level in turn
// and then to the new points on the new level.
TEST_F(VipScreensTest, APurchaseOverTwoLevelsFillsTheBarLevelByLevel) {
  Player(2, 200, false);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  VipProgressBarController* bar = screen->vipProgressBar.get();
  bar->Init(VipProgressBarController::Mode::Interactive);
  EXPECT_EQ(bar->pointsText->Text(), "200 / 300");
  Player(4, 150, false);
  bar->OnPurchaseSuccess();
  ASSERT_TRUE(bar->IsAnimating());
  auto level = [](int32_t l) { return Format(Localize("labelVipLevel"), l); };
  std::vector<std::string> levels;
  std::set<std::string> points;
  int popups = 0;
  for (int frames = 0; bar->IsAnimating() && frames < 3000; ++frames) {
    // The new level's popup covers the info screen; the back key takes it away and the bar
    // goes on from where it stood.
    if (auto* popup = Ui().GetScreen<VipStatusPopupScreen>();
        popup && popup->Shown() && Ui().IsInputEnabled()) {
      ++popups;
      Escape();
      continue;
    }
    Frame();
    const std::string shown = bar->currentLvlText->Text();
    if (levels.empty() || levels.back() != shown) levels.push_back(shown);
    points.insert(bar->pointsText->Text());
  }
  ASSERT_FALSE(bar->IsAnimating());
  EXPECT_EQ(levels, (std::vector<std::string>{level(2), level(3), level(4)}));
  EXPECT_TRUE(points.contains("300 / 300"));
  EXPECT_TRUE(points.contains("400 / 400"));
  EXPECT_FALSE(points.contains("301 / 300"));
  EXPECT_EQ(bar->pointsText->Text(), "150 / 500");
  EXPECT_GE(popups, 1);
  EXPECT_FLOAT_EQ(bar->progressBar->Value(), 150.0f / 500.0f);
}

TEST_F(VipScreensTest, WithVipOffTheInfoScreenDoesNotOpen) {
  config->SetActive(false);
  int closed = 0;
  vip->ShowVipScreen({{Keep{vip}, [&] { ++closed; }}});
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Ui().GetScreen<VipInfoScreen>(), nullptr);
}

TEST_F(VipScreensTest, TheNewLevelPopupStepsThroughEachLevelAndItsPrize) {
  Player(5, 0, true);
  vip->SetLastSeenVipLevelPopup(2);
  auto prize = New<wire::Prize>();
  prize->SetFunds(500);
  vip->GetVipLevelConfig(4)->SetPrize(prize);
  bool closed = false, shown = false;
  vip->ShowNewVipLevelPopup(5, {{Keep{vip}, [&](bool s) { closed = true, shown = s; }}});
  EXPECT_EQ(vip->LastSeenVipLevelPopup(), 5);
  auto* popup = Ui().GetScreen<VipStatusPopupScreen>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  EXPECT_EQ(popup->levelText->Text(), "3");
  popup->OnPressed();  // level 3 has no prize: the popup comes back at level 4
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  EXPECT_EQ(popup->levelText->Text(), "4");
  popup->OnPressed();  // level 4's prize
  MultiRewardPopupScreen* rewards = nullptr;
  ASSERT_TRUE(Until(
      [&] { return (rewards = Ui().GetScreen<MultiRewardPopupScreen>()) && rewards->Shown(); }));
  rewards->ClaimRewards();
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  EXPECT_EQ(popup->levelText->Text(), "5");
  EXPECT_FALSE(closed);
  popup->OnPressed();
  ASSERT_TRUE(Until([&] { return closed; }));
  EXPECT_TRUE(shown);
}

// By keys: a player on the keys steps through the new levels with one Return each, and Escape
// does what a press does.
TEST_F(VipScreensTest, TheNewLevelPopupStepsOnOneReturnOrEscape) {
  Player(5, 0, true);
  vip->SetLastSeenVipLevelPopup(2);
  // The keys are in use on the screen below.
  ASSERT_NE(OpenInfo(), nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  vip->ShowNewVipLevelPopup(5, {});
  auto* popup = Ui().GetScreen<VipStatusPopupScreen>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(popup->levelText->Text(), "3");
  // The keys' ring stands round the popup's panel, not along the window's edge.
  Frames(2);
  ButtonHighlighter* ring = Ui().InputModule()->buttonHighlighter.get();
  ASSERT_NE(ring, nullptr);
  SceneObject* panel = popup->GameObject()->Find("Panel");
  EXPECT_EQ(ring->CurrentItem(), panel);
  ASSERT_TRUE(ring->GameObject()->ActiveInHierarchy());
  const ui::Rect around = ring->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect box = panel->GetComponent<UiRect>()->WorldRect();
  EXPECT_LT(around.Width(), box.Width() + 60);
  EXPECT_LT(around.Height(), box.Height() + 60);
  EXPECT_GT(around.Width(), box.Width() - 1);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/vip_level_popup_keys.png");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return popup->levelText->Text() == "4" && popup->Shown(); }));
  Escape();
  EXPECT_TRUE(Until([&] { return popup->levelText->Text() == "5"; }));
}

// A player who has not used the keys yet (the popup came up over a mouse's lobby) goes on with
// Return or Space as with a tap: the first key steps, it does not only show where the keys are.
TEST_F(VipScreensTest, TheNewLevelPopupStepsOnTheFirstReturnOrSpaceWithoutTheKeysInUse) {
  Player(5, 0, true);
  vip->SetLastSeenVipLevelPopup(2);
  vip->ShowNewVipLevelPopup(5, {});
  auto* popup = Ui().GetScreen<VipStatusPopupScreen>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_FALSE(Ui().InputModule()->KeysInUse());
  EXPECT_EQ(popup->levelText->Text(), "3");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return popup->levelText->Text() == "4" && popup->Shown(); }));
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  ASSERT_TRUE(Until([&] { return popup->levelText->Text() == "5" && popup->Shown(); }));
  // One key is one step, with the keys now in use and the popup chosen by them.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<VipStatusPopupScreen>() == nullptr; }));
}

}  // namespace

// A level's three bonus rows all stand inside the page's bonus list, none cut off at its foot.
TEST_F(VipScreensTest, ThreeBonusRowsFitWholeInThePagesBonusList) {
  Player(1, 0, false);
  auto bonuses = New<List<Ptr<wire::VipBonus>>>();
  for (const char* text : {"InApp Bonus", "Additional Race Consumables", "Special Avatar Frame"}) {
    auto bonus = New<wire::VipBonus>();
    bonus->SetType(wire::VipBonusType::MARKET_SLOT);
    bonus->SetDescription(Text(text));
    bonuses->Add(bonus);
  }
  vip->GetVipLevelConfig(1)->SetBonuses(bonuses);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  VipLevelInfoElement* page = screen->CurrentPage();
  ASSERT_NE(page, nullptr);
  Frames(2);
  SceneObject* rows = page->descriptionGO->Parent();
  ASSERT_EQ(rows->Children().size(), 4u) << "the hidden template and three rows";
  const ui::Rect list =
      page->descriptionEnclosedScroll->GameObject()->GetComponent<UiRect>()->WorldRect();
  for (size_t i = 1; i < rows->Children().size(); ++i) {
    const ui::Rect row = rows->Children()[i]->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(row.y0, list.y0 - 0.5f) << i;
    EXPECT_LE(row.y1, list.y1 + 0.5f) << i;
  }
}

// A banner over the VIP club (an achievement come with the first car, say) slides in over the
// title, leaving the level badges and the points bar between them in sight.
TEST_F(VipScreensTest, ABannerOverTheClubLeavesTheLevelBadgesAndTheBarClear) {
  Player(1, 0, false);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  Ticker* ticker = ShowStayingTicker("First wheels", "You put your first car in the garage.");
  ASSERT_NE(ticker, nullptr);
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
  Ui().Canvas()->Rebuild();
  const ui::Rect banner = ticker->banner->WorldRect();
  SceneObject* bar = screen->vipProgressBar->GameObject();
  int checked = 0;
  for (const char* path : {"Current", "Bar", "Points", "Next"}) {
    SceneObject* o = bar->Find(path);
    if (!o || !o->ActiveInHierarchy()) continue;
    ++checked;
    EXPECT_TRUE(banner.Intersect(o->GetComponent<UiRect>()->WorldRect()).Empty())
        << "the banner lies over " << o->Path();
  }
  EXPECT_GE(checked, 3);
  EXPECT_GE(banner.x0, 0.0f);
  ticker->CloseImmidiate();
}

// A running tutorial's overlay takes every press but those on its target: a new level's popup
// opened over it would leave the player stuck under both, so it waits, unseen, for a later
// showing.
TEST_F(VipScreensTest, NoNewLevelPopupOpensOverARunningTutorial) {
  Player(1, 0, false);
  vip->SetLastSeenVipLevelPopup(0);
  std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/GameplaySettings",
                                            root_ / "GameplaySettings");
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  tutorials->Init(nullptr, nullptr);
  ASSERT_TRUE(tutorials->ForceStartTutorial(wire::TutorialType::UPGRADE_NITRO, 3));
  ASSERT_TRUE(tutorials->IsTutorialActive());
  bool closed = false, shown = true;
  vip->ShowNewVipLevelPopup(1, {{Keep{vip}, [&](bool s) { closed = true, shown = s; }}});
  EXPECT_TRUE(closed);
  EXPECT_FALSE(shown);
  EXPECT_EQ(Ui().GetScreen<VipStatusPopupScreen>(), nullptr) << "the popup hides the tutorial";
  EXPECT_EQ(vip->LastSeenVipLevelPopup(), 0);
}
