// The gearbox tuning screen through real clicks, drags and keys on the offline player: the
// sliders write the car's tuning being edited, keep the gears in order and stop at their ends;
// back asks before unsaved changes are dropped; presets are saved, previewed and cleared; a
// refused save leaves the car's tuning as it was and frees the input.
#include "upgrades/tuning/gearbox/tuning_screen.h"

#include <gtest/gtest.h>

#include "core/settings/options.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "../../ui/virtual_pad.h"
#include "../screens/upgrade_screens_fixture.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "lobby/top_panel.h"
#include "offline/garage/offline_tuning_manager.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/tuning/gearbox/tuning_footer.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"
#include "upgrades/tuning/gearbox/tuning_graphs.h"
#include "upgrades/tuning/gearbox/tuning_presets.h"
#include "upgrades/tuning/gearbox/tuning_screen_skeleton.h"
#include "upgrades/tuning/gearbox/tuning_stats.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/PlayerCar.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/codec.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using U = wire::UnlockableContent;

// Never answers a save: the request was refused.
class RefusingTuning : public CarUpgradesManager {
 public:
  int calls = 0;
  void SaveTuningPresets(const Ptr<TuningPresets>&, const Ptr<wire::GearboxTuning>&, Callback<>,
                         Callback<Failure>) override {
    ++calls;
  }
};

// Test runs that stay the same from one look to the next.
class FixedRuns : public OfflineTuningManager {
 public:
  Ptr<List<Ptr<wire::TuningTestRaceData>>> runs;
  Ptr<List<Ptr<wire::TuningTestRaceData>>> GetTestRaces(
      const Ptr<wire::TuningTestdriveKey>&) override {
    return runs;
  }
};

class TuningScreenTest : public UpgradeScreensTest {
 protected:
  TuningManager& Tuning() { return *DependencyInjector::Resolve<TuningManager>(); }
  // Opens every tuning level, with its message seen, and the screen from the categories' entry.
  TuningScreen* OpenTuning(std::initializer_list<U> levels = {
                               U::GEARBOX_TUNING, U::GEARBOX_TUNING_ADVANCED, U::OVERREV_LIMITER}) {
    OpenOnly({U::UPGRADE});
    UnlockEveryCategory();
    Unlock(levels);
    ThePlayer()->LastTuningTutorial = static_cast<int32_t>(Tuning().CurrentLevel().first);
    UpgradeCategoriesScreen* categories = OpenCategories();
    if (!categories) return nullptr;
    Click(Find(categories, "Categories/Tuning"));
    TuningScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<TuningScreen>();
      return screen && screen->SlidersPanel() && screen->Graphs() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  SceneObject* Slider(TuningScreen* s, const std::string& name) {
    TuningGearboxPanel* panel = s ? s->SlidersPanel() : nullptr;
    return panel ? panel->GameObject()->Find("Panel/List/Content/" + name) : nullptr;
  }
  // A press on a slider's track dragged to the pixel column `x`, as a player's mouse makes it.
  void Drag(SceneObject* slider, float x) {
    glm::vec2 at = CentreOf(slider->Find("Slider"));
    glm::vec2 to{x, at.y};
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    for (int i = 1; i <= 6; ++i) Frame({Mouse(SDL_MOUSEMOTION, at + (to - at) * (i / 6.0f))});
    Frame({Mouse(SDL_MOUSEBUTTONUP, to)});
  }
  bool UntilCategories() {
    return Until([&] {
      auto* c = Ui().GetScreen<UpgradeCategoriesScreen>();
      return c && c->Shown() && !Ui().GetScreen<TuningScreen>() && Ui().IsInputEnabled();
    });
  }
  bool AlertUp() { return Ui().GetAlert()->Shown(); }
  // The garage opened after a test race, every tuning level open: the tuning screen as soon as
  // it is shown and takes input, which is before the car has come in and the main page with
  // it. Null when it never comes up.
  TuningScreen* ShownAfterATestRace() {
    UnlockEveryCategory();
    Unlock({U::GEARBOX_TUNING, U::GEARBOX_TUNING_ADVANCED, U::OVERREV_LIMITER});
    TuningScreen::LoadAfterRace();
    TuningScreen* s = nullptr;
    if (!Until([&] {
          s = Ui().GetScreen<TuningScreen>();
          return s && s->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
        }))
      return nullptr;
    return s;
  }
  // Two test runs kept for the quarter mile, the newer one just driven: the garage opens on
  // the tuning screen's stats page.
  Ptr<FixedRuns> TwoRunsAfterARace() {
    UnlockEveryCategory();
    Unlock({U::GEARBOX_TUNING, U::GEARBOX_TUNING_ADVANCED, U::OVERREV_LIMITER});
    auto runs = New<List<Ptr<wire::TuningTestRaceData>>>();
    for (int32_t finalDrive : {3210, 3100}) {
      auto run = New<wire::TuningTestRaceData>();
      auto tuning = New<wire::GearboxTuning>();
      tuning->SetFinalDrive(finalDrive);
      tuning->SetGears(New<List<int32_t>>());
      run->SetGearboxTuning(tuning);
      auto times = New<Map<wire::Distance, int32_t>>();
      times->Set(wire::Distance::DISTANCE_1_4, finalDrive * 4);  // the older run is quicker
      run->SetTimes(times);
      runs->Add(run);
    }
    auto fixed = New<FixedRuns>();
    fixed->runs = runs;
    DependencyInjector::ReplaceComponent<TuningManager>(fixed);
    fixed->SetSelectedDistance(wire::Distance::DISTANCE_1_4);
    fixed->LastRace = (*runs)[1];
    TuningScreen::LoadAfterRace();
    return fixed;
  }
};

TEST_F(TuningScreenTest, EveryLevelOpenShowsRevLimitFinalDriveAndEachGearInOrder) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  TuningGearboxPanel* panel = s->SlidersPanel();
  auto current = Tuning().CurrentGearbox();
  ASSERT_TRUE(current && current->Gears() && !current->Gears()->empty());
  ASSERT_NE(panel->OverRevSlider(), nullptr);
  ASSERT_NE(panel->FinalDriveSlider(), nullptr);
  ASSERT_EQ(panel->GearboxSliders().size(), current->Gears()->size());
  // The over-rev limiter runs from the stock limiter to a fifth above it.
  const float stock = static_cast<float>(Tuning().StockGearbox()->OverRevLimiter());
  EXPECT_EQ(panel->OverRevSlider()->Slider()->min, std::nearbyint(stock));
  EXPECT_EQ(panel->OverRevSlider()->Slider()->max, std::nearbyint(stock * 1.2f));
  char shown[16];
  std::snprintf(shown, sizeof shown, "%.3f", current->FinalDrive() / 1000.0);
  EXPECT_EQ(panel->FinalDriveSlider()->FormatCurrentValue(), shown);
  // Final drive, then gear 1, 2 ... under the gearbox's header.
  SceneObject* header = Slider(s, "Header-Gearbox");
  ASSERT_NE(header, nullptr);
  const int at = header->SiblingIndex();
  SceneObject* content = header->Parent();
  EXPECT_EQ(content->Child(at + 1)->Name(), "Element-Slider-FinalDrive");
  for (size_t g = 0; g < current->Gears()->size(); ++g)
    EXPECT_EQ(content->Child(at + 2 + static_cast<int>(g))->Name(),
              "Element-Slider-Gear-" + std::to_string(g));
  // Save and undo wait for a change; stock is there only when the car is tuned already.
  EXPECT_FALSE(panel->saveButton->Interactable());
  EXPECT_FALSE(panel->resetButton->Interactable());
}

