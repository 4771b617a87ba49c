// The base of the event leaderboard screens: the rows made from a row template under the list,
// the player's own row (the row whose entry is the active profile's) with two pinned copies of
// it that show while it is scrolled out above or below the list, the event's countdown, and
// back, which prepares the event again before the screen closes so that the briefing beneath
// finds its answer fresh.
//
// Subclasses set the event and its model, create and fill the rows, and mark the player's.
// Keys and the pad walk the rows in order; the list follows the selected row. Rows further than
// a view's height from the view are switched off in slots that keep their place in the list, so
// that a long board scrolls at the cost of the rows near the view. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class Element;
class EventTimer;
class GameEvent;
class GameEventManager;
class GameEventModel;
class LeaderboardManager;
class LeaderboardSettings;
class SpriteManager;
class UiRect;
class UiScrollRect;
struct ElementConfig;

class CommonLeaderboardScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<::LeaderboardManager> _leaderboardManager{this};
  Inject<::GameEventManager> _gameEventManager{this};
  Inject<::SpriteManager> _spriteManager{this};

  Ref<EventTimer> _eventTimer;
  Ref<UiScrollRect> _elementsViewport;
  Ref<Element> _playerAboveInfo, _playerBelowInfo;
  Ref<SceneObject> _leaderboardElementParent;
  Ref<Element> _leaderboardElementTemplate;

  CommonLeaderboardScreen();
  ~CommonLeaderboardScreen() override;

  ::LeaderboardManager* LeaderboardManager() const;
  ::GameEventManager* GameEventManager() const;
  ::SpriteManager* SpriteManager() const;
  ::LeaderboardSettings& LeaderboardSettings();
  int32_t ElementsCount() const { return static_cast<int32_t>(_elements.size()); }
  const std::vector<Ref<Element>>& Elements() const { return _elements; }
  Element* PlayerElement() const;
  const Ptr<GameEventModel>& EventModel() const { return _eventModel; }

  void OnBackPressed() override;
  void Update() override;

 protected:
  // A new row from the template under the list, or null when the template is not an E.
  template <class E>
  E* CreateElement() {
    return dynamic_cast<E*>(CreateRow());
  }
  // Keeps the row as the player's when the entry is the active profile's, and fills both
  // pinned copies with its config.
  void SetPlayerElement(const wire::LeaderboardEntry& entry, Element* element,
                        const ElementConfig& config);
  void ClearLeaderboard();
  void ClearEventModel() { _eventModel = nullptr; }
  void InitTimer();
  virtual void OnTimerEnded();
  // Links the rows for keys and the pad, top to bottom, once the list is filled.
  void LinkRows();
  // The flag of a country, from the sprite service.
  std::string CountryIcon(int32_t countryId);

  void OnAwake() override;

  Ptr<GameEventModel> _eventModel;
  Ptr<::GameEvent> _gameEvent;

 private:
  Element* CreateRow();
  void UpdatePinned();
  void FollowSelection();
  void CullRows();
  // The slot a row sits in, and its box, which stays laid out while the row is off.
  static SceneObject* SlotOf(const Element& row);
  static UiRect* BoxOf(const Element& row);

  Ref<Element> _playerElement;
  std::vector<Ref<Element>> _elements;
  std::vector<bool> drawn_;  // by row: on, near the view
  Ptr<::LeaderboardSettings> settings_;
  Ref<SceneObject> followed_;
  bool closing_ = false;
};
