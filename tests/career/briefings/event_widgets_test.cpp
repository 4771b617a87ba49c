// The event screens' small widgets on a real canvas: reward strips, stage strips, the
// countdown, opponent cards, and the after-race tips popup driven through its keys.
#include "career/briefings/event_widgets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "career/briefings/after_race_tips_screen.h"
#include "career/briefings/opponent_view.h"
#include "career/career_tiles.h"
#include "career/class_badges.h"
#include "career/race_awards_model.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/animation/tweens.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/planimator.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CareerStageInfo.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Tier.h"

namespace {

// Has no behaviour of its own. It is the default parent for objects the tests build by hand, and
// it is passed along with each event handler they register.
class WidgetsScreen : public ScreenController {
  REFLECTED;
};
REFLECT(WidgetsScreen, ScreenController);

// A settings clock the test moves by hand.
class ClockSettings : public Settings {
 public:
  // Milliseconds, while the countdown's activation time is in seconds, so tests divide by 1000.
  // The start value is a whole second (1,000,000 s), which leaves a full 1000 ms before the second
  // changes.
  int64_t nowMs = 1'000'000'000;
  int64_t CurrentServerTime() const override { return nowMs; }
};

// Widgets are built in code and their fields wired by hand, so most tests here depend on widget
// logic rather than on a layout file. The career tile and the tips popup are the exceptions: they
// load the project's real assets.
class EventWidgetsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    // Services a test before left behind would keep routines on a runtime that is gone.
    DependencyInjector::ClearCache();
    // The base fixture has to be set up before the lines below, which place files under its root_
    // and open a screen through Ui().
    UiScreensTest::SetUp();
    // Preferences are kept in a file inside this test's own temporary folder, so values saved by
    // one test do not reach the next.
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(temp_ / "preferences.json"));
    Options::ResetForTests();
    namespace fs = std::filesystem;
    // These are links to the project's real asset folders, not copies. Tests must only read
    // through them, because a write under root_/Career would change the source tree.
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/Career", root_ / "Career");
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/GameplaySettings",
                                 root_ / "GameplaySettings");
    // Copied as a single file into the folder that also holds the layout written below. copy_file
    // throws if the target already exists, so the root must be fresh for each test.
    fs::copy_file(ui::testing::SourceDir() + "/assets/Career/Screen-AfterRaceTips.yaml",
                  root_ / "test" / "Screen-AfterRaceTips.yaml");
    // Must be written before the Open call below. File and class names pair up the same way as
    // Screen-AfterRaceTips.yaml and AfterRaceTipsScreen.
    Write("test/Screen-Widgets.yaml",
          "components:\n  UiRect: {anchor: stretch}\n  WidgetsScreen: {}\n");
    screen_ = Ui().Open<WidgetsScreen>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use screen_
    // without checking it. TearDown still runs.
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
  }
  // Creates an object with a UiRect under the given parent, or under the test screen when the
  // parent is null. The local Ptr ends with the call, so the returned raw pointer relies on the
  // parent keeping the object alive.
  SceneObject* Child(const std::string& name, SceneObject* parent = nullptr) {
    Ptr<SceneObject> o = SceneObject::Create(name, parent ? parent : screen_->GameObject());
    o->AddComponent<UiRect>();
    return o.get();
  }
  // The returned pointer does not own the component; it stays valid as long as the object it was
  // added to.
  template <class T>
  T* Add(SceneObject* o) {
    return o->AddComponent<T>().get();
  }
  UiText* Label(const std::string& name, SceneObject* parent) {
    return Add<UiText>(Child(name, parent));
  }
  // Builds awards with a fixed 1500 prize and a count of 1 for each kind given. Blueprint and
  // coupon prizes stay at their defaults, and tests that need them set them afterwards.
  static Ptr<RaceAwardsModel> Awards(std::initializer_list<wire::Consumable> kinds) {
    auto a = New<RaceAwardsModel>();
    a->RacePrize = 1500;
    a->RewardConsumables = New<Map<wire::Consumable, int32_t>>();
    for (wire::Consumable k : kinds) a->RewardConsumables->Set(k, 1);
    return a;
  }
  // The base teardown runs first, while the options and the preference store are still in place.
  void TearDown() override {
    UiScreensTest::TearDown();
    Options::ResetForTests();
    // temp_ is destroyed with the fixture, after TearDown, so the store is replaced before the
    // folder holding its file goes away.
    PlayerPrefs::Use(nullptr);
  }
  // The tips popup opened on a plain tip of this type, shown and settled.
  AfterRaceTipsScreen* OpenTip(TipType type) {
    // Returns null when the popup does not open or does not become shown. ASSERT macros need a
    // function returning void, so the check is left to the caller, which must assert on the
    // result.
    auto* tips = Ui().Open<AfterRaceTipsScreen>();
    if (!tips) return nullptr;
    // Other fields keep their defaults: no handlers are attached and no difficulty is set, so a
    // test can close the popup without counting actions.
    RaceDebriefPopupConfig config;
    config.Type = type;
    config.Title = "Tip";
    config.Message = "Message";
    config.PrimaryBtnLabel = "OK";
    tips->Init(config);
    if (!Until([&] { return tips->Shown(); })) return nullptr;
    // Being shown does not mean the opening animation is over. Without these extra frames, callers
    // could read alphas and rectangles halfway through it.
    Frames(30);
    return tips;
  }
  testing_support::TempFolder temp_;
  // Not owned here. It is assigned in SetUp and is the parent Child falls back to.
  WidgetsScreen* screen_ = nullptr;
};

