/*
 * Drives the career screen: a row of stages that folds away to show the races of a tapped stage
 * and unfolds again when the race list closes. The screen class turns the profile's career and the
 * session's record of the last race into tiles, while the skeleton class moves, fades and snaps
 * them. What passes between the two is an AnimationControls object, which names the race tile just
 * won and the one due next. The skeleton's sequences are routines that wait for callbacks with an
 * input lock held; chainLocks_ lists those locks so that disabling the screen can release them.
 * Snaps and the header's flight advance in Update, and their callbacks let the waiting routines go
 * on.
 */
#include "career/career_screen.h"

#include "career/career_race_loader.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/optional_reference.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "career/class_badges.h"
#include "cars/car_class_level_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/race_career.h"
#include "services/analytics/funnel_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/shop_scroll_manager.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorials_manager.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/CarClassTier.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/Config.h"
#include "wire/GoodPopupPlacement.h"

REFLECT(CareerScreenSkeleton, Component, FIELD(screenShowAnimation), FIELD(contentShowAnimation),
        FIELD(StageList), FIELD(RaceList), FIELD(stageListPlanimator), FIELD(raceListPlanimator),
        FIELD(StagePlaceholderTargetPos), FIELD(FooterRoot), OPTIONAL(RaceTileSeparator),
        FIELD(RaceHeaderTxt), FIELD(wholeScreenMoveTime), FIELD(stageEndAnimation));

// Fills the struct from a map of named seconds. A bad entry does not end the loop, so one pass
// reports the errors of the whole map and still stores the good values; a key left out keeps the
// value the struct came with.
bool CareerScreenSkeleton::StageEndParams::ParseData(const DataNode& node, StageEndParams& out,
                                                     ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node,
              "seconds expected: {DelayBeforeRaceComplete, DelayBeforeListHide, "
              "DelayBeforeStageEnd}");
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    // The key picks the address the number is written to, and null stands for a key that is not
    // one of the three.
    float* target = entry.key == "DelayBeforeRaceComplete" ? &out.DelayBeforeRaceComplete
                    : entry.key == "DelayBeforeListHide"   ? &out.DelayBeforeListHide
                    : entry.key == "DelayBeforeStageEnd"   ? &out.DelayBeforeStageEnd
                                                           : nullptr;
    if (!target) {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
      continue;
    }
    // Parse stands to the left of && so that it also runs after an earlier failure; with ok first,
    // the short circuit would skip the remaining values and their errors.
    ok = FieldTraits<float>::Parse(entry.value, *target, ctx) && ok;
  }
  return ok;
}
REFLECT(CareerScreen, ScreenController, FIELD(screenSkeleton), FIELD(bossRaceTile),
        FIELD(showingRacesAnimationEnded));
REFLECT(ClassRestrictionFooter, Component, FIELD(messageStart), FIELD(messageEnd),
        FIELD(classSpritePrefab));

namespace {

// Sets the pace of a glide rather than its length: Update covers dt / 0.25 * 3 of the remaining
// way in a frame.
constexpr float kSnapSeconds = 0.25f;

// Fires done at once when the state cannot be played, because the routines wait for it with the
// input locked: a missing or inactive animator would otherwise leave them waiting. The callback
// can therefore run before PlayList returns.
void PlayList(Planimator* p, const char* state, Callback<> done) {
  if (p && p->ContainsState(state) && p->GameObject()->ActiveInHierarchy()) {
    p->Play(state, std::move(done));
  } else {
    done.Fire();
  }
}

// Puts the animator at a point of the state without playing it. An inactive animator is passed
// over, so call this while its object is still switched on.
void SampleList(Planimator* p, const char* state, float at) {
  if (p && p->ContainsState(state) && p->GameObject()->ActiveInHierarchy()) p->Sample01(state, at);
}

UiRect* RectOf(SceneObject* o) {
  return o ? o->GetComponent<UiRect>() : nullptr;
}

// Climbs the parents until it meets the given one. An object counts as below itself, and a null
// child gives false.
bool IsBelow(SceneObject* child, SceneObject* parent) {
  for (SceneObject* o = child; o; o = o->Parent()) {
    if (o == parent) return true;
  }
  return false;
}

// Null when the settings, the profile or its session is missing, so callers test the result before
// using it.
Ptr<Session> SessionOf(const Settings* settings) {
  return settings && settings->Profile() ? settings->Profile()->Session : nullptr;
}

}  // namespace

// --- skeleton: lists ------------------------------------------------------------------------

SceneObject* CareerScreenSkeleton::ContentRoot(UiScrollRect* list) {
  // One null result covers both a missing list and a list without content, which lets the callers
  // guard with a single test.
  if (!list || !list->content) return nullptr;
  return list->content->GameObject();
}

void CareerScreenSkeleton::ClearList(UiScrollRect* list) {
  SceneObject* root = ContentRoot(list);
  if (!root) return;
  // The children are copied with their references held, so the loop does not depend on what
  // Destroy does to the root's own list.
  std::vector<Ptr<SceneObject>> children(root->Children().begin(), root->Children().end());
  for (const Ptr<SceneObject>& c : children) {
    // The boss tile belongs to the layout and serves every stage's race list: it is known by its
    // tag, since a filled list names it after its place in the row.
    if (c->GetComponent<CareerRaceTile>() && c->Tag() == "BossRaceTile") continue;
    Destroy(c.get());
  }
}

namespace {
// Declared ahead because Align needs it before the definition further down; both unnamed
// namespaces of the file are the same one.
float ViewWidth(UiScrollRect* list);
}  // namespace

// Sizes the content to the items that take part in its layout, which ClampContent later relies on
// for the scroll range. Three items 200 wide with a gap of 10 and a padding of 20 at both ends
// give 40 + 200 + 210 + 210 = 660. Call it after tiles are added and before a snap.
void CareerScreenSkeleton::Align(UiScrollRect* list, bool endsReachMiddle) {
  SceneObject* root = ContentRoot(list);
  UiRect* content = RectOf(root);
  if (!content) return;
  std::vector<UiRect*> items;
  for (const Ptr<SceneObject>& child : root->Children()) {
    SceneObject* c = child.get();
    UiRect* r = RectOf(c);
    // ItemSpan skips the same children by the same test. The two have to agree, or snap targets
    // would drift away from where the items stand.
    if (r && c->ActiveSelf() && !r->ignore_layout) items.push_back(r);
  }
  float gap = 0, padLeft = 0, padRight = 0;
  if (auto* layout = root->GetComponent<UiLayout>()) {
    // A list that snaps its due item to its middle, the first and the last too: its ends reach
    // past them by half the window less half an item, and never less than the layout's own.
    std::optional<glm::vec2>& ends = list == StageList.get() ? stageListEnds_ : raceListEnds_;
    // The first call keeps the layout's own padding, and later calls start from that again, so the
    // widening below does not add up from one call to the next.
    if (!ends) ends = glm::vec2(layout->padding.x, layout->padding.z);
    layout->padding.x = ends->x;
    layout->padding.z = ends->y;
    if (endsReachMiddle && !items.empty()) {
      // With a window 1000 wide and a first item 300 wide, the left padding becomes 500 - 150 =
      // 350, which puts that item in the middle at scroll 0. A layout padding of 400 would stay
      // 400.
      const float half = ViewWidth(list) / 2;
      layout->padding.x = std::max(ends->x, half - items.front()->size.x / 2);
      layout->padding.z = std::max(ends->y, half - items.back()->size.x / 2);
    }
    gap = layout->gap;
    padLeft = layout->padding.x;
    padRight = layout->padding.z;
  }
  float width = padLeft + padRight;
  // Gaps lie between items, so the first one adds none.
  for (size_t i = 0; i < items.size(); ++i) width += items[i]->size.x + (i > 0 ? gap : 0);
  content->SetSize({width, content->size.y});
  content->MarkLayoutDirty();
}

