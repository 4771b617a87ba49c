// The list-style underground challenge's briefing: the player's car, and by the challenge's
// state either the distance choice and the entry fee (not started), the distance with the races
// and tries left (running), or the claim of the prizes (completed). Enter leads to the entry
// confirmation, continue to the ready room (preparing the event first when its answer is stale),
// claim to the results with the prize cards.
//
// The lobby's underground tile opens this family instead of the event screens when the server's
// setting `UndergroundListStyle::Key` chooses it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "career/briefings/event_briefing_base.h"

class InputLock;
class UiButton;
class UiPicture;

// Which family of underground screens the lobby opens: the server's (remote) setting, false
// without one.
namespace UndergroundListStyle {
inline constexpr const char* Key = "underground_list_style";
bool Chosen();
// Sets the setting on this device, above the server's value (the developer console and the
// scenarios of this family).
void Choose(bool listStyle);
}  // namespace UndergroundListStyle

class EventBriefingUndergroundChallengeController : public EventBriefingBase {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> completedGO, uncompletedGO, startedGO, notStartedGO, distanceChoiceGO,
      eventInfoGO, mark14GO, mark12GO;
  Ref<UiText> lockedLabel, entryPriceLabel, prizeLabel, distanceLabel, racesLeftLabel,
      triesLeftLabel;
  // Parallel arrays, walked by the length of the car pictures; paths below the screen.
  std::vector<std::string> carImagePaths, brandImagePaths, carNamePaths;
  Ref<UiButton> returnButton;

  wire::EventType EventType() const override { return wire::EventType::UNDERGROUND_CHALLENGE; }
  void InitBriefing() override;
  // The base's race button is the enter button here.
  void OnRacePressed() override { OnEnterUndergroundChallenge(); }

  void OnEnterUndergroundChallenge();
  void OnContinueUndergroundChallenge();
  void OnClaimPrizeUndergroundChallenge();
  void SetDistance14();
  void SetDistance12();

 protected:
  void OnAwake() override;
  void OnShow() override;

 private:
  void SetDistance(wire::Distance distance);
  void FirstSelected();
  Ptr<InputLock> lock_;
};