// Checks three reward views against the same kind of awards model. Each decides differently
// between single icons and a combined mark, so a rule that holds for one must not be carried over
// to another.
TEST_F(EventWidgetsTest, RewardStripsShowSingleKitsOrTheAllKitsMark) {
  using C = wire::Consumable;
  // RewardsView: four kinds show single icons, five only the all-kits icon.
  SceneObject* strip = Child("Rewards");
  auto* view = Add<RewardsView>(strip);
  view->baseLayout = strip;
  view->title = Label("Title", strip);
  view->fundsObject = Child("Funds", strip);
  view->fundsText = Label("Text", view->fundsObject.get());
  view->allKitsIcon = Child("All", strip);
  view->engineIcon = Child("Engine", strip);
  view->transmissionIcon = Child("Transmission", strip);
  view->tirePrepIcon = Child("Tires", strip);
  view->nitrousIcon = Child("Nitro", strip);
  view->weightReductionIcon = Child("Weight", strip);
  view->chassisIcon = Child("Chassis", strip);
  view->blueprintIcon = Child("Blueprint", strip);
  auto four = Awards({C::ENGINE_UPGRADE_KIT, C::NITROUS_KIT, C::TIRE_PREP, C::CHASSIS_UPGRADE_KIT});
  // The blueprint is a flag outside the consumables map, so it shows its icon without adding to
  // the four kinds.
  four->HaveBlueprintPrize = true;
  view->ApplyAwards(four.get());
  EXPECT_EQ(view->fundsText->text, "1500");
  EXPECT_FALSE(view->allKitsIcon->ActiveSelf());
  EXPECT_TRUE(view->engineIcon->ActiveSelf());
  EXPECT_TRUE(view->nitrousIcon->ActiveSelf());
  EXPECT_FALSE(view->transmissionIcon->ActiveSelf());
  EXPECT_FALSE(view->chassisIcon->ActiveSelf());  // chassis has no single icon in this strip
  EXPECT_TRUE(view->blueprintIcon->ActiveSelf());
  // Chip tuning has no icon wired above, yet it brings the number of kinds to five. The switch
  // follows the kinds in the map, not the icons that could be shown.
  auto five = Awards({C::ENGINE_UPGRADE_KIT, C::NITROUS_KIT, C::TIRE_PREP, C::CHASSIS_UPGRADE_KIT,
                      C::CHIP_TUNING});
  view->ApplyAwards(five.get());
  EXPECT_TRUE(view->allKitsIcon->ActiveSelf());
  EXPECT_FALSE(view->engineIcon->ActiveSelf());
  // The view still shows the five-kind state here, so this proves that null awards clear earlier
  // content rather than leaving it.
  view->ApplyAwards(nullptr);
  EXPECT_FALSE(view->fundsObject->ActiveSelf());
  EXPECT_FALSE(view->allKitsIcon->ActiveSelf());

  // RaceAwardsView: the all-consumables object needs all five named kinds.
  SceneObject* old = Child("Old");
  auto* awardsView = Add<RaceAwardsView>(old);
  // Iterates over the addresses of the fields so that each can be assigned. The children share one
  // name, which does no harm because the view is given the objects directly.
  for (auto* field :
       {&awardsView->funds, &awardsView->transmission, &awardsView->engine, &awardsView->weight,
        &awardsView->nitro, &awardsView->tires, &awardsView->allConsumables, &awardsView->blueprint,
        &awardsView->coupon, &awardsView->teamPoints})
    *field = Child("Part", old);
  auto fourNamed = Awards({C::TRANSMISSION_UPGRADE_KIT, C::ENGINE_UPGRADE_KIT,
                           C::WEIGHT_REDUCTION_KIT, C::NITROUS_KIT});
  awardsView->UpdateAwards(fourNamed.get());
  EXPECT_FALSE(awardsView->allConsumables->ActiveSelf());
  EXPECT_TRUE(awardsView->weight->ActiveSelf());
  EXPECT_FALSE(awardsView->tires->ActiveSelf());
  EXPECT_FALSE(awardsView->coupon->ActiveSelf());
  // Tire prep is the fifth named kind. The same view is updated again, so the single icons shown a
  // moment ago must also be switched off.
  fourNamed->RewardConsumables->Set(C::TIRE_PREP, 2);
  fourNamed->CustomizationCouponsPrize = 1;
  awardsView->UpdateAwards(fourNamed.get());
  EXPECT_TRUE(awardsView->allConsumables->ActiveSelf());
  EXPECT_FALSE(awardsView->weight->ActiveSelf());
  EXPECT_TRUE(awardsView->coupon->ActiveSelf());

  // NewRewardsView: one item per kind with an icon, no counts; applying awards again (a
  // briefing filled again after a second preparation) shows those awards alone.
  SceneObject* gameplay = Child("Gameplay");
  auto* newView = Add<NewRewardsView>(gameplay);
  newView->itemsParent = Child("Items", gameplay);
  newView->fundsText = Label("Funds", gameplay);
  newView->blueprintIcon = Child("Blueprint", gameplay);
  SceneObject* item = Child("Item", gameplay);
  auto* itemView = Add<EventItemView>(item);
  itemView->icon = Add<UiPicture>(item);
  itemView->countText = Label("Count", item);
  // The template is hidden so that it does not appear as an item itself. It sits beside Items
  // rather than inside it, so ChildCount below counts just the items made from it.
  item->SetActive(false);
  newView->itemTemplate = item;
  auto two = Awards({C::ENGINE_UPGRADE_KIT, C::NITROUS_KIT});
  newView->ApplyAwards(two.get());
  ASSERT_EQ(newView->itemsParent->ChildCount(), 2);
  auto* first = newView->itemsParent->Children()[0]->GetComponent<EventItemView>();
  EXPECT_EQ(first->icon->Picture(), "sprites/Main/Consumable-ENGINE_UPGRADE_KIT");
  EXPECT_FALSE(first->countText->GameObject()->ActiveSelf());
  // If items were appended instead of replaced, the count would now be 4.
  newView->ApplyAwards(two.get());
  EXPECT_EQ(newView->itemsParent->ChildCount(), 2);
  // The temporary awards live until the end of this statement, long enough for the call. The first
  // item is looked up afresh below, since the earlier pointer belongs to the previous fill.
  newView->ApplyAwards(Awards({C::TIRE_PREP}).get());
  ASSERT_EQ(newView->itemsParent->ChildCount(), 1);
  EXPECT_EQ(newView->itemsParent->Children()[0]->GetComponent<EventItemView>()->icon->Picture(),
            "sprites/Main/Consumable-TIRE_PREP");
  // Called directly on the template's own view with a count of 3. The count label appears here,
  // whereas the strip's items keep theirs hidden.
  itemView->Init("x", 3);
  EXPECT_TRUE(itemView->countText->GameObject()->ActiveSelf());
  EXPECT_EQ(itemView->countText->text, "3");
}