namespace {

// The item's centre and width along the content, from the content's own start.
bool ItemSpan(SceneObject* root, SceneObject* item, float& start, float& width) {
  // Adds up widths and gaps until the item is reached, so start ends up as its leading edge;
  // SnapToCenter adds half the width itself. With padding 20, items of 200 and a gap of 10, the
  // third item starts at 20 + 210 + 210 = 440. When the item is not a direct child in the layout,
  // the result is false and the outputs stay untouched.
  float gap = 0, x = 0;
  if (auto* layout = root->GetComponent<UiLayout>()) {
    gap = layout->gap;
    x = layout->padding.x;
  }
  for (const Ptr<SceneObject>& child : root->Children()) {
    SceneObject* c = child.get();
    UiRect* r = RectOf(c);
    if (!r || !c->ActiveSelf() || r->ignore_layout) continue;
    if (c == item) {
      start = x;
      width = r->size.x;
      return true;
    }
    x += r->size.x + gap;
  }
  return false;
}

// Prefers the laid-out rectangle and falls back on the set size while that is still empty. The
// list must not be null here; callers have been through ContentRoot first.
float ViewWidth(UiScrollRect* list) {
  UiRect* view = RectOf(list->GameObject());
  if (!view) return 0;
  float w = view->LocalRect().Size().x;
  return w > 0 ? w : view->size.x;
}

// The content's x runs from 0 at the start down to minus what does not fit in the window. Content
// 1500 wide in a window of 1000 gives a range of 500, so 120 becomes 0 and -700 becomes -500.
// Content narrower than the window stays at 0.
float ClampContent(UiScrollRect* list, float x) {
  UiRect* content = list->content.get();
  float range = std::max(0.0f, content->size.x - ViewWidth(list));
  return std::clamp(x, -range, 0.0f);
}

}  // namespace

// Calls done at once when the item is not in the list or the move is not animated. An animated
// snap calls back from Update on arrival, or from StopSnaps when another snap takes its place.
void CareerScreenSkeleton::SnapToCenter(UiScrollRect* list, SceneObject* item, bool animated,
                                        Callback<> done) {
  SceneObject* root = ContentRoot(list);
  float start = 0, width = 0;
  if (!root || !item || !ItemSpan(root, item, start, width)) {
    done.Fire();
    return;
  }
  // The shift that brings the item's middle to the window's middle: a window of 1000 and an item
  // of 200 starting at 440 give 500 - 540 = -40. Near the ends the clamp wins and the item stays
  // off centre.
  float target = ClampContent(list, ViewWidth(list) / 2 - (start + width / 2));
  // An earlier glide has to go even when this snap is immediate, or Update would pull the content
  // back towards the old target.
  StopSnaps(list);
  if (!animated) {
    list->content->SetPos({target, list->content->pos.y});
    done.Fire();
    return;
  }
  snaps_.push_back({list, target, std::move(done)});
}

// Brings the item to where the first one rests, just after the padding: an item starting at 440
// with a padding of 20 gives -420, and the first item gives 0. There is no callback, so a chain
// cannot wait on this one.
void CareerScreenSkeleton::SnapToMinBound(UiScrollRect* list, SceneObject* item, bool animated) {
  SceneObject* root = ContentRoot(list);
  float start = 0, width = 0;
  if (!root || !item || !ItemSpan(root, item, start, width)) return;
  float pad = 0;
  if (auto* layout = root->GetComponent<UiLayout>()) pad = layout->padding.x;
  float target = ClampContent(list, pad - start);
  StopSnaps(list);
  if (animated) {
    snaps_.push_back({list, target, {}});
  } else {
    list->content->SetPos({target, list->content->pos.y});
  }
}

// A list takes one snap at a time: glides that pulled one list towards different places would
// settle between them and never end. The one it replaces calls back at once, so that a chain
// waiting on it goes on.
void CareerScreenSkeleton::StopSnaps(UiScrollRect* list) {
  // The callbacks are gathered first and fired once erase_if is done, since a callback may start
  // another snap and so change snaps_ in the middle of the erasing.
  std::vector<Callback<>> replaced;
  std::erase_if(snaps_, [list, &replaced](Snap& s) {
    if (s.list.get() != list) return false;
    replaced.push_back(std::move(s.done));
    return true;
  });
  for (Callback<>& done : replaced) done.Fire();
}

// Zero is the start of the range that ClampContent allows. A running glide is stopped too, or it
// would carry the content away again.
void CareerScreenSkeleton::SnapContentToMin(UiScrollRect* list) {
  StopSnaps(list);
  if (list && list->content) list->content->SetPos({0, list->content->pos.y});
}

// --- skeleton: life cycle -------------------------------------------------------------------

Ptr<InputLock> CareerScreenSkeleton::LockForChain() {
  // Locks already released are dropped here, not at their release. The caller keeps the returned
  // lock and hands it to ReleaseChainLock when its chain ends.
  std::erase_if(chainLocks_, [](const Ptr<InputLock>& l) { return !l || !l->IsValid(); });
  Ptr<InputLock> lock = uiManager->LockInput();
  chainLocks_.push_back(lock);
  return lock;
}

// The validity test lets a lock be released twice: OnDisable may have released it before the chain
// gets to its own release.
void CareerScreenSkeleton::ReleaseChainLock(const Ptr<InputLock>& lock) {
  if (lock && lock->IsValid()) lock->Unlock();
}

void CareerScreenSkeleton::ReleaseChainLocks() {
  for (const Ptr<InputLock>& lock : chainLocks_) ReleaseChainLock(lock);
  chainLocks_.clear();
}

void CareerScreenSkeleton::OnDisable() {
  // A covered screen's chains stop with its routines, and their locks would hold the input from
  // the screen on top for good: they go with the chains.
  ReleaseChainLocks();
  // A step is set while the stage list folds or the race list opens. Its routine stops with the
  // screen, so the stop is noted for OnEnable to start the step afresh.
  if (openingStep_) openingStopped_ = true;
}

// Runs the interrupted step from its beginning, not from the wait where it stopped: the saved
// callback starts a new routine with a new lock.
void CareerScreenSkeleton::OnEnable() {
  if (!openingStopped_) return;
  openingStopped_ = false;
  StartRoutine(RestartOpeningStep());
}

// Saves the step before firing it, so that a disable while its routine runs finds something to
// restart. EndOpeningStep has to follow when the step is finished, or a later enable would play it
// again.
void CareerScreenSkeleton::StartOpeningStep(Callback<> step) {
  openingStep_ = step;
  openingStopped_ = false;
  step.Fire();
}

void CareerScreenSkeleton::EndOpeningStep() {
  openingStep_ = {};
  openingStopped_ = false;
}

Routine CareerScreenSkeleton::RestartOpeningStep() {
  // The screen's children, its lists' animators among them, are enabled once this frame ends.
  co_await NextFrame{};
  // Read after the wait, so that a step ended during that frame, as HideRaceList does, is not
  // started again.
  Callback<> step = openingStep_;
  step.Fire();
}

void CareerScreenSkeleton::OnDestroy() {
  ReleaseChainLocks();
}

void CareerScreenSkeleton::Awake() {
  DependencyInjector::InjectObject(*this);
  // Tiles the layout already holds go before LoadContent fills the lists, or they would stand
  // among the new ones and be counted by Align and ItemSpan.
  ClearList(StageList.get());
  ClearList(RaceList.get());
  TransformExtensions::DestroyEachChild(FooterRoot.get());
  if (SceneObject* separator = RaceTileSeparator.get()) separator->SetActive(false);
}