TEST_F(TuningScreenTest, TheBasicLevelGivesTheFinalDriveAlone) {
  TuningScreen* s = OpenTuning({U::GEARBOX_TUNING});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->SlidersPanel()->OverRevSlider(), nullptr);
  EXPECT_TRUE(s->SlidersPanel()->GearboxSliders().empty());
  EXPECT_EQ(Slider(s, "Header-Engine"), nullptr);
  ASSERT_NE(s->SlidersPanel()->FinalDriveSlider(), nullptr);
}

// Opened by the mouse, the first Down of a player turning to the keys lands on the top value's
// row, the final drive where it is the only one, and not on the footer below it; opened by the
// keys, the ring stands on that row at once.
TEST_F(TuningScreenTest, TheFirstDownOnTheOpenedScreenLandsOnTheTopValue) {
  TuningScreen* s = OpenTuning({U::GEARBOX_TUNING});
  ASSERT_NE(s, nullptr);
  SceneObject* row = Slider(s, "Element-Slider-FinalDrive");
  ASSERT_NE(row, nullptr);
  Frames(30);
  CanvasInputModule* input = Ui().InputModule();
  EXPECT_EQ(input->Selected(), nullptr) << "a ring before any key";
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  SceneObject* framed = input->Selected();
  ASSERT_NE(framed, nullptr) << "the first Down framed nothing";
  EXPECT_TRUE(framed == row || framed->Parent() == row) << "Down went to " << framed->Path();
}

TEST_F(TuningScreenTest, ASliderDraggedPastItsEndStopsThereAndTheGraphsFollow) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  SceneObject* finalDrive = Slider(s, "Element-Slider-FinalDrive");
  ASSERT_NE(finalDrive, nullptr);
  const glm::vec2 before = s->Graphs()->rpmSpeedGraph->Images()[0]->points.back();
  // Both past the ends of the track, which lies well inside the window.
  Drag(finalDrive, 1270);
  EXPECT_EQ(Tuning().CurrentGearbox()->FinalDrive(), 5000);
  Frames(20);  // the moment a player takes between two drags
  Drag(finalDrive, 4);
  EXPECT_EQ(Tuning().CurrentGearbox()->FinalDrive(), 1000);
  // A shorter final drive takes the first gear further before the limiter.
  EXPECT_NE(s->Graphs()->rpmSpeedGraph->Images()[0]->points.back(), before);
  // The footer edits the dragged slider now.
  TuningFooter* footer = s->Skeleton()->Footer.get();
  EXPECT_EQ(footer->CurrentState(), TuningFooter::LowAdvanced);
  EXPECT_EQ(footer->AdvancedInput()->LastSlider(), s->SlidersPanel()->FinalDriveSlider());
  EXPECT_EQ(footer->AdvancedInput()->inputField->Text(), "1.000");
  EXPECT_TRUE(s->SlidersPanel()->saveButton->Interactable());
}

