// The shell of every lobby tile: its size class, name, emblem, info lines (small captioned
// chips with an icon, a text and perhaps a countdown), the new mark, the recommendation, the
// lock, the loading overlay, the broken-car marker, the extended lock, the reward icon and a
// large countdown. A tile does not know what it stands for: its page or its event tile gives
// it a size, a name, a picture and two click callbacks (enabled and disabled) and drives its
// states. A tile placed in a template with `screen` or `page` and no callback opens that screen
// or page itself. Lives as long as its page; main thread only.
//
//   tile->SetTileSize(LobbyTileType::Big, {});            // 540 x 550
//   tile->SetInfoLine(0, TileInfoLineDTO().SetIcon(timer).SetFirstText("2d 14h"));
//   tile->OnEnabledTileClick = {this, &MyPage::OpenCareer};
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "ui/text/date_utils.h"
#include "wire/wire_fwd.h"

class Planimator;
class Settings;
class Timer;
class UIAssetManager;
class UiButton;
class UiPicture;
class UiPlate;
class UiSprite;
class UiText;

// The size classes of lobby tiles.
enum class LobbyTileType : int32_t {
  Small = 0,
  BoxSmallTile = 1,
  SmallHorizontal = 2,
  SmallVertical = 3,
  Big = 4,
  ExtraBig = 5,
  ExtraSmallHorizontal = 6,
  WideHorizontal = 7,
};
REFLECT_ENUM(LobbyTileType, Small, BoxSmallTile, SmallHorizontal, SmallVertical, Big, ExtraBig,
             ExtraSmallHorizontal, WideHorizontal);

// What one info line shows; each setter returns the same description.
class TileInfoLineDTO {
 public:
  Ptr<UiSprite> Background;
  std::optional<glm::vec4> Padding;  // left, right, top, bottom; unset keeps the template's
  Ptr<UiSprite> Icon;
  UiColor IconColor{0xFFFFFFFF};
  std::string FirstLabel;
  float FirstLabelFontSize = 38;
  std::string SecondLabel;
  bool IsPreserveAspect = true;
  bool IsPreferredWidthActive = true;
  float CustomPreferredWidth = -1;
  float CustomPreferredHeight = -1;

  TileInfoLineDTO& SetBackground(Ptr<UiSprite> s);
  TileInfoLineDTO& SetBackgroundLayoutPadding(glm::vec4 p);
  TileInfoLineDTO& SetIcon(Ptr<UiSprite> s);
  TileInfoLineDTO& SetIconColor(UiColor c);
  TileInfoLineDTO& SetFirstText(std::string t);
  TileInfoLineDTO& SetFirstLabelFontSize(float s);
  TileInfoLineDTO& SetSecondText(std::string t);
  TileInfoLineDTO& SetBackPreserveAspect(bool on);
  TileInfoLineDTO& SetPreferredWidthActive(bool on);
  TileInfoLineDTO& SetPreferredWidth(float w);
  TileInfoLineDTO& SetPreferredHeight(float h);
};

// One info line of a tile: a chip whose object is the whole line.
class TileInfoLine : public Component {
  REFLECTED;

 public:
  Ref<UiPlate> background;
  Ref<UiPicture> icon;
  Ref<UiText> firstLabel, secondLabel;

  TileInfoLine& SetBackground(const Ptr<UiSprite>& sprite);
  TileInfoLine& SetIcon(const Ptr<UiSprite>& sprite);
  TileInfoLine& SetIconColor(UiColor color);
  TileInfoLine& SetFirstLabel(const std::string& text);
  TileInfoLine& SetSecondLabel(const std::string& text);
  TileInfoLine& SetFirstLabelFontSize(float size);
  TileInfoLine& SetBackPreserveAspect(bool on);
  TileInfoLine& SetBackgroundLayoutPadding(const std::optional<glm::vec4>& padding);
  TileInfoLine& SetLayoutElementPreferredWidth(float w);
  TileInfoLine& SetLayoutElementPreferredHeight(float h);
  float BackgroundLayoutElementPreferedHeight() const;
  float LayoutElementPreferredWidth() const { return preferredWidth_; }
  void SetActive(bool on);
  bool IsShown() const;
  // The countdown on the first label, made on first need.
  Timer* AttachTimerToText();
  Timer* GetTimer() const;