void CareerScreenSkeleton::Start() {
  // The lists' animators are awake by now.
  if (!isRacesListOpened_) SampleList(raceListPlanimator.get(), "hide", 1);
}

// Works in two halves on pendingBackFrame_, which holds the frame number of a kept press, or -1
// for none. The first half records a press made under this screen's own locks; the second replays
// it once those are gone and input is on.
void CareerScreenSkeleton::KeepBackPress() {
  UIManager* ui = uiManager.get();
  Runtime* runtime = Runtime::Current();
  if (!ui || !runtime) return;
  // Released locks leave the list here, because the count is compared below with the number of
  // locks the manager holds.
  std::erase_if(chainLocks_, [](const Ptr<InputLock>& l) { return !l || !l->IsValid(); });
  auto* screen = GameObject()->GetComponentInParent<ScreenController>();
  bool front = screen && screen == ui->ActiveScreen();
  // The screen manager drops the back key while input is locked. When the lock is only this
  // screen's own animation (the race list showing, a won race ticking over), the press is kept:
  // the player who pressed Escape as the race list came up gets the stage list, not nothing.
  CanvasInputModule* input = ui->InputModule();
  // Equal counts mean that no one else holds the input. With one chain lock and a manager's count
  // of 1 the press is kept; with a count of 2 another lock is in play and the press is left to be
  // dropped.
  if (!chainLocks_.empty() && chainLocks_.size() == ui->InputLockCount() && front && input &&
      input->BackReleased()) {
    pendingBackFrame_ = runtime->FrameCount();
  }
  if (pendingBackFrame_ < 0 || !chainLocks_.empty() || !ui->IsInputEnabled()) return;
  int64_t pressed = pendingBackFrame_;
  // Cleared before the tests below, so a press they turn away is gone for good and cannot act much
  // later.
  pendingBackFrame_ = -1;
  // A press the screen has handled meanwhile (the lock went in the same frame) counts once.
  if (handledBackFrame_ >= pressed || !front || !screen->Shown()) return;
  // With an alert up, the kept press is dropped instead of closing the race list underneath it.
  if (Alert* alert = ui->GetAlert(); alert && alert->Shown()) return;
  screen->OnHardwareBackPressed();
}