TEST_F(TuningScreenTest, AGearMovedPastItsNeighboursTakesThemAlong) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  const auto& sliders = s->SlidersPanel()->GearboxSliders();
  ASSERT_GE(sliders.size(), 3u);
  // Gear 3 above gear 1: the first three gears are one ratio.
  const float high = sliders[0]->CurrentVal() + 100;
  sliders[2]->Slider()->SetValue(high);
  const auto& gears = *Tuning().CurrentGearbox()->Gears();
  EXPECT_EQ(gears[0], static_cast<int32_t>(high));
  EXPECT_EQ(gears[1], static_cast<int32_t>(high));
  EXPECT_EQ(gears[2], static_cast<int32_t>(high));
  EXPECT_EQ(sliders[0]->CurrentVal(), high);
  // Gear 1 to the bottom: every gear follows it down.
  sliders[0]->Slider()->SetValue(400);
  for (size_t g = 0; g < gears.size(); ++g) EXPECT_EQ(gears[g], 400) << "gear " << g + 1;
}

TEST_F(TuningScreenTest, TheFooterStepsAndTypedValuesMoveTheSelectedSliderWithinItsRange) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  TuningGearboxSlider* fd = s->SlidersPanel()->FinalDriveSlider();
  fd->Slider()->SetValue(3456);
  TuningFooterAdvanced* footer = s->Skeleton()->Footer->AdvancedInput();
  EXPECT_EQ(footer->inputField->Text(), "3.456");
  // The buttons read -0.1 .. +0.1; +0.001 is one raw unit.
  EXPECT_EQ(footer->adjustLabels[3]->Text(), "+0.001");
  EXPECT_EQ(footer->adjustLabels[0]->Text(), "-0.1");
  Frames(15);
  Click(footer->adjustBtns[3]->GameObject());
  EXPECT_EQ(Tuning().CurrentGearbox()->FinalDrive(), 3457);
  // Letters change nothing and the field shows the value again; a number past the end stops
  // at the end.
  footer->OnValueEntered("abc");
  EXPECT_EQ(Tuning().CurrentGearbox()->FinalDrive(), 3457);
  EXPECT_EQ(footer->inputField->Text(), "3.457");
  footer->OnValueEntered("9,5");
  EXPECT_EQ(Tuning().CurrentGearbox()->FinalDrive(), 5000);
  EXPECT_EQ(footer->inputField->Text(), "5.000");
  // The over-rev slider steps in revolutions.
  s->SlidersPanel()->OverRevSlider()->ActivateToggle();
  EXPECT_EQ(footer->adjustLabels[5]->Text(), "+1000");
}

TEST_F(TuningScreenTest, KeysAloneMoveASliderAndBackLeavesWithoutSavingWhenAskedNotTo) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  auto onStart = wire::Clone(Tuning().GearboxOnStart());
  auto carTuning = wire::Clone(TheCar()->Thrift()->ActiveTuning());
  // Down from the save button reaches the list; right moves the selected slider.
  SceneObject* fd = Slider(s, "Element-Slider-FinalDrive")->Find("Slider");
  Ui().Canvas()->Rebuild();
  Ui().InputModule()->EventSystem()->SetSelected(fd);
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_GT(Tuning().CurrentGearbox()->FinalDrive(), onStart->FinalDrive());
  TuningFooter* footer = s->Skeleton()->Footer.get();
  ASSERT_EQ(footer->CurrentState(), TuningFooter::LowAdvanced);
  // Back: first the footer returns to its menu and no slider stays selected.
  Escape();
  EXPECT_EQ(footer->CurrentState(), TuningFooter::LowMenu);
  EXPECT_FALSE(s->SlidersPanel()->FinalDriveSlider()->toggle->IsOn());
  ASSERT_NE(Ui().GetScreen<TuningScreen>(), nullptr);
  // Then the question, whose no leaves the car as it was.
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  Frames(20);
  Escape();  // the back key is the alert's no
  ASSERT_TRUE(UntilCategories());
  auto after = TheCar()->Thrift()->ActiveTuning();
  EXPECT_EQ(static_cast<bool>(after), static_cast<bool>(carTuning));
  if (after && carTuning) EXPECT_TRUE(after->Equals(*carTuning));
}

// The keys stand on a value's row, whichever way they came: right and left step its slider
// from there, and up and down go on to the next row, never into the slider beside them.
TEST_F(TuningScreenTest, KeysOnAValuesRowStepItsSliderAndWalkRowToRow) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  SceneObject* row = Slider(s, "Element-Slider-FinalDrive");
  ASSERT_NE(row, nullptr);
  const int32_t before = Tuning().CurrentGearbox()->FinalDrive();
  Ui().Canvas()->Rebuild();
  Ui().InputModule()->SetSelected(row);
  Frames(2);
  auto framed = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Path() : std::string("nothing");
  };
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(Ui().InputModule()->Selected(), row) << "right went to " << framed();
  EXPECT_GT(Tuning().CurrentGearbox()->FinalDrive(), before);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Ui().InputModule()->Selected(), row) << "left went to " << framed();
  EXPECT_LT(Tuning().CurrentGearbox()->FinalDrive(), before);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(Ui().InputModule()->Selected(), Slider(s, "Element-Slider-Gear-0"))
      << "down went to " << framed();
}

