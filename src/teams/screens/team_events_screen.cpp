/*
 * Lists the team's events and lets the player join or leave one. Showing the screen loads the
 * team, then the events; the answer goes through RefreshView into list items, and each activated
 * item fills its row, whose icon applier picks the picture and title. Joining and leaving send a
 * request behind the loading view, and their answers either close the screen or feed the same list
 * again. Two flags taken from the latest answer steer the rows and the join button: whether the
 * team has a registered event, and whether the events have a stage. The row the keys stood on is
 * noted before the list is hidden and selected again once rows are back.
 */
#include "teams/screens/team_events_screen.h"

#include <algorithm>
#include <memory>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "net/error_handler.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_popups.h"
#include "teams/screens/team_views.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/RestrictionError.h"
#include "wire/Team.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamEventUnregisterResponse.h"
#include "wire/record.h"

REFLECT(TeamEventIconApplier, Component, FIELD(iconD), FIELD(iconC), FIELD(iconB), FIELD(iconB1),
        FIELD(iconAA1), FIELD(iconRaceDC), FIELD(iconRaceBB1), FIELD(iconRaceAA1S),
        FIELD(iconRaceS1), FIELD(iconBrand), FIELD(brandTexture));
REFLECT(TeamEventsItemSubcontroller, Component, FIELD(iconApplier), FIELD(distanceLabel),
        FIELD(participantsCountLabel), FIELD(membersCountLabel), FIELD(carClassTiersApplier),
        FIELD(joinButtonRoot), FIELD(joinButton), FIELD(leaveButtonRoot), FIELD(leaveButton));
REFLECT(TeamEventsController, ToolkitScreenController, FIELD(loadingRoot), FIELD(teamEventsRoot),
        FIELD(teamEventsList), METHOD(OnOpenHelpPressed));

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. Doubling the blank in "A B" finds index 1 and resumes at 3; resuming at 1
// would never end. The searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Changes ASCII letters only. The bytes of a longer UTF-8 character lie outside a to z, so they
// pass through whole.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A count's caption without the space its text ends in, which the briefing's tile needs to put
// the number straight after it: here the format puts the one space between them.
std::string Caption(const std::string& key) {
  std::string text = Localize(key);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// Null tiers are dropped here, so an empty result reliably means that the event has no class
// restriction, and the icon applier can choose by that.
std::vector<Ptr<wire::CarClassTier>> ClassesOf(const wire::TeamEventRegistrationInfo& e) {
  std::vector<Ptr<wire::CarClassTier>> classes;
  const auto& r = e.Restrictions();
  if (r && r->HasCarClassTiers() && r->CarClassTiers())
    for (const auto& tier : *r->CarClassTiers())
      if (tier) classes.push_back(tier);
  return classes;
}

}  // namespace

// --- TeamEventIconApplier ---

std::string TeamEventIconApplier::Shout(const std::string& text) {
  // "Hot hatch" becomes "HOT  HATCH": capitals first, then each blank doubled.
  return ReplaceAll(Upper(text), " ", "  ");
}

wire::CarClassLevel TeamEventIconApplier::ToCarClassLevel(
    const std::vector<Ptr<wire::CarClassTier>>& classes) {
  // Starting at D makes D the answer for an empty list. The comparison relies on the numeric order
  // of the enum, and the highest level wins wherever it stands in the list.
  auto best = wire::CarClassLevel::D;
  for (const auto& tier : classes) {
    if (!tier) continue;
    const auto level = CarClassLevelExtensions::ToCarClassLevel(*tier);
    if (static_cast<int>(level) > static_cast<int>(best)) best = level;
  }
  return best;
}

std::string TeamEventIconApplier::LocalizeEventName(const std::string& key,
                                                    std::optional<wire::TeamEventStage> stage,
                                                    const std::string& carModelName) {
  std::string text = Localize(key);
  // The order matters: the model name goes in before Shout and so is capitalised with the title,
  // while the stage is added afterwards and keeps the case of its own text. Titles of class events
  // pass no model name and skip the formatting.
  if (!carModelName.empty()) text = Format(text, carModelName);
  text = Shout(text);
  if (stage) text += "  " + Localize("TeamEvent_" + std::string(wire::EnumName(*stage)));
  return text;
}