void CareerScreenSkeleton::Update() {
  KeepBackPress();
  // Both lists follow the input state from frame to frame, so a chain's lock also stops the
  // scrolling.
  bool input = uiManager && uiManager->IsInputEnabled();
  for (UiScrollRect* list : {StageList.get(), RaceList.get()}) {
    if (list) list->SetEnabled(input);
  }
  // Unscaled time keeps glides and the header's flight moving while game time is slowed or
  // stopped, which the waiting routines depend on.
  float dt = static_cast<float>(Time::unscaledDeltaTime());
  // Snaps glide to their targets and then call back.
  for (size_t i = 0; i < snaps_.size();) {
    Snap& s = snaps_[i];
    UiScrollRect* list = s.list.get();
    if (!list || !list->content) {
      snaps_.erase(snaps_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    float x = list->content->pos.x;
    // A share of the remaining way, so the glide slows as it nears the target. At 60 frames a
    // second the share is 12 / 60 = 0.2, and a gap of 100 shrinks to 80, then 64. Frames longer
    // than a twelfth of a second are capped at 1, so the list lands without overshooting.
    float k = std::min(1.0f, dt / kSnapSeconds * 3);
    float next = x + (s.target - x) * k;
    // Shrinking by a share would leave a rest for a long time; below one unit the list takes the
    // exact target, which makes the equality test below hold.
    if (std::abs(s.target - next) < 1) next = s.target;
    list->content->SetPos({next, list->content->pos.y});
    if (next == s.target) {
      // The callback is moved out and the entry erased before it fires, since it may push a new
      // snap and leave s pointing into moved storage. The index stays, because the next entry has
      // slipped into this place.
      Callback<> done = std::move(s.done);
      snaps_.erase(snaps_.begin() + static_cast<std::ptrdiff_t>(i));
      done.Fire();
      continue;
    }
    ++i;
  }
  if (move_.active) {
    move_.elapsed += dt;
    // A time of 0 gives 1 straight away, so a move that MoveTime finds too short ends in this
    // frame, callback included, and nothing is divided by zero.
    float k = move_.time > 0 ? std::min(1.0f, move_.elapsed / move_.time) : 1.0f;
    // Eases out: at half the time the header has covered 1 - 0.25 = 0.75 of the way.
    float eased = 1 - (1 - k) * (1 - k);
    // A header that is gone merely stays unmoved; the clock runs on and the callback still comes,
    // so the routine waiting for it does not hang.
    if (SceneObject* h = Header()) {
      if (UiRect* r = RectOf(h)) r->SetPos(move_.from + (move_.to - move_.from) * eased);
    }
    if (k >= 1) {
      // Switched off before the callback, which may start the next move; doing it afterwards would
      // cancel that one.
      move_.active = false;
      Callback<> done = std::move(move_.done);
      done.Fire();
    }
  }
  // Keys and pad: the list follows the control that has the focus.
  UiEventSystem* events = UiEventSystem::Current();
  SceneObject* focus = events ? events->Selected() : nullptr;
  // Acts when the focus changes, not on each frame, so a list the player has dragged is not pulled
  // back to the focused item.
  if (focus != lastFocus_.get()) {
    lastFocus_ = focus;
    for (UiScrollRect* list : {StageList.get(), RaceList.get()}) {
      SceneObject* root = ContentRoot(list);
      if (!root || !focus || !IsBelow(focus, root)) continue;
      // The focus sits on a button inside a tile, while ItemSpan knows the content's direct
      // children, so this climbs to the tile itself.
      SceneObject* item = focus;
      while (item && item->Parent() != root) item = item->Parent();
      if (item) SnapToCenter(list, item, true);
    }
  }
}

Routine CareerScreenSkeleton::Delay(float seconds, Callback<> action) {
  co_await Seconds{seconds};
  action.Fire();
}

// Puts both fades at their start, so that nothing shows before AnimateShow begins to play.
void CareerScreenSkeleton::SampleHide() {
  for (AutoAlphaCanvas* a : {screenShowAnimation.get(), contentShowAnimation.get()}) {
    if (!a) continue;
    a->from = 0;
    a->to = 1;
    a->Sample(0);
  }
}

// The first show goes through ShowRoutine, which builds the content. Later ones just fade the
// screen in, since the tiles are still there and contentLoaded_ stays set.
void CareerScreenSkeleton::AnimateShow(Func<Ptr<AnimationControls>()> contentLoader,
                                       Callback<> done) {
  screenShowAnimation->from = 0;
  screenShowAnimation->to = 1;
  if (contentLoaded_) {
    screenShowAnimation->Play(0, 1, std::move(done));
    return;
  }
  StartRoutine(ShowRoutine(std::move(contentLoader), std::move(done)));
}

// Fades the screen in, then builds the tiles, and fades those in last. The loader returns null
// when the stage list is what opens, and the lock ends here; otherwise the lock passes on to
// PlayRaceTilesAnimation, which releases it.
Routine CareerScreenSkeleton::ShowRoutine(Func<Ptr<AnimationControls>()> loader, Callback<> done) {
  Ptr<InputLock> lock = LockForChain();
  // The flag is shared by the callback that sets it and the wait that reads it, so neither depends
  // on the other's lifetime. The routines below wait in the same way.
  auto shown = std::make_shared<bool>(false);
  screenShowAnimation->Play(0, 1, {{this, [shown] { *shown = true; }}});
  co_await WaitUntil{[shown] { return *shown; }};
  co_await NextFrame{};
  Ptr<AnimationControls> controls = loader ? loader.Fire() : nullptr;
  contentLoaded_ = true;
  // Placed while the content is still unseen, so that the race list does not jump once it fades
  // in.
  PlaceRaceTiles(controls);
  co_await NextFrame{};
  auto content = std::make_shared<bool>(false);
  contentShowAnimation->Play(0, 1, {{this, [content] { *content = true; }}});
  co_await WaitUntil{[content] { return *content; }};
  if (controls) {
    PlayList(raceListPlanimator.get(), "show",
             {{this, [this, controls, lock] { PlayRaceTilesAnimation(controls, lock); }}});
  } else {
    ReleaseChainLock(lock);
  }
  // Comes once the content has faded in and the race list's animation has been started. The race
  // tiles may still be moving then, with their own lock held.
  done.Fire();
}

void CareerScreenSkeleton::AnimateHide(Callback<> done) {
  screenShowAnimation->Play(1, 0, std::move(done));
}

// Touches the stage list alone. Update sets both lists again from the input state, so what really
// holds them during a chain is the input lock.
void CareerScreenSkeleton::SetListsInteractive(bool on) {
  StageList->SetEnabled(on);
}

// Scales wholeScreenMoveTime by the distance as a share of the list's width. A tile 500 to the
// right of its target in a list 1000 wide takes half the time. At a fifth of the width or less, or
// with the tile to the left of the target, the result is 0 and the header lands on the next
// Update.
float CareerScreenSkeleton::MoveTime() const {
  SceneObject* tapped = originalTile_ ? originalTile_->GameObject() : nullptr;
  UiRect* from = RectOf(tapped);
  UiRect* to = StagePlaceholderTargetPos.get();
  UiRect* list = RectOf(StageList->GameObject());
  if (!from || !to || !list) return 0;
  float width = list->WorldRect().Size().x;
  if (width <= 0) return 0;
  float d = (from->WorldRect().Center().x - to->WorldRect().Center().x) / width;
  return d > 0.2f ? d * wholeScreenMoveTime : 0;
}

// Remembers the pair that the fold and the return work on. Without a header the tapped tile stays
// visible, since nothing stands in for it.
void CareerScreenSkeleton::SetUpAnimatedTile(CareerStageTileSkeleton* header,
                                             CareerStageTileSkeleton* tapped) {
  originalTile_ = tapped;
  raceListHeader_ = header;
  if (!header) return;
  // The header is a copy made for the animation; a press on it closes the race list.
  if (UiButton* b = header->Button.get())
    UIExtensions::ListenClick(*b, {this, [this] {
                                     // The header can be pressed from the moment it exists, which
                                     // is before the race list counts as open; until then the
                                     // press does nothing.
                                     if (isRacesListOpened_) HideRaceList({});
                                   }});
  if (tapped) tapped->GameObject()->SetActive(false);
}

std::optional<glm::vec2> CareerScreenSkeleton::TappedTileOffset() const {
  UiRect* target = StagePlaceholderTargetPos.get();
  SceneObject* tapped = originalTile_ ? originalTile_->GameObject() : nullptr;
  UiRect* tappedRect = RectOf(tapped);
  if (!target || !tappedRect) return std::nullopt;
  // The header lives under the placeholder; the tapped tile's place is an offset from it.
  glm::vec2 offset = tappedRect->WorldRect().Center() - target->WorldRect().Center();
  // SetPos takes the target's own units, so the world distance is divided by its scale: 300 at a
  // scale of 2 becomes 150. A scale of 0 or less counts as 1.
  float scale = target->ToCanvas().a > 0 ? target->ToCanvas().a : 1.0f;
  return offset / scale;
}

// With out set, the header flies from its placeholder back to the tile; otherwise from the tile to
// the placeholder. When either rectangle is missing, done fires at once so that the waiting
// routine goes on.
void CareerScreenSkeleton::StartHeaderMove(bool out, Callback<> done) {
  UiRect* r = RectOf(Header());
  const std::optional<glm::vec2> at = TappedTileOffset();
  if (!r || !at) {
    done.Fire();
    return;
  }
  const glm::vec2 offset = *at;
  move_.from = out ? glm::vec2(0) : offset;
  move_.to = out ? offset : glm::vec2(0);
  move_.time = MoveTime();
  move_.elapsed = 0;
  move_.done = std::move(done);
  move_.active = true;
  // Takes the starting place now, or the header would show for a moment where it stood before
  // Update first moves it.
  r->SetPos(move_.from);
}

// Sets the scene for the fold and then runs it as an opening step. fill is copied into the step,
// because the step can fire more than once if the screen is covered midway.
void CareerScreenSkeleton::FoldStageList(CareerStageTileSkeleton* header,
                                         CareerStageTileSkeleton* tapped, Callback<> fill) {
  bool withHeader = header != nullptr;
  if (withHeader) {
    SetUpAnimatedTile(header, tapped);
    // The header stands in for the tapped tile until it moves off to its place.
    if (UiRect* r = RectOf(Header()))
      if (const std::optional<glm::vec2> at = TappedTileOffset()) r->SetPos(*at);
  }
  StartOpeningStep(
      {{this, [this, fill, withHeader] { StartRoutine(FoldRoutine(fill, withHeader)); }}});
}

Routine CareerScreenSkeleton::FoldRoutine(Callback<> fill, bool withHeader) {
  Ptr<InputLock> lock = LockForChain();
  SetListsInteractive(false);
  auto done = std::make_shared<bool>(false);
  PlayList(stageListPlanimator.get(), "hide", {{this, [done] { *done = true; }}});
  co_await WaitUntil{[done] { return *done; }};
  if (withHeader) {
    auto moved = std::make_shared<bool>(false);
    StartHeaderMove(false, {{this, [moved] { *moved = true; }}});
    co_await WaitUntil{[moved] { return *moved; }};
  }
  co_await NextFrame{};
  // Released before fill runs, since the race list that fill opens takes a lock of its own.
  ReleaseChainLock(lock);
  StageList->GameObject()->SetActive(false);
  // Has to come before fill: fill calls OpenRaceList, which registers the next opening step, and
  // ending the step afterwards would wipe that one.
  EndOpeningStep();
  fill.Fire();
}

// Counts as open from here, before the animation has run, so Back closes the race list and does
// not leave the screen. The counter tells a delayed stage end whether the list it belongs to is
// still the one on show.
void CareerScreenSkeleton::OpenRaceList(Ptr<AnimationControls> controls, Callback<> finished) {
  isRacesListOpened_ = true;
  ++raceListChanges_;
  StartOpeningStep({{this, [this, controls, finished] {
                       StartRoutine(OpenRaceListRoutine(controls, finished));
                     }}});
}

Routine CareerScreenSkeleton::OpenRaceListRoutine(Ptr<AnimationControls> controls,
                                                  Callback<> finished) {
  Ptr<InputLock> lock = LockForChain();
  // Switched on first, because PlayList passes over an animator that is not active in the
  // hierarchy.
  RaceList->GameObject()->SetActive(true);
  co_await NextFrame{};
  PlaceRaceTiles(controls);
  if (raceListHeader_) raceListHeader_->ShowRewards({});
  auto shown = std::make_shared<bool>(false);
  PlayList(raceListPlanimator.get(), "show", {{this, [shown] { *shown = true; }}});
  co_await WaitUntil{[shown] { return *shown; }};
  // Ended once the list has shown, so covering the screen during the tile animation does not play
  // the opening again. The lock goes on to PlayRaceTilesAnimation, which has to release it.
  EndOpeningStep();
  PlayRaceTilesAnimation(controls, lock);
  finished.Fire();
}

// Reaches the state after a fold without playing it: the header sits in its placeholder with its
// rewards shown, and the tapped tile is hidden. The race list waits at the start of "show", which
// ShowRoutine plays later.
void CareerScreenSkeleton::StartFromRaceList(CareerStageTileSkeleton* header,
                                             CareerStageTileSkeleton* tapped) {
  isRacesListOpened_ = true;
  ++raceListChanges_;
  if (header) {
    SetUpAnimatedTile(header, tapped);
    header->SampleRewards();
    if (UiRect* r = RectOf(header->GameObject())) r->SetPos({0, 0});
  }
  // Posed before the stage list is switched off, since SampleList skips an animator that is
  // inactive.
  SampleList(stageListPlanimator.get(), "hide", 1);
  SampleList(raceListPlanimator.get(), "show", 0);
  StageList->GameObject()->SetActive(false);
  RaceList->GameObject()->SetActive(true);
}

// Sets the tiles as they should look before the animation. After a win the won race stands in the
// middle, highlighted, with the next one still disabled. Otherwise the list shows the due race in
// its middle or stands at its start.
void CareerScreenSkeleton::PlaceRaceTiles(const Ptr<AnimationControls>& k) {
  if (!k) return;
  UiScrollRect* list = RaceList.get();
  if (!k->RaceCompleteAnimation() && !k->StageCompleteAnimation()) {
    if (k->NoAnimation()) {
      SnapToCenter(list, k->NextSelected->GameObject(), false);
    } else {
      SnapContentToMin(list);
    }
    return;
  }
  SnapToCenter(list, k->PrevSelected->GameObject(), false);
  k->PrevSelected->SampleHighlighted();
  if (k->RaceCompleteAnimation()) k->NextSelected->SampleDisbled();
}

// Takes over the lock and releases it in each branch: at once when nothing was won or a stage was
// closed, and after the glide to the next race when a single race was won. The tutorial is started
// in each branch too.
void CareerScreenSkeleton::PlayRaceTilesAnimation(Ptr<AnimationControls> k, Ptr<InputLock> lock) {
  // Nothing was just won (a lost race, a stage still ahead): nothing to animate.
  if (!k || !k->PrevSelected) {
    ReleaseChainLock(lock);
    StartTutorial();
    return;
  }
  if (k->StageCompleteAnimation()) {
    Ref<CareerRaceTileSkeleton> prev = k->PrevSelected;
    // Compared with the counter after the delays. If it was 3 and still is, the list is on show
    // and StageEnd closes it; at 4 the player has left it, and the stage tile just plays its end;
    // from 5 on another list has been opened, and the event alone is fired.
    const int32_t opening = raceListChanges_;
    StartRoutine(Delay(stageEndAnimation.DelayBeforeRaceComplete,
                       {{this, [this, prev, opening] {
                           auto after = [this, opening] {
                             StartRoutine(Delay(stageEndAnimation.DelayBeforeListHide,
                                                {{this, [this, opening] {
                                                    // The input is free meanwhile: a player who
                                                    // has left the list (or opened another) is
                                                    // not sent back a second time.
                                                    if (raceListChanges_ == opening)
                                                      StageEnd();
                                                    else if (raceListChanges_ == opening + 1)
                                                      FinishStageEnd();
                                                    else
                                                      OnStageCompleteAnimated.Fire();
                                                  }}}));
                           };
                           // Tested after the delay, when the tile may have gone; the stage end
                           // goes on either way.
                           if (prev) {
                             prev->PlayComplete({{this, after}});
                           } else {
                             after();
                           }
                         }}}));
    // Released while the delayed chain is still to come, so the player can act during it; that is
    // why the counter is checked later.
    ReleaseChainLock(lock);
    StartTutorial();
    return;
  }
  Ref<CareerRaceTileSkeleton> prev = k->PrevSelected, next = k->NextSelected;
  // Runs once the won tile has finished. The lock is held through the glide and released last,
  // after the tutorial has had its chance and the next tile is highlighted.
  auto afterPrev = [this, prev, next, lock] {
    SceneObject* nextObject = next ? next->GameObject() : nullptr;
    SnapToCenter(RaceList.get(), nextObject, true, {{this, [this, next, lock] {
                                                       StartTutorial();
                                                       if (next) next->PlayHighlighted();
                                                       ReleaseChainLock(lock);
                                                     }}});
  };
  // Both ways end in afterPrev, so the list moves on to the next race whichever animation the won
  // tile plays.
  if (std::string(RaceWonState()) == "RaceComplete") {
    prev->PlayComplete({{this, afterPrev}});
  } else {
    prev->PlayHighlighted({{this, afterPrev}});
  }
}

void CareerScreenSkeleton::StartTutorial() {
  // The first career race's tutorial when its race is due (the first stage's first or last
  // race), else the underground one, which decides for itself whether it may run.
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  const int32_t race = TutorialCareer::CurrentRace(profile.get());
  const bool firstCareerRaceDue =
      profile && profile->Career && profile->Career->CurrentStageNr() == FirstCareerStageIndex &&
      (race == FirstCareerRaceNumber || race == TutorialCareer::RacesInCurrentStage(profile.get()));
  // Returns only when the career tutorial has really started; if it is refused, the underground
  // one still gets its try.
  if (firstCareerRaceDue && tutorials->StartTutorial(wire::TutorialType::FIRST_CAREER_RACE,
                                                     StageForStartingCareerTutorial))
    return;
  tutorials->StartTutorial(wire::TutorialType::UNDERGROUND_TOURNAMENT, 0);
}

// Passing a callback makes HideRaceList leave the header's rewards alone, so that they can go
// after their own delay and with the stage-end variant.
void CareerScreenSkeleton::StageEnd() {
  HideRaceList({{this, [this] {
                   StartRoutine(Delay(
                       stageEndAnimation.DelayBeforeStageEnd,
                       {{this, [this] {
                           HideHeaderRewards({{this, &CareerScreenSkeleton::FinishStageEnd}}, true);
                         }}}));
                 }}});
}

// The focus moves on before the event is fired, so listeners find the next stage selected. Without
// a tapped tile the event still comes, and whoever waits for it is not left hanging.
void CareerScreenSkeleton::FinishStageEnd() {
  if (originalTile_) {
    originalTile_->PlayCompleted({{this, [this] {
                                     RingStageAfterTheFinishedOne();
                                     OnStageCompleteAnimated.Fire();
                                   }}});
  } else {
    OnStageCompleteAnimated.Fire();
  }
}

void CareerScreenSkeleton::RingStageAfterTheFinishedOne() {
  // A finished stage no longer opens on a press: the keys that still stand on it go on to the
  // stage after it, which its end has made due. A ring the player has moved meanwhile stays.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* finished = originalTile_ ? originalTile_->GameObject() : nullptr;
  SceneObject* root = ContentRoot(StageList.get());
  // The sibling index below names a place in the stage list only when the finished tile is a
  // direct child of its content.
  if (!input || !finished || !root || finished->Parent() != root) return;
  if (input->Selected() && input->Selected() != finished) return;
  // A finished tile at index 2 hands the focus to the child at 3. After the last tile there is no
  // such child, and the focus stays.
  const size_t next = static_cast<size_t>(finished->SiblingIndex()) + 1;
  if (next >= root->Children().size()) return;
  SceneObject* due = root->Children()[next].get();
  // The screen's own selected item is set along with the input's, so that the two name the same
  // tile.
  if (auto* screen = GameObject()->GetComponentInParent<ScreenController>())
    screen->SelectedItem = due;
  input->SetSelected(due);
}

// Ends the opening step first, or covering and uncovering the screen would reopen a list that the
// player has closed.
void CareerScreenSkeleton::HideRaceList(Callback<> stageEnd) {
  EndOpeningStep();
  StartRoutine(HideRaceListRoutine(std::move(stageEnd)));
}

Routine CareerScreenSkeleton::HideRaceListRoutine(Callback<> stageEnd) {
  // Marks the race list as left, which is what a pending stage end looks for.
  ++raceListChanges_;
  HidingRaceListStarted.Fire();
  // Switched on ahead of its animation, since PlayList skips an inactive animator, and the header
  // needs the tapped tile's place to fly home to.
  StageList->GameObject()->SetActive(true);
  Ptr<InputLock> lock = LockForChain();
  auto hidden = std::make_shared<bool>(false);
  PlayList(raceListPlanimator.get(), "hide", {{this, [hidden] { *hidden = true; }}});
  co_await WaitUntil{[hidden] { return *hidden; }};
  isRacesListOpened_ = false;
  // The race list has to be empty before FillRaceList fills it again, as that method adds tiles
  // without clearing. It is done once the list is hidden, so the tiles do not vanish in view.
  ClearList(RaceList.get());
  TransformExtensions::DestroyEachChild(FooterRoot.get());
  co_await NextFrame{};
  if (Header() && originalTile_) {
    // The tapped tile is back in its list: the header flies home to it.
    originalTile_->GameObject()->SetActive(true);
    // StartHeaderMove reads the tile's rectangle, so the tile is switched on first and given a
    // frame.
    co_await NextFrame{};
    auto moved = std::make_shared<bool>(false);
    StartHeaderMove(true, {{this, [moved] { *moved = true; }}});
    co_await WaitUntil{[moved] { return *moved; }};
  }
  auto shown = std::make_shared<bool>(false);
  PlayList(stageListPlanimator.get(), "show", {{this, [shown] { *shown = true; }}});
  co_await WaitUntil{[shown] { return *shown; }};
  SetListsInteractive(true);
  if (originalTile_) {
    originalTile_->GameObject()->SetActive(true);
    // The keys go on from the stage the player left.
    if (CanvasInputModule* input = uiManager->InputModule()) {
      input->SetSelected(originalTile_->GameObject());
    }
  }
  ReleaseChainLock(lock);
  // A stage end takes over the rewards itself; on a plain close they are hidden here, which also
  // removes the header.
  if (stageEnd) {
    stageEnd.Fire();
  } else {
    HideHeaderRewards({}, false);
  }
}

// Also destroys the header and forgets it once its rewards are hidden. With no header there is
// nothing to wait for, and done fires at once.
void CareerScreenSkeleton::HideHeaderRewards(Callback<> done, bool stageEnd) {
  if (!raceListHeader_) {
    done.Fire();
    return;
  }
  Ptr<InputLock> lock = LockForChain();
  Ref<CareerStageTileSkeleton> header = raceListHeader_;
  header->HideRewards({{this,
                        [this, header, done, lock]() mutable {
                          if (header) Destroy(header->GameObject());
                          raceListHeader_ = nullptr;
                          // Fired before the lock is released, so whatever done starts begins
                          // while the input is still held.
                          done.Fire();
                          ReleaseChainLock(lock);
                        }}},
                      stageEnd);
}

// Decides what Back does: an open race list closes first, then a registered action runs, and false
// tells the caller to close the screen. The frame is noted so that KeepBackPress does not replay
// the same press.
bool CareerScreenSkeleton::OverrideBackButton() {
  if (Runtime* runtime = Runtime::Current()) handledBackFrame_ = runtime->FrameCount();
  if (isRacesListOpened_) {
    HideRaceList({});
    return true;
  }
  if (backButtonOverride_) {
    // Copied before firing, since the action may register another one or clear it and so change
    // the member while it runs.
    Callback<> action = backButtonOverride_;
    action.Fire();
    return true;
  }
  return false;
}

void CareerScreenSkeleton::RegisterBackButtonAction(Callback<> action) {
  backButtonOverride_ = std::move(action);
}

// Runs the registered action without looking at the race list, unlike OverrideBackButton; false
// when none is registered.
bool CareerScreenSkeleton::RunBackButtonAction() {
  if (!backButtonOverride_) return false;
  Callback<> action = backButtonOverride_;
  action.Fire();
  return true;
}

void CareerScreenSkeleton::ClearBackButtonAction() {
  backButtonOverride_ = {};
}

// --- career screen --------------------------------------------------------------------------

Ptr<wire::Career> CareerScreen::Career() const {
  return settings && settings->Profile() ? settings->Profile()->Career : nullptr;
}

// Counts from 1, while the profile's number is an index from 0: index 2 gives 3. Without a career
// the result is 1, and CurrentRace follows the same rule.
int32_t CareerScreen::CurrentStage() const {
  auto c = Career();
  return (c ? c->CurrentStageNr() : 0) + 1;
}

int32_t CareerScreen::CurrentRace() const {
  auto c = Career();
  return (c ? c->CurrentRaceNr() : 0) + 1;
}

// Just sets a flag that LoadContent reads, so call it before the screen first shows its content.
// An empty callback leaves an action registered earlier in place.
void CareerScreen::OpenRaceList(Callback<> overrideBackButton) {
  startFromRaceList_ = true;
  if (overrideBackButton) {
    screenSkeleton->RegisterBackButtonAction(std::move(overrideBackButton));
  }
}

// The extra flag lets OnShowingRacesAnimationEnded offer goods, which it does after a race and not
// on a plain opening.
void CareerScreen::OpenRaceListAfterRace(Callback<> overrideBackButton) {
  openedAfterRace_ = true;
  OpenRaceList(std::move(overrideBackButton));
}

Ptr<wire::CareerStageInfo> CareerScreen::GetStageInfo(int32_t index) const {
  // The career race keeps the one rule for which stage an index names.
  const Settings* current = settings.ptr().get();
  return current ? RaceCareer::GetStageInfo(index, *current) : nullptr;
}

void CareerScreen::OnAwake() {
  // ClearList spares the boss tile, so the screen hides it itself: at the start and whenever the
  // race list begins to close.
  screenSkeleton->HidingRaceListStarted += {this, &CareerScreen::HideBossRaceTile};
  screenSkeleton->RaceHeaderTxt->SetText(Localize("labelCareer"));
  HideBossRaceTile();
}

void CareerScreen::OnShow() {
  const int stage = OnboardingFunnelAnalytics::CurrentStage();
  const int race = OnboardingFunnelAnalytics::CurrentRace();
  RaceFunnelAnalytics::SendOpeningCareer(stage, race);
  RaceFunnelAnalytics::SendStageOpened(stage, race);
}

void CareerScreen::OnClose() {
  if (auto session = SessionOf(settings.ptr().get())) {
    // Both indexes go back to -1, which is no place in a list, so a choice made earlier does not
    // outlast this screen.
    session->CurrentCarSeriesSetIndex = -1;
    session->CurrentCarSeriesStageIndex = -1;
  }
}

void CareerScreen::SampleStart() {
  screenSkeleton->SampleHide();
}

void CareerScreen::AnimateShow(Callback<> done) {
  screenSkeleton->AnimateShow({{this, [this] { return LoadContent(); }}}, std::move(done));
}

void CareerScreen::AnimateHide(Callback<> done) {
  screenSkeleton->AnimateHide(std::move(done));
}

// The flag is cleared on a press that merely closes the race list too, so the goods are not
// offered on a list opened later. The session's cache is dropped only when the press really leaves
// the screen.
void CareerScreen::OnBackPressed() {
  openedAfterRace_ = false;
  if (screenSkeleton->OverrideBackButton()) return;
  if (auto session = SessionOf(settings.ptr().get())) session->InvalidateCareerCache();
  ScreenController::OnBackPressed();
}

void CareerScreen::HideBossRaceTile() {
  if (CareerRaceTile* boss = bossRaceTile.get()) boss->GameObject()->SetActive(false);
}

// Builds the stage tiles and chooses where the list opens. The result is null when the stages are
// what is shown, and otherwise the controls for the race list's animation. The tiles have to exist
// before StartAtRaceList, which looks for its stage among them.
Ptr<CareerScreenSkeleton::AnimationControls> CareerScreen::LoadContent() {
  CareerScreenSkeleton* sk = screenSkeleton.get();
  UiScrollRect* list = sk->StageList.get();
  SceneObject* root = CareerScreenSkeleton::ContentRoot(list);
  auto career = Career();
  stageTiles_.clear();
  if (root && career) {
    for (int32_t i = 0; i < career->StagesCount(); ++i) {
      Ptr<SceneObject> o =
          Resources::LoadTemplate("Career/Element-Career-StageTile")->Instantiate(root);
      o->SetName("Element-Career-StageTile-" + std::to_string(i));
      auto* tile = o->GetComponent<CareerStageTile>();
      if (!tile) continue;
      tile->Init(i);
      tile->OnClicked += {this, &CareerScreen::OnStageTapped};
      stageTiles_.push_back(tile);
    }
    // Comes before the snap, whose target is clamped by the content width set here.
    sk->Align(list, false);
    int32_t cur = career->CurrentStageNr();
    if (cur >= 0 && cur < static_cast<int32_t>(stageTiles_.size())) {
      sk->SnapToCenter(list, stageTiles_[static_cast<size_t>(cur)]->GameObject(), false);
      CareerRaceLoader::Focus(*uiManager, *this,
                              stageTiles_[static_cast<size_t>(cur)]->button.get());
    } else {
      sk->SnapContentToMin(list);
      // A finished career has no stage due: the keys take the first stage, where the list now
      // stands, so that they walk the stages instead of ringing the list itself.
      if (!stageTiles_.empty() && stageTiles_.front())
        CareerRaceLoader::Focus(*uiManager, *this, stageTiles_.front()->button.get());
    }
  }
  if (!startFromRaceList_) return nullptr;
  // Used up by this load, since the request stands for one opening.
  startFromRaceList_ = false;
  return StartAtRaceList();
}

// Builds a second tile for the same stage under the placeholder and copies the tapped tile's state
// onto it, so that the swap does not show. Earlier headers are removed first. Null when the
// template has no stage tile component.
CareerStageTileSkeleton* CareerScreen::MakeHeader(CareerStageTile& tile) {
  SceneObject* parent = screenSkeleton->StagePlaceholderTargetPos->GameObject();
  TransformExtensions::DestroyEachChild(parent);
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-Career-StageTile")->Instantiate(parent);
  o->SetName(tile.GameObject()->Name() + "-RaceHeader");
  auto* header = o->GetComponent<CareerStageTile>();
  if (!header) return nullptr;
  header->Init(tile.StageIndex());
  header->InitRewards(GetStageInfo(tile.StageIndex()), tile.StageIndex());
  if (UiRect* r = o->GetComponent<UiRect>()) {
    // Centred, so that position 0 is the placeholder's middle; TappedTileOffset measures from
    // centre to centre and relies on it.
    r->SetAnchor(Anchor::center);
    r->SetPos({0, 0});
  }
  CareerStageTileSkeleton* skeleton = header->TileSkeleton();
  if (skeleton && tile.TileSkeleton()) skeleton->CloneState(*tile.TileSkeleton());
  return skeleton;
}

// Opens the stage the player raced in, not the one now due: after the last race of stage 2 the
// career already stands at 3, and the list still opens on 2. When no tile has that index, null
// leaves the stage list open.
Ptr<CareerScreenSkeleton::AnimationControls> CareerScreen::StartAtRaceList() {
  auto session = SessionOf(settings.ptr().get());
  int32_t prev = session ? session->CareerPrevStageIndex : -1;
  CareerStageTile* tile = nullptr;
  for (const auto& t : stageTiles_) {
    if (t && t->StageIndex() == prev) tile = t.get();
  }
  if (!tile) return nullptr;
  CareerScreenSkeleton* sk = screenSkeleton.get();
  // Done while the stage list is still on, so the tile stands in view when the race list closes
  // and the header flies back.
  sk->SnapToCenter(sk->StageList.get(), tile->GameObject(), false);
  sk->StartFromRaceList(MakeHeader(*tile), tile->TileSkeleton());
  auto controls = FillRaceList(tile->StageIndex());
  OnShowingRacesAnimationEnded();
  return controls;
}

// Adds the tiles for stage s to an empty race list and notes in the controls which were won and
// which is due. An empty result means the stage, the career or the list was missing.
Ptr<CareerScreenSkeleton::AnimationControls> CareerScreen::FillRaceList(int32_t s) {
  auto controls = New<CareerScreenSkeleton::AnimationControls>();
  auto stage = GetStageInfo(s);
  auto career = Career();
  CareerScreenSkeleton* sk = screenSkeleton.get();
  UiScrollRect* list = sk->RaceList.get();
  SceneObject* root = CareerScreenSkeleton::ContentRoot(list);
  if (!stage || !career || !root) return controls;
  auto session = SessionOf(settings.ptr().get());
  int32_t cur = career->CurrentStageNr();
  // The index of the race due in this stage, or -1 when another stage is the current one.
  int32_t c = s == cur ? career->CurrentRaceNr() : -1;
  bool stageJustCompleted =
      session && cur != session->CareerPrevStageIndex && session->CareerPrevStage;
  if (stageJustCompleted) {
    // When the last race closed the stage, the career has moved on, so the due index is put just
    // past the end: with 5 races it is 5, and the tiles from 0 to 4 all lie before it.
    c = session->CareerPrevStage->Races() ? session->CareerPrevStage->Races()->Count() : 0;
  }
  raceTiles_.clear();
  int32_t count = stage->Races() ? stage->Races()->Count() : 0;
  // Stops one short, because the last race belongs to the boss tile: 5 races give tiles 0 to 3
  // here, and the boss tile takes 4.
  for (int32_t r = 0; r + 1 < count; ++r) {
    Ptr<SceneObject> o =
        Resources::LoadTemplate("Career/Element-Career-RaceTile")->Instantiate(root);
    o->SetName(Format("Element-Career-RaceTile-{0}-{1}", s, r));
    auto* tile = o->GetComponent<CareerRaceTile>();
    if (!tile) continue;
    raceTiles_.push_back(tile);
    tile->Init(stage, s, (*stage->Races())[static_cast<size_t>(r)], r, c);
    UpdateControls(*controls, *tile, r, c);
  }
  // The boss tile takes its name from its place in the row; clearing the list keeps it.
  if (CareerRaceTile* boss = bossRaceTile.get(); boss && count > 0) {
    SceneObject* bo = boss->GameObject();
    bo->SetActive(true);
    // The boss tile keeps its place in the layout: the last of the row.
    bo->SetParent(root);
    // SetParent has already put the tile among the children, so the last place is the count less
    // one.
    bo->SetSiblingIndex(static_cast<int>(root->Children().size()) - 1);
    bo->SetName(Format("Element-Career-RaceTile-{0}-{1}", s, count - 1));
    boss->Init(stage, s, (*stage->Races())[static_cast<size_t>(count - 1)], count - 1, c);
    UpdateControls(*controls, *boss, count - 1, c);
    raceTiles_.push_back(boss);
  }
  // Comes after the boss tile is in the row, or the width would lack it and the list could not
  // scroll to the end.
  sk->Align(list, false);
  BuildFooter(s);
  // The session's previous-stage values are read above; the call stays below them, so that
  // dropping the cache cannot change what the tiles are built from.
  if (session) session->InvalidateCareerCache();
  // The due race's button takes the keys and the pad; a stage with no race due (one ahead, or
  // one finished) gives them its first race, so that the arrows walk its races.
  CareerRaceTile* focus = raceTiles_.empty() ? nullptr : raceTiles_.front().get();
  for (const auto& t : raceTiles_) {
    if (t && t->IsDue()) focus = t.get();
    // After the race that closed the stage the list opens on that race, which ticks over
    // there: the keys stay on it, or the list would follow them to the first race meanwhile.
    if (t && controls->StageCompleteAnimation() && t->TileSkeleton() == controls->PrevSelected)
      focus = t.get();
  }
  if (focus) {
    CareerRaceLoader::Focus(*uiManager, *this, focus->button.get());
    // Where the list opens, and whether it moves on from there, is the list's chain's to say.
    if (focus->button) sk->KeepListsFor(focus->button->GameObject());
  }
  return controls;
}

// Called for each tile, with r as its race and c as the due one. At c = 3, tile 3 becomes the next
// and tile 2 the previous, the latter only if the last race was completed.
void CareerScreen::UpdateControls(CareerScreenSkeleton::AnimationControls& k, CareerRaceTile& tile,
                                  int32_t r, int32_t c) {
  auto session = SessionOf(settings.ptr().get());
  auto career = Career();
  if (r == c) k.NextSelected = tile.TileSkeleton();
  if (session && c == r + 1 && session->CareerRaceCompleted) k.PrevSelected = tile.TileSkeleton();
  // A closed stage has no due race to count back from in the career, so its last race is found by
  // the count: with 5 races, r = 4. No tile matches c = 5, and NextSelected stays unset.
  if (session && career && session->CareerPrevStageIndex != career->CurrentStageNr() &&
      session->CareerPrevStage && session->CareerPrevStage->Races() &&
      session->CareerPrevStage->Races()->Count() == r + 1) {
    k.PrevSelected = tile.TileSkeleton();
  }
}

// Shows at most one warning below the races. The stage index doubles as the car class level: for
// stage 3 with the career at 2 it is the licence warning; for stage 2 with a car of level 1 it is
// the current-car warning, and with a car of level 2 there is none.
void CareerScreen::BuildFooter(int32_t s) {
  SceneObject* root = screenSkeleton->FooterRoot.get();
  const auto& config =
      settings && settings->Config() ? settings->Config()->GetThriftData() : Ptr<wire::Config>();
  if (config && config->SkipCarClassTierCheckInCareer()) return;
  auto career = Career();
  int32_t cur = career ? career->CurrentStageNr() : 0;
  auto pairs =
      CarClassLevelExtensions::ToClassTierKeysList(static_cast<wire::CarClassLevel>(s), false);
  std::vector<Ptr<wire::CarClassTier>> tiers(pairs->begin(), pairs->end());
  // Null when the template lacks the footer component, which both uses check.
  auto make = [&](const char* suffix) {
    Ptr<SceneObject> o =
        Resources::LoadTemplate("Career/Element-Career-RaceFooter")->Instantiate(root);
    o->SetName(std::string("Element-Career-RaceFooter-") + suffix);
    return o->GetComponent<ClassRestrictionFooter>();
  };
  if (s > cur) {
    if (auto* f = make("LicenseWarning")) f->InitNoLicenseMessages(tiers);
    return;
  }
  Ptr<PlayerCar> car = settings && settings->Profile() && settings->Profile()->PlayerCars &&
                               settings->Profile()->PlayerCars->Count() > 0
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  if (!car) return;
  int32_t level =
      static_cast<int32_t>(CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class()));
  if (level != s) {
    if (auto* f = make("CurrentCarWarning")) f->InitSuitableClasses(tiers);
  }
}

// Ignores a tap while the race list is open. The races are built in the callback, once the stage
// list has folded, so the header's flight is not disturbed by them.
void CareerScreen::OnStageTapped(CareerStageTile* tile) {
  CareerScreenSkeleton* sk = screenSkeleton.get();
  if (!tile || sk->IsRacesListOpened()) return;
  int32_t stage = tile->StageIndex();
  // Made before the fold, which hides the tapped tile whose state the header copies.
  CareerStageTileSkeleton* header = MakeHeader(*tile);
  sk->FoldStageList(header, tile->TileSkeleton(),
                    {{this, [this, stage] {
                        showingRacesAnimationEnded = false;
                        auto controls = FillRaceList(stage);
                        screenSkeleton->OpenRaceList(
                            controls, {{this, &CareerScreen::OnShowingRacesAnimationEnded}});
                      }}});
  RaceFunnelAnalytics::SendSelectingStage(OnboardingFunnelAnalytics::CurrentStage(),
                                          OnboardingFunnelAnalytics::CurrentRace());
}

// Reached from the end of the opening animation and straight from StartAtRaceList, where no such
// animation runs. Listeners are called before the flag is set, so during the event it still holds
// its old value.
void CareerScreen::OnShowingRacesAnimationEnded() {
  ShowingRacesAnimationEnded.Fire();
  showingRacesAnimationEnded = true;
  // After a race, the goods due at the career's race list, unless a tutorial runs.
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  // While a tutorial runs, openedAfterRace_ stays set, so the goods can still come the next time a
  // race list finishes opening.
  if (openedAfterRace_ && !(tutorials && tutorials->IsTutorialActive())) {
    // Created at the first need and kept, so later offers use the same object.
    if (!popupPlacement_)
      popupPlacement_ = New<PurchaseGoodPopupPlacement>(wire::GoodPopupPlacement::CAREER_RACES);
    popupPlacement_->Show(uiManager.get(), DependencyInjector::Resolve<ShopScrollManager>().get(),
                          {});
    openedAfterRace_ = false;
  }
}

// --- footer ---------------------------------------------------------------------------------

void ClassRestrictionFooter::InitNoLicenseMessages(const std::vector<Ptr<wire::CarClassTier>>& t) {
  InitClassIcons(t);
  messageStart->SetText(Localize("labelStoryRaceWarnLicense1"));
  messageEnd->SetText(Localize("labelStoryRaceWarnLicense2"));
}

void ClassRestrictionFooter::InitSuitableClasses(const std::vector<Ptr<wire::CarClassTier>>& t) {
  InitClassIcons(t);
  messageStart->SetText(Localize("labelStoryRaceWarnOnly"));
  messageEnd->SetText(Localize("labelStoryRaceWarnCar"));
}

// Takes the list by value because it sorts it. The prefab is a sample inside the footer: it is
// hidden, and its copies go in at its place, so without a parent there is nowhere to put them.
void ClassRestrictionFooter::InitClassIcons(std::vector<Ptr<wire::CarClassTier>> tiers) {
  SceneObject* prefab = classSpritePrefab.get();
  if (!prefab || !prefab->Parent()) return;
  prefab->SetActive(false);
  int at = prefab->SiblingIndex();
  // Sorted from high to low because each icon goes in at the same index and pushes the earlier
  // ones along: tiers 3, 2, 1 end up as 1, 2, 3. Within a tier the classes follow the same rule.
  std::sort(tiers.begin(), tiers.end(), [](const auto& a, const auto& b) {
    if (a->Tier() != b->Tier()) return a->Tier() > b->Tier();
    return a->CarClass() > b->CarClass();
  });
  for (const auto& pair : tiers) {
    Ptr<SceneObject> icon = Instantiate(*prefab, prefab->Parent());
    icon->SetActive(true);
    icon->SetSiblingIndex(at);
    ClassBadges::Show(*icon, pair->CarClass(), pair->Tier());
  }
}
