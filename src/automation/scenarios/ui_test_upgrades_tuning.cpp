// The gearbox tuning scenarios of UITestUpgrades: the tuning entry at each level, the screen's
// pages and back out, the value panel of three sliders, the stats page, the presets and two
// test-drive races.
#include "automation/scenarios/ui_test_upgrades.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "offline/garage/offline_tuning_manager.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/drag_race.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "ui/screens/alert.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/gearbox/tuning_footer.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"
#include "upgrades/tuning/gearbox/tuning_graphs.h"
#include "upgrades/tuning/gearbox/tuning_presets.h"
#include "upgrades/tuning/gearbox/tuning_screen.h"
#include "upgrades/tuning/gearbox/tuning_stats.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/GearboxTuningPreset.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/codec.h"
#include "wire/thrift_extensions.h"

namespace {

using U = wire::UnlockableContent;

// The empty second list means that nothing is asked to be locked, so the sliders for final drive,
// gears and over-rev can all be expected.
void AllLevels() {
  UITest::SetUnlockedContent({U::GEARBOX_TUNING, U::OVERREV_LIMITER, U::GEARBOX_TUNING_ADVANCED},
                             {});
}

TuningManager& Tuning() {
  return *DependencyInjector::Resolve<TuningManager>();
}

// The shortest text that reads back as the same single-precision number.
std::string FloatText(float v) {
  char buf[32];
  // std::to_chars writes no terminating zero, hence the string is built from the two ends. The
  // longest shortest-form float takes about 15 characters, so 32 are enough. It gives "3.1" for
  // 3.1f, where std::to_string would give "3.100000".
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

}  // namespace

Routine UITestUpgrades::Init() {
  co_await UITestGenericFunctions::Init();
  if (auto* offline =
          dynamic_cast<OfflineTuningManager*>(DependencyInjector::Resolve<TuningManager>().get()))
    offline->MakeUpTestRaces = true;
}

// Stops at the press and waits for nothing, because what follows depends on the profile: a ticker
// when tuning is locked, the unlock popup, or the tuning screen directly. The caller waits for the
// one it expects.
Routine UITestUpgrades::OpenTuning() {
  co_await OpenUpgradesScreen();
  co_await Press("Tuning");
}

Routine UITestUpgrades::ThroughTuningPopup() {
  co_await WaitFor(New<ScreenAppeared<GameEventsPopupScreen>>());
  co_await Press("ActionButton");
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
}

Routine UITestUpgrades::EveryGearSlider() {
  // The number of sliders comes from the car's stock gearbox and their names count from zero: six
  // gears mean Gear-0 to Gear-5. Without a stock gearbox or a gear list the count is 0 and nothing
  // is waited for.
  const size_t gears = Tuning().StockGearbox() && Tuning().StockGearbox()->Gears()
                           ? Tuning().StockGearbox()->Gears()->size()
                           : 0;
  for (size_t i = 0; i < gears; ++i)
    co_await WaitFor(New<ObjectAppeared>("Element-Slider-Gear-" + std::to_string(i)));
}

Routine UITestUpgrades::TuningLocked() {
  SetUnlockedContent({}, {U::GEARBOX_TUNING});
  co_await OpenTuning();
  // The ticker is the sign that the press was answered. Without this wait the check below could
  // pass simply because the screen had not had time to open.
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<TuningScreen>(),
        "no tuning screen while tuning is locked");
}

Routine UITestUpgrades::TuningBasicUnlocked() {
  SetUnlockedContent({U::GEARBOX_TUNING}, {U::GEARBOX_TUNING_ADVANCED, U::OVERREV_LIMITER});
  co_await OpenTuning();
  co_await ThroughTuningPopup();
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  co_await WaitFor(New<ObjectAppeared>("Element-Slider-FinalDrive"));
  // The missing sliders are looked for only after the panel and its final drive slider are there;
  // before that their absence would prove nothing. Gear-0 stands for all the gears.
  co_await WaitFor(New<ObjectDisappeared>("Element-Slider-OverRev"));
  co_await WaitFor(New<ObjectDisappeared>("Element-Slider-Gear-0"));
}