// Rows are reused for other events, so whichever icon the last event switched on must go before a
// new one is chosen. Both Apply methods start here.
void TeamEventIconApplier::HideAll() {
  for (SceneObject* icon :
       {iconD.get(), iconC.get(), iconB.get(), iconB1.get(), iconAA1.get(), iconRaceDC.get(),
        iconRaceBB1.get(), iconRaceAA1S.get(), iconRaceS1.get(), iconBrand.get()})
    TeamViews::SetActive(icon, false);
  if (UiPicture* brand = brandTexture.get()) brand->GameObject()->SetActive(false);
}

// Switches on one icon and returns the title that goes with it. A level without an icon of its own
// returns an empty title and leaves all of them hidden.
std::string TeamEventIconApplier::SetUpByClass(wire::CarClassLevel level,
                                               std::optional<wire::TeamEventStage> stage) {
  SceneObject* icon = nullptr;
  const char* key = nullptr;
  switch (level) {
    case wire::CarClassLevel::D:
      icon = iconD.get(), key = "labelTeamEventHotHatch";
      break;
    case wire::CarClassLevel::C:
      icon = iconC.get(), key = "labelTeamEventTurfWars";
      break;
    case wire::CarClassLevel::B:
      icon = iconB.get(), key = "labelTeamEventTrackDay";
      break;
    case wire::CarClassLevel::B1:
      icon = iconB1.get(), key = "labelTeamEventBigBlock";
      break;
    case wire::CarClassLevel::A_A1:
      icon = iconAA1.get(), key = "labelTeamEventBurnout";
      break;
    case wire::CarClassLevel::D_C:
      icon = iconRaceDC.get(), key = "labelTeamEventOutlaws";
      break;
    case wire::CarClassLevel::B_B1:
      icon = iconRaceBB1.get(), key = "labelTeamEventUnlimited";
      break;
    case wire::CarClassLevel::A_A1_S:
      icon = iconRaceAA1S.get(), key = "labelTeamEventElite";
      break;
    case wire::CarClassLevel::S1:
      icon = iconRaceS1.get(), key = "labelTeamEventDiamond";
      break;
    default:
      return std::string();
  }
  TeamViews::SetActive(icon, true);
  return LocalizeEventName(key, stage, "");
}

// Also reached with an id below 1 when the event has no classes. If the catalogue has no such car,
// the title is empty and the brand icon stays hidden.
std::string TeamEventIconApplier::SetUpByCarId(int32_t carId,
                                               std::optional<wire::TeamEventStage> stage) {
  const auto& cars = settings ? settings->Cars() : nullptr;
  const auto car = cars ? cars->Item(carId) : nullptr;
  if (!car) return std::string();
  TeamViews::SetActive(iconBrand.get(), true);
  if (UiPicture* brand = brandTexture.get()) {
    brand->GameObject()->SetActive(true);
    if (carAssetManager)
      brand->SetPicture(carAssetManager->GetBrandLogo(CarInfoView::BrandText(*car)));
  }
  return LocalizeEventName("TEAM_BRANDWEEKEND", stage, car->ModelName());
}

// Walks the tree with its own stack and skips anything switched off together with its children, so
// only the labels of the visible icon are written. The icon must therefore be switched on before
// this runs.
void TeamEventIconApplier::WriteLabels(const std::string& text) {
  std::vector<SceneObject*> open{GameObject()};
  while (!open.empty()) {
    SceneObject* o = open.back();
    open.pop_back();
    if (!o->ActiveSelf()) continue;
    if (auto* label = o->GetComponent<UiText>()) label->SetText(text);
    for (const Ptr<SceneObject>& child : o->Children()) open.push_back(child.get());
  }
}

void TeamEventIconApplier::Apply(int32_t carId, const std::vector<Ptr<wire::CarClassTier>>& classes,
                                 const std::string& eventName) {
  HideAll();
  // The class decides only when there is no car and at least one class. A car id of 12 shows the
  // brand icon even if classes are given as well; an id of 0 with classes shows the icon of the
  // highest one.
  if (carId < 1 && !classes.empty())
    SetUpByClass(ToCarClassLevel(classes), std::nullopt);
  else
    SetUpByCarId(carId, std::nullopt);
  // The titles returned by the set-up methods are ignored here; the caller's event name takes
  // their place.
  WriteLabels(Shout(eventName));
}