 private:
  float preferredWidth_ = -1;
  float preferredHeight_ = -1;  // -1: the line's own height
  bool preserveAspect_ = true;
};

// A tile's large countdown, or a fixed title in its place.
class EventTileTimer : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> timerRoot;
  Ref<Timer> timer;
  Ref<UiText> timerLabel;

  void InitTimer(int32_t endTimestamp, Callback<> onEnd, std::string endedText,
                 std::string disabledText, DateUtils::TimeFormat format);
  void SetTitleOnTimer(const std::string& text);
  // Stops the countdown and hides the area (a tile that has turned locked).
  void Hide();
};

class LobbyTile : public Component {
  REFLECTED;

 public:
  // Built-in sizes of the size classes, in layout units.
  static constexpr glm::vec2 TILE_SMALL_SIZE{275, 140};
  static constexpr glm::vec2 TILE_SMALL_BOX_SIZE{275, 280};
  static constexpr glm::vec2 TILE_SMALL_HORIZONTAL_SIZE{530, 260};
  static constexpr glm::vec2 TILE_SMALL_VERTICAL_SIZE{275, 560};
  static constexpr glm::vec2 TILE_BIG_SIZE{540, 550};
  static constexpr glm::vec2 TILE_EXTRA_BIG_SIZE{846, 560};
  static constexpr glm::vec2 TILE_EXTRA_SMALL_HORIZONTAL_SIZE{560, 140};
  static constexpr glm::vec2 TILE_WIDE_HORIZONTAL_SIZE{1130, 140};
  static constexpr float MinTileNameFontSize = 18;
  // Below this width the mark sits out on the tile's corner.
  static constexpr float NarrowTileWidth = 420;
  // The built-in size of a class; (0, 0) for an unknown one.
  static glm::vec2 SizeOf(LobbyTileType type);
  static bool IsBig(LobbyTileType type) {
    return type == LobbyTileType::Big || type == LobbyTileType::ExtraBig;
  }

  // --- set by the template ---
  bool ignoreHardCodedDefinitions = false;
  Ref<UiPicture> backgroundImageBig, backgroundImageSmall;
  std::string idleAnimation, newAnimation, unlockAnimation, brokenCarAnimation;
  Ref<SceneObject> mark;
  Ref<UiText> markText;
  Ref<SceneObject> markIcon;
  Ref<SceneObject> recomendedIcon;
  Ref<SceneObject> newAnimationGO;
  Ref<SceneObject> lockGO;
  Ref<SceneObject> brokenCarGo;
  Ref<SceneObject> loadingGO;
  Ref<SceneObject> infoLinesRoot;  // its children with a TileInfoLine are the lines, in order
  Ref<UiText> tileNameLabel;
  Ref<SceneObject> extendLockGO;
  Ref<UiPicture> extendLockImage;
  Ref<UiPicture> consumableIcon;
  // The team's logo and the arrow shown in its place while there is none.
  Ref<SceneObject> teamLogoGO;
  Ref<SceneObject> arrowIcon;
  // The VIP decoration: its states "VipActive" and "VipNotActive", and the level.
  Ref<Planimator> vipStatusPlanimator;
  Ref<UiText> vipLevelText;
  // The loading overlay's plate and its tint.
  Ref<UiPlate> loadingBackground;
  UiColor defaultLoadingBackgroundColor{0x80808080};
  Ref<EventTileTimer> eventTileTimer;
  // A name key shown at start (templates); code sets names with SetTileName.
  std::string titleKey;
  // What a tile placed in a template does when no owner gave it a callback: open the screen
  // of this class, or scroll to the lobby page of this type; or load this race mode on this
  // track while the screen is not part of the game.
  std::string screen, page, race, track;
  // A scene the tile loads instead, whose own starting screens then open.
  std::string scene;
  bool locked = false;  // the template's starting lock
  std::string lockedText = "lobbyTileLocked";

