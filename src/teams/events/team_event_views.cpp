/*
 * Fills the team tournament's part of a briefing: the icon of what the tournament requires and the
 * row of opponent cards. TeamEventInfoHandler::Init drives both: it hands the name, classes and
 * car id to the icon handler, then drops the old cards and clones the template once per opponent.
 * A card only keeps the callback it was given and fires it on a click. Apart from Init, the info
 * handler's Update compares the key selection with the last one it saw and scrolls the row when
 * that has moved to another card.
 */
#include "teams/events/team_event_views.h"

#include <algorithm>
#include <cctype>

#include "career/briefings/event_widgets.h"
#include "career/race_awards_model.h"
#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_views.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"

REFLECT(TeamEventIconHandler, Component, FIELD(iconD), FIELD(iconC), FIELD(iconB), FIELD(iconB1),
        FIELD(iconAA1), FIELD(iconRaceDC), FIELD(iconRaceBB1), FIELD(iconRaceAA1S),
        FIELD(iconRaceS1), FIELD(iconBrand), FIELD(brandTexture));
REFLECT(TeamEventOpponentView, Component, FIELD(passedLose), FIELD(passedWin), FIELD(positionLabel),
        FIELD(teamNameLabel), FIELD(nameLabel), FIELD(teamLogo), FIELD(rewardsView),
        METHOD(OnClick));
REFLECT(TeamEventInfoHandler, Component, FIELD(objectEventInfo), FIELD(opponentTemplate),
        FIELD(opponentsRoot), FIELD(iconHandler), METHOD(OnClick));

// --- TeamEventIconHandler ---

