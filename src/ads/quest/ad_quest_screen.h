// The advertising quest's screen: one tile a day of the week with its reward (collected, missed,
// today's, or locked until its day), the countdown to the period's end, the count of collected
// rewards, the main button that plays today's video and, once today's reward is collected, the
// countdown to the next day. The tiles are the children of `tilesRoot`, Monday first.
#pragma once

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class AdQuestManager;
class RewardsManager;
class TickersManager;
class TimerByServer;
class UiButton;
class UiText;

// One day's tile: the reward's first item, and a tint or lock for its state.
class AdQuestRewardElement : public Component {
  REFLECTED;

 public:
  enum class AdQuestRewardState : int32_t { Available = 0, Next = 1, Collected = 2, Missed = 3 };
  static constexpr const char* MainPrizeLocalizationKey = "lblCollect6RewardsGet7";

  Inject<::RewardsManager> rewardsManager{this};
  Inject<::TickersManager> tickersManager{this};

  // Set from the template.
  Ref<SceneObject> reward;  // the parent of the reward's display
  Ref<SceneObject> collectedTint, missedTint, lockPanel, todayMark;
  Ref<TimerByServer> timer;
  bool isMainPrize = false;

  // Fired when a locked tile's countdown reaches its day.
  Event<> RewardOpened;

  Ref<UiText> missedLabel;  // optional: the missed cover's caption
  void Init(const Ptr<wire::Prize>& prize, AdQuestRewardState state, int64_t availableTimestamp,
            bool isLast);
  // A past day that ended before the player's first day was never his to watch: its cover
  // says so instead of calling it missed. Call after `Init`.
  void SetBeforePlayersStart(bool before);
  AdQuestRewardState State() const { return state_; }
  // The main prize's tile says what opens it; the others do nothing.
  void OnPressed();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTimerEnded();
  AdQuestRewardState state_ = AdQuestRewardState::Next;
};

class AdQuestScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr int64_t SecondsInDay = 86400;

  Inject<::AdQuestManager> adQuestManager{this};

  // Set from the template.
  Ref<SceneObject> tilesRoot;
  Ref<TimerByServer> questTimer, nextVideoTimer;
  Ref<UiButton> mainButton;
  Ref<SceneObject> mainButtonText, nextVideoRoot;
  Ref<UiText> collectedText;

  std::vector<AdQuestRewardElement*> Tiles() const;
  void UpdateView();
  // The main button: today's video, then the reward popup.
  void StartVideo();

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void OnAdWatched(const Ptr<wire::PrizeAwardResult>& award);
  void OnPeriodEnded();
};