// Asked by keys whether to keep the changes, the ring stands on yes at once: a Return carried
// from the sliders saves the gearbox instead of throwing the edit away.
TEST_F(TuningScreenTest, KeysLeavingWithChangesStartTheQuestionOnYesWhichSaves) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  SceneObject* fd = Slider(s, "Element-Slider-FinalDrive")->Find("Slider");
  Ui().Canvas()->Rebuild();
  Ui().InputModule()->EventSystem()->SetSelected(fd);
  Frames(2);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  const double edited = Tuning().CurrentGearbox()->FinalDrive();
  ASSERT_GT(edited, Tuning().GearboxOnStart()->FinalDrive());
  Escape();  // the footer
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  Frames(20);
  Alert* alert = Ui().GetAlert();
  ASSERT_EQ(Ui().InputModule()->Selected(), alert->positiveButton.get())
      << "the keys stayed on "
      << (Ui().InputModule()->Selected() ? Ui().InputModule()->Selected()->Name()
                                         : std::string("nothing"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(UntilCategories());
  ASSERT_TRUE(TheCar()->Thrift()->ActiveTuning());
  EXPECT_EQ(TheCar()->Thrift()->ActiveTuning()->FinalDrive(), edited);
}

// The pad's B is the back of every page: each page returns to the sliders, the footer's numeric
// input to its menu, and the sliders to the categories.
// The torque graph is hidden while its grid and labels are made: once its tab shows it, the grid
// still covers the plot exactly and each rpm label stands under its own grid line.
TEST_F(TuningScreenTest, TheTorqueGraphsGridAndLabelsLieOnItsPlot) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  SceneObject* graphs = s->Graphs()->GameObject();
  EXPECT_EQ(graphs->Name(), "Element-Tuning-Graphs(Clone)");
  Click(graphs->Find("Toggle"));
  Frames(5);
  for (const char* name : {"Graph-Rpm", "Graph-Torque"}) {
    SceneObject* graph = graphs->Find(name);
    ASSERT_TRUE(graph->ActiveSelf() == (std::string(name) == "Graph-Torque")) << name;
    graph->SetActive(true);
    Frames(1);
    SceneObject* plot = graph->Find("Plot");
    const ui::Rect area = plot->GetComponent<UiRect>()->WorldRect();
    std::vector<float> lines, labels;
    for (const auto& child : plot->Children()) {
      if (!child->ActiveSelf()) continue;
      const ui::Rect r = child->GetComponent<UiRect>()->WorldRect();
      if (child->Name() == "Grid") {
        EXPECT_GE(r.x0, area.x0 - 2) << name;
        EXPECT_LE(r.x1, area.x1 + 2) << name;
        EXPECT_GE(r.y0, area.y0 - 2) << name;
        EXPECT_LE(r.y1, area.y1 + 2) << name;
        if (r.Height() > r.Width()) lines.push_back(r.Center().x);
      } else if (child->Name() == "XLabel") {
        labels.push_back(r.Center().x);
      }
    }
    ASSERT_FALSE(labels.empty()) << name;
    for (float x : labels) {
      const bool onALine = std::any_of(lines.begin(), lines.end(),
                                       [x](float line) { return std::abs(line - x) < 2; });
      EXPECT_TRUE(onALine) << name << " label at " << x;
    }
  }
}

TEST_F(TuningScreenTest, ThePadsBLeavesEachPageThenTheScreen) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  // Once the pad is gone, the tests after this one find none.
  struct PadForgotten {
    ~PadForgotten() { GamepadInput::ResetForTests(); }
  } forgotten;
  ui::testing::VirtualPad pad(*input_, runtime_);
  ASSERT_TRUE(pad.Attached());
  auto settle = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !(done() && Ui().IsInputEnabled()); ++i) pad.Frame();
    return done() && Ui().IsInputEnabled();
  };
  TuningFooter* footer = s->Skeleton()->Footer.get();
  const std::pair<UiButton*, std::function<bool()>> pages[] = {
      {footer->TestdriveBtn.get(), [&] { return s->Testdrive() != nullptr; }},
      {footer->StatsBtn.get(), [&] { return s->Stats() != nullptr; }},
      {footer->PresetsBtn.get(), [&] { return s->Presets() != nullptr; }}};
  for (const auto& [button, open] : pages) {
    Click(button->GameObject());
    ASSERT_TRUE(settle(open)) << button->GameObject()->Name();
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(settle([&] { return !open() && s->SlidersPanel() && s->Graphs(); }))
        << button->GameObject()->Name();
  }
  s->SlidersPanel()->FinalDriveSlider()->ActivateToggle();
  ASSERT_TRUE(settle([&] { return footer->CurrentState() == TuningFooter::LowAdvanced; }));
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(footer->CurrentState(), TuningFooter::LowMenu);
  ASSERT_NE(Ui().GetScreen<TuningScreen>(), nullptr);
  pad.Frame();
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  for (int i = 0; i < 600 && !Ui().GetScreen<UpgradeCategoriesScreen>(); ++i) pad.Frame();
  ASSERT_TRUE(UntilCategories());
}

