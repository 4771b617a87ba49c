/*
 * Shows a team's boosters as a list of kinds beside a panel for the chosen kind, where the leader
 * picks a variant and pays for it with team points. Init stores the team, the start fills the
 * list, and choosing a kind rebuilds the panel and chooses its first variant, which the activate
 * press then reads. Clicks and key focus both end in SelectKind and SelectVariant. A running
 * kind's row ticks its own countdown, and the chosen row passes its text on to the panel through
 * an event. A separate component at the end lights the icons of a team's running boosters from a
 * map by kind.
 */
#include "teams/screens/team_boosters_screen.h"

#include <limits>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_views.h"
#include "teams/team_rank_data.h"
#include "teams/team_rules.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/Team.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/record.h"
#include "wire/schema.h"

REFLECT(TeamBoostersItemSubcontroller, Component, FIELD(nameLabel), FIELD(iconSprite),
        FIELD(bonusRoot), FIELD(bonusLabel), FIELD(availabilityLabel), FIELD(lockIconRoot),
        FIELD(selectionRoot), METHOD(Focused));
REFLECT(TeamBoosterVariantsItemSubcontroller, Component, FIELD(selectionRoot),
        FIELD(descriptionLabel), METHOD(Focused));
REFLECT(TeamBoostersController, ToolkitScreenController, FIELD(teamBoostersList),
        FIELD(activateTeamBoosterButton), FIELD(activateTeamBoosterButtonPriceLabel),
        FIELD(teamBoosterPointsRoot), FIELD(teamBoosterPointsLabel), FIELD(selectedTeamBoosterRoot),
        FIELD(selectedTeamBoosterIconSprite), FIELD(selectedTeamBoosterLockIconRoot),
        FIELD(selectedTeamBoosterNameLabel), FIELD(selectedTeamBoosterAvailabilityLabel),
        FIELD(selectedTeamBoosterVariantsRoot), FIELD(selectedTeamBoosterVariantsDescriptionLabel),
        FIELD(selectedTeamBoosterVariantsList), FIELD(selectedTeamBoosterLockedRoot),
        FIELD(selectedTeamBoosterLockedLabel), FIELD(selectedTeamBoosterLockedMinRankIconSprite),
        METHOD(OnActivateTeamBoosterPressed));

namespace {

// Serves twice: as the explanation of the disabled button and as the refusal when a press gets
// through without leadership.
constexpr const char* NOT_LEADER = "errorTeamBoostersActivationRestrictedForNonLeaders";

// Only the ASCII letters a to z are raised. The bytes of other UTF-8 letters fall outside that
// range and pass through unchanged, so "é" stays lower case.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The search goes on behind the text just put in, so a replacement that itself contains the
// searched mark is not replaced again and the loop ends. The mark must not be empty, since an
// empty one is found at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A locked kind has no variant to name its effect: the effect's place in the text is dropped.
std::string LockedDescription(const std::string& text) {
  // The calls run from the inside out, and the order matters: " ({0})" has to go before the bare
  // "{0}", or the brackets would be left behind. "Faster crew ({0})" becomes "Faster crew", not
  // "Faster crew ()".
  return ReplaceAll(ReplaceAll(ReplaceAll(text, "{1}", "%"), " ({0})", ""), "{0}", "");
}

// Collects the rows in child order. A child that is already destroyed but still listed is passed
// over, and so is one without the wanted component; a null content gives an empty list.
template <class Item>
std::vector<Item*> ItemsOf(SceneObject* content) {
  std::vector<Item*> items;
  if (!content) return items;
  for (const Ptr<SceneObject>& child : content->Children())
    if (!child->IsDestroyed())
      if (auto* item = child->GetComponent<Item>()) items.push_back(item);
  return items;
}

// A kind that no variant offers keeps the placeholder's price, the highest integer: it has no
// price to show.
std::string PriceText(int32_t price) {
  return price == std::numeric_limits<int32_t>::max() ? std::string()
                                                      : TeamViews::BoosterPointsText(price);
}

// A chosen row stands on the theme's white plate of a selection, its text in ink; the others
// keep their style's plate.
void ShowChosen(Component* item, bool chosen) {
  SceneObject* o = item->GameObject();
  if (UiStyled* styled = o ? o->GetComponent<UiStyled>() : nullptr)
    styled->SetRestState(chosen ? "selected" : "");
}

// A chosen row's graphic that its style does not tint turns ink on the white plate, and gets
// its own colour back when the row loses the choice.
void InkWhileChosen(UiGraphic* graphic, bool chosen, std::optional<UiColor>& own) {
  if (!graphic) return;
  UiColor ink;
  if (chosen && UiColor::Parse("ink", ink)) {
    // Stored only while nothing is stored yet: choosing a row twice would otherwise save the ink
    // as the graphic's own colour. An empty value means the graphic is not inked, so taking the
    // choice from a row that never had it changes nothing.
    if (!own) own = graphic->Color();
    graphic->SetColor(ink);
  } else if (!chosen && own) {
    graphic->SetColor(*own);
    own.reset();
  }
}

}  // namespace