Routine UITestUpgrades::TuningAdvancedUnlocked() {
  SetUnlockedContent({U::GEARBOX_TUNING, U::GEARBOX_TUNING_ADVANCED}, {U::OVERREV_LIMITER});
  co_await OpenTuning();
  co_await ThroughTuningPopup();
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  co_await WaitFor(New<ObjectAppeared>("Element-Slider-FinalDrive"));
  co_await WaitFor(New<ObjectDisappeared>("Element-Slider-OverRev"));
  co_await EveryGearSlider();
}

Routine UITestUpgrades::TuningUnlocked() {
  AllLevels();
  // The profile already records the advanced level as its last tutorial, yet the popup is still
  // expected below, since the over-rev limiter is unlocked as well.
  ActiveProfile()->LastTuningTutorial = static_cast<int32_t>(U::GEARBOX_TUNING_ADVANCED);
  co_await OpenTuning();
  co_await ThroughTuningPopup();
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  co_await WaitFor(New<ObjectAppeared>("Element-Slider-FinalDrive"));
  co_await WaitFor(New<ObjectAppeared>("Element-Slider-OverRev"));
  co_await EveryGearSlider();
}

Routine UITestUpgrades::TuningNoTutorForPreviousVersions() {
  AllLevels();
  // An empty value differs from a recorded level: here the press on the tuning entry must lead
  // straight to the tuning screen, with no popup between.
  ActiveProfile()->LastTuningTutorial.reset();
  co_await OpenTuning();
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<GameEventsPopupScreen>(),
        "no unlock popup for a profile from before the popups");
}

Routine UITestUpgrades::TuningNavigation() {
  AllLevels();
  co_await OpenTuning();
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  co_await WaitFor(New<ComponentAppeared<TuningGraphs>>());
  co_await WaitFor(New<ComponentAppeared<TuningFooter>>());
  co_await WaitFor(InputEnabled());
  // The screen starts on the rpm graph, and the toggle swaps it for torque. Both graphs are
  // checked before and after the press, so showing the two together would fail too.
  co_await WaitFor(New<ObjectAppeared>("Element-Tuning-Graphs(Clone)/Graph-Rpm"));
  co_await WaitFor(New<ObjectDisappeared>("Element-Tuning-Graphs(Clone)/Graph-Torque"));
  co_await Press("Element-Tuning-Graphs(Clone)/Toggle");
  co_await WaitFor(New<ObjectDisappeared>("Element-Tuning-Graphs(Clone)/Graph-Rpm"));
  co_await WaitFor(New<ObjectAppeared>("Element-Tuning-Graphs(Clone)/Graph-Torque"));
  const char* pages[] = {"Btn-Presets", "Btn-Stats", "Btn-TestDrive"};
  // Each page is opened from the sliders and left with the back button before the next one. The
  // sliders go away on all three pages; the graphs stay on the presets page (0) and go away on
  // stats (1) and test drive (2).
  for (int page = 0; page < 3; ++page) {
    co_await Press(pages[page]);
    co_await WaitFor(
        New<Predicate>("no sliders", [] { return !FindActiveComponent<TuningGearboxPanel>(); }));
    if (page == 0) {
      co_await WaitFor(New<ComponentAppeared<TuningGraphs>>());
      // The leading :: is needed here: inside this class the plain name finds the scenario method
      // TuningPresets, which hides the component type. The same holds for TuningStats and
      // TuningTestdrive.
      co_await WaitFor(New<ComponentAppeared<::TuningPresets>>());
    } else {
      co_await WaitFor(
          New<Predicate>("no graphs", [] { return !FindActiveComponent<TuningGraphs>(); }));
      if (page == 1)
        co_await WaitFor(New<ComponentAppeared<::TuningStats>>());
      else
        co_await WaitFor(New<ComponentAppeared<::TuningTestdrive>>());
    }
    co_await WaitFor(InputEnabled());
    co_await Press(TopPanelButtonBack);
    co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
    co_await WaitFor(New<ComponentAppeared<TuningGraphs>>());
    co_await WaitFor(New<Predicate>("the page closed", [] {
      return !FindActiveComponent<::TuningPresets>() && !FindActiveComponent<::TuningStats>() &&
             !FindActiveComponent<::TuningTestdrive>();
    }));
    co_await WaitFor(InputEnabled());
  }
  // With no page open, the same back button leaves tuning altogether and returns to the
  // categories.
  co_await Press(TopPanelButtonBack);
  co_await WaitFor(New<Predicate>("the tuning screen gone",
                                  [] { return !FindActiveComponent<TuningScreen>(); }));
  co_await WaitFor(New<ComponentAppeared<UpgradeCategoriesScreen>>());
}