// A player on keys opens each page with Return on its footer button, which then hides: the keys
// go on from the page's first control, and back returns to the sliders.
TEST_F(TuningScreenTest, KeysOpenEachPageOnItsFirstControl) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  TuningFooter* footer = s->Skeleton()->Footer.get();
  CanvasInputModule* input = Ui().InputModule();
  // The player takes the keys first: a Return before any key only shows the ring.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  struct Page {
    UiButton* button;
    std::function<SceneObject*()> first;  // null while the page is not open
  };
  const Page pages[] = {
      {footer->TestdriveBtn.get(),
       [&]() -> SceneObject* {
         return s->Testdrive() ? s->Testdrive()->eighthMileButton->GameObject() : nullptr;
       }},
      {footer->StatsBtn.get(),
       [&]() -> SceneObject* {
         return s->Stats() && !s->Stats()->distances.empty()
                    ? s->Stats()->distances.front()->GameObject()
                    : nullptr;
       }},
      {footer->PresetsBtn.get(),
       [&]() -> SceneObject* { return s->Presets() ? s->Presets()->a18->GameObject() : nullptr; }}};
  for (const Page& page : pages) {
    input->SetSelected(page.button->GameObject());
    Frames(2);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] { return page.first() && Ui().IsInputEnabled(); }))
        << page.button->GameObject()->Name();
    EXPECT_EQ(input->Selected(), page.first()) << page.button->GameObject()->Name();
    Escape();
    ASSERT_TRUE(Until([&] { return !page.first() && s->SlidersPanel() && Ui().IsInputEnabled(); }));
  }
  // On the presets page Return takes the slot the keys stand on.
  input->SetSelected(footer->PresetsBtn->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return s->Presets() && Ui().IsInputEnabled(); }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(s->Presets()->a18->IsOn());
  EXPECT_TRUE(s->Presets()->saveButton->Interactable());
}

TEST_F(TuningScreenTest, BackWithUnchangedTuningClosesAtOnceAndYesSavesTheEditedGearbox) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  Escape();
  ASSERT_TRUE(UntilCategories());
  EXPECT_FALSE(AlertUp());

  s = nullptr;
  Click(Find(Ui().GetScreen<UpgradeCategoriesScreen>(), "Categories/Tuning"));
  ASSERT_TRUE(Until([&] {
    s = Ui().GetScreen<TuningScreen>();
    return s && s->SlidersPanel() && Ui().IsInputEnabled();
  }));
  s->SlidersPanel()->FinalDriveSlider()->Slider()->SetValue(4321);
  Frames(20);
  Escape();  // the footer
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  Frames(20);
  Click(Ui().GetAlert()->positiveButton.get());
  ASSERT_TRUE(UntilCategories());
  ASSERT_TRUE(TheCar()->Thrift()->ActiveTuning());
  EXPECT_EQ(TheCar()->Thrift()->ActiveTuning()->FinalDrive(), 4321);
}

TEST_F(TuningScreenTest, ARefusedSaveLeavesTheCarsTuningAndFreesTheInput) {
  auto refusing = New<RefusingTuning>();
  DependencyInjector::ReplaceComponent<CarUpgradesManager>(refusing);
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  auto before = wire::Clone(TheCar()->Thrift());
  s->SlidersPanel()->FinalDriveSlider()->Slider()->SetValue(2222);
  Frames(15);
  Click(s->SlidersPanel()->saveButton->GameObject());
  Frames(10);
  EXPECT_EQ(refusing->calls, 1);
  EXPECT_TRUE(before->Equals(*TheCar()->Thrift()));
  EXPECT_TRUE(Ui().IsInputEnabled());
  // The edit is kept for another try.
  EXPECT_EQ(Tuning().CurrentGearbox()->FinalDrive(), 2222);
  EXPECT_TRUE(s->SlidersPanel()->saveButton->Interactable());
}