// --- TeamBoostersItemSubcontroller ---

std::string TeamBoostersItemSubcontroller::GetAvailabilityText(const wire::TeamBonus& booster,
                                                               int64_t currentServerTimestamp) {
  // Running is asked before locked, so a running booster shows its remaining time whatever its
  // lock says.
  if (booster.Active())
    return DateUtils::GetTimeLeft(booster.ExpirationTime(),
                                  static_cast<int32_t>(currentServerTimestamp),
                                  DateUtils::TimeFormat::DHMS);
  return Localize(booster.Locked() ? "labelLocked" : "labelAvailable");
}

// The effect as a short text, empty for a booster that is not running. At 20 percent a crew
// cooldown reads "-20%", because it shortens a wait, and the other percentage kinds read "+20%".
// The promoter kind gives no text even while it runs.
std::string TeamBoostersItemSubcontroller::GetBonusText(const wire::TeamBonus& booster) {
  if (!booster.Active()) return "";
  switch (booster.Type()) {
    case wire::TeamBonusType::CREW_COOLDOWN:
      return "-" + std::to_string(booster.Percent()) + "%";
    case wire::TeamBonusType::CREW_PROMOTER_COOLDOWN_IN_MINUTES:
      return "";
    default:
      return "+" + std::to_string(booster.Percent()) + "%";
  }
}

// Fills the row for one booster and leaves it unchosen; the controller marks its choice
// afterwards. With a null booster the labels keep what they had, and the later refreshes do
// nothing.
void TeamBoostersItemSubcontroller::Init(const Ptr<wire::TeamBonus>& booster, Settings* settings) {
  booster_ = booster;
  settings_ = settings;
  // Zero lets the next Update refresh at once, rather than wait out the second begun for an
  // earlier booster.
  availabilityRefreshTime_ = 0;
  if (!booster) return;
  TeamViews::SetText(nameLabel.get(),
                     Upper(TeamBoostersController::KindText("TeamBoosterName_", *booster)));
  if (UiPicture* icon = iconSprite.get())
    icon->SetPicture(TeamBoostersController::KindText("TeamBoosterIcon_", *booster));
  TeamViews::SetActive(bonusRoot.get(), booster->Active());
  TeamViews::SetText(bonusLabel.get(), GetBonusText(*booster));
  TeamViews::SetActive(lockIconRoot.get(), booster->Locked());
  SetSelected(false);
  RefreshAvailability();
}

// The selection object's own active flag is the only record of the choice, so a row without that
// object reports unselected whatever SetSelected was told.
bool TeamBoostersItemSubcontroller::Selected() const {
  return selectionRoot && selectionRoot->ActiveSelf();
}

void TeamBoostersItemSubcontroller::SetSelected(bool selected) {
  TeamViews::SetActive(selectionRoot.get(), selected);
  ShowChosen(this, selected);
  // The style tints the name and the icon; the state line below them and a locked kind's lock
  // read in ink on the white plate as well, and in their own paler colours on the dark one.
  InkWhileChosen(availabilityLabel.get(), selected, availabilityOwnColor_);
  InkWhileChosen(lockIconRoot ? lockIconRoot->GetComponent<UiPicture>() : nullptr, selected,
                 lockOwnColor_);
}

