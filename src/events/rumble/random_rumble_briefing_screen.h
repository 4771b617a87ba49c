// The rumble's waiting room: the racers who entered so far on pages of slots (the first slot
// is the player's own), the countdown to the start, the growing prize pool, the quest bar and
// emoticon buttons. It asks for the rumble's status at the configured interval and leaves for
// the race when the server says the rumble started; back, or the end of the rumble's group,
// leaves the rumble (its fee comes back unless it has started meanwhile). An entry whose answer
// hands out no car to race is left at once, so that no fee is kept for a race never run.
//
// Lifetime: opened by the group list or the result screen, which call `Init` with the enter
// answer. Polling stops when it closes.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"
#include "ui/sprites/smile_type.h"
#include "wire/wire_fwd.h"

class AvatarLoader;
class RadialTimer;
class RumbleEventManager;
class RumbleQuestProgressBarController;
class RumbleRewards;
class Settings;
class SpriteManager;
class TickersManager;
class UIManager;
class UiPicture;
class UiPlate;
class UiText;

// One slot of the waiting room.
class RumblePlayerElement : public Component {
  REFLECTED;

 public:
  Inject<SpriteManager> spriteManager{this};
  Inject<AvatarLoader> avatarLoader{this};
  // Set from the template.
  Ref<UiText> playerName;
  Ref<SceneObject> vipFrame, infoGO, smileRoot;
  Ref<UiPicture> countryLogo, avatar, smile;
  Ref<UiPlate> background;
  std::string minSlotBackgroundColor = "volt@0.14";
  std::string minSlotBorderColor = "volt@0.7";
  std::string defaultBackgroundColor = "night@0.9";
  std::string defaultBorderColor = "white@0.14";

  void Init(bool isMinSlot);
  void SetEmpty();
  void SetMinSlot(bool isMinSlot);
  void UpdateElement(const Ptr<wire::RumbleLeaderboardEntry>& entry, bool showSmile);
  void SetInfo(const Ptr<wire::RumbleLeaderboardEntry>& entry);
  void SetSmile(SmileType type, bool showDelay);

  bool IsMinSlot() const { return isMinSlot_; }
  bool IsEmpty() const;
  const Ptr<wire::LeaderboardEntry>& Shown() const { return entry_; }

 private:
  void Recolour();
  [[nodiscard]] Routine PopSmile(float delay);

  Ptr<wire::LeaderboardEntry> entry_;
  bool isMinSlot_ = false;
  bool coloured_ = false;
};

class RandomRumbleBriefingScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr int32_t TimeBetweenGroups = 86400;
  static constexpr const char* kSlotTemplate = "events/rumble/Element-RumblePlayer";

  Inject<RumbleEventManager> rumbleManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  // Set from the template.
  Ref<UiText> playersLimits, currentNumOfPlayers, entryFee, pagesCounter, title;
  Ref<RadialTimer> radialTimer;
  Ref<RumbleRewards> rumbleRewards;
  Ref<RumbleQuestProgressBarController> questProgressBar;
  Ref<SceneObject> leaderboardPageRoot, nextPageButtonGO;
  // The header's picture, and the picture of each rumble by its id (the first for id 1): the
  // fills the group list's cards wear, so that the room shows whose rumble it is.
  Ref<UiPlate> headerSprite;
  std::vector<std::string> headerSrites{"event", "race"};
  // Slots on one page, in two columns.
  int32_t slotsPerPage = 8;

  void Init(const Ptr<wire::RumbleEnterResponse>& response);
  void SendSmile(const std::string& name);
  // The next page, back to the first after the last.
  void NextPage();
  void ChangePage(int32_t page);
  void RequestLeaveRumble();
  void OnBackPressed() override { RequestLeaveRumble(); }
  void SendSmileFun() { SendSmile("Fun"); }
  void SendSmileTired() { SendSmile("Tired"); }
  void SendSmileMockery() { SendSmile("Mockery"); }
  void SendSmileAngry() { SendSmile("Angry"); }
  void SendSmileSad() { SendSmile("Sad"); }

  // Pages for `maxParticipants` at `perPage` slots, and the slots of the last page.
  static int32_t PageCount(int32_t maxParticipants, int32_t perPage);
  static int32_t SlotsOnLastPage(int32_t maxParticipants, int32_t perPage);
  // The rows to show: the player's own first (an empty placeholder when the answer lacks it),
  // then everyone else in the server's order.
  static std::vector<Ptr<wire::RumbleLeaderboardEntry>> RowsOf(
      const Ptr<wire::RumbleLeaderboard>& leaderboard, int64_t playerId);

  int32_t CurrentPage() const { return currentPage_; }
  int32_t Pages() const { return numOfPages_; }
  const std::vector<Ref<RumblePlayerElement>>& Slots() const { return slots_; }
  bool Polling() const { return allowStatusUpdate_; }
  SmileType CurrentSmile() const { return currentSmileType_; }

  void Update() override;

 protected:
  void OnClose() override;

 private:
  [[nodiscard]] Routine StatusRoutine();
  void SendStatus();
  void OnStatus(const Ptr<wire::RumbleStatusResponse>& response);
  bool OnStatusFailed(std::exception_ptr failure);
  void OnLeave(const Ptr<wire::RumbleLeaveResponse>& response);
  void UpdateBriefing(const Ptr<wire::RumbleStatus>& status);
  void UpdateLeaderboard(const Ptr<wire::RumbleLeaderboard>& leaderboard);
  void InitPage(int32_t page);
  void BuildSlots();
  void StartRace();
  // Whether the entered rumble handed out the car that the race needs.
  bool HasCarToRace();
  void ExitWithTicker(const std::string& key);
  int64_t Now() const;
  int64_t PlayerId() const;

  Ptr<wire::Rumble> rumble_;
  std::vector<Ref<RumblePlayerElement>> slots_;
  std::vector<Ptr<wire::RumbleLeaderboardEntry>> rows_;
  bool inited_ = false;
  bool allowStatusUpdate_ = true;
  bool updateInProgress_ = false;
  bool isGroupEnded_ = false;
  bool leaving_ = false;
  float refreshStatusInterval_ = 3;
  int32_t prepTimeInSec_ = 0;
  int32_t numOfPages_ = 1;
  int32_t numOfElemsOnLastPage_ = 0;
  int32_t currentPage_ = 0;
  int64_t endRumbleGroupTime_ = 0;
  float smilePressedTime_ = -1000;
  SmileType currentSmileType_ = SmileType::None;
};