std::string TeamEventIconHandler::SpacedUpper(const std::string& text) {
  std::string spaced;
  // Works byte by byte, so "Day one" becomes "DAY  ONE". The cast to unsigned char is needed
  // because toupper is undefined for negative values other than EOF.
  for (char c : text) {
    if (c == ' ')
      spaced += "  ";
    else
      spaced += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return spaced;
}

void TeamEventIconHandler::HideAll() {
  for (SceneObject* icon :
       {iconD.get(), iconC.get(), iconB.get(), iconB1.get(), iconAA1.get(), iconRaceDC.get(),
        iconRaceBB1.get(), iconRaceAA1S.get(), iconRaceS1.get(), iconBrand.get()})
    TeamViews::SetActive(icon, false);
}

// Reads each icon's own flag, so Init can ask while the handler's object is still off from an
// earlier Init that found no icon.
SceneObject* TeamEventIconHandler::Shown() const {
  for (SceneObject* icon :
       {iconD.get(), iconC.get(), iconB.get(), iconB1.get(), iconAA1.get(), iconRaceDC.get(),
        iconRaceBB1.get(), iconRaceAA1S.get(), iconRaceS1.get(), iconBrand.get()})
    if (icon && icon->ActiveSelf()) return icon;
  return nullptr;
}

// Switches nothing else off. Init calls HideAll first, which is what keeps a single icon on.
void TeamEventIconHandler::Activate(SceneObject* icon) {
  if (!icon) return;
  icon->SetActive(true);
  // Its "Label", or else its first text: a band icon's class badges carry texts of their own.
  UiText* label = nullptr;
  if (SceneObject* named = icon->Find("Label")) label = named->GetComponent<UiText>();
  if (!label) {
    auto labels = icon->GetComponentsInChildren<UiText>();
    label = labels.empty() ? nullptr : labels.front();
  }
  if (label) label->SetText(SpacedUpper(eventName_));
}

void TeamEventIconHandler::Init(const std::string& eventName,
                                const Ptr<List<Ptr<wire::CarClassTier>>>& classes, int32_t carId) {
  // Stored before Show, because Activate writes this name into the icon's label.
  eventName_ = eventName;
  // Show may return without choosing an icon, and the one from an earlier Init would then stay on.
  HideAll();
  Show(classes, carId);
  // An empty plate says nothing: the handler's own object shows only with an icon.
  GameObject()->SetActive(Shown() != nullptr);
}

void TeamEventIconHandler::Show(const Ptr<List<Ptr<wire::CarClassTier>>>& classes, int32_t carId) {
  // A car id wins over classes: id 7 with a class list still shows the brand. No classes and id 0
  // comes here too, finds no car and shows nothing.
  if (!classes || carId > 0) {
    // No catalogue car has an id below 1.
    Ptr<Cars::Car> car =
        carId > 0 && settings && settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
    if (!car) return;
    // The icon goes on before the logo is looked up, so a brand without a sprite still shows the
    // name, and the picture keeps what it had.
    Activate(iconBrand.get());
    if (UiPicture* logo = brandTexture.get())
      if (Ptr<UiSprite> sprite =
              carAssetManager->GetBrandLogoFromAtlas(CarInfoView::BrandText(*car)))
        sprite->ApplyTo(logo);
    return;
  }
  // The first class alone picks the band; later entries are not read.
  if (classes->empty() || !(*classes)[0]) return;
  Activate(Band(static_cast<size_t>(CarClassLevelExtensions::ToCarClassLevel(*(*classes)[0]))));
}

SceneObject* TeamEventIconHandler::Band(size_t level) const {
  // The order must follow the numeric values of wire::CarClassLevel, since Show and Awake both
  // cast between level and index. Level 0 gives iconD, 8 gives iconRaceS1, and 9 gives null.
  SceneObject* const bands[] = {iconD.get(),       iconC.get(),        iconB.get(),
                                iconB1.get(),      iconAA1.get(),      iconRaceDC.get(),
                                iconRaceBB1.get(), iconRaceAA1S.get(), iconRaceS1.get()};
  return level < std::size(bands) ? bands[level] : nullptr;
}

void TeamEventIconHandler::Awake() {
  // The null that Band returns past its last entry ends the loop, so the band icons have to be
  // assigned without a gap.
  for (size_t level = 0; SceneObject* icon = Band(level); ++level)
    TeamViews::ShowClassLevel(icon->Find("Classes"), static_cast<wire::CarClassLevel>(level));
}

// --- TeamEventOpponentView ---

void TeamEventOpponentView::Init(const std::string& objectName,
                                 const Ptr<GameEventOpponentModel>& opponent, Callback<> onClick) {
  onClick_ = std::move(onClick);
  // The template is off when it is cloned, so every copy has to be switched on here. A null
  // opponent still gets an active, named card, with the template's own contents.
  GameObject()->SetActive(true);
  GameObject()->SetName(objectName);
  if (!opponent) return;
  TeamViews::SetActive(passedWin.get(), opponent->PassedWin);
  TeamViews::SetActive(passedLose.get(), opponent->PassedLose);
  TeamViews::SetText(positionLabel.get(), "#" + std::to_string(opponent->Position));
  TeamViews::SetPlainText(nameLabel.get(), opponent->Name, 40);
  TeamViews::SetPlainText(teamNameLabel.get(), opponent->TeamName, 40);
  teamLogo->ApplyOrDefault(opponent->Logo);
  rewardsView->ApplyAwards(opponent->Awards.get());
}

void TeamEventOpponentView::OnClick() {
  onClick_.Fire();
}

// --- TeamEventInfoHandler ---

void TeamEventInfoHandler::Awake() {
  Clear();
}

void TeamEventInfoHandler::Update() {
  KeepKeysInView();
}

void TeamEventInfoHandler::KeepKeysInView() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // Null while the keys are not in use, so going back to them counts as a new selection and brings
  // the card into view again.
  SceneObject* selected = input && input->KeysInUse() ? input->Selected() : nullptr;
  if (selected == keptInView_.get()) return;
  // Remembered before the checks below, so a selection outside the row is looked up once and not
  // on every update.
  keptInView_ = selected;
  SceneObject* root = opponentsRoot.get();
  SceneObject* viewport = root ? root->Parent() : nullptr;
  UiScrollRect* scroller = viewport ? viewport->GetComponent<UiScrollRect>() : nullptr;
  UiRect* view = viewport ? viewport->GetComponent<UiRect>() : nullptr;
  if (!selected || !scroller || !view) return;
  auto at =
      std::find_if(opponents_.begin(), opponents_.end(), [selected](const Ref<SceneObject>& o) {
        // The selection may be an object inside a card, so its parents are climbed until one is a
        // card.
        for (SceneObject* s = selected; s; s = s->Parent())
          if (s == o.get()) return true;
        return false;
      });
  if (at == opponents_.end()) return;
  auto rectOf = [](const Ref<SceneObject>& o) { return o->GetComponent<UiRect>()->WorldRect(); };
  const ui::Rect shown = view->WorldRect(), card = rectOf(*at);
  // A middle just inside the edge is one a press reaches.
  constexpr float kInside = 24;
  // With a view of 0 to 600, a card at 500 to 700 and neighbours centred on 380 and 820, the span
  // is 356 to 844. It fits, so the row moves by -244 and the next card's middle lands on 576.
  float left = card.x0, right = card.x1;
  if (at != opponents_.begin() && *(at - 1)) left = rectOf(*(at - 1)).Center().x - kInside;
  if (at + 1 != opponents_.end() && *(at + 1)) right = rectOf(*(at + 1)).Center().x + kInside;
  // Too wide for the view with its neighbours' middles: the card alone.
  if (right - left > shown.Width()) left = card.x0, right = card.x1;
  // Unless the card alone is wider than the view, only one side can stick out, so one move is
  // enough.
  if (right > shown.x1)
    scroller->MoveRelative({shown.x1 - right, 0});
  else if (left < shown.x0)
    scroller->MoveRelative({shown.x0 - left, 0});
  // Speed left from an earlier scroll would carry the row past the place just set.
  scroller->StopMovement();
}