void TeamBoostersItemSubcontroller::RefreshAvailability() {
  if (!booster_) return;
  const int64_t now = settings_ ? settings_->CurrentServerTimestamp() : 0;
  TeamViews::SetText(availabilityLabel.get(), GetAvailabilityText(*booster_, now));
  // Fired even when the text is the same as before. Listeners get what the label holds, so the
  // panel repeats the row's words; without a label the text is worked out again for them.
  AvailabilityTextChanged.Fire(availabilityLabel ? availabilityLabel->Text()
                                                 : GetAvailabilityText(*booster_, now));
}

void TeamBoostersItemSubcontroller::Update() {
  // Only a running booster has a text that changes with time. "Locked" and "available" were
  // written once by Init and need no ticking.
  if (!booster_ || !booster_->Active()) return;
  const float now = static_cast<float>(Time::unscaledTime());
  // A refresh at 12.3 sets the next one to 13.3, and the frames between them stop here.
  if (availabilityRefreshTime_ > now) return;
  // The countdown ticks once a second.
  availabilityRefreshTime_ = now + 1;
  RefreshAvailability();
}

// --- TeamBoosterVariantsItemSubcontroller ---

void TeamBoosterVariantsItemSubcontroller::Init(const Ptr<wire::TeamBonus>& variant) {
  variant_ = variant;
  if (!variant) return;
  // A variant's own text is what it gives, shown whether or not it runs.
  wire::TeamBonus shown;
  // GetBonusText returns nothing for a booster that is not running, so a scratch record carries
  // the type and percent with the active flag set. The variant keeps its own state.
  shown.SetType(variant->Type());
  shown.SetPercent(variant->Percent());
  shown.SetActive(true);
  TeamViews::SetText(descriptionLabel.get(), TeamBoostersItemSubcontroller::GetBonusText(shown));
  SetSelected(false);
}

bool TeamBoosterVariantsItemSubcontroller::Selected() const {
  return selectionRoot && selectionRoot->ActiveSelf();
}

void TeamBoosterVariantsItemSubcontroller::SetSelected(bool selected) {
  TeamViews::SetActive(selectionRoot.get(), selected);
  ShowChosen(this, selected);
}

// --- TeamBoostersController ---

std::string TeamBoostersController::KindText(const std::string& prefix,
                                             const wire::TeamBonus& booster) {
  // The key is the prefix followed by the name of the kind's enum value. Icon names are looked up
  // the same way as words, so each kind needs three entries: TeamBoosterName_, TeamBoosterIcon_
  // and TeamBoosterDescription_.
  return Localize(prefix + std::string(wire::EnumName(booster.Type())));
}

// Builds no rows itself; the start does, from the team stored here, so this has to be called
// before the screen starts. Both choices are dropped because they belong to the former team.
void TeamBoostersController::Init(const Ptr<wire::Team>& team) {
  team_ = team;
  selectedKind_ = nullptr;
  selectedVariant_ = nullptr;
}

// False without a team or a profile. It is worked out anew on each call, so the press sees the
// profile as it is then, not as it was when the panel was drawn.
bool TeamBoostersController::IsLeader() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return team_ && profile && ::Team::CheckUserIsTeamLeader(*team_, *profile);
}

void TeamBoostersController::OnStart() {
  // The disabled button still tells why it is disabled.
  if (UiButton* button = activateTeamBoosterButton.get())
    UIExtensions::AlwaysListenClick(*button,
                                    {{this, [this] {
                                        UiButton* b = activateTeamBoosterButton.get();
                                        // This listener hears clicks on the enabled button too,
                                        // hence the test: those belong to the activation. The
                                        // message is read at the click, so it fits the kind chosen
                                        // last, and an empty one stays silent.
                                        if (b && !b->Interactable() && !lockMessage_.empty())
                                          tickersManager->ShowMessage(lockMessage_);
                                      }}});
  FillKinds();
}