// Callers read the gearbox or press Save right after this, so two frames pass first for the typed
// text to be taken up.
Routine UITestUpgrades::EnterTuningValue(std::string text) {
  co_await SetInputValue("BtnCurrent", text);
  co_await NextFrame{};
  co_await NextFrame{};
}

Routine UITestUpgrades::TuningPanel() {
  AllLevels();
  co_await OpenTuning();
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
  co_await Seconds{0.1f};
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  // The conditions are kept in variables because Found() later hands back the very slider that
  // each one waited for.
  auto finalDrive = New<ObjectAppeared>("Element-Slider-FinalDrive");
  auto overRev = New<ObjectAppeared>("Element-Slider-OverRev");
  auto gear = New<ObjectAppeared>("Element-Slider-Gear-0");
  co_await WaitFor(finalDrive);
  co_await WaitFor(overRev);
  co_await WaitFor(gear);
  co_await WaitFor(InputEnabled());
  // One round of the loop: the slider, how far it is moved first, and the labels then expected on
  // the footer's Btn-min-3 and Btn-max-2. The labels differ because the over-rev slider steps in
  // whole hundreds, the other two in fractions.
  struct Step {
    Ptr<ObjectAppeared> slider;
    float move;
    const char* min3;
    const char* max2;
  };
  const Step steps[] = {{finalDrive, 0.1f, "-0.1", "+0.01"},
                        {overRev, 10, "-1000", "+100"},
                        {gear, 10, "-0.1", "+0.01"}};
  for (const Step& step : steps) {
    auto* slider = step.slider->Found()->GetComponent<TuningGearboxSlider>();
    slider->AdjustFormatedCurrent(step.move);
    // The footer is looked for after the slider has moved, anew for each slider, and its path
    // prefixes the label names so that only labels under this footer match.
    auto footer = New<ComponentAppeared<TuningFooterAdvanced>>();
    co_await WaitFor(footer);
    const std::string at = footer->Found()->GameObject()->Path() + "/";
    co_await WaitFor(New<LabelTextAppeared>(at + "Btn-min-3/Label", step.min3));
    co_await WaitFor(New<LabelTextAppeared>(at + "Btn-max-2/Label", step.max2));
    // Read after the move and before the press, so the comparison covers the step button alone. It
    // is strict: a slider already at the bottom of its range would fail.
    const float before = slider->CurrentVal();
    co_await Press("Btn-min-3");
    Check(slider->CurrentVal() < before, "the step button lowers the value");
    auto current = Tuning().CurrentGearbox();
    // The values are typed as the record holds them, whatever the slider's display unit: the
    // field takes them in display units and the slider keeps them to its range.
    std::string text;
    // Which slider is being stepped is told by comparing pointers. With a final drive of 4000 in
    // the record the text is "3998.8", an over-rev limit of 7500 gives "7600", and a first gear of
    // 3200 gives "3100".
    if (slider == finalDrive->Found()->GetComponent<TuningGearboxSlider>())
      text = FloatText(static_cast<float>(current->FinalDrive()) - 1.2f);
    else if (slider == overRev->Found()->GetComponent<TuningGearboxSlider>())
      text = std::to_string(current->OverRevLimiter() + 100);
    else
      text = std::to_string((*current->Gears())[0] - 100);
    co_await EnterTuningValue(text);
  }
  co_await Press("Save");
  co_await WaitFor(InputEnabled());
  co_await Press("Btn-Reset");
  co_await Press("Btn-ResetStock");
  // The gearboxes are compared by content, since the current one need not be the same object as
  // the stock one. This comes after a save, so the stock button has to undo saved changes too.
  Check(Tuning().CurrentGearbox()->Equals(*Tuning().StockGearbox()),
        "the stock button brings the stock gearbox back");
}

