/*
 * Builds and runs the weekly prize panel: a row of range toggles and a scrolling strip of prize
 * cards, paired one to one in _rangeRewards. Init creates the pairs and selects the first, Open
 * shows the panel and then has the scroller record where the cards lie, and Close hides the panel
 * before Empty destroys the pairs. Control runs both ways between toggles and strip. A selected
 * toggle makes the scroller glide to its card, while a strip moved by hand makes the scroller
 * report the toggle it has reached. The scroller's snapping_ flag keeps the first path from
 * setting off the second.
 */
#include "events/leaderboard/leaderboard_weekly_prizes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/leaderboard/leaderboard_settings.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/reward_views.h"
#include "ui/canvas/snap_list.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/scroll_helper.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

REFLECT(RangeRewardToggle, Component, FIELD(_selectableLine), FIELD(_background),
        FIELD(_selectButton), FIELD(_rangeLabel), METHOD(Select));
REFLECT(RangeReward, Component, FIELD(_rewardParent), FIELD(_rewardTemplate), FIELD(_background),
        FIELD(_selectColor), FIELD(_unselectColor), FIELD(_rangePrizeIcon), FIELD(_rangeLabel));
REFLECT(RewardScroller, Component, OPTIONAL(_snapList), FIELD(_scrollRect),
        FIELD(_categoryPositionOffsetNormalized));
REFLECT(LeaderboardWeeklyPrizes, Component, FIELD(_rewardScroller), OPTIONAL(_prizesPlanimator),
        FIELD(_openPrizesAnimation), FIELD(_hidePrizesAnimation), FIELD(_closeButton),
        FIELD(_rangeRewardToggleParent), FIELD(_rangeRewardParent),
        FIELD(_rangeRewardToggleTemplate), FIELD(_rangeRewardTemplate), METHOD(Close));

namespace {

// Lays the canvas out now, so that positions read next are the new ones.
void Relayout(UiRect* rect) {
  if (UiCanvas* canvas = rect ? rect->Canvas() : nullptr) canvas->Rebuild();
}

// The ends are both written even when they are equal, so a range of one place reads "1-1".
std::string RangeText(const FilledPlacePrize& range) {
  return std::to_string(range.startPosition) + "-" + std::to_string(range.endPosition);
}

}  // namespace

// --- toggle ---

void RangeRewardToggle::Init(const FilledPlacePrize& range, UiColor background) {
  if (UiText* label = _rangeLabel.get()) {
    label->SetText(RangeText(range));
    label->SetColor(range.color);
  }
  _background->SetColor(background);
  // A new toggle starts without its highlight, whatever state the template was saved in.
  SetUnselectableState();
}

void RangeRewardToggle::SetSelectableState() {
  _selectableLine->SetActive(true);
}

void RangeRewardToggle::SetUnselectableState() {
  _selectableLine->SetActive(false);
}

// The line's active flag is itself the highlight state; no separate bool has to be kept in step
// with it.
bool RangeRewardToggle::IsHighlighted() const {
  return _selectableLine && _selectableLine->ActiveSelf();
}

// --- card ---

UiRect* RangeReward::Rect() const {
  return GetComponent<UiRect>();
}

// Flattens a prize into the objects its reward views show, and the order of the blocks below is
// the order of the views on the card. Lists that are missing and entries that are null add
// nothing.
std::vector<Ptr<Object>> RangeReward::Items(const wire::Prize& prize) {
  std::vector<Ptr<Object>> items;
  if (const auto& cars = prize.PrizeCars())
    for (const auto& car : *cars)
      if (car) items.push_back(car);
  if (const auto& wild = prize.WildCards()) {
    // One view per type, in the order the types first come, counting the cards of that type.
    std::vector<std::pair<wire::WildCardType, int32_t>> types;
    // Blue, black, blue gives (blue, 2), (black, 1). A map would order the types by their enum
    // values instead, so the short vector is searched for each card.
    for (const auto& card : *wild) {
      if (!card) continue;
      auto it = std::find_if(types.begin(), types.end(),
                             [&](const auto& t) { return t.first == card->Type(); });
      if (it == types.end())
        types.emplace_back(card->Type(), 1);
      else
        ++it->second;
    }
    for (const auto& [type, count] : types) {
      // A fresh card carries the total, which leaves the cards inside the prize unchanged.
      auto card = New<wire::WildCard>();
      card->SetType(type);
      card->SetAmount(count);
      items.push_back(card);
    }
  }
  if (const auto& blueprints = prize.Blueprints())
    for (const auto& b : *blueprints)
      if (b) items.push_back(b);
  if (const auto& improvers = prize.BlueprintImprovers())
    for (const auto& i : *improvers)
      if (i) items.push_back(i);
  if (const auto& coupons = prize.Coupons())
    for (const auto& c : *coupons)
      if (c) items.push_back(c);
  if (const auto& consumables = prize.Consumables())
    for (const auto& c : *consumables)
      if (c) items.push_back(c);
  // Funds are a plain number, so they are wrapped in an object to travel in the same list as the
  // other items. Zero adds no view.
  if (prize.Funds() > 0) {
    auto funds = New<PrizeViewWrappers::PrizeFunds>();
    funds->Amount = prize.Funds();
    items.push_back(funds);
  }
  return items;
}