void TeamBoostersController::FillKinds() {
  SceneObject* content = teamBoostersList.get();
  TransformExtensions::DestroyEachChild(content);
  // The choice goes with the rows just destroyed, so that SelectKind below does not try to unmark
  // or unsubscribe from one of them.
  selectedKind_ = nullptr;
  Ptr<Template> row = Resources::LoadTemplate(KIND_TEMPLATE);
  TeamBoostersItemSubcontroller* first = nullptr;
  if (team_ && content && row) {
    int index = 0;
    // Kept in a local: a range over a temporary's contents would outlive the list.
    const Ptr<List<Ptr<wire::TeamBonus>>> all = ::Team::GetBoostersAllTypes(*team_, settings.get());
    for (const Ptr<wire::TeamBonus>& booster : *all) {
      Ptr<SceneObject> object = row->Instantiate(content);
      // Padded to four digits: the first rows are "Element-0000" and "Element-0001". The number
      // moves on even for an object that turns out to have no row component.
      object->SetName(Format("Element-{0:D4}", index++));
      auto* item = object->GetComponent<TeamBoostersItemSubcontroller>();
      if (!item) continue;
      item->Init(booster, settings.get());
      Ref<TeamBoostersItemSubcontroller> ref{item};
      UIExtensions::ListenClick(*object, {this, [this, ref] { SelectKind(ref.get()); }});
      // Right from a kind goes into the chosen kind's panel beside the list (its activate
      // button), not on to the top bar's shop button above it.
      if (auto* control = object->GetComponent<UiSelectable>())
        control->nav_right = selectedTeamBoosterRoot.get();
      // The panel follows the keys through the list as it follows clicks.
      item->focused += {this, [this, ref] {
                          // Choosing a kind rebuilds its variants and returns to the first one.
                          // Without this test, keys coming back to the row already chosen would
                          // throw away the variant the player had picked.
                          if (ref.get() != selectedKind_.get()) SelectKind(ref.get());
                        }};
      if (!first) first = item;
    }
  }
  // With no rows this passes null, which hides the whole panel.
  SelectKind(first);
  // The keys start on the first kind: the list itself takes no key.
  SceneObject* firstRow = first ? first->GameObject() : nullptr;
  if (firstRow) {
    SceneObject* before = SelectedItem.get();
    SelectedItem = firstRow;
    CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
    // The keys move only if they still stand on the item the screen started with; a player who has
    // already moved them elsewhere is left there. The test of the old item keeps "nothing
    // selected" from matching a screen that had no starting item.
    if (input && before && input->Selected() == before) input->SetSelected(firstRow);
  }
}

std::vector<TeamBoostersItemSubcontroller*> TeamBoostersController::Kinds() const {
  return ItemsOf<TeamBoostersItemSubcontroller>(teamBoostersList.get());
}

std::vector<TeamBoosterVariantsItemSubcontroller*> TeamBoostersController::Variants() const {
  return ItemsOf<TeamBoosterVariantsItemSubcontroller>(selectedTeamBoosterVariantsList.get());
}

void TeamBoostersController::SelectKind(TeamBoostersItemSubcontroller* item) {
  // The old row is unsubscribed before the new one is subscribed, so exactly one row feeds the
  // panel's time label. This also holds when the same row is chosen again, which would otherwise
  // be subscribed twice.
  if (TeamBoostersItemSubcontroller* old = selectedKind_.get()) {
    old->AvailabilityTextChanged -=
        {this, &TeamBoostersController::OnSelectedAvailabilityTextChanged};
    old->SetSelected(false);
  }
  selectedKind_ = item;
  if (item) {
    item->SetSelected(true);
    item->AvailabilityTextChanged +=
        {this, &TeamBoostersController::OnSelectedAvailabilityTextChanged};
  }
  // Runs for a null choice as well, since the refresh is what hides the panel.
  RefreshSelectedPanel();
}

void TeamBoostersController::OnSelectedAvailabilityTextChanged(std::string text) {
  TeamViews::SetText(selectedTeamBoosterAvailabilityLabel.get(), text);
}

namespace {

// The cost on the activate button is dark ink on the bright button; on the dark disabled
// button it takes the disabled text colour, as the button's own label does.
void SetActivateEnabled(UiButton* button, UiText* price, bool enabled) {
  if (button) button->SetInteractable(enabled);
  if (price) {
    UiColor c;
    if (UiColor::Parse(enabled ? "ink" : "dim", c)) price->SetColor(c);
  }
}

}  // namespace