TEST_F(TuningScreenTest, APresetIsSavedPreviewedLoadedAndCleared) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  s->SlidersPanel()->FinalDriveSlider()->Slider()->SetValue(4444);
  Frames(15);
  Escape();  // the footer's menu
  Frames(15);
  Click(s->Skeleton()->Footer->PresetsBtn->GameObject());
  ASSERT_TRUE(Until([&] { return s->Presets() && !s->SlidersPanel() && Ui().IsInputEnabled(); }));
  TuningPresets* p = s->Presets();
  EXPECT_FALSE(p->saveButton->Interactable());
  EXPECT_FALSE(p->loadButton->Interactable());
  Click(p->a14->GameObject());
  EXPECT_TRUE(p->saveButton->Interactable());
  EXPECT_FALSE(p->loadButton->Interactable());
  Frames(15);
  Click(p->saveButton->GameObject());
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  Frames(20);
  Click(Ui().GetAlert()->positiveButton.get());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled() && !AlertUp(); }));
  auto stored = TheCar()->TuningPresets();
  ASSERT_TRUE(stored->Contains(wire::GearboxTuningPreset::A_1_4));
  EXPECT_EQ(stored->Get(wire::GearboxTuningPreset::A_1_4)->FinalDrive(), 4444);
  EXPECT_TRUE(p->Presets()[1].LoadedMarker->ActiveSelf());
  EXPECT_TRUE(p->loadButton->Interactable());

  // Clearing empties the slot once the answer is in.
  Frames(15);
  Click(p->clearButton->GameObject());
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  Frames(20);
  Click(Ui().GetAlert()->positiveButton.get());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled() && !AlertUp(); }));
  EXPECT_FALSE(TheCar()->TuningPresets()->Contains(wire::GearboxTuningPreset::A_1_4));
  EXPECT_FALSE(p->Presets()[1].LoadedMarker->ActiveSelf());
  EXPECT_FALSE(p->loadButton->Interactable());

  // Back returns to the sliders, still at the tuning being edited.
  Frames(15);
  Escape();
  ASSERT_TRUE(Until([&] { return s->SlidersPanel() && !s->Presets() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(s->SlidersPanel()->FinalDriveSlider()->CurrentVal(), 4444);
}

TEST_F(TuningScreenTest, AfterATestRaceTheStatsPageOpensAndARunsTuningComesBack) {
  Ptr<FixedRuns> fixed = TwoRunsAfterARace();
  TuningScreen* s = nullptr;
  ASSERT_TRUE(Until([&] {
    s = Ui().GetScreen<TuningScreen>();
    return s && s->Stats() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(s->SlidersPanel(), nullptr);
  ASSERT_EQ(s->Stats()->Rows().size(), 2u);
  TuningStatEntry* newer = s->Stats()->Rows()[0].get();
  TuningStatEntry* last = s->Stats()->Rows()[1].get();
  EXPECT_TRUE(last->toggle->IsOn());
  EXPECT_FALSE(newer->toggle->IsOn());
  // The quicker run's time is the column's best, in bold.
  EXPECT_EQ(last->totalTime->Text().rfind("<b>", 0), 0u);
  EXPECT_NE(newer->totalTime->Text().rfind("<b>", 0), 0u);
  // The runs hold no split times, no acceleration times and no top speed: each such column
  // reads as no figure, never as "-1.000 s" or "0.00", and none of them is marked best.
  for (TuningStatEntry* row : {newer, last}) {
    for (UiText* text : {row->quarterDist.get(), row->halfDist.get(), row->topSpeed.get(),
                         row->carAccel60.get(), row->carAccel100.get()}) {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->Text(), Localize("labelNA"));
    }
  }
  EXPECT_NE(Localize("labelNA"), "labelNA");
  Frames(15);
  Click(last->loadBtn->GameObject());
  ASSERT_TRUE(Until([&] { return s->SlidersPanel() && !s->Stats() && Ui().IsInputEnabled(); }));
  Frames(20);
  EXPECT_EQ(fixed->CurrentGearbox()->FinalDrive(), 3100);
  EXPECT_EQ(s->SlidersPanel()->FinalDriveSlider()->CurrentVal(), 3100);
}

// The first acceleration column follows the units, as every acceleration figure does: in metric
// units the run's time to 100 km/h under "0-100 km/h", in imperial ones its time to 60 mph. A run
// kept without its time to 100 km/h has none to show in metric units.
class TuningUnitsTest : public TuningScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    Options::SetIsMetric(was_);
    TuningScreenTest::TearDown();
  }
  bool was_ = Options::IsMetric();
};

TEST_P(TuningUnitsTest, TheFirstAccelerationColumnIsTheTimeToTheMarkOfTheUnits) {
  struct Case {
    bool metric;
    const char* caption;
    const char* withBoth;
    const char* without100Kmh;
  } cases[] = {{true, "0-100 km/h", "4.21", "n/a"}, {false, "0-60 mph", "4.02", "4.02"}};
  for (const Case& c : cases) {
    if (c.metric != GetParam()) continue;
    Options::SetIsMetric(c.metric);
    UnlockEveryCategory();
    Unlock({U::GEARBOX_TUNING, U::GEARBOX_TUNING_ADVANCED, U::OVERREV_LIMITER});
    auto runs = New<List<Ptr<wire::TuningTestRaceData>>>();
    for (bool kept : {true, false}) {
      auto run = New<wire::TuningTestRaceData>();
      auto tuning = New<wire::GearboxTuning>();
      tuning->SetFinalDrive(3420);
      tuning->SetGears(New<List<int32_t>>());
      run->SetGearboxTuning(tuning);
      run->SetTimes(New<Map<wire::Distance, int32_t>>());
      run->SetTime60(4020);
      if (kept) run->SetTime100Kmh(4210);
      runs->Add(run);
    }
    auto fixed = New<FixedRuns>();
    fixed->runs = runs;
    DependencyInjector::ReplaceComponent<TuningManager>(fixed);
    fixed->SetSelectedDistance(wire::Distance::DISTANCE_1_4);
    fixed->LastRace = (*runs)[0];
    TuningScreen::LoadAfterRace();
    TuningScreen* s = nullptr;
    ASSERT_TRUE(Until([&] {
      s = Ui().GetScreen<TuningScreen>();
      return s && s->Stats() && Ui().IsInputEnabled();
    }));
    ASSERT_EQ(s->Stats()->Rows().size(), 2u);
    SceneObject* head = s->Stats()->GameObject()->Find("Panel/Head/Accel60");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetComponent<UiText>()->Text(), c.caption);
    const std::string na = Localize("labelNA");
    auto shown = [&](const char* text) { return std::string(text) == "n/a" ? na : text; };
    // The best of the column is set in bold.
    auto plain = [](std::string t) {
      if (t.rfind("<b>", 0) == 0) t = t.substr(3, t.size() - 7);
      return t;
    };
    EXPECT_EQ(plain(s->Stats()->Rows()[0]->carAccel60->Text()), shown(c.withBoth));
    EXPECT_EQ(plain(s->Stats()->Rows()[1]->carAccel60->Text()), shown(c.without100Kmh));
  }
}

INSTANTIATE_TEST_SUITE_P(Units, TuningUnitsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Metric" : "Imperial"; });

TEST(TuningGraphs, CellSizesFollowTheLargestValue) {
  const std::pair<float, int> cases[] = {{345, 40}, {612, 80}, {1234, 150}, {2400, 300}};
  for (const auto& [max, cell] : cases) EXPECT_EQ(TuningGraphs::ScaleUnit(max, 9), cell) << max;
}

TEST(TuningGraphs, SmoothingPassesThroughTheSamplesWithTwoPointsBetween) {
  const std::vector<glm::vec2> points{{2000, 100}, {3000, 180}, {4000, 200}, {5000, 150}};
  auto out = TuningGraphs::Smooth(points);
  ASSERT_EQ(out.size(), 3 * points.size() - 2);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(out[3 * i], points[i]);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_GT(out[i].x, out[i - 1].x);
}

}  // namespace

// The car can be placed after the player has already pressed back, and a second back can come
// while the screen slides out: neither may keep the hide from ending, which frees the input.
TEST_F(TuningScreenTest, APageOpenedWhileClosingStillEndsOnTheCategories) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  TuningScreenSkeleton* skeleton = s->Skeleton();
  s->OnBackPressed();
  EXPECT_TRUE(skeleton->Closing());
  bool lateDone = false;
  skeleton->Play("TuningDrag", {{skeleton, [&] { lateDone = true; }}});
  EXPECT_TRUE(lateDone);
  ASSERT_TRUE(UntilCategories());
}