void RangeReward::CreateReward(const Ptr<Object>& item) {
  Ptr<SceneObject> copy = Instantiate(*_rewardTemplate->GameObject(), _rewardParent.get());
  // The template was switched off in Init, so its copy has to be switched on here to show.
  copy->SetActive(true);
  if (auto* view = copy->GetComponent<BigRewardController>()) view->SetAward(item, 1);
  rewards_.emplace_back(copy.get());
}

// A range without a prize still gets its label and colours; it merely has no reward views.
void RangeReward::Init(const FilledPlacePrize& range) {
  BigRewardController* prototype = _rewardTemplate.get();
  if (prototype) prototype->GameObject()->SetActive(false);
  if (range.prize && prototype && _rewardParent)
    for (const Ptr<Object>& item : Items(*range.prize)) CreateReward(item);
  if (UiText* label = _rangeLabel.get()) {
    label->SetText(RangeText(range));
    label->SetColor(range.color);
  }
  _rangePrizeIcon->SetColor(range.color);
  SetUnselectableColor();
}

void RangeReward::SetSelectableColor() {
  _background->SetColor(_selectColor);
}

void RangeReward::SetUnselectableColor() {
  _background->SetColor(_unselectColor);
}

// --- strip ---

void RewardScroller::Align() {
  if (SnapList* list = _snapList.get()) {
    list->Align(false);
    return;
  }
  if (UiScrollRect* scroll = _scrollRect.get()) {
    // The layout is rebuilt before the position is set, so that the position applies to the
    // content with its newly added cards.
    if (UiRect* content = scroll->content.get()) Relayout(content);
    scroll->SetNormalizedPosition({0, 0});
  }
}

// Records the laid out x of each card beside its toggle, for Update to compare with. The strip is
// aligned first so that the positions are read from a settled strip. A pair that lacks its toggle,
// its card or the card's box is left out.
void RewardScroller::Init(const Pairs& pairs) {
  Align();
  _categoryPositions.clear();
  for (const auto& [toggle, card] : pairs)
    if (toggle && card && card->Rect())
      _categoryPositions.emplace_back(toggle, card->Rect()->LaidOutPos().x);
}

void RewardScroller::SnapToElement(RangeReward* card) {
  // This check comes before the flag is raised: with no card there would be no glide, hence no
  // callback to lower the flag again, and Update would stay silent.
  if (!card || !card->Rect()) return;
  snapping_ = true;
  if (SnapList* list = _snapList.get()) {
    // The flag falls when the glide ends. Until then Update reports nothing, so the cards passed
    // on the way do not take the highlight from the chosen one.
    list->SnapTo(card->Rect(), SnapList::SnapAlignment::Center, SnapList::SelectType::RunAnimation,
                 {{this, [this](SnapList*) { snapping_ = false; }}});
    return;
  }
  // A plain strip glides the card to its middle.
  if (UiScrollRect* scroll = _scrollRect.get()) {
    if (UiRect* content = scroll->content.get()) Relayout(content);
    ScrollHelper::ScrollToCenterSmooth(*scroll, *card->Rect(), *this,
                                       {{this, [this] { snapping_ = false; }}});
  }
}

// Forgets the recorded toggles and lowers the flag, so that the scroller is ready for a new set of
// cards even if a glide was cut short.
void RewardScroller::Clear() {
  _categoryPositions.clear();
  _currentCategoryPosition = nullptr;
  snapping_ = false;
}