// Redraws the panel for the chosen kind: first what all kinds share, then either the lock
// explanation or the row of variants. It ends by choosing the first variant, which fills in the
// description and the final price.
void TeamBoostersController::RefreshSelectedPanel() {
  TeamBoostersItemSubcontroller* item = selectedKind_.get();
  const Ptr<wire::TeamBonus> b = item ? item->Booster() : nullptr;
  TeamViews::SetActive(selectedTeamBoosterRoot.get(), b != nullptr);
  if (!b) return;
  // Only a kind that is neither running nor locked can be activated.
  const bool idle = !b->Active() && !b->Locked();
  const bool leader = IsLeader();
  UiButton* button = activateTeamBoosterButton.get();
  UiText* price = activateTeamBoosterButtonPriceLabel.get();
  SetActivateEnabled(button, price, idle && leader);
  // Only the missing leadership is explained. For a running or locked kind the button is disabled
  // without a message, and an enabled button needs none.
  lockMessage_ = idle && !leader ? NOT_LEADER : "";
  // The keys reach the disabled button only when a press on it has something to say.
  if (button) button->SetExplainsWhenDisabled(!lockMessage_.empty());
  // The kind's own price stands only until a variant is chosen below; for a locked kind, or one
  // without variants, it stays.
  TeamViews::SetText(activateTeamBoosterButtonPriceLabel.get(), PriceText(b->BonusPointsPrice()));
  TeamViews::SetActive(teamBoosterPointsRoot.get(), !b->Locked());
  // The team needs no check here: rows are built only for a team, and Init drops the chosen row
  // whenever it replaces the team.
  TeamViews::SetText(teamBoosterPointsLabel.get(),
                     TeamViews::BoosterPointsText(team_->BonusPoints()));
  if (UiPicture* icon = selectedTeamBoosterIconSprite.get())
    icon->SetPicture(KindText("TeamBoosterIcon_", *b));
  TeamViews::SetActive(selectedTeamBoosterLockIconRoot.get(), b->Locked());
  TeamViews::SetText(selectedTeamBoosterNameLabel.get(), Upper(KindText("TeamBoosterName_", *b)));
  TeamViews::SetText(
      selectedTeamBoosterAvailabilityLabel.get(),
      TeamBoostersItemSubcontroller::GetAvailabilityText(*b, settings->CurrentServerTimestamp()));

  TeamViews::SetActive(selectedTeamBoosterVariantsRoot.get(), !b->Locked());
  TeamViews::SetActive(selectedTeamBoosterLockedRoot.get(), b->Locked());
  SceneObject* variants = selectedTeamBoosterVariantsList.get();
  TransformExtensions::DestroyEachChild(variants);
  // Dropped before the locked case returns. The activate press acts on this choice alone, so a
  // variant left from the former kind could otherwise be bought while another kind is on show.
  selectedVariant_ = nullptr;
  if (b->Locked()) {
    TeamViews::SetText(selectedTeamBoosterLockedLabel.get(),
                       LockedDescription(KindText("TeamBoosterDescription_", *b)));
    // The required rating is shown as the icon of the team rank it falls in.
    TeamViews::ShowMainSprite(
        selectedTeamBoosterLockedMinRankIconSprite.get(),
        TeamRankData::GetTeamRank(b->RequiredRating(), settings.get()).SpriteIcon);
    return;
  }
  // Emptied first, so that a kind without variants does not keep the description of the kind
  // before it.
  TeamViews::SetText(selectedTeamBoosterVariantsDescriptionLabel.get(), "");
  Ptr<Template> row = Resources::LoadTemplate(VARIANT_TEMPLATE);
  TeamBoosterVariantsItemSubcontroller* first = nullptr;
  // The variants come from the settings by kind, not from the team's own booster record. A missing
  // list is treated like an empty one.
  const auto options = TeamBonus::GetDefaultBoosterVariants(b->Type(), settings.get());
  if (variants && row && options) {
    int index = 0;
    for (const Ptr<wire::TeamBonus>& variant : *options) {
      Ptr<SceneObject> object = row->Instantiate(variants);
      object->SetName(Format("Element-{0:D4}", index++));
      auto* v = object->GetComponent<TeamBoosterVariantsItemSubcontroller>();
      if (!v) continue;
      v->Init(variant);
      // Down from a variant is the activate button below the row, far to its right.
      if (auto* control = object->GetComponent<UiSelectable>(); control && button)
        control->nav_down = button->GameObject();
      Ref<TeamBoosterVariantsItemSubcontroller> ref{v};
      UIExtensions::ListenClick(*object, {this, [this, ref] { SelectVariant(ref.get()); }});
      v->focused += {this, [this, ref] {
                       if (ref.get() != selectedVariant_.get()) SelectVariant(ref.get());
                     }};
      if (!first) first = v;
    }
  }
  // Without a variant there is nothing to activate, so the button that was enabled above for a
  // leader is switched off again.
  if (!first) {
    SetActivateEnabled(button, price, false);
    return;
  }
  SelectVariant(first);
}

