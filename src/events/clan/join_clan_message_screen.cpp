#include "events/clan/join_clan_message_screen.h"

#include <algorithm>

#include "career/career_race_loader.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_styled.h"
#include "firstrun/player_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/ui_extensions.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"
#include "wire/Profile.h"

REFLECT(JoinClanMessageScreen, CareerMessageScreen, FIELD(clanLogo), METHOD(JoinClan));

int32_t JoinClanMessageScreen::GetMostFilledClan(const wire::ClanRaceStats* stats) {
  if (!stats || !stats->ClanStats()) return ErrorClanIndex;
  int32_t clan = ErrorClanIndex;
  int64_t most = 0;
  for (const Ptr<wire::ClanStats>& entry : *stats->ClanStats()) {
    if (!entry || entry->ClanPoints() <= most) continue;
    most = entry->ClanPoints();
    clan = entry->ClanId();
  }
  return clan;
}

int32_t JoinClanMessageScreen::ClanIdOfPicture(std::string_view picture) {
  const size_t slash = picture.rfind('/');
  std::string_view name = slash == std::string_view::npos ? picture : picture.substr(slash + 1);
  name = name.substr(0, name.find('-'));
  if (name.empty() || name.back() < '0' || name.back() > '9') return ErrorClanIndex;
  return name.back() - '0';
}

void JoinClanMessageScreen::OnAwake() {
  // Each clan's button chooses the clan its own logo shows: the press carries the logo, which
  // `on_click` cannot.
  if (SceneObject* row = ClansRow())
    for (const Ptr<SceneObject>& child : row->Children()) {
      if (!child) continue;
      SceneObject* logo = child->Find("Icon");
      Ref<UiPicture> picture(logo ? logo->GetComponent<UiPicture>() : nullptr);
      UIExtensions::ListenClick(*child, {this, [this, picture] { ChooseClan(picture.get()); }});
    }
}

void JoinClanMessageScreen::Init(const std::string& prefix, const std::string& trigger,
                                 const Ptr<wire::ClanRaceStats>& stats) {
  stats_ = stats;
  trigger_ = trigger;
  clanLogo->GameObject()->SetActive(false);
  CareerMessageScreen::Init(prefix, trigger);
  if (CanvasGroup* group = Group()) group->SetInteractable(false);
  StartRoutine(InputDelay());
}

Routine JoinClanMessageScreen::InputDelay() {
  co_await Seconds{kInputDelaySeconds};
  if (CanvasGroup* group = Group()) group->SetInteractable(true);
}

SceneObject* JoinClanMessageScreen::ClansRow() const {
  SceneObject* buttons = buttonsParent.get();
  return buttons ? buttons->Find(kClansRow) : nullptr;
}

SceneObject* JoinClanMessageScreen::ClanButton(int32_t clanId) const {
  SceneObject* row = ClansRow();
  return row ? row->Find(kClanButtonPrefix + std::to_string(clanId)) : nullptr;
}

void JoinClanMessageScreen::EnableAllClanButtons() {
  if (SceneObject* row = ClansRow())
    for (const Ptr<SceneObject>& child : row->Children())
      if (child) child->SetActive(true);
}

void JoinClanMessageScreen::InitTextAndButtons() {
  CommonInitializationTextAndButtons();
  // The club that leads needs no more members: its button goes.
  EnableAllClanButtons();
  if (SceneObject* full = ClanButton(GetMostFilledClan(stats_.get()))) full->SetActive(false);
  // The keys move on to the shown button: the one they were on may have just been hidden.
  if (!isJoined_) {
    if (SceneObject* row = ClansRow()) row->SetActive(true);
    if (SceneObject* button = Button()) KeepJoinInPlace(*button, isClanSelected_);
  }
  if (SceneObject* button = Button(); button && button->ActiveSelf())
    CareerRaceLoader::Focus(*uiManager, *this, button->GetComponent<UiSelectable>());
}

void JoinClanMessageScreen::ChooseClan(const UiPicture* logo) {
  const int32_t clan = logo ? ClanIdOfPicture(logo->Picture()) : ErrorClanIndex;
  if (clan == ErrorClanIndex) return;
  selectedClan_ = clan;
  isClanSelected_ = true;
  CareerMessageScreen::Init("clan" + std::to_string(clan), trigger_);
  if (UiPicture* shown = clanLogo.get()) {
    if (Ptr<UiSprite> sprite =
            assetManager->LoadSpriteFromAtlas("Clanlogo" + std::to_string(clan), "Main"))
      sprite->ApplyTo(shown);
    shown->GameObject()->SetActive(true);
  }
  if (SceneObject* button = Button()) KeepJoinInPlace(*button, true);
  MarkChosenClan();
}

void JoinClanMessageScreen::KeepJoinInPlace(SceneObject& join, bool shown) {
  // The row lines up on its right edge: a join button that came and went would push the clubs
  // aside under the pointer, and the next press where a club was would join. Before a choice it
  // holds its place unseen and takes no press nor keys.
  join.SetActive(true);
  CanvasGroup* group = join.GetComponent<CanvasGroup>();
  if (!group) group = join.AddComponent<CanvasGroup>().get();
  group->SetAlpha(shown ? 1.0f : 0.0f);
  group->SetInteractable(shown);
}

void JoinClanMessageScreen::MarkChosenClan() {
  // The big logo beside the name is far from the row: the club picked is edged in the row too,
  // where the mouse left it, as the keys' ring marks it there; its logo keeps its colours.
  if (SceneObject* row = ClansRow())
    for (const Ptr<SceneObject>& child : row->Children()) {
      UiStyled* styled = child ? child->GetComponent<UiStyled>() : nullptr;
      if (!styled) continue;
      const bool chosen = isClanSelected_ && child.get() == ClanButton(selectedClan_);
      styled->SetRestState(chosen ? "chosen" : "");
    }
}

void JoinClanMessageScreen::JoinClan() {
  if (!isClanSelected_ || isJoined_) return;
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (profile) profile->SetClan(selectedClan_);
  playerManager->SetClan(selectedClan_, {{this, [this] {
                                            isJoined_ = true;
                                            CareerMessageScreen::Init(
                                                Format("{0}-{1}-forcedClanJoin2", 4, 1), trigger_);
                                          }}});
}