// Watches a strip that moves outside a glide and fires when it reaches another range.
void RewardScroller::Update() {
  UiScrollRect* scroll = _scrollRect.get();
  if (!scroll || _categoryPositions.empty() || snapping_) return;
  const glm::vec2 v = scroll->Velocity();
  // Compares the squared speed and so needs no root. A speed of about 0.00035 or less counts as
  // standing still.
  if (v.x * v.x + v.y * v.y <= std::numeric_limits<float>::epsilon()) return;
  UiRect* view = scroll->GameObject()->GetComponent<UiRect>();
  UiRect* content = scroll->content.get();
  if (!view || !content) return;
  // The card positions recorded at Init stand; only the strip's offset moves.
  const float threshold =
      view->LocalRect().Width() * _categoryPositionOffsetNormalized + std::abs(content->Pos().x);
  // The last recorded card left of the threshold wins, which relies on the pairs running from left
  // to right. With a view 1000 wide, an offset of 0.5 and the content at -600, the threshold is
  // 500 + 600 = 1100; of cards at 200, 800 and 1400 the second is chosen. The first toggle stands
  // in when no card lies before the threshold.
  RangeRewardToggle* candidate = _categoryPositions.front().first.get();
  for (const auto& [toggle, x] : _categoryPositions)
    if (x < threshold) candidate = toggle.get();
  // Fires on a change of range, not on each frame of movement, so listeners recolour once per
  // range crossed.
  if (candidate && candidate != _currentCategoryPosition.get()) {
    _currentCategoryPosition = candidate;
    LayoutCategoryPositionChanged.Fire(candidate);
  }
}

// --- panel ---

void LeaderboardWeeklyPrizes::Awake() {
  // The subscription is taken back in OnDestroy, with the same target and method, so that the
  // scroller does not call a panel that is gone.
  if (RewardScroller* scroller = _rewardScroller.get())
    scroller->LayoutCategoryPositionChanged += {this, &LeaderboardWeeklyPrizes::OnPositionChanged};
  for (Component* prototype : {static_cast<Component*>(_rangeRewardToggleTemplate.get()),
                               static_cast<Component*>(_rangeRewardTemplate.get())})
    if (prototype) prototype->GameObject()->SetActive(false);
}

void LeaderboardWeeklyPrizes::OnDestroy() {
  if (RewardScroller* scroller = _rewardScroller.get())
    scroller->LayoutCategoryPositionChanged -= {this, &LeaderboardWeeklyPrizes::OnPositionChanged};
}

// Loads the settings on first use and keeps them. Load gives a default object when the asset is
// missing, so the dereference holds.
LeaderboardSettings& LeaderboardWeeklyPrizes::Looks() {
  if (!looks_) looks_ = LeaderboardSettings::Load();
  return *looks_;
}

// Appends to _prizes and _rangeRewards, so the panel has to be empty beforehand; Empty, which runs
// at the end of Close, sees to that. With no ranges it stops before anything is selected.
void LeaderboardWeeklyPrizes::Init(const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes) {
  // The ranges sort a copy; the caller's list keeps its order.
  for (const FilledPlacePrize& range : FilledPlacePrizes(placePrizes)) _prizes.push_back(range);
  for (const FilledPlacePrize& range : _prizes) {
    if (!_rangeRewardToggleTemplate || !_rangeRewardTemplate) break;
    Ptr<SceneObject> t =
        Instantiate(*_rangeRewardToggleTemplate->GameObject(), _rangeRewardToggleParent.get());
    Ptr<SceneObject> c = Instantiate(*_rangeRewardTemplate->GameObject(), _rangeRewardParent.get());
    t->SetActive(true);
    c->SetActive(true);
    auto* toggle = t->GetComponent<RangeRewardToggle>();
    auto* card = c->GetComponent<RangeReward>();
    // Both parts are needed, since the code after this treats a toggle and its card as one pair.
    if (!toggle || !card) continue;
    // Counted from 1, the first, third, fifth toggle take the odd colour.
    const bool odd = _rangeRewards.size() % 2 == 0;
    toggle->Init(range, odd ? Looks()._oddToggleColor : Looks()._evenToggleColor);
    toggle->Selected += {this, &LeaderboardWeeklyPrizes::OnToggleSelected};
    card->Init(range);
    _rangeRewards.emplace_back(toggle, card);
  }
  if (_rangeRewards.empty()) return;
  // The strip is put at its start before the first card is selected, so the glide begins from a
  // known position.
  _rewardScroller->Align();
  SelectToggle(_rangeRewards.front().first.get());
}

