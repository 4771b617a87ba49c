// The character message that asks a player outside every club to pick one, and joins it: the
// career message's portrait, text and button, with a row of club buttons and the chosen club's
// logo. Picking a club shows that club's own message; its button sends the choice, and the
// follow-up message's button closes the screen. Back does nothing: the screen is left only
// through its buttons. Opened by the career service with the clan statistics (may be null).
//
//   auto* screen = uiManager->Open<JoinClanMessageScreen>({}, true);
//   screen->OnCloseCallback = onClose;
//   screen->Init(CareerManager::ForcedClanJoinMessageId(), "", stats);
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "career/career_message_screen.h"
#include "engine/runtime/routine.h"
#include "wire/wire_fwd.h"

class PlayerManager;
class UIAssetManager;
class UiPicture;

class JoinClanMessageScreen : public CareerMessageScreen {
  REFLECTED;

 public:
  static constexpr int32_t MinCareerStageForJoingToClan = 3;
  static constexpr int32_t MinCareerRaceForJoingToClan = 1;
  static constexpr int32_t ErrorClanIndex = -1;
  // The button row's object among the message's buttons, and each club button's name in it.
  static constexpr const char* kClansRow = "Button-Clans";
  static constexpr const char* kClanButtonPrefix = "Clan-";
  // The seconds before the screen takes input.
  static constexpr float kInputDelaySeconds = 1.0f;

  Inject<UIAssetManager> assetManager{this};
  Inject<::PlayerManager> playerManager{this};
  Ref<UiPicture> clanLogo;  // hidden until a club is chosen

  void Init(const std::string& prefix, const std::string& trigger,
            const Ptr<wire::ClanRaceStats>& stats);
  // The club whose logo the pressed button shows.
  void ChooseClan(const UiPicture* logo);
  // Sends the chosen club; nothing before a choice.
  void JoinClan();
  void EnableAllClanButtons();
  void OnBackPressed() override {}

  int32_t SelectedClan() const { return selectedClan_; }
  bool IsClanSelected() const { return isClanSelected_; }
  bool IsJoined() const { return isJoined_; }
  SceneObject* ClanButton(int32_t clanId) const;

  // The club with the most points above 0 (the first of equals); ErrorClanIndex for none.
  static int32_t GetMostFilledClan(const wire::ClanRaceStats* stats);
  // The club id a logo's picture name carries: the last character of its name's part before
  // the first "-" ("sprites/Main/Clanlogo2" gives 2); ErrorClanIndex when it is no digit.
  static int32_t ClanIdOfPicture(std::string_view picture);

 protected:
  void OnAwake() override;
  void InitTextAndButtons() override;

 private:
  [[nodiscard]] Routine InputDelay();
  SceneObject* ClansRow() const;
  // Edges the chosen club's button in the row and puts the others back.
  void MarkChosenClan();
  // Shows the join button, or keeps its place in the row unseen and inert.
  void KeepJoinInPlace(SceneObject& join, bool shown);

  Ptr<wire::ClanRaceStats> stats_;
  std::string trigger_;
  int32_t selectedClan_ = 0;
  bool isClanSelected_ = false;
  bool isJoined_ = false;
};
