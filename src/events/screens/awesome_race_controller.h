// The short congratulation after a won race of a leaderboard event that moved the car to a new
// place on its leaderboard: the new place and both cars of the race. It holds the input while
// shown and closes itself two seconds later; the race's result view follows its closing.
//
// Lifetime: opened by the game-event race, which calls `Init` at once and listens to
// `OnClosed`. The input lock is the screen's own and goes with it on every path.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"

class CarAssetManager;
class CanvasGroup;
class FullPlayerStatistics;
class FullStatistics;
class UiPicture;
class UiText;

class AwesomeRaceController : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr float kShownSeconds = 2.0f;

  Inject<CarAssetManager> carAssetManager{this};
  // Set from the template.
  Ref<UiText> titleLabel, messageFirstLabel, messageSecondLabel;
  Ref<UiPicture> playerCarTexture, opponentCarTexture;
  Ref<SceneObject> tapToContinueHelpGO;

  // The new place and the two racers; either statistics may be absent (no picture then).
  void Init(int64_t newRank, const FullPlayerStatistics* player, const FullStatistics* opponent);
  void CloseAndUnlock();

  // The rule of the race that opens this popup: a win of a leaderboard event that moved the
  // car from a place other than first to another place.
  static bool ShouldShow(bool alreadyShown, bool won, bool leaderboardEvent, int64_t rankBefore,
                         int64_t rankAfter);

 protected:
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;
  void OnBackPressed() override {}

 private:
  [[nodiscard]] Routine CloseLater();
  CanvasGroup* HintGroup() const;
  bool locked_ = false;
};