  // --- owners' callbacks ---
  Event<> LabelNewHasUpdated;
  Callback<> OnEnabledTileClick;
  Callback<> OnDisabledTileClick;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetTileSize(LobbyTileType type, glm::vec2 size);
  LobbyTileType TileType() const { return tileType_; }
  bool IgnoreHardCodedDefinitions() const { return ignoreHardCodedDefinitions; }
  void SetTileName(const std::string& text, float fontSize);
  std::string TileName() const;
  // The emblem: the big picture for the big classes, the small one for the others.
  void SetBackground(const Ptr<UiSprite>& sprite);
  void SetInfoLine(int index, const TileInfoLineDTO* line);
  void SetInfoLine(int index, const TileInfoLineDTO& line) { SetInfoLine(index, &line); }
  int InfoLineCount() const { return static_cast<int>(InfoLines().size()); }
  TileInfoLine* GetInfoLine(int index) const;
  Timer* AttachTimerToInfoLine(int index);
  void SetEnabledTimerInInfoLine(int index, bool enabled);
  void StopTimers();

  bool IsLocked() const;
  void SetIsLocked(bool on);
  bool IsLoading() const;
  void SetIsLoading(bool on);
  bool IsNew() const;
  void SetIsNew(bool on);
  void SetTileMark(bool active, const std::string& text, bool showIcon);
  std::string MarkText() const;
  bool IsCarBroken() const;
  void SetIsCarBroken(bool on);
  bool IsExtendLocked() const;
  void SetExtendLock(bool on, const Ptr<UiSprite>& picture);
  void Recomend();
  void Unrecomend();
  bool IsUnlocking() const { return isUnlocking_; }
  void UnlockAndAnimate();
  void PlayNewAnimation(Callback<> onFinished);
  // A null sprite hides the icon.
  void ShowConsumable(const Ptr<UiSprite>& sprite);
  // Shows the team's logo, or the arrow when there is none; a logo already shown stays.
  void ShowTeamLogo(const Ptr<wire::TeamLogo>& logo);
  bool IsTeamLogoShown() const;
  // Hides the team logo and the arrow that stands in for it.
  void HideTeamLogo();
  void SetVip(int32_t level, bool statusActive);
  UiPlate* LoadingBackground() const;
  UiColor DefaultLoadingBackgroundColor() const { return defaultLoadingBackgroundColor; }
  UiButton* TileButton() const;
  EventTileTimer* GetEventTileTimer() const { return eventTileTimer.get(); }

  // Routes a press: to the disabled callback while locked (and not unlocking), broken or
  // extend-locked, else to the enabled one.
  void OnClick();
  // The template's own action (screen, page or race), for tiles without callbacks.
  void OnPress();
  const std::string& LastOpened() const { return lastOpened_; }

  // Opens a screen by class name; a screen not in the game yet is said so on the ticker and
  // the player stays. True when it opened.
  static bool OpenScreenByName(const std::string& className);
  // The banner that says a part of the game is not open yet.
  static void ShowNotYetOpen();
  static void ShowTicker(const std::string& key);

 private:
  std::vector<TileInfoLine*> InfoLines() const;
  Planimator* TilePlanimator() const;
  void StartIdleAnim();
  void ApplyLockedLook(bool on);

  LobbyTileType tileType_ = LobbyTileType::Small;
  bool isUnlocking_ = false;
  bool subscribed_ = false;
  // Set once the lock has been shown or hidden: a page may lock its tile before the tile wakes.
  std::optional<bool> lockSet_;
  std::string lastOpened_;
};

// Fills the first info line of the garage tile with the player's car count.
class LobbyTileInfo : public Component {
  REFLECTED;

 public:
  static constexpr const char* TileInfoBackground = "LobbyTileInfoBackground";
  static constexpr const char* GarageIcon = "GarageIcon";
  Inject<::Settings> settings{this};
  Inject<UIAssetManager> UiAssetManager{this};

  void OnEnable() override;
  // "<b>owned</b>/catalogue".
  std::string GetCarsCount() const;
};