// After a test race the garage opens on the tuning screen and the car drives in before the main
// page slides in. The shop pressed in the top bar meanwhile covers the screen: the page comes
// in unseen, the shop takes presses and back, and the main page is there behind it.
TEST_F(TuningScreenTest, TheShopPressedAsTheCarComesInTakesPressesAndLeavesTheMainPage) {
  TuningScreen* s = ShownAfterATestRace();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->SlidersPanel(), nullptr) << "the car is still coming in";
  auto* bar = Ui().GetTopPanel<TopPanel>();
  ASSERT_NE(bar, nullptr);
  SceneObject* shopButton = bar->GameObject()->Find("MainPanel/Panel-BG/Button-PremiumShop");
  ASSERT_NE(shopButton, nullptr);
  Click(shopButton);
  ASSERT_NE(WaitShown<ShopScrollMainScreen>(), nullptr);
  EXPECT_TRUE(Until([&] { return s->SlidersPanel() && s->Graphs(); }));
  Frames(60);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  EXPECT_TRUE(Ui().IsInputEnabled());
  Escape();
  EXPECT_TRUE(Until([&] {
    return !Ui().GetScreen<ShopScrollMainScreen>() && s->Shown() && s->SlidersPanel() &&
           s->Graphs() && Ui().IsInputEnabled();
  }));
}

// A screen that opens over the tuning screen as a page slides in (here the shop, opened in the
// frame of the press on STATS) leaves the page in place and the input free for itself.
TEST_F(TuningScreenTest, AScreenOpenedAsAPageSlidesInLeavesThePageAndTheInputFree) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  TuningFooter* footer = s->Skeleton()->Footer.get();
  ASSERT_NE(footer, nullptr);
  Click(footer->StatsBtn->GameObject());
  ASSERT_NE(s->Stats(), nullptr);
  ASSERT_FALSE(Ui().IsInputEnabled()) << "the page is sliding in";
  ASSERT_NE(Ui().Open<ShopScrollMainScreen>(), nullptr);
  ASSERT_NE(WaitShown<ShopScrollMainScreen>(), nullptr);
  EXPECT_EQ(s->SlidersPanel(), nullptr) << "the page change has ended";
  Escape();
  EXPECT_TRUE(Until([&] {
    return !Ui().GetScreen<ShopScrollMainScreen>() && s->Shown() && s->Stats() &&
           Ui().IsInputEnabled();
  }));
}

TEST_F(TuningScreenTest, ASecondBackWhileClosingEndsOnTheCategoriesOnce) {
  TuningScreen* s = OpenTuning();
  ASSERT_NE(s, nullptr);
  int hidden = 0;
  s->Skeleton()->CloseScreen(s, {{s->Skeleton(), [&] { ++hidden; }}});
  s->Skeleton()->CloseScreen(s, {{s->Skeleton(), [&] { ++hidden; }}});
  ASSERT_TRUE(UntilCategories());
  EXPECT_EQ(hidden, 2);
}