void TeamEventIconApplier::Apply(int32_t carId, const std::vector<Ptr<wire::CarClassTier>>& classes,
                                 std::optional<wire::TeamEventStage> stage) {
  HideAll();
  // The argument is worked out before the call, so the icon is already on when WriteLabels starts
  // its walk.
  WriteLabels(carId < 1 && !classes.empty() ? SetUpByClass(ToCarClassLevel(classes), stage)
                                            : SetUpByCarId(carId, stage));
}

// --- TeamEventsItemSubcontroller ---

std::string TeamEventsItemSubcontroller::TitleCase(const std::string& text) {
  std::string out = text;
  // Only the first character is raised and all later ones are lowered, so "QUARTER MILE" becomes
  // "Quarter mile". As in Upper, only ASCII letters change.
  for (size_t i = 0; i < out.size(); ++i) {
    char& c = out[i];
    if (i == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (i > 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

void TeamEventsItemSubcontroller::Init(const Ptr<wire::TeamEventRegistrationInfo>& teamEvent,
                                       bool teamEventStarted, GameEventManager* gameEventManager) {
  // Stored before anything else because the button handlers read the event from the row when
  // pressed. A null event is stored too, and those handlers then do nothing with it.
  teamEvent_ = teamEvent;
  if (!teamEvent) return;
  const auto& r = teamEvent->Restrictions();
  // 0 stands for no car model, which sends the icon applier to the classes.
  const int32_t carId = r && r->HasCarModel() ? r->CarModel() : 0;
  const auto classes = ClassesOf(*teamEvent);
  if (TeamEventIconApplier* icon = iconApplier.get())
    icon->Apply(carId, classes, gameEventManager ? gameEventManager->GetTeamEventName(r) : "");
  // The name of the enum value is itself the localization key.
  TeamViews::SetText(distanceLabel.get(),
                     TitleCase(Localize(std::string(wire::EnumName(teamEvent->Distance())))));
  TeamViews::SetText(participantsCountLabel.get(), Format("{0} {1}", Caption("labelParticipp"),
                                                          std::to_string(teamEvent->Users())));
  TeamViews::SetText(membersCountLabel.get(), Format("{0} {1}", Caption("labelTeamMemberss"),
                                                     std::to_string(teamEvent->TeamMembers())));
  TeamViews::ShowClassTiers(carClassTiersApplier.get(), classes);
  const bool registered = teamEvent->Registered();
  // The two roots are switched as opposites, so a row offers either leaving or joining.
  TeamViews::SetActive(leaveButtonRoot.get(), registered);
  TeamViews::SetActive(joinButtonRoot.get(), !registered);
  const bool open = !teamEvent->IsLocked();
  // The join button is off in one case only, when the event is locked and not registered. That is
  // the case that gets a lock message below.
  joinButton->SetInteractable(registered || open);
  // A reused row would otherwise keep the reason of the event it showed before.
  lockMessage_.clear();
  // With the events started and 0 team members in this one, the message is that no member takes
  // part. With 2 members, or before the start, it is the rank message.
  if (!registered && !open)
    lockMessage_ = teamEventStarted && teamEvent->TeamMembers() < 1 ? "labelNoTeamMemberInEvent"
                                                                    : "labelRankNotHighEnough";
}

// --- TeamEventsController ---

void TeamEventsController::OnAwake() {
  hasRegisteredTeamEvent_ = false;
}

void TeamEventsController::OnShow() {
  LoadTeam();
}

void TeamEventsController::OnHide() {
  // Under a popup that keeps it in sight (the rules) the list stays as it was behind the scrim.
  if (screen_in_sight::Kept(this)) return;
  // Leaves the loading view up, so the next showing does not begin with old rows.
  SetLoading(true);
}

// The loading object's own switch is the state; no separate flag is kept. Without that object the
// screen counts as not loading.
bool TeamEventsController::Loading() const {
  return loadingRoot && loadingRoot->ActiveSelf();
}

void TeamEventsController::SetLoading(bool isLoading) {
  // Must come before the list is switched off below, while the selected button is still in sight
  // on its row.
  if (isLoading) NoteKeysRow();
  TeamViews::SetActive(loadingRoot.get(), isLoading);
  TeamViews::SetActive(teamEventsRoot.get(), !isLoading);
}

void TeamEventsController::Update() {
  // Tried each frame while a note is pending, since the rows may appear some frames after loading
  // ends.
  if (keysToRestore_ && !Loading()) RestoreKeysRow();
}

// Climbs from the selected button through its parents until it meets a row, and remembers that
// row's event by id, because the row object may serve another event later. If no row is found, an
// earlier note stays valid; this matters when loading is switched on twice in a row, as LoadTeam
// and LoadTeamEvents do.
void TeamEventsController::NoteKeysRow() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* selected = input && input->KeysInUse() ? input->Selected() : nullptr;
  for (SceneObject* o = selected; o; o = o->Parent()) {
    if (auto* row = o->GetComponent<TeamEventsItemSubcontroller>()) {
      keysEventId_ = row->TeamEvent() ? row->TeamEvent()->Id() : 0;
      keysToRestore_ = true;
      return;
    }
  }
}

// Ends in one of three ways: the note is dropped because it is no longer needed, the selection is
// set, or the note is kept and the next frame tries again.
void TeamEventsController::RestoreKeysRow() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* now = input ? input->Selected() : nullptr;
  // The mouse took over, or the keys already stand on something in sight.
  if (!input || !input->KeysInUse() || (now && now->ActiveInHierarchy())) {
    keysToRestore_ = false;
    return;
  }
  TeamEventsItemSubcontroller* target = nullptr;
  for (TeamEventsItemSubcontroller* row : Rows()) {
    if (!row || !row->GameObject()->ActiveInHierarchy()) continue;
    // The first visible row is the fallback. With events 4, 7 and 9 in sight and 7 noted, the loop
    // stops at 7; if 7 has gone, the keys land on 4.
    if (!target) target = row;
    if (row->TeamEvent() && row->TeamEvent()->Id() == keysEventId_) {
      target = row;
      break;
    }
  }
  // The list fills its rows in a later frame.
  if (!target) return;
  // The button is chosen by what the row shows now, since a join or leave in between may have
  // swapped the two.
  const bool registered = target->leaveButtonRoot && target->leaveButtonRoot->ActiveSelf();
  UiButton* button = registered ? target->leaveButton.get() : target->joinButton.get();
  if (!button || !button->GameObject()->ActiveInHierarchy()) return;
  input->SetSelected(button->GameObject());
  keysToRestore_ = false;
}

// Items without an object are left out. An entry is null if the object lacks the row component, so
// callers must test each one.
std::vector<TeamEventsItemSubcontroller*> TeamEventsController::Rows() const {
  std::vector<TeamEventsItemSubcontroller*> rows;
  UniversalList* list = teamEventsList.get();
  for (int i = 0; list && i < list->Count(); ++i) {
    if (SceneObject* row = list->Item(i)->GameObject())
      rows.push_back(row->GetComponent<TeamEventsItemSubcontroller>());
  }
  return rows;
}

// Used where the list cannot be shown. The loading view stays up behind the alert, and without an
// alert the screen closes at once instead of waiting for a press that cannot come.
void TeamEventsController::AlertThenClose(const std::string& key) {
  Alert* alert = uiManager->GetAlert();
  if (!alert) {
    CloseScreen();
    return;
  }
  alert->Message(key, "buttonLabelOk");
  // The alert outlives this screen and shows other messages later: close once.
  auto armed = std::make_shared<bool>(true);
  alert->OnClosed += {this, [this, armed] {
                        if (!*armed) return;
                        *armed = false;
                        CloseScreen();
                      }};
}

// The start of the whole loading chain, run when the screen is shown and again after leaving an
// event. A player without a team has nothing to see here, so the screen closes.
void TeamEventsController::LoadTeam() {
  SetLoading(true);
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->IsInTeam()) {
    CloseScreen();
    return;
  }
  teamsManager->GetTeam(profile->TeamId(),
                        {{this, [this](Ptr<wire::Team> team) { OnLoadTeamSuccess(team); }}},
                        {{this, &TeamEventsController::OnLoadTeamFailure}});
}

bool TeamEventsController::OnLoadTeamFailure(std::exception_ptr) {
  CloseScreen();
  // Unlike OnLeaveTeamEventFailureHandler, this does not report the failure as handled.
  return false;
}

void TeamEventsController::OnLoadTeamSuccess(const Ptr<wire::Team>& team) {
  if (!team) {
    CloseScreen();
    return;
  }
  // The loaded team is used only to bring the lobby tile's mark up to date with the number of join
  // petitions; a missing list counts as 0.
  if (const Ptr<::Profile>& profile = settings->Profile())
    profile->UpdateLobbyTeamTileMark(
        team->JoinPetitions() ? static_cast<int32_t>(team->JoinPetitions()->size()) : 0);
  LoadTeamEvents();
}

void TeamEventsController::LoadTeamEvents() {
  SetLoading(true);
  const Ptr<::Profile>& profile = settings->Profile();
  // The same request as in JoinTeamEvent, but with no event id: it names nothing to join, and its
  // answer supplies the list.
  teamsManager->TeamEventsRegister(
      profile.get(), profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr,
      std::nullopt, {{this, [this](auto r) { OnLoadTeamEventsSuccess(r); }}},
      {{this, &TeamEventsController::OnLoadTeamEventsFailure}},
      {{this, [this](auto r) { OnLoadTeamEventsServerInProgress(r); }}});
}

void TeamEventsController::OnLoadTeamEventsFailure(std::exception_ptr) {
  CloseScreen();
}

// Hands the answer on to the tournament's event model. If the events list or that model is missing
// there is nothing to update, and the screen goes on without it.
void TeamEventsController::UpdateTournamentModel(
    const Ptr<wire::TeamEventRegisterResponse>& response) {
  const auto& list = gameEventManager->EventsList();
  if (!list) return;
  if (auto model =
          Cast<GameTeamEventModel>(list->GetGameEventData(wire::EventType::TEAM_TOURNAMENT, true)))
    model->UpdateFromRegisterResponse(response);
}

// Also takes the answer to a join that did not register the team. The tests run in order: a
// restriction error is announced but does not stop the rest, a list of events is shown if there is
// one, and only without a list does the stage decide.
void TeamEventsController::OnLoadTeamEventsSuccess(
    const Ptr<wire::TeamEventRegisterResponse>& response) {
  if (!response) {
    SetLoading(false);
    return;
  }
  if (response->RestrictionError())
    if (Alert* alert = uiManager->GetAlert())
      alert->Message(gameEventManager->GetRestrictionErrorMessage(response->RestrictionError()),
                     "buttonLabelOk", false);
  UpdateTournamentModel(response);
  if (response->TeamEventsRegistrationInfo()) {
    RefreshView(response->TeamEventsRegistrationInfo(), response->Registered(),
                response->HasTeamEventStage());
    SetLoading(false);
    return;
  }
  if (response->HasTeamEventStage()) {
    const auto& config = settings->Config() ? settings->Config()->TeamConfig() : nullptr;
    // Without a team configuration the extra time is 0, so any start still ahead passes the test
    // below.
    const int64_t additional =
        config ? config->TeamEventAdditionalRegistrationEndTimeInSeconds() : 0;
    // On the first day, with 600 extra seconds, a start 1000 seconds away passes (1000 > 600) and
    // the screen stays open. At 300 seconds away, or on a later stage, the player is told that the
    // events are running and the screen closes.
    if (response->TeamEventStage() == wire::TeamEventStage::DAY_1 &&
        response->StartTime() - settings->CurrentServerTimestamp() > additional) {
      SetLoading(false);
      return;
    }
    AlertThenClose("labelTeamEventsCurrentlyStarted");
    return;
  }
  SetLoading(false);
}

void TeamEventsController::OnLoadTeamEventsServerInProgress(
    const Ptr<wire::TeamEventRegisterResponse>&) {
  AlertThenClose("labelTheLongestWait");
}

// Called by the list when an item gets its object, and by RefreshView for rows already in sight.
// The content is filled each time, the buttons are wired once for each object.
void TeamEventsController::OnRowActivated(UListItem* listItem) {
  auto* teamEvent = dynamic_cast<wire::TeamEventRegistrationInfo*>(listItem->CustomData.get());
  SceneObject* object = listItem->GameObject();
  auto* item = object ? object->GetComponent<TeamEventsItemSubcontroller>() : nullptr;
  if (!item || !teamEvent) return;
  item->Init(Ptr<wire::TeamEventRegistrationInfo>(teamEvent), teamEventStarted_,
             gameEventManager.get());
  // Without this test a reused object would collect listeners, and one press would send several
  // requests.
  for (const auto& done : wired_)
    if (done.get() == item) return;
  // A pooled object serves several events in turn: its buttons read the row's event when pressed.
  Ref<TeamEventsItemSubcontroller> ref{item};
  wired_.push_back(ref);
  UIExtensions::ListenClick(*item->joinButton, {this, [this, ref] {
                                                  if (auto* r = ref.get())
                                                    OnJoinTeamEventPressed(r->TeamEvent());
                                                }});
  // A press on the disabled button still says why it is disabled.
  UIExtensions::AlwaysListenClick(*item->joinButton,
                                  {{this, [this, ref] {
                                      auto* r = ref.get();
                                      UiButton* b = r ? r->joinButton.get() : nullptr;
                                      // Acts only while the button is disabled, so an enabled
                                      // press reaches the join handler alone. The message is read
                                      // at the moment of the press, as the row may have changed
                                      // events.
                                      if (b && !b->Interactable() && !r->LockMessage().empty())
                                        tickersManager->ShowMessage(r->LockMessage());
                                    }}});
  UIExtensions::ListenClick(*item->leaveButton, {this, [this, ref] {
                                                   if (auto* r = ref.get())
                                                     OnLeaveTeamEventPressed(r->TeamEvent());
                                                 }});
}

// Works in two ways. When the team is registered, rows are matched by event id and updated in
// place, so the list is not torn down; otherwise it is cleared and built again.
void TeamEventsController::RefreshView(const Events& teamEvents, bool teamEventRegistered,
                                       bool teamEventStarted) {
  // Worked out afresh from the entries below; one registered entry is enough to set it.
  hasRegisteredTeamEvent_ = false;
  if (!teamEvents) return;
  // Must be set before any row is filled, because OnRowActivated passes it on to the row.
  teamEventStarted_ = teamEventStarted;
  UniversalList& list = *teamEventsList;
  Callback<UListItem*> fill{{this, &TeamEventsController::OnRowActivated}};
  if (teamEventRegistered) {
    for (const auto& entry : *teamEvents) {
      if (!entry) continue;
      bool shown = false;
      for (int i = 0; i < list.Count(); ++i) {
        UListItem* item = list.Item(i);
        auto* shownEvent = dynamic_cast<wire::TeamEventRegistrationInfo*>(item->CustomData.get());
        if (!shownEvent || shownEvent->Id() != entry->Id()) continue;
        // The new event goes in first, since OnRowActivated reads it from the item. An item
        // without an active object is only given the data here and is filled when the list
        // activates it.
        item->CustomData = entry;
        SceneObject* object = item->GameObject();
        if (object && object->ActiveSelf()) OnRowActivated(item);
        shown = true;
      }
      // An event that has no row yet gets one at the end, so that none goes missing.
      if (!shown) list.AddElement(false, entry, fill);
      if (entry->Registered()) hasRegisteredTeamEvent_ = true;
    }
  } else {
    list.Clear();
    for (const auto& entry : *teamEvents) {
      if (!entry) continue;
      list.AddElement(false, entry, fill);
      if (entry->Registered()) hasRegisteredTeamEvent_ = true;
    }
  }
  // Done once after all additions, for both ways of updating.
  list.ForceAlign();
}

void TeamEventsController::OnJoinTeamEventPressed(
    const Ptr<wire::TeamEventRegistrationInfo>& teamEvent) {
  // A locked event ends here; the reason is shown by the other listener on the button.
  if (!teamEvent || teamEvent->IsLocked()) return;
  // With no registered event the join goes out at once. Otherwise joining means giving up the
  // present event, so the player is asked first.
  if (!hasRegisteredTeamEvent_) {
    JoinTeamEvent(teamEvent);
    return;
  }
  Alert* alert = uiManager->GetAlert();
  if (!alert) return;
  const std::string text =
      ReplaceAll(Localize("labelTeamEventChoose"), "%event_name%",
                 gameEventManager->GetTeamEventName(teamEvent->Restrictions()));
  // The event itself is captured, not the row, because the row may show a different event by the
  // time the player answers.
  alert->Confirm(text, "buttonLabelOk",
                 {{this, [this, teamEvent] { OnRejoinTeamEventPressed(teamEvent); }}},
                 "buttonLabelCancel", {}, false);
}

// The event must not be null, as its id is read here. The join handler checks it, and the path
// through the alert carries that same checked event.
void TeamEventsController::JoinTeamEvent(const Ptr<wire::TeamEventRegistrationInfo>& teamEvent) {
  SetLoading(true);
  const Ptr<::Profile>& profile = settings->Profile();
  teamsManager->TeamEventsRegister(
      profile.get(), profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr,
      teamEvent->Id(), {{this, [this](auto r) { OnJoinTeamEventSuccess(r); }}},
      {{this, &TeamEventsController::OnJoinTeamEventFailure}},
      {{this, [this](auto r) { OnJoinTeamEventServerInProgress(r); }}});
}

void TeamEventsController::OnJoinTeamEventServerInProgress(
    const Ptr<wire::TeamEventRegisterResponse>& response) {
  OnLoadTeamEventsServerInProgress(response);
}

void TeamEventsController::OnJoinTeamEventFailure(std::exception_ptr) {
  CloseScreen();
}

void TeamEventsController::OnJoinTeamEventSuccess(
    const Ptr<wire::TeamEventRegisterResponse>& response) {
  if (!response) return;
  // Notifications and the tournament model learn of the answer before the screen may close.
  notificationManager->TeamEvent_Registration(response);
  UpdateTournamentModel(response);
  // A successful registration ends the visit. Any other answer is shown like a freshly loaded
  // list, together with its restriction error if it has one.
  if (response->Registered()) {
    CloseScreen();
    return;
  }
  OnLoadTeamEventsSuccess(response);
}

// Changes events in two requests, one after the other: the join is sent only from the answer to
// the unregistering. If the first request fails, the join is not sent and the screen closes.
void TeamEventsController::OnRejoinTeamEventPressed(
    const Ptr<wire::TeamEventRegistrationInfo>& teamEvent) {
  SetLoading(true);
  teamsManager->TeamEventsUnregister(
      {{this,
        [this, teamEvent](Ptr<wire::TeamEventUnregisterResponse> r) {
          // Passing true updates the rows in place even though the team has just been
          // unregistered. The join follows whether or not the answer brought a list.
          if (r && r->TeamEventsRegistrationInfo())
            RefreshView(r->TeamEventsRegistrationInfo(), true, r->HasTeamEventStage());
          JoinTeamEvent(teamEvent);
        }}},
      {{this, &TeamEventsController::OnLeaveTeamEventFailureHandler}});
}

void TeamEventsController::OnLeaveTeamEventPressed(
    const Ptr<wire::TeamEventRegistrationInfo>& teamEvent) {
  // A locked event cannot be left either, although its leave button is still shown.
  if (!teamEvent || teamEvent->IsLocked()) return;
  LeaveTeamEvent();
}

void TeamEventsController::LeaveTeamEvent() {
  SetLoading(true);
  teamsManager->TeamEventsUnregister(
      {{this, [this](Ptr<wire::TeamEventUnregisterResponse> r) { OnLeaveTeamEventSuccess(r); }}},
      {{this, &TeamEventsController::OnLeaveTeamEventFailureHandler}});
}

void TeamEventsController::OnLeaveTeamEventSuccess(const Ptr<wire::TeamEventUnregisterResponse>&) {
  // The scheduled notifications go before the reload, which starts again from the team and so also
  // refreshes the petition mark.
  notificationManager->CancelAllTeamNotifications();
  LoadTeam();
}

bool TeamEventsController::OnLeaveTeamEventFailureHandler(std::exception_ptr failure) {
  CloseScreen();
  // The failure counts as handled, so the server link shows nothing of its own: the player
  // still learns why the team stays in its event.
  if (ErrorHandler* errors = errorHandler.get()) errors->Handle(failure, {});
  return true;
}

void TeamEventsController::OnOpenHelpPressed() {
  auto* popup = uiManager->Open<BigMessagePopupController>();
  if (!popup) return;
  // Init has to come first: the text set after it replaces its single paragraph with all three,
  // separated by blank lines.
  popup->Init("labelRulesofEventss", "labelTeamEventRules1", "buttonLabelOk", {});
  TeamViews::SetText(popup->message.get(), Localize("labelTeamEventRules1") + "\n\n" +
                                               Localize("labelTeamEventRules2") + "\n\n" +
                                               Localize("labelTeamEventRules3"));
}