Routine UITestUpgrades::TuningStats() {
  AllLevels();
  co_await OpenTuning();
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
  co_await WaitFor(InputEnabled());
  co_await Press("Btn-Stats");
  co_await WaitFor(New<ComponentAppeared<::TuningStats>>());
  co_await WaitFor(InputEnabled());
  co_await Press("WeatherToggle-Rain");
  co_await NextFrame{};
  auto line = New<ObjectAppeared>("Element-TuneStatsLine(Clone)");
  co_await WaitFor(line);
  // The row is pressed first, and only then the load button that sits under its Selector. Loading
  // a run closes the stats page and returns to the sliders.
  co_await Press(line->Found());
  co_await Press(line->Found()->Find("Selector/bnt_Load"));
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  co_await WaitFor(New<Predicate>("the stats page closed",
                                  [] { return !FindActiveComponent<::TuningStats>(); }));
  co_await WaitFor(New<ComponentAppeared<TuningFooterAdvanced>>());
  co_await Seconds{0.1f};
}

Routine UITestUpgrades::TuningPresets() {
  AllLevels();
  co_await OpenTuning();
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
  co_await WaitFor(InputEnabled());
  // The seed is a clone, so the current gearbox keeps its own final drive. Were it changed in
  // place, the wait for 1000 at the end would hold without any preset being loaded.
  auto seeded = wire::Clone(Tuning().CurrentGearbox());
  seeded->SetFinalDrive(1000);
  auto presets = New<Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>>();
  presets->Set(wire::GearboxTuningPreset::A_1_8, seeded);
  // The whole map is replaced before the page opens, so only the 1/8 slot is filled, and the 1/4
  // slot is free for the save and clear steps below.
  ActiveProfile()->PlayerCars->CurrentCar()->Thrift()->SetTuningPresets(presets);
  co_await Press("Btn-Presets");
  co_await WaitFor(New<ComponentAppeared<::TuningPresets>>());
  co_await WaitFor(InputEnabled());
  co_await WaitFor(New<ObjectAppeared>("btn_18_Pa/SavedMarker"));
  co_await Press("btn_18_Pa");
  co_await Press("btn_14_Pa");
  co_await WaitFor(New<ObjectAppeared>("btn_14_Pa/Selector"));
  // Save, then clear, each confirmed and told by a ticker.
  co_await Press("bnt_Save");
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await WaitFor(New<ObjectAppeared>("btn_14_Pa/SavedMarker"));
  co_await WaitFor(InputEnabled());
  co_await Press("bnt_Clear");
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await WaitFor(New<ObjectDisappeared>("btn_14_Pa/SavedMarker"));
  co_await WaitFor(InputEnabled());
  // Loading the seeded slot returns to the sliders with its tuning.
  co_await Press("btn_18_Pa");
  co_await Press("bnt_Load");
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  co_await WaitFor(New<Predicate>("the presets page closed",
                                  [] { return !FindActiveComponent<::TuningPresets>(); }));
  co_await Seconds{0.1f};
  co_await WaitFor(New<Predicate>("the slot's final drive",
                                  [] { return Tuning().CurrentGearbox()->FinalDrive() == 1000; }));
}

Routine UITestUpgrades::RunTestRace() {
  co_await WaitFor(New<ComponentAppeared<FinishCheckerOnTick>>());
  co_await WaitFor(New<ComponentAppeared<DragHud>>());
  co_await RunRaceOnPerfects();
  // Only a run that reaches the line ends here: a stall or a blown engine keeps waiting.
  while (true) {
    // The controller is looked up again on every fixed step, so the loop also copes with a moment
    // when there is none; it then just waits for the next step.
    DragPlayerController* controller = FindActiveComponent<DragPlayerController>();
    if (controller && controller->Finished()) break;
    co_await NextFixedStep{};
  }
}

