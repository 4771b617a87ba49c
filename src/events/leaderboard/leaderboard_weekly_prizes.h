// The weekly standings' prizes panel: a row of range toggles (1-1, 2-3, 4-10 ...) above a strip
// of cards, one per range, each holding a big reward view of every item the range wins. A tap on
// a toggle glides the strip to its card; dragging the strip moves the highlight to the toggle of
// the card that comes into view.
//
//   panel->Init(model->PlacePrizes);
//   panel->Open();   // Close() empties it again
//
// Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "events/weekly/weekly_events_prizes_screen.h"
#include "wire/wire_fwd.h"

class BigRewardController;
class LeaderboardSettings;
class Planimator;
class SnapList;
class UiButton;
class UiGraphic;
class UiRect;
class UiScrollRect;
class UiText;

class RangeRewardToggle : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> _selectableLine;
  Ref<UiGraphic> _background;
  Ref<UiButton> _selectButton;
  Ref<UiText> _rangeLabel;
  Event<RangeRewardToggle*> Selected;

  void Init(const FilledPlacePrize& range, UiColor background);
  void Select() { Selected.Fire(this); }
  void SetSelectableState();
  void SetUnselectableState();
  bool IsHighlighted() const;
};

class RangeReward : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> _rewardParent;
  Ref<BigRewardController> _rewardTemplate;
  Ref<UiGraphic> _background;
  UiColor _selectColor{0x3A4690FF}, _unselectColor{0x1B2050FF};
  Ref<UiGraphic> _rangePrizeIcon;
  Ref<UiText> _rangeLabel;

  UiRect* Rect() const;
  void Init(const FilledPlacePrize& range);
  void SetSelectableColor();
  void SetUnselectableColor();
  int32_t RewardCount() const { return static_cast<int32_t>(rewards_.size()); }
  // One big reward view of the item, made from the template under the reward parent.
  void CreateReward(const Ptr<Object>& item);

  // What the card shows, one entry per view: cars, wild cards by type, blueprints, improvers,
  // coupons, consumables, then the cash above 0.
  static std::vector<Ptr<Object>> Items(const wire::Prize& prize);

 private:
  std::vector<Ref<SceneObject>> rewards_;
};

class RewardScroller : public Component {
  REFLECTED;

 public:
  Ref<SnapList> _snapList;  // optional: a plain strip glides by itself
  Ref<UiScrollRect> _scrollRect;
  float _categoryPositionOffsetNormalized = 0.25f;
  Event<RangeRewardToggle*> LayoutCategoryPositionChanged;

  using Pairs = std::vector<std::pair<Ref<RangeRewardToggle>, Ref<RangeReward>>>;
  void Init(const Pairs& pairs);
  void Align();
  void SnapToElement(RangeReward* card);
  void Clear();
  RangeRewardToggle* Current() const { return _currentCategoryPosition.get(); }
  void Update() override;

 private:
  std::vector<std::pair<Ref<RangeRewardToggle>, float>> _categoryPositions;
  Ref<RangeRewardToggle> _currentCategoryPosition;
  bool snapping_ = false;
};

class LeaderboardWeeklyPrizes : public Component {
  REFLECTED;

 public:
  Ref<RewardScroller> _rewardScroller;
  Ref<Planimator> _prizesPlanimator;  // optional
  std::string _openPrizesAnimation = "open", _hidePrizesAnimation = "hide";
  Ref<UiButton> _closeButton;
  Ref<SceneObject> _rangeRewardToggleParent, _rangeRewardParent;
  Ref<RangeRewardToggle> _rangeRewardToggleTemplate;
  Ref<RangeReward> _rangeRewardTemplate;

  void Init(const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes);
  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  const RewardScroller::Pairs& Ranges() const { return _rangeRewards; }
  RangeRewardToggle* LastSelected() const { return _lastRangeToggleSelected.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnToggleSelected(RangeRewardToggle* toggle);
  void OnPositionChanged(RangeRewardToggle* toggle);
  void SelectToggle(RangeRewardToggle* toggle);
  RangeReward* CardOf(RangeRewardToggle* toggle) const;
  void Empty();
  void LinkKeys();
  LeaderboardSettings& Looks();

  std::vector<FilledPlacePrize> _prizes;
  RewardScroller::Pairs _rangeRewards;
  Ref<RangeRewardToggle> _lastRangeToggleSelected;
  Ptr<LeaderboardSettings> looks_;
  bool open_ = false;
};
