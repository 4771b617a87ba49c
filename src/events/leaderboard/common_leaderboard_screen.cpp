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
#include "ui/screens/ui_manager.h"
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
  _leaderboardElementTemplate->GameObject()->SetActive(false);
  for (Element* pinned : {_playerAboveInfo.get(), _playerBelowInfo.get()})
    if (pinned) pinned->GameObject()->SetActive(false);
}

Element* CommonLeaderboardScreen::CreateRow() {
  Element* prototype = _leaderboardElementTemplate.get();
  SceneObject* parent = _leaderboardElementParent.get();
  UiRect* shape = prototype ? prototype->Rect() : nullptr;
  if (!shape || !parent) return nullptr;
  // Each row sits in a slot of its size, which keeps the row's place in the list while the row
  // itself is switched off far from the view.
  const std::string number = std::to_string(_elements.size() + 1);
  Ptr<SceneObject> slot = SceneObject::Create("Slot-" + number, parent);
  slot->AddComponent<UiRect>()->size = shape->size;
  Ptr<SceneObject> copy = Instantiate(*prototype->GameObject(), slot.get());
  copy->SetActive(true);
  copy->SetName("Row-" + number);
  Element* row = copy->GetComponent<Element>();
  if (row) {
    _elements.emplace_back(row);
    drawn_.push_back(true);
  }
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
    if (Element* row = it->get()) Destroy(SlotOf(*row));
  _elements.clear();
  drawn_.clear();
}

void CommonLeaderboardScreen::InitTimer() {
  EventTimer* timer = _eventTimer.get();
  if (!timer) return;
  // Without an event (a board of one that is over) the time left goes with its caption.
  timer->GameObject()->SetActive(_eventModel != nullptr);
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
  UiRect* box = row ? BoxOf(*row) : nullptr;
  if (!box || !scroll) return;
  UiRect* view = scroll->GameObject()->GetComponent<UiRect>();
  if (!view) return;
  const ui::Rect r = box->WorldRect(), v = view->WorldRect();
  // Canvas y grows downward: above the view is a smaller y.
  _playerAboveInfo->GameObject()->SetActive(r.y0 < v.y0);
  _playerBelowInfo->GameObject()->SetActive(r.y1 > v.y1);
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
    rows.push_back(e ? BoxOf(*e) : nullptr);
  }
  // The pinned copies of the player's row cover the list's edges while they show.
  ScrollHelper::BringRowIntoView(*scroll, rows, k, _playerElement != nullptr);
}

SceneObject* CommonLeaderboardScreen::SlotOf(const Element& row) {
  SceneObject* o = row.GameObject();
  return o->Parent() ? o->Parent() : o;
}

UiRect* CommonLeaderboardScreen::BoxOf(const Element& row) {
  return SlotOf(row)->GetComponent<UiRect>();
}

void CommonLeaderboardScreen::CullRows() {
  UiScrollRect* scroll = _elementsViewport.get();
  UiRect* view = scroll ? scroll->GameObject()->GetComponent<UiRect>() : nullptr;
  if (!view) return;
  // A view's height above and below stays on, so that keys and a fling land on rows that are
  // there; the boxes are those of the last layout pass, which a frame's scroll moves little.
  const ui::Rect v = view->WorldRect();
  const float reach = v.Height();
  for (size_t i = 0; i < _elements.size(); ++i) {
    Element* row = _elements[i].get();
    UiRect* box = row ? BoxOf(*row) : nullptr;
    if (!box) continue;
    const ui::Rect r = box->WorldRect();
    const bool near = r.y1 >= v.y0 - reach && r.y0 <= v.y1 + reach;
    if (near == drawn_[i]) continue;
    drawn_[i] = near;
    row->GameObject()->SetActive(near);
  }
}

void CommonLeaderboardScreen::Update() {
  FollowSelection();
  UpdatePinned();
  CullRows();
}