// The car comes in while a popup lies over the tuning screen (here a reward popup, as a prize
// that arrives meanwhile opens it), so the main page starts sliding in under the popup; a
// whole-view screen opened over the popup then switches the tuning screen off mid-slide. The page
// change ends there: the screen on top takes presses, and back leads through the popup to the main
// page.
TEST_F(TuningScreenTest, APageBegunUnderAPopupAndThenCoveredEndsAndLetsTheInputGo) {
  TuningScreen* s = ShownAfterATestRace();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->SlidersPanel(), nullptr) << "the car is still coming in";
  auto* popup = Ui().Open<MultiRewardPopupScreen>();
  ASSERT_NE(popup, nullptr);
  popup->Init("Rewards", "", New<List<Ptr<RewardPrize>>>(), true);
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  ASSERT_EQ(s->SlidersPanel(), nullptr) << "the car came in before the popup was up";
  EXPECT_TRUE(s->GameObject()->ActiveInHierarchy()) << "the screen lies in sight under the popup";
  // The main page is made as its slide begins, under the popup.
  ASSERT_TRUE(Until([&] { return s->SlidersPanel() != nullptr; }));
  ASSERT_TRUE(s->Skeleton()->planimator->Playing()) << "the main page is sliding in";
  ASSERT_FALSE(Ui().IsInputEnabled());
  ASSERT_NE(Ui().Open<ShopScrollMainScreen>(), nullptr);
  ASSERT_NE(WaitShown<ShopScrollMainScreen>(), nullptr);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(s->Skeleton()->planimator->Playing()) << "the page change has ended";
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<ShopScrollMainScreen>() && popup->Shown() && Ui().IsInputEnabled();
  }));
  Escape();
  EXPECT_TRUE(Until([&] {
    return !Ui().GetScreen<MultiRewardPopupScreen>() && s->Shown() && s->SlidersPanel() &&
           s->Graphs() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Ui().InputLockCount(), 0u);
}

// A run's tuning loaded from the stats page just as a whole-view screen opens over the tuning
// screen (the shop, in the frame of the press on LOAD): the main page comes back behind the
// shop with the run's tuning on its sliders.
TEST_F(TuningScreenTest, ARunLoadedAsAScreenOpensOverTheStatsComesBackOnTheSliders) {
  Ptr<FixedRuns> fixed = TwoRunsAfterARace();
  TuningScreen* s = nullptr;
  ASSERT_TRUE(Until([&] {
    s = Ui().GetScreen<TuningScreen>();
    return s && s->Stats() && Ui().IsInputEnabled();
  }));
  ASSERT_EQ(s->Stats()->Rows().size(), 2u);
  Frames(15);
  Click(s->Stats()->Rows()[1]->loadBtn->GameObject());
  ASSERT_NE(s->SlidersPanel(), nullptr) << "the main page is sliding in";
  ASSERT_FALSE(Ui().IsInputEnabled());
  ASSERT_NE(Ui().Open<ShopScrollMainScreen>(), nullptr);
  ASSERT_NE(WaitShown<ShopScrollMainScreen>(), nullptr);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<ShopScrollMainScreen>() && s->Shown() && s->SlidersPanel() &&
           !s->Stats() && Ui().IsInputEnabled();
  }));
  Frames(20);
  EXPECT_EQ(fixed->CurrentGearbox()->FinalDrive(), 3100);
  EXPECT_EQ(s->SlidersPanel()->FinalDriveSlider()->CurrentVal(), 3100);
}

// After a test race the garage is made anew on the tuning screen, which brings the car in and
// switches its physics on. The car stands on the podium while the screen is up, and stays
// there once back has led to the categories.
TEST_F(TuningScreenTest, AfterATestRaceTheCarStandsOnThePodiumAndStaysThereOnTheCategories) {
  // The rigid bodies fall as in the game, under gravity.
  Ptr<PhysicsWorld> world = PhysicsWorld::Open();
  world->Attach(runtime_);
  UnlockEveryCategory();
  Unlock({U::GEARBOX_TUNING, U::GEARBOX_TUNING_ADVANCED, U::OVERREV_LIMITER});
  TuningScreen::LoadAfterRace();
  TuningScreen* s = nullptr;
  auto environments = DependencyInjector::Resolve<EnvironmentManager>();
  // Where the car was placed on the podium, the first frame it is there.
  std::optional<float> placed;
  ASSERT_TRUE(Until([&] {
    AbstractGarageEnvironment* env = environments->GetAbstractGarageEnvironment();
    CarGarage* shown = env ? env->CurrentCar() : nullptr;
    if (!placed && shown && shown->Body) placed = shown->Body->Position().y;
    s = Ui().GetScreen<TuningScreen>();
    return s && s->SlidersPanel() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
  }));
  ASSERT_TRUE(placed.has_value());
  AbstractGarageEnvironment* garage = environments->GetAbstractGarageEnvironment();
  ASSERT_NE(garage, nullptr);
  CarGarage* car = garage->CurrentCar();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->Body.get(), nullptr);
  // The car settles on its wheels as the page comes in, then stands there.
  const float standing = car->Body->Position().y;
  EXPECT_NEAR(standing, *placed, 0.15f) << "the car sank as it came in";
  float lowest = standing;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    lowest = std::min(lowest, car->Body->Position().y);
  }
  EXPECT_NEAR(lowest, standing, 0.05f) << "the car sank on the tuning screen";
  Escape();
  ASSERT_TRUE(UntilCategories());
  ASSERT_EQ(garage->CurrentCar(), car) << "the categories show the same car";
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    lowest = std::min(lowest, car->Body->Position().y);
  }
  EXPECT_NEAR(lowest, standing, 0.05f) << "the car sank on the categories";
  EXPECT_TRUE(car->Body->IsKinematic()) << "the car stands still again off the tuning screen";
}
