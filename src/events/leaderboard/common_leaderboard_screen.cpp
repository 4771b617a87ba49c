#include "events/leaderboard/common_leaderboard_screen.h"

#include <vector>

#include "career/briefings/event_widgets.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_elements.h"
#include "events/leaderboard/leaderboard_settings.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/widgets/scroll_helper.h"
#include "wire/LeaderboardEntry.h"

REFLECT(CommonLeaderboardScreen, ScreenController, OPTIONAL(_eventTimer), FIELD(_elementsViewport),
        FIELD(_playerAboveInfo), FIELD(_playerBelowInfo), FIELD(_leaderboardElementParent),
        FIELD(_leaderboardElementTemplate));

CommonLeaderboardScreen::CommonLeaderboardScreen() = default;
CommonLeaderboardScreen::~CommonLeaderboardScreen() = default;

::LeaderboardManager* CommonLeaderboardScreen::LeaderboardManager() const {
  return _leaderboardManager.get();
}
::GameEventManager* CommonLeaderboardScreen::GameEventManager() const {
  return _gameEventManager.get();
}
::SpriteManager* CommonLeaderboardScreen::SpriteManager() const {
  return _spriteManager.get();
}
Element* CommonLeaderboardScreen::PlayerElement() const {
  return _playerElement.get();
}

LeaderboardSettings& CommonLeaderboardScreen::LeaderboardSettings() {
  if (!settings_) settings_ = LeaderboardSettings::Load();
  return *settings_;
}

void CommonLeaderboardScreen::OnAwake() {
  if (Element* row = _leaderboardElementTemplate.get()) row->GameObject()->SetActive(false);
  for (Element* pinned : {_playerAboveInfo.get(), _playerBelowInfo.get()})
    if (pinned) pinned->GameObject()->SetActive(false);
}

Element* CommonLeaderboardScreen::CreateRow() {
  Element* prototype = _leaderboardElementTemplate.get();
  SceneObject* parent = _leaderboardElementParent.get();
  if (!prototype || !parent) return nullptr;
  Ptr<SceneObject> copy = Instantiate(*prototype->GameObject(), parent);
  copy->SetActive(true);
  copy->SetName("Row-" + std::to_string(_elements.size() + 1));
  Element* row = copy->GetComponent<Element>();
  if (row) _elements.emplace_back(row);
  return row;
}

void CommonLeaderboardScreen::SetPlayerElement(const wire::LeaderboardEntry& entry,
                                               Element* element, const ElementConfig& config) {
  Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile || !entry.HasUserId() || entry.UserId() != profile->Id()) return;
  _playerElement = element;
  if (element) element->MarkOwn(true);
  for (Element* pinned : {_playerAboveInfo.get(), _playerBelowInfo.get()})
    if (pinned) {
      pinned->Init(config);
      pinned->MarkOwn(true);
    }
}

void CommonLeaderboardScreen::ClearLeaderboard() {
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it)
    if (Element* row = it->get()) Destroy(row->GameObject());
  _elements.clear();
}

void CommonLeaderboardScreen::InitTimer() {
  EventTimer* timer = _eventTimer.get();
  if (!timer) return;
  if (!_eventModel) {
    timer->Hide();
    return;
  }
  timer->Ended -= {this, &CommonLeaderboardScreen::OnTimerEnded};
  timer->Init(settings.get(), _eventModel.get());
  timer->Ended += {this, &CommonLeaderboardScreen::OnTimerEnded};
}

void CommonLeaderboardScreen::OnTimerEnded() {
  if (EventTimer* timer = _eventTimer.get())
    timer->Ended -= {this, &CommonLeaderboardScreen::OnTimerEnded};
}

std::string CommonLeaderboardScreen::CountryIcon(int32_t countryId) {
  Ptr<UiSprite> flag = _spriteManager ? _spriteManager->GetCountryIcon(countryId) : nullptr;
  return flag ? flag->PictureName() : std::string();
}

void CommonLeaderboardScreen::OnBackPressed() {
  if (closing_) return;
  if (!_gameEvent) {
    CloseScreen();
    return;
  }
  closing_ = true;
  // Preparing answers only for a model still in the car's list; a stale one would keep the
  // lock and the screen for ever, so it takes the reload path instead.
  const Ptr<GameEventsList>& list = _gameEventManager->EventsList();
  if (_eventModel && list && list->Contains(_eventModel)) {
    Ptr<InputLock> lock = uiManager->LockInput();
    _gameEventManager->PrepareGameEvent(_eventModel, {{this, [this, lock] {
                                                         lock->Unlock();
                                                         CloseScreen();
                                                       }}});
    return;
  }
  _gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
}

void CommonLeaderboardScreen::LinkRows() {
  std::vector<UiSelectable*> rows;
  for (const Ref<Element>& e : _elements)
    if (e)
      if (auto* s = e->GameObject()->GetComponent<UiSelectable>()) rows.push_back(s);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i]->explicit_navigation = true;
    rows[i]->nav_up = i > 0 ? rows[i - 1]->GameObject() : SelectedItem.get();
    rows[i]->nav_down = i + 1 < rows.size() ? rows[i + 1]->GameObject() : nullptr;
  }
  // The header's button lies beside the list rather than above it; down leads into the list.
  if (SceneObject* header = SelectedItem.get())
    if (auto* s = header->GetComponent<UiSelectable>())
      s->nav_down = rows.empty() ? nullptr : rows.front()->GameObject();
}

void CommonLeaderboardScreen::UpdatePinned() {
  Element* row = _playerElement.get();
  UiScrollRect* scroll = _elementsViewport.get();
  if (!row || !scroll || !row->Rect()) return;
  UiRect* view = scroll->GameObject()->GetComponent<UiRect>();
  if (!view) return;
  const ui::Rect r = row->Rect()->WorldRect(), v = view->WorldRect();
  // Canvas y grows downward: above the view is a smaller y.
  if (Element* above = _playerAboveInfo.get()) above->GameObject()->SetActive(r.y0 < v.y0);
  if (Element* below = _playerBelowInfo.get()) below->GameObject()->SetActive(r.y1 > v.y1);
}

void CommonLeaderboardScreen::FollowSelection() {
  UiEventSystem* events = UiEventSystem::Current();
  UiScrollRect* scroll = _elementsViewport.get();
  SceneObject* selected = events ? events->Selected() : nullptr;
  if (!scroll || selected == followed_.get()) return;
  followed_ = selected;
  std::vector<const UiRect*> rows;
  size_t k = _elements.size();
  for (const Ref<Element>& e : _elements) {
    if (e && e->GameObject() == selected) k = rows.size();
    rows.push_back(e ? e->Rect() : nullptr);
  }
  // The pinned copies of the player's row cover the list's edges while they show.
  ScrollHelper::BringRowIntoView(*scroll, rows, k, _playerElement != nullptr);
}

void CommonLeaderboardScreen::Update() {
  FollowSelection();
  UpdatePinned();
}