// Moves the mark to the given variant and writes its description and price. A null item, or one
// without a variant, only unmarks the old one and empties the description; the price stays as it
// was.
void TeamBoostersController::SelectVariant(TeamBoosterVariantsItemSubcontroller* item) {
  if (TeamBoosterVariantsItemSubcontroller* old = selectedVariant_.get()) old->SetSelected(false);
  selectedVariant_ = item;
  const Ptr<wire::TeamBonus> v = item ? item->BoosterVariant() : nullptr;
  if (!v) {
    TeamViews::SetText(selectedTeamBoosterVariantsDescriptionLabel.get(), "");
    return;
  }
  item->SetSelected(true);
  // The sign follows GetBonusText: a crew cooldown of 15 percent puts "-15%" in place of "{0}",
  // other kinds "+15%".
  const std::string sign = v->Type() == wire::TeamBonusType::CREW_COOLDOWN ? "-" : "+";
  TeamViews::SetText(selectedTeamBoosterVariantsDescriptionLabel.get(),
                     ReplaceAll(KindText("TeamBoosterDescription_", *v), "{0}",
                                sign + std::to_string(v->Percent()) + "%"));
  // Replaces the kind's price written by RefreshSelectedPanel, which is why the first variant is
  // chosen at the very end there.
  TeamViews::SetText(activateTeamBoosterButtonPriceLabel.get(), PriceText(v->BonusPointsPrice()));
}

// Checks the choice against the team as the screen knows it and names only the first thing that
// stands in the way: leadership, then rating, then points. The panel does not disable the button
// for a low rating or too few points, so those two are told only here.
void TeamBoostersController::OnActivateTeamBoosterPressed() {
  TeamBoosterVariantsItemSubcontroller* item = selectedVariant_.get();
  const Ptr<wire::TeamBonus> v = item ? item->BoosterVariant() : nullptr;
  // A locked kind has no variant chosen, so a press ends here without a message.
  if (!v || !team_) return;
  if (!IsLeader()) {
    tickersManager->ShowMessage(NOT_LEADER);
    return;
  }
  // Reaching the limit is enough: with 1200 required, a rating of 1200 passes and 1199 is refused.
  if (team_->Rating() < v->RequiredRating()) {
    tickersManager->ShowMessage("errorTeamBoosterActivationLowRating");
    return;
  }
  // The team may spend its last points: 500 points pay for a price of 500.
  if (team_->BonusPoints() < v->BonusPointsPrice()) {
    tickersManager->ShowMessage("errorTeamBoosterActivationNotEnoughPoints");
    return;
  }
  // The request names the variant by its id. A failure other than a lost answer leaves the screen
  // open with the choice intact, so the player can press again.
  teamsManager->TeamActivateBooster(v->Id(),
                                    {{this,
                                      [this](Ptr<wire::Team> team) {
                                        // An answer without a team still counts as success: the
                                        // old record is kept and the screen closes all the same.
                                        if (team) team_ = team;
                                        CloseScreen();
                                      }}},
                                    {{this, [this](Failure failure) {
                                        // Perhaps bought: the screen goes as after an answer,
                                        // and the team card shows the team as the server has
                                        // it, rather than offer the same booster again.
                                        if (FailureAs<AnswerLost>(failure)) CloseScreen();
                                      }}});
}