TEST_F(EventWidgetsTest, StagesProgressAndTheCountdown) {
  SceneObject* strip = Child("Stages");
  auto* stages = Add<EventStages>(strip);
  stages->stageText = Label("Text", strip);
  for (int i = 0; i < 5; ++i) {
    SceneObject* s = Child("Stage-" + std::to_string(i), strip);
    auto* stage = Add<EventStage>(s);
    stage->icon = Add<UiPicture>(s);
    // Stages are given as paths relative to the strip. These are direct children, so the name
    // alone is enough; the bars below need the "Bars/" prefix because they sit one level deeper.
    stages->stagePaths.push_back(s->Name());
  }
  // With 2 of 5, stages 0 and 1 take the enabled colour and stages 2 to 4 the disabled one.
  stages->UpdateStages(2, 5);
  EXPECT_EQ(stages->stageText->text, Localize("labelUnChallRaceCounter") + " 2/5");
  for (int i = 0; i < 5; ++i) {
    const auto& s = stages->stages()[static_cast<size_t>(i)];
    EXPECT_EQ(s->icon->Color().rgba, (i < 2 ? s->enableColor : s->disableColor).rgba) << i;
  }

  SceneObject* bars = Child("Progress");
  auto* progress = Add<StageProgressView>(bars);
  SceneObject* row = Child("Bars", bars);
  for (int i = 0; i < 5; ++i) {
    SceneObject* b = Child("Bar-" + std::to_string(i), row);
    Add<UiPicture>(b);
    // Both path lists name the same object because each bar carries its own picture. Hiding the
    // object removes the bar, while disabling its picture leaves it unfilled.
    progress->barPaths.push_back("Bars/" + b->Name());
    progress->barSpritePaths.push_back("Bars/" + b->Name());
  }
  // Three stages at index 0: three of the five bars stay active, and one is filled, so the stage
  // at the given index counts as filled.
  progress->Init("Stage", 3, 0);
  int shown = 0, filled = 0;
  for (const auto& b : row->Children()) {
    shown += b->ActiveSelf();
    // A picture counts as filled only when its bar is active too, so an enabled picture on a
    // hidden bar does not distort the total.
    filled += b->ActiveSelf() && b->GetComponent<UiPicture>()->Enabled();
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(filled, 1);

  // The countdown redraws once a server second and ends once.
  auto clock = New<ClockSettings>();
  auto model = New<GameEventModel>();
  // The clock reads 1,000,000 s, so activation is at 1,000,002 s and two seconds remain.
  model->NextActivationTime = clock->nowMs / 1000 + 2;
  SceneObject* t = Child("Timer");
  auto* timer = Add<EventTimer>(t);
  timer->timerText = Label("Text", t);
  int ended = 0;
  timer->Ended += {screen_, [&ended] { ++ended; }};
  timer->Init(clock.get(), model.get());
  Frame();
  const std::string first = timer->timerText->text;
  EXPECT_FALSE(first.empty());
  // A marker text: any redraw would overwrite it, so finding it unchanged after a frame proves
  // that nothing was drawn.
  timer->timerText->SetText("stale");
  Frame();  // the same second: nothing is redrawn
  EXPECT_EQ(timer->timerText->text, "stale");
  // Moves the clock exactly to the activation time, so the timer must end at zero remaining, not
  // one second past it. Two frames are run to show that the end is raised once and not on each
  // update.
  clock->nowMs += 2000;
  Frames(2);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(timer->TimerEnded());
  clock->nowMs += 5000;
  timer->Init(clock.get(), model.get());  // a later Init does not restart an ended timer
  Frames(2);
  EXPECT_EQ(ended, 1);
  // Without a next activation the timer ends at its first update.
  SceneObject* t2 = Child("Timer2");
  // No text label is wired, so this timer has to reach its end without one.
  auto* bare = Add<EventTimer>(t2);
  bare->Init(clock.get(), New<GameEventModel>().get());
  Frame();
  EXPECT_TRUE(bare->TimerEnded());
}

TEST_F(EventWidgetsTest, OpponentCardsFillWhatTheLayoutHas) {
  auto record = New<wire::Car>();
  record->SetId(12);
  record->SetBrandId(2);
  record->SetModel("Vyrex GT 500");
  record->SetModelShort("Vyrex GT");
  record->SetCls(wire::CarClass::SUPERCAR);
  record->SetTier(wire::Tier::PRO);
  // The view is given just a car id, so the car must be in the catalogue before Init runs. Id 12
  // here matches the opponent's CarId below.
  DependencyInjector::Resolve<Settings>()->Cars()->AddCar(New<Cars::Car>(record));

  SceneObject* card = Child("Card");
  auto* view = Add<OpponentView>(card);
  view->nameText = Label("Name", card);
  view->carBrandText = Label("Brand", card);
  view->rankText = Label("Rank", card);
  view->ladderRatingText = Label("Place", card);
  view->ladderTimeText = Label("Time", card);
  view->teamLogo = Add<UiPicture>(Child("Logo", card));
  view->flag = Add<UiPicture>(Child("Flag", card));
  // The class badge is a plate with a child that must be called "Label", the name under which its
  // text is looked up below.
  SceneObject* badge = Child("Class", card);
  Add<UiPlate>(badge);
  Label("Label", badge);
  view->classIcon = badge;

  auto model = New<GameEventOpponentModel>();
  model->Name = "Vex_77";
  model->CarId = 12;
  model->PotentialRank = 450;
  model->ClanLogo = "logo3";
  model->RatingLadderPosition = 1;  // the server's rank 0
  // 12340 ms is 12.34 s.
  model->RatingLadderTimeMs = 12340;
  view->Init(model.get());
  EXPECT_EQ(view->nameText->text, "Vex_77");
  EXPECT_EQ(view->carBrandText->text, "Vyrex");
  EXPECT_EQ(model->CarBrand, "Vyrex");  // written back into the card
  ASSERT_TRUE(model->CarClassTier);
  EXPECT_EQ(model->CarClassTier->CarClass(), wire::CarClass::SUPERCAR);
  EXPECT_EQ(badge->Find("Label")->GetComponent<UiText>()->text,
            ClassBadges::Letter(wire::CarClass::SUPERCAR));
  EXPECT_EQ(view->rankText->text, "^450");
  EXPECT_EQ(view->ladderRatingText->text, "#1");
  // rfind with position 0 tests for a prefix, so whatever follows the seconds and hundredths is
  // left open.
  EXPECT_EQ(view->ladderTimeText->text.rfind("12.34", 0), 0u);
  EXPECT_TRUE(view->teamLogo->GameObject()->ActiveSelf());
  EXPECT_EQ(view->teamLogo->Picture(), "sprites/Main/Clanlogo3");

  // A bare number is read as well as one behind a word; no digits hide the logo.
  EXPECT_EQ(OpponentModelFiller::DigitsOf("12"), 12);
  EXPECT_EQ(OpponentModelFiller::DigitsOf("logo12"), 12);
  EXPECT_EQ(OpponentModelFiller::DigitsOf("logo"), std::nullopt);
  // A non-empty logo name without digits yields no number, so the logo object is hidden rather
  // than given a picture that does not exist.
  model->ClanLogo = "none";
  // -1 stands for no ladder result, and both texts then show the localized "no records" label
  // instead of a number.
  model->RatingLadderPosition = model->RatingLadderTimeMs = -1;
  model->RatingLadderTimeMs = -1;
  view->Init(model.get());
  EXPECT_FALSE(view->teamLogo->GameObject()->ActiveSelf());
  EXPECT_EQ(view->ladderRatingText->text, Localize("labelNoRecords"));
  EXPECT_EQ(view->ladderTimeText->text, Localize("labelNoRecords"));
  view->Init(nullptr);  // nothing changes
  EXPECT_EQ(view->nameText->text, "Vex_77");

  // A null opponent still gives a usable card with a placeholder name and a default class, so
  // callers need no null check on the result.
  auto empty = OpponentModelFiller::FillEmptyShortOpponentGame(nullptr);
  EXPECT_EQ(empty->Name, "--");
  EXPECT_EQ(empty->CarClassTier->CarClass(), wire::CarClass::COMPACT_SPORTS);
  auto carOnly = OpponentModelFiller::FillCarModel(12);
  // The full model name is used, not the short "Vyrex GT" also set on the record.
  EXPECT_EQ(carOnly->CarName, "Vyrex GT 500");
  EXPECT_EQ(carOnly->BrandIcon, "sprites/Brands/Vyrex");
  EXPECT_TRUE(carOnly->Name.empty());
  // An id missing from the catalogue gives null, unlike the empty opponent above, so callers must
  // check this result.
  EXPECT_EQ(OpponentModelFiller::FillCarModel(999), nullptr);
}

TEST_F(EventWidgetsTest, ACareerStageShowsThePrizeCarItPays) {
  auto record = New<wire::Car>();
  record->SetId(21);
  record->SetBrandId(3);
  record->SetModel("Brekker Rally");
  record->SetCls(wire::CarClass::STREET_RACER);
  record->SetTier(wire::Tier::STREET);
  // The prize carries just the car's id; the name and brand the tile shows are found through this
  // catalogue entry, so it must be added before InitRewards.
  DependencyInjector::Resolve<Settings>()->Cars()->AddCar(New<Cars::Car>(record));
  // This is the project's real tile layout, reached through the linked Career folder. The object
  // paths used below must match it.
  Ptr<Template> tileTemplate = Resources::LoadTemplate("Career/Element-Career-StageTile");
  ASSERT_TRUE(tileTemplate);
  Ptr<SceneObject> made = tileTemplate->Instantiate(screen_->GameObject());
  auto* tile = made->GetComponent<CareerStageTile>();
  ASSERT_NE(tile, nullptr);
  auto stage = New<wire::CareerStageInfo>();
  auto award = New<wire::Prize>();
  award->SetFunds(5000);
  auto car = New<wire::PrizeCar>();
  car->SetCarId(21);
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  cars->Add(car);
  award->SetPrizeCars(cars);
  stage->SetStageAward(award);
  tile->InitRewards(stage, 0);
  SceneObject* prize = made->Find("Reward/PrizeCar");
  EXPECT_TRUE(prize->ActiveSelf());
  EXPECT_EQ(prize->Find("Car")->GetComponent<UiText>()->text, "Brekker Rally");
  EXPECT_EQ(prize->Find("Brand")->GetComponent<UiPicture>()->Picture(), "sprites/Brands/Brekker");
  // A stage that pays money only shows no car.
  award->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
  tile->InitRewards(stage, 0);
  EXPECT_FALSE(prize->ActiveSelf());
}

TEST_F(EventWidgetsTest, TipsPopupRunsTheChosenActionAfterClosing) {
  // One row per difficulty, with the expected label key and text colour. Colours are packed as
  // red, green, blue, alpha, so 0x00FF00FF is opaque green.
  struct Case {
    wire::OpponentComplexity complexity;
    const char* text;
    uint32_t colour;
  } cases[] = {{wire::OpponentComplexity::EASY, "labelEasy", 0x00FF00FF},
               {wire::OpponentComplexity::HARD, "labelHard", 0xFF0000FF},
               {wire::OpponentComplexity::IMPOSSIBLE, "labelNormal", 0xFFEB04FF}};
  for (const Case& c : cases) {
    auto* tips = Ui().Open<AfterRaceTipsScreen>();
    ASSERT_NE(tips, nullptr);
    // The handlers capture these counters by reference, so the popup must be closed before the
    // loop body ends. The wait further down ensures that.
    int primary = 0, additional = 0;
    RaceDebriefPopupConfig config;
    config.Type = TipType::UpgradeCar;
    config.Title = Localize("labelTipUpgradeCarTitle");
    config.Message = Localize("labelTipUpgradeCarMessage");
    config.PrimaryBtnLabel = "Upgrade";
    config.PlayerCarRank = 300;
    config.OpponentCarRank = 420;
    config.OpponentComplexity = c.complexity;
    config.ShowAdditionalButton = false;
    config.OnPrimaryButtonPressed += {screen_, [&primary] { ++primary; }};
    config.OnAdditionalButtonPressed += {screen_, [&additional] { ++additional; }};
    tips->Init(config);
    EXPECT_EQ(tips->difficultyText->text, Localize(c.text));
    EXPECT_EQ(tips->difficultyText->Color().rgba, c.colour);
    EXPECT_FALSE(tips->additionalButtonGO->ActiveSelf());
    ASSERT_TRUE(Until([&] { return tips->Shown(); }));
    // The rank counts up from the player's car to the opponent's.
    Frames(90);
    EXPECT_EQ(tips->footerCountUp->Shown(), "420");
    // The last case closes with the primary button and the other two with the back key, so both
    // ways out are covered. The saved image is for viewing and is not compared with anything.
    if (c.complexity == wire::OpponentComplexity::IMPOSSIBLE) {
      ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_after_race_tips.png");
      Click(tips->primaryButton->GameObject());
    } else {
      Escape();  // back runs the second action, even with its button hidden
    }
    // The counters are read after the popup is gone and two more frames have run, because the
    // chosen action is run after closing.
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AfterRaceTipsScreen>(); }));
    Frames(2);
    const bool byButton = c.complexity == wire::OpponentComplexity::IMPOSSIBLE;
    // Each way of closing must run its own action exactly once and leave the other at zero.
    EXPECT_EQ(primary, byButton ? 1 : 0);
    EXPECT_EQ(additional, byButton ? 0 : 1);
  }
}

