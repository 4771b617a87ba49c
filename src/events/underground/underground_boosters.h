// The boosters of the underground's opponents screen. `UndergroundBooster` is one booster: a
// button of the player's with its name, premium price and owned count, or an icon on an
// opponent's card. `UndergroundBoosters` is the panel of the selected opponent: the player's
// four buttons (owned ones are picked freely, missing ones when the premium funds cover them
// with every booster picked so far, else the not-enough-premium popup opens) and the icons of
// the boosters the opponent's car carries. The race button reads the picked and owned kinds.
//
// Lifetime: the picked list lives as long as the panel; initialising the buttons again rebuilds
// their state from the owned counts (the picked mark is cleared) but leaves the list and the
// frames as they were, so a booster picked for an earlier opponent must be pressed again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "events/boosters_settings.h"
#include "wire/CarBooster.h"

class Settings;
class UIManager;
class UiButton;
class UiPicture;
class UiText;

// The colours of the boosters: an opponent's icons on and off, the player's buttons owned and
// missing. A settings asset ("GameplaySettings/UndergroundBoosterSettings").
class UndergroundBoosterSettings : public Object {
  REFLECTED;

 public:
  UiColor DisableColor{0x6670BE80}, EnableColor{0xFFFFFFFF}, UnavailableColor{0x9AA3D6FF},
      AvailableColor{0xD4FF2AFF};
  static Ptr<UndergroundBoosterSettings> Load();
};

struct BoosterConfig {
  const BoostersSettings::Booster* Info = nullptr;
  int32_t Price = 0;  // premium funds
  int32_t Count = 0;  // owned
};

class UndergroundBooster : public Component {
  REFLECTED;

 public:
  static constexpr const char* CountPrefix = "x";

  std::string kindName;      // in data `_carBooster`: the kind an icon of a rival's card stands for
  int32_t BoosterState = 0;  // UndergroundChallengeRules::CarBoosterState bits
  Ref<UiPicture> _icon;
  Ref<UiText> _boosterName, _countLabel, _priceLabel;
  Ref<SceneObject> _priceBackground, _frame;
  Ref<UiButton> _selectButton;
  Event<UndergroundBooster*> Selected;

  wire::CarBooster CarBooster() const;
  void Init(const BoosterConfig& config);
  void UpdateIcon(const std::string& picture);
  void UpdateName(const std::string& nameKey);
  void UpdatePrice(int32_t price);
  void UpdateCount(int32_t count);
  void Activate();
  void Deactivate();
  void SetAvailable();
  void SetAbsent();
  void Select();
  void Unselect();
  void Hide();
  void Press() { Selected.Fire(this); }

 private:
  void Tint(UiColor UndergroundBoosterSettings::* colour);
  Ptr<UndergroundBoosterSettings> settings_;
  std::optional<wire::CarBooster> kind_;
};

class UndergroundBoosters : public Component {
  REFLECTED;

 public:
  Inject<::Settings> _settings{this};
  Inject<UIManager> _uiManager{this};

  std::vector<std::string> playerBoosterPaths;  // in data `_playerBoosters`: in CarBooster order
  Ref<SceneObject> _opponentBoosterParent;
  std::string _boosterPrefab = "events/underground/Element-UndergroundBoosterIcon";

  void Init() {}
  void InitPlayerBoosters();
  void InitOpponentBoosters(const std::vector<wire::CarBooster>* kinds);
  void ClearOpponentBoosters();
  // The picked kinds still marked activated, in picking order.
  std::vector<wire::CarBooster> ActivatedPlayerBoosters() const;
  // The kinds the player owns, in button order.
  std::vector<wire::CarBooster> AvailablePlayerBoosters() const;
  void HandlePlayerBoosterSelection(UndergroundBooster* booster);
  bool CanBuySelectionBooster(UndergroundBooster& booster);

  const std::vector<Ref<UndergroundBooster>>& PlayerBoosters();

 protected:
  void Awake() override;

 private:
  BoostersSettings* Boosters();
  int32_t PremiumPrice(wire::CarBooster kind) const;
  void TryAddSelectedBoosters(UndergroundBooster& booster);
  void AddSelectedBoosters(UndergroundBooster& booster);
  void RemoveSelectedBoosters(UndergroundBooster& booster);

  Ptr<BoostersSettings> _boostersSettings;
  std::vector<Ref<UndergroundBooster>> _playerBoosters;
  bool resolved_ = false;
  std::vector<Ref<UndergroundBooster>> _selectedPlayerBoosters;
  std::vector<Ref<UndergroundBooster>> _opponentBoosters;
};