void TeamEventInfoHandler::Clear() {
  for (const Ref<SceneObject>& opponent : opponents_)
    if (SceneObject* o = opponent.get()) {
      // Hides the card at once, whenever the destruction itself takes effect.
      o->SetActive(false);
      Destroy(o);
    }
  opponents_.clear();
  TeamViews::SetActive(opponentTemplate.get(), false);
  TeamViews::SetActive(objectEventInfo.get(), false);
}

void TeamEventInfoHandler::Init(const GameTeamEventModel& model) {
  if (TeamEventIconHandler* icons = iconHandler.get()) {
    const TeamEventInfoModel* team = model.TeamEvent.get();
    // Without a TeamEvent this passes no classes and id 0, which leaves the icon hidden.
    icons->Init(team ? team->Name : "", team ? team->RequireClasses : nullptr,
                team ? team->RequireCarId : 0);
  }
  Clear();
  // Has to follow Clear, which switches this root off. With no opponents it stays on over an empty
  // row.
  TeamViews::SetActive(objectEventInfo.get(), true);
  SceneObject* parent = opponentsRoot ? opponentsRoot.get() : GameObject();
  if (!opponentTemplate || !model.Opponents) return;
  int index = 0;
  for (const Ptr<GameEventOpponentModel>& opponent : *model.Opponents) {
    Ptr<SceneObject> copy = Instantiate(*opponentTemplate, parent);
    char name[16];
    // Null opponents use up a number too, so a name always gives the place in the model's list:
    // the thirteenth is "012-Opponent".
    std::snprintf(name, sizeof name, "%03d", index++);
    if (auto* view = copy->GetComponent<TeamEventOpponentView>())
      view->Init(std::string(name) + "-Opponent", opponent,
                 {{this, &TeamEventInfoHandler::OnClick}});
    // Kept even when the copy has no view component, so that Clear destroys it as well.
    opponents_.push_back(Ref<SceneObject>(copy.get()));
  }
}