// Only the upgrade tip is given the rival's difficulty (the launch and shifting tips carry
// none), so only its page shows the difficulty line.
TEST_F(EventWidgetsTest, TipsPopupShowsTheRivalsDifficultyOnlyOnTheUpgradeTip) {
  for (TipType type : {TipType::UpgradeCar, TipType::ShiftTime, TipType::StartTime}) {
    AfterRaceTipsScreen* tips = OpenTip(type);
    ASSERT_NE(tips, nullptr);
    // What the canvas draws the rival's difficulty with, its caption beside it.
    for (const char* path : {"Panel/Difficulty/Caption", "Panel/Difficulty/Value"}) {
      // The line is looked up for every tip and its final alpha compared, so the object must exist
      // on all three pages even where it is not drawn.
      auto* line = tips->GameObject()->Find(path)->GetComponent<UiRect>();
      EXPECT_FLOAT_EQ(line->FinalAlpha(), type == TipType::UpgradeCar ? 1.0f : 0.0f)
          << EnumName(type) << " tip, " << path;
    }
    // The tip's name is a popup title: in the titles' type, led by their twin stripe.
    UiText* title = tips->headerText.get();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->type, "title") << EnumName(type);
    SceneObject* stripe = title->GameObject()->Parent()->Find("Stripe");
    ASSERT_TRUE(stripe && stripe->ActiveInHierarchy()) << EnumName(type);
    // The stripe's right edge must lie left of the title's left edge, so the two may not even
    // touch.
    EXPECT_LT(stripe->GetComponent<UiRect>()->WorldRect().x1,
              title->GameObject()->GetComponent<UiRect>()->WorldRect().x0);
    Escape();
    // Waits until the popup is really gone, so the next Open in the loop does not meet the
    // previous tip.
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AfterRaceTipsScreen>(); }));
  }
}