Routine UITestUpgrades::TestRaceBackToStats(std::string distanceButton) {
  co_await Press(distanceButton);
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  InputWrapper::SetAnyInput(true);
  co_await RunTestRace();
  // What the race measured of the run, to hold the stats row against: its top speed and its
  // times at the two splits and the line, each as stored to the millisecond.
  DragRace* race = FindActiveComponent<DragRace>();
  // The statistics belong to the race and are held here by a plain pointer, so everything needed
  // from them is turned into text before the press on Footer/Tuning leaves the scene.
  FullPlayerStatistics* stats = race ? race->PlayerStatistics.get() : nullptr;
  Check(stats && stats->DistanceData, "the test race measured the run");
  const wire::Distance distance = race->GetDistance();
  // No leading :: is needed here, because a name before :: is looked up among types and namespaces
  // only, so the method of the same name is passed over.
  const auto [half, quarter] = TuningStats::SplitsOf(distance);
  // A stored time of 11234 becomes 11.234 seconds, formatted with three decimals. If the race has
  // no entry for a distance, the text says so and turns up in the message of the failing check.
  auto measured = [stats](wire::Distance d) {
    const Ptr<SwitchData>* data = stats->DistanceData->Find(d);
    return data && *data
               ? LocalizationExtensions::ToLocalizedSec(
                     static_cast<float>(ThriftExtensions::ToFixedFloat((*data)->Time)) / 1000.0f, 3,
                     true)
               : std::string("no time at ") + Localize(d);
  };
  char speed[32];
  // Two decimals, unlike the three of the times: 215340 thousandths print as "215.34".
  std::snprintf(speed, sizeof speed, "%.2f",
                ThriftExtensions::ToFixedFloat(stats->TopSpeed) / 1000.0);
  const std::pair<const char*, std::string> cells[] = {{"Cells/TopSpeed", speed},
                                                       {"Cells/Half", measured(half)},
                                                       {"Cells/Quarter", measured(quarter)},
                                                       {"Cells/Total", measured(distance)}};
  co_await Seconds{2};
  co_await Press("Footer/Tuning");
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
  co_await WaitFor(New<ComponentAppeared<::TuningStats>>());
  co_await WaitFor(InputEnabled());
  // The newest row is the run just driven, marked, with the times and speed it recorded.
  auto newest = New<ObjectAppeared>("Element-TuneStatsLine(Clone)");
  co_await WaitFor(newest);
  auto* row = newest->Found()->GetComponent<UiToggle>();
  Check(row && row->IsOn(), "the run just driven is marked");
  // A missing label gives an empty text, which fails the check instead of crashing. Bold tags are
  // cut before comparing: "<b>11.234</b>" has 13 characters, of which 7 are tags, so the 6 from
  // position 3 remain.
  for (const auto& [cell, expected] : cells) {
    SceneObject* label = newest->Found()->Find(cell);
    std::string text = label && label->GetComponent<UiText>()
                           ? label->GetComponent<UiText>()->Text()
                           : std::string();
    // A column's best is set in bold.
    if (text.rfind("<b>", 0) == 0 && text.size() >= 7) text = text.substr(3, text.size() - 7);
    Check(text == expected, std::string("the driven run's ") + cell + " shows what the race " +
                                "measured, " + expected + ", not \"" + text + "\"");
  }
}

Routine UITestUpgrades::TuningTestdrive() {
  AllLevels();
  co_await OpenTuning();
  co_await WaitFor(New<ScreenAppeared<TuningScreen>>());
  co_await WaitFor(InputEnabled());
  co_await Press("Btn-TestDrive");
  co_await WaitFor(New<ComponentAppeared<::TuningTestdrive>>());
  co_await WaitFor(InputEnabled());
  // The offline world's earlier runs all took one second.
  for (const char* row : {"btn18", "btn14", "btn12", "btn1"})
    co_await WaitFor(New<LabelTextAppeared>(std::string(row) + "/Text-time", "1.000"));
  co_await TestRaceBackToStats("btn18");
  // Again on the quarter mile, in the rain.
  co_await Press("TopPanel/Button-Back");
  co_await WaitFor(New<ComponentAppeared<TuningGearboxPanel>>());
  co_await WaitFor(InputEnabled());
  co_await Press("Btn-TestDrive");
  co_await WaitFor(New<ComponentAppeared<::TuningTestdrive>>());
  co_await WaitFor(InputEnabled());
  co_await Press("WeatherToggle-Rain");
  // Checked before the race starts, because the surface is kept in the tuning manager and the run
  // is driven with whatever is selected there.
  Check(Tuning().SelectedSurface == wire::Surface::WET_ASPHALT, "the rain switch wets the track");
  co_await TestRaceBackToStats("btn14");
  // The earlier run was on the 1/8 mile, so this holds only if the second race changed the
  // selected distance.
  Check(Tuning().SelectedDistance() == wire::Distance::DISTANCE_1_4,
        "the stats follow the quarter mile");
}