// Null when the toggle is not in the list; the callers allow for that, and SnapToElement ignores a
// null card.
RangeReward* LeaderboardWeeklyPrizes::CardOf(RangeRewardToggle* toggle) const {
  for (const auto& [t, card] : _rangeRewards)
    if (t.get() == toggle) return card.get();
  return nullptr;
}

// Expects a toggle that is not null. It leaves the earlier selection's colours alone, so a caller
// that replaces one resets them first.
void LeaderboardWeeklyPrizes::SelectToggle(RangeRewardToggle* toggle) {
  _lastRangeToggleSelected = toggle;
  toggle->SetSelectableState();
  RangeReward* card = CardOf(toggle);
  if (card) card->SetSelectableColor();
  _rewardScroller->SnapToElement(card);
}

void LeaderboardWeeklyPrizes::OnToggleSelected(RangeRewardToggle* toggle) {
  if (!toggle || toggle == _lastRangeToggleSelected.get()) return;
  if (RangeRewardToggle* last = _lastRangeToggleSelected.get()) {
    last->SetUnselectableState();
    if (RangeReward* card = CardOf(last)) card->SetUnselectableColor();
  }
  SelectToggle(toggle);
}

// Answers movement of the strip by recolouring alone. It does not snap, because a glide started
// here would pull against the movement that led to the call.
void LeaderboardWeeklyPrizes::OnPositionChanged(RangeRewardToggle* toggle) {
  for (const auto& [t, card] : _rangeRewards) {
    if (t) t->SetUnselectableState();
    if (card) card->SetUnselectableColor();
  }
  if (!toggle) return;
  toggle->SetSelectableState();
  if (RangeReward* card = CardOf(toggle)) card->SetSelectableColor();
}

void LeaderboardWeeklyPrizes::LinkKeys() {
  // Keys stay on the panel: down from a toggle is the close button, up from it the toggles,
  // never the board's rows beneath.
  UiButton* close = _closeButton.get();
  for (const auto& [toggle, card] : _rangeRewards)
    if (UiButton* button = toggle ? toggle->_selectButton.get() : nullptr)
      button->nav_down = close ? close->GameObject() : nullptr;
  // Up from the close button leads to the first toggle, whichever toggle the player came down
  // from.
  if (close && !_rangeRewards.empty() && _rangeRewards.front().first)
    if (UiButton* first = _rangeRewards.front().first->_selectButton.get())
      close->nav_up = first->GameObject();
  if (UiEventSystem* events = UiEventSystem::Current())
    if (!_rangeRewards.empty() && _rangeRewards.front().first)
      if (UiButton* first = _rangeRewards.front().first->_selectButton.get())
        events->SetSelected(first->GameObject());
}

// Expects Init to have run, since LinkKeys and the scroller both work from the pairs it made.
void LeaderboardWeeklyPrizes::Open() {
  GameObject()->SetActive(true);
  open_ = true;
  LinkKeys();
  // The card positions are recorded once the opening animation is over, or at once without an
  // animator. Until then the scroller's list is empty and its Update reports nothing.
  auto opened = [this] { _rewardScroller->Init(_rangeRewards); };
  if (Planimator* animator = _prizesPlanimator.get())
    animator->Play(_openPrizesAnimation, {{this, opened}});
  else
    opened();
}

void LeaderboardWeeklyPrizes::Close() {
  // The flag drops as soon as closing starts, so a second press during the hiding animation does
  // not start it again.
  if (!open_) return;
  open_ = false;
  // Emptying waits for the animation to end, so the cards stay visible while the panel leaves.
  auto hidden = [this] {
    Empty();
    GameObject()->SetActive(false);
  };
  if (Planimator* animator = _prizesPlanimator.get())
    animator->Play(_hidePrizesAnimation, {{this, hidden}});
  else
    hidden();
}

// The scroller and the last selection let go of the toggles before these are destroyed, and the
// panel leaves each toggle's event first as well. The list itself is cleared last because the loop
// still reads from it.
void LeaderboardWeeklyPrizes::Empty() {
  _prizes.clear();
  _rewardScroller->Clear();
  _lastRangeToggleSelected = nullptr;
  for (const auto& [toggle, card] : _rangeRewards) {
    if (toggle) {
      toggle->Selected -= {this, &LeaderboardWeeklyPrizes::OnToggleSelected};
      Destroy(toggle->GameObject());
    }
    if (card) Destroy(card->GameObject());
  }
  _rangeRewards.clear();
}