// Each tip's picture fills its band between the title and the message: the start lights of the
// launch tip too, not a small strip in the middle of an empty panel.
TEST_F(EventWidgetsTest, TipsPopupsPictureFillsItsBand) {
  const std::pair<TipType, const char*> pictures[] = {
      {TipType::UpgradeCar, "Panel/Tip-UpgradeCar/Car"},
      {TipType::ShiftTime, "Panel/Tip-ShiftTime/Icon"},
      {TipType::StartTime, "Panel/Tip-StartTime/Lights"}};
  for (const auto& [type, path] : pictures) {
    AfterRaceTipsScreen* tips = OpenTip(type);
    ASSERT_NE(tips, nullptr);
    // Brings the layout up to date before the world rectangles are read, so the comparison does
    // not use old positions.
    Ui().Canvas()->Rebuild();
    if (type == TipType::StartTime)
      ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_after_race_tip_start.png");
    SceneObject* picture = tips->GameObject()->Find(path);
    ASSERT_NE(picture, nullptr) << path;
    // The band is the picture's parent object. A layout that puts another object between them
    // would change what is measured here.
    const ui::Rect band = picture->Parent()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect drawn = picture->GetComponent<UiRect>()->WorldRect();
    // The picture must take at least 60% of the band's height: in a band 200 high it has to be 120
    // or more. The centre check below catches one that is large enough but placed outside the
    // band.
    EXPECT_GE(drawn.Size().y, band.Size().y * 0.6f) << EnumName(type) << " tip's picture";
    EXPECT_TRUE(band.Contains(drawn.Center())) << EnumName(type);
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AfterRaceTipsScreen>(); }));
  }
}

}  // namespace