// --- TeamBoostersApplier ---

REFLECT(TeamBoostersApplier, Component, FIELD(boosterCash), FIELD(boosterBlueprint),
        FIELD(boosterSecondConsumable), FIELD(boosterRandomConsumable), FIELD(boosterCrewCooldown),
        OPTIONAL(boosterMechanic), FIELD(boosterPromoter), OPTIONAL(buttonAdd));

namespace {

// The first label on the object or under it.
void SetFirstLabel(SceneObject* object, const std::string& text) {
  // The object's own label wins over those below it. An object with no label at all is left as it
  // is.
  if (!object) return;
  UiText* label = object->GetComponent<UiText>();
  if (!label) {
    auto labels = object->GetComponentsInChildren<UiText>();
    label = labels.empty() ? nullptr : labels.front();
  }
  if (label) label->SetText(text);
}

}  // namespace

// Can be called again for another team or after a change, since it sets each icon anew and counts
// from zero. The map may be null; then only the passive bonus can show, and the add button stays
// hidden even from a leader.
void TeamBoostersApplier::Apply(
    const Ptr<Map<wire::TeamBonusType, Ptr<wire::TeamBonus>>>& teamBoosters, bool isTeamLeader,
    int32_t teamPassiveBonusInPercents) {
  if (SceneObject* cash = boosterCash.get()) {
    // The passive bonus is no booster from the map and does not count as one. It shows from 1
    // percent up: 5 reads "+5%", while 0 hides the icon.
    cash->SetActive(teamPassiveBonusInPercents >= 1);
    SetFirstLabel(cash, "+" + std::to_string(teamPassiveBonusInPercents) + "%");
  }
  // No kind in the table below leads to this icon, so it stays off.
  TeamViews::SetActive(boosterMechanic.get(), false);
  // Ties each kind to its icon. A running kind that is not listed here is neither shown nor
  // counted.
  const std::pair<wire::TeamBonusType, SceneObject*> kinds[] = {
      {wire::TeamBonusType::BLUEPRINT_DROP, boosterBlueprint.get()},
      {wire::TeamBonusType::ADDITIONAL_CONSUMABLE_SPONSORED_EVENT, boosterSecondConsumable.get()},
      {wire::TeamBonusType::RANDOM_CONSUMABLE_NON_SPONSORED_EVENT, boosterRandomConsumable.get()},
      {wire::TeamBonusType::CREW_COOLDOWN, boosterCrewCooldown.get()},
      {wire::TeamBonusType::CREW_PROMOTER_COOLDOWN_IN_MINUTES, boosterPromoter.get()},
  };
  // All icons go off first, because the loop below only switches on; an icon from an earlier call
  // would otherwise stay lit after its booster ended.
  for (const auto& [kind, object] : kinds) TeamViews::SetActive(object, false);
  activeCount_ = 0;
  if (teamBoosters) {
    for (const auto& [kind, object] : kinds) {
      if (!teamBoosters->Contains(kind)) continue;
      const Ptr<wire::TeamBonus>& booster = teamBoosters->Get(kind);
      if (!booster || !booster->Active()) continue;
      // Counted by kind, whether or not the layout has an icon for it.
      ++activeCount_;
      TeamViews::SetActive(object, true);
      const std::string percent = std::to_string(booster->Percent());
      // The promoter's icon lights up like the rest but keeps the label it has, since its effect
      // is not written as a percentage.
      if (kind == wire::TeamBonusType::CREW_COOLDOWN)
        SetFirstLabel(object, "-" + percent + "%");
      else if (kind != wire::TeamBonusType::CREW_PROMOTER_COOLDOWN_IN_MINUTES)
        SetFirstLabel(object, "+" + percent + "%");
    }
  }
  // The total is read from the enum's description, not from the table above. The leader sees the
  // add button while fewer kinds are running than the enum has.
  const int32_t kinds_count = static_cast<int32_t>(wire::Describe(wire::TeamBonusType{}).count);
  TeamViews::SetActive(buttonAdd.get(), teamBoosters && isTeamLeader && activeCount_ < kinds_count);
}
