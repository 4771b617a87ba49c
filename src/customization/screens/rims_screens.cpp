/*
 * Takes the player from a row of rim packs to the rims of one pack and passes each choice to the
 * customization session at once. RimPacksScreen notes the brand and place of the pack pressed,
 * closes, and in the close callback filters the current car's catalogue into the list that VMRims
 * gets before it opens. VMRims turns that list into context items and rows; a row press changes
 * the selection, whose handlers mark the rows and hand the rim to the CustomizationManager. Back
 * returns to the packs with the same one chosen, and from there saves the draft and leads to the
 * main customization screen.
 */
#include "customization/screens/rims_screens.h"

#include <cmath>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/wheel.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "customization/car_customization_applier_editable.h"
#include "customization/customization_manager.h"
#include "customization/screens/rim_thumbnail.h"
#include "customization/session/color_picker.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"

REFLECT_ENUM(RimsBrand, None, FOOSE, TEC, ADV1, Momo, ForgeStar, CCW);
REFLECT(RimPack, Component, FIELD(_rimsBrand), FIELD(_marker), FIELD(_pack), FIELD(prefixes),
        METHOD(OnPressed));
REFLECT(RimPacksScreen, PlanimatedScreen, FIELD(packs), FIELD(allRimsButton), FIELD(previewButton),
        FIELD(tecPageUrl), METHOD(AllRims), METHOD(PreviewCar));
REFLECT(ViewDataCustomRims, BindingContext);
REFLECT(VMRimsContext, BindingContext);
REFLECT(VMRims, VMCustomizationBase, FIELD(colorPicker), FIELD(resetColorButton),
        FIELD(resetStockButton), FIELD(profileButton), FIELD(tecRimsInfo), FIELD(list),
        FIELD(cameraPlacer), FIELD(profileButtonLabel), FIELD(tecRimsNameLabel), FIELD(rowTemplate),
        METHOD(ResetColor), METHOD(ResetToStock), METHOD(ToggleLowHighProfile), METHOD(PreviewCar));

namespace {

UIManager& Ui() {
  return *DependencyInjector::Resolve<UIManager>();
}

// Null passes without effect, so a part absent from the template needs no check by the caller.
void SetActive(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// --- RimPack ---

void RimPack::OnPressed() {
  OnClicked.Fire(this);
}

// Starts from the _pack names and, when there are prefixes, adds the manager's rims whose names
// begin with one of them. Each added name is checked against the list first, so one that is also
// in _pack, or that matches two prefixes, is not added again.
std::vector<std::string> RimPack::Names() const {
  std::vector<std::string> names = _pack;
  if (prefixes.empty()) return names;
  for (const auto& [id, name] : DependencyInjector::Resolve<CustomizationManager>()->RimsById()) {
    (void)id;
    for (const std::string& prefix : prefixes)
      if (name.starts_with(prefix) && !Contains(names, name)) names.push_back(name);
  }
  return names;
}

// --- RimPacksScreen ---

void RimPacksScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  // Children without a RimPack are passed over, so a pack's place is its index among the packs
  // found here, not among all the children.
  if (SceneObject* row = packs.get())
    for (const Ptr<SceneObject>& child : row->Children())
      if (auto* pack = child->GetComponent<RimPack>()) _rimPacks.emplace_back(pack);
  for (const Ref<RimPack>& pack : _rimPacks)
    if (pack) pack->OnClicked += {this, &RimPacksScreen::OpenPack};
#ifdef NDEBUG
  // Builds with NDEBUG hide the button to the unfiltered list; AllRims itself stays in place.
  SetActive(allRimsButton.get(), false);
#endif
}

void RimPacksScreen::OnStart() {
  PlanimatedScreen::OnStart();
  if (auto* env = DependencyInjector::Resolve<EnvironmentManager>()
                      ->GetGarageEnvironment<CustomizationEnvironment>())
    if (GarageCarView* view = env->viewCarController.get()) view->SetEnabled(true);
  SetNewMarks();
}

// Lights a pack's marker when a new rim belongs to it by name and has not been seen; the first
// such rim settles it. With new ids 7, 8 and 9, all in the pack, where 7 is seen and 8 was worn at
// the start, 7 is skipped, 8 is recorded as seen, and 9 lights the marker. When the config, the
// list of new rims or the profile's data is missing, the markers keep the state they had.
void RimPacksScreen::SetNewMarks() {
  const Ptr<::Config>& config = settings->Config();
  const Ptr<wire::Config>& record = config ? config->GetThriftData() : nullptr;
  const Ptr<::Profile>& profile = settings->Profile();
  if (!record || !record->NewRims() || !profile || !profile->CrossSessionData) return;
  const std::optional<int32_t> start = customizationManager->GetStartRimsId();
  for (const Ref<RimPack>& pack : _rimPacks) {
    if (!pack) continue;
    const std::vector<std::string> names = pack->Names();
    bool marked = false;
    for (int32_t id : *record->NewRims()) {
      std::optional<std::string> name = customizationManager->GetRimsAssetName(id);
      // Fetched again for each id, because the branch below can add to it.
      const auto& seen = profile->CrossSessionData->SeenNewRims();
      if (!name || !Contains(names, *name) || std::find(seen.begin(), seen.end(), id) != seen.end())
        continue;
      if (start && *start == id) {
        // Worn at the start of the session: seen already.
        profile->CrossSessionData->AddToSeenNewRims(id);
        continue;
      }
      marked = true;
      break;
    }
    SetActive(pack->_marker.get(), marked);
  }
}

void RimPacksScreen::OpenPack(RimPack* pack) {
  if (!pack) return;
  // This brand goes through the unlock check first. Other packs open straight away, with brand_
  // and opening_ set beforehand because OpenRims copies both.
  if (pack->_rimsBrand == RimsBrand::TEC) {
    PackTEC(pack);
    return;
  }
  brand_ = pack->_rimsBrand;
  opening_ = PlaceOf(pack);
  OpenRims(pack->Names());
}

int RimPacksScreen::PlaceOf(const RimPack* pack) const {
  for (size_t i = 0; i < _rimPacks.size(); ++i)
    if (_rimPacks[i].get() == pack) return static_cast<int>(i);
  // SelectPack ignores this value, so an unknown pack leads to no choice on the way back.
  return -1;
}

void RimPacksScreen::SelectPack(int place) {
  if (place < 0 || place >= static_cast<int>(_rimPacks.size()) || !_rimPacks[place]) return;
  // The screen takes its choice as it is shown; one already shown takes it at once.
  SelectedItem = _rimPacks[place]->GameObject();
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (Shown() && input && input->KeysInUse()) input->SetSelected(SelectedItem.get());
}

// A locked pack does not open on this press. The popup's callback sets the unlock flag and opens
// the page, and the player has to press the pack again to see its rims.
void RimPacksScreen::PackTEC(RimPack* pack) {
  if (!pack) return;
  brand_ = RimsBrand::TEC;
  opening_ = PlaceOf(pack);
  const Ptr<::Profile>& profile = settings->Profile();
  CrossSessionData* data = profile ? profile->CrossSessionData.get() : nullptr;
  if (data && data->TECRimsUnlocked()) {
    OpenRims(pack->Names());
    return;
  }
  auto* popup = Ui().Open<GameEventsPopupScreen>();
  if (!popup) return;
  EventsPopupConfig config;
  config.RawImage = "RimBrands/TEC-Logo-white";
  config.PlainText = Localize("labelGetTecRims");
  config.Title = Localize("labelNewRimsHeader");
  config.CancelButtonText = Localize("labelOfferLater");
  config.ActionButtonText = Localize("btnLabelLike");
  config.Character = CharacterType::Girl;
  popup->Init(config, {{this, [this] {
                          // The callback runs later than the press, so it acts only while this is
                          // still the pack last pressed, and it asks for the profile again instead
                          // of capturing it.
                          if (brand_ != RimsBrand::TEC) return;
                          const Ptr<::Profile>& player = settings->Profile();
                          if (player && player->CrossSessionData)
                            player->CrossSessionData->SetTECRimsUnlocked(true);
                          if (systemTools) systemTools->OpenUrl(tecPageUrl);
                        }}});
}

// A return to the app only shows the ticker and opens no pack. brand_ must still name the pack
// last pressed, and the stored flags must say unlocked but not yet announced.
void RimPacksScreen::OnApplicationPause(bool paused) {
  PlanimatedScreen::OnApplicationPause(paused);
  if (paused || brand_ != RimsBrand::TEC) return;
  // Back from the maker's page: the pack is open now, said once.
  const Ptr<::Profile>& profile = settings->Profile();
  CrossSessionData* data = profile ? profile->CrossSessionData.get() : nullptr;
  if (!data || !data->TECRimsUnlocked() || data->TECRimsUnlockTickerShown()) return;
  if (tickersManager) tickersManager->ShowMessage("labelNewRimsTiker");
  data->SetTECRimsUnlockTickerShown(true);
}

void RimPacksScreen::AllRims() {
  brand_ = RimsBrand::None;
  opening_ = -1;
  // No list of names means no filter by pack; an empty list would instead let no rim through.
  OpenRims(std::nullopt);
}

void RimPacksScreen::PreviewCar() {
  Ui().Open<CustomizationCarViewScreen>();
}

// The callback is tied to the UI manager and not to this screen, which is closing. It therefore
// captures copies of the brand and the place and resolves its services anew, and must not touch
// the screen's members. Without a current car or a catalogue the rims screen still opens, with an
// empty list.
void RimPacksScreen::OpenRims(std::optional<std::vector<std::string>> names) {
  const RimsBrand brand = brand_;
  const int place = opening_;
  CloseScreen(Callback<>::Handler(Keep{&Ui()}, [brand, place, names] {
    auto settings = DependencyInjector::Resolve<Settings>();
    auto session = DependencyInjector::Resolve<CustomizationManager>();
    std::vector<Ptr<wire::CustomizationAsset>> rims;
    const Ptr<::Profile>& profile = settings->Profile();
    Ptr<PlayerCar> car =
        profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
    const Ptr<wire::Customizations>& catalogue =
        stock ? stock->Thrift()->Customizations() : nullptr;
    if (catalogue && catalogue->RimIds()) {
      for (int32_t id : *catalogue->RimIds()) {
        Ptr<wire::CustomizationAsset> asset = settings->GetCarCustomizationAssetByKey(id);
        // Rims that are unknown to the settings, hidden, or forbidden to this profile never reach
        // the list. The rest keep the catalogue's order.
        if (!asset || asset->Hidden() || (profile && Locks::IsPurchaseForbidden(*asset, *profile)))
          continue;
        std::optional<std::string> name = session->GetRimsAssetName(asset.get());
        // Under a filter a rim without an asset name is dropped too, as it cannot be matched;
        // without a filter it stays.
        if (names && (!name || !Contains(*names, *name))) continue;
        rims.push_back(asset);
      }
    }
    // Built before it starts, so that it starts with its rims.
    Ptr<SceneObject> made = Ui().InstantiateScreen(VMRims::StaticType());
    auto* screen = made ? made->GetComponent<VMRims>() : nullptr;
    if (!screen) return;
    screen->Brand = brand;
    screen->Pack = place;
    screen->Rims = std::move(rims);
    Ui().Open(screen);
  }));
}

void RimPacksScreen::OnBackPressed() {
  // Saved before the close, so the draft is kept even when the callback finds that the styling
  // scene does not stay and opens nothing.
  customizationManager->SaveDraft();
  CloseScreen(Callback<>::Handler(Keep{&Ui()}, [] {
    if (!StylingSceneStays()) return;
    if (auto* main = Ui().Open<VMCustomizationMain>())
      main->SetSelectedButton(CustomizationButton::Rims);
  }));
}

// --- VMRimsContext ---

Ptr<VMRimsContext> VMRimsContext::Make() {
  Ptr<VMRimsContext> context = New<VMRimsContext>();
  // Subscribed as the context is made, ahead of VMRims's own handler, whose MarkRows reads the
  // flags set by this one.
  context->RimsList.selection_changed += {context.get(), &VMRimsContext::OnSelectionChanged};
  return context;
}

// Choosing index 2 of four items sets Selected to false, false, true, false; index -1 clears them
// all and leaves the new marks alone. The new mark is cleared by rim id, so a second item with the
// same rim loses it as well.
void VMRimsContext::OnSelectionChanged() {
  const int selected = RimsList.SelectedIndex();
  for (int i = 0; i < RimsList.Count(); ++i) RimsList[i]->Selected.Set(i == selected);
  if (selected < 0) return;
  const int id = RimsList[selected]->CustomRimsId();
  for (const Ptr<ViewDataCustomRims>& item : RimsList.Items())
    if (item->CustomRimsId() == id) item->NewRim.Set(false);
}

// --- VMRims ---

int VMRims::RimDiameter(float localScaleX) {
  // Treats the locator's scale as a radius in metres: doubled, divided by 0.0254 metres an inch,
  // and multiplied by 0.92. A scale of 0.25 gives 19.69 inches, then 18.11, rounded to 18.
  return static_cast<int>(std::nearbyint(localScaleX * 2 / 0.0254 * 0.92));
}

// The high profile's size comes first either way, and the colour tag greys the one not fitted.
// With high 18 and low 20, a low profile greys the 18 and a high one greys the 20.
std::string VMRims::ProfileLabel(bool lowProfile, int high, int low) {
  return lowProfile ? Format("[555555]{0}\u2033[-]  |  {1}\u2033", high, low)
                    : Format("{0}\u2033  |  [555555]{1}\u2033[-]", high, low);
}

// The order of the steps matters: items first, then the rows made from them, then the selection of
// the current rim, then the marks and the focus, which need both rows and selection. The buttons
// are refreshed last, once the picker has its colour.
void VMRims::Initialize() {
  // A second start (the list filled again) touches the session no more than the first.
  started_ = false;
  context_ = VMRimsContext::Make();
  // The subscription comes before the flag is raised near the end of this method, so that the
  // change reaches the placer.
  context_->PlaceCamera.changed += {this, [this] {
                                      if (SceneObject* placer = cameraPlacer.get())
                                        placer->SetActive(context_->PlaceCamera());
                                    }};
  VMCustomizationBase::Initialize();
  tecRimsNameLabel->SetText("");
  for (const Ptr<wire::CustomizationAsset>& asset : Rims) {
    auto item = New<ViewDataCustomRims>();
    item->CustomRimsId.Set(asset->Id());
    item->RimsAssetName.Set(CustomizationManager->GetRimsAssetName(asset.get()).value_or(""));
    item->NewRim.Set(CustomizationManager->IsNewRim(asset->Id()));
    context_->RimsList.Add(std::move(item));
  }
  context_->RimsList.selection_changed += {this, &VMRims::OnRimSelected};
  // Installed follows the rim worn at the start and is not changed as other rims are tried, while
  // the selection below follows the current rim. The two marks can therefore be on different rows.
  if (std::optional<int32_t> start = CustomizationManager->GetStartRimsId())
    for (const Ptr<ViewDataCustomRims>& item : context_->RimsList.Items())
      item->Installed.Set(item->CustomRimsId() == *start);
  FillList();
  // When the current rim belongs to another pack, or there is none, no row is chosen here.
  if (std::optional<int32_t> current = CustomizationManager->GetCurrentRimsId())
    for (int i = 0; i < context_->RimsList.Count(); ++i)
      if (context_->RimsList[i]->CustomRimsId() == *current) {
        context_->RimsList.SetSelectedIndex(i);
        break;
      }
  MarkRows();
  FocusStartRow();
  if (ColorPicker* picker = colorPicker.get()) {
    SetActive(picker->GameObject(), RimsCanBeColored());
    if (RimsCanBeColored()) {
      // A change by the player goes on to the session; OnChange only refreshes the buttons.
      picker->OnChangedByUser += {this, &VMRims::OnColorChangedByUser};
      picker->OnChange += {this, [this] { RefreshButtons(); }};
      picker->SetColor(CarRimsColor());
    }
  }
  // The maker's box names the rim chosen: empty, it would be a blank plate over the car.
  SetActive(tecRimsInfo.get(), false);
  context_->PlaceCamera.Set(true);
  PlaceProfileButton();
  RefreshButtons();
  started_ = true;
}

void VMRims::PlaceProfileButton() {
  SceneObject* button = profileButton.get();
  auto* rect = button ? button->GetComponent<UiRect>() : nullptr;
  if (!rect) return;
  // Its lower and upper edges stand this far above the top of the row it is anchored to; the
  // maker's pack lifts it clear of the maker's name.
  const glm::vec2 edges = ProfileButtonEdges(Brand);
  // The lower edge becomes a negative y and the difference of the edges the height: 25 and 125
  // give y -25 and height 100, 85 and 185 give y -85 and the same height. The x position and the
  // width stay as the template has them.
  rect->SetPos({rect->Pos().x, -edges.x});
  rect->SetSize({rect->Size().x, edges.y - edges.x});
}

glm::vec2 VMRims::ProfileButtonEdges(RimsBrand brand) {
  return brand == RimsBrand::TEC ? glm::vec2(85, 185) : glm::vec2(25, 125);
}

void VMRims::ShowThumbnail(SceneObject* row, const std::string& assetName) {
  SceneObject* icon = row ? row->Find("Icon") : nullptr;
  auto* picture = icon ? icon->GetComponent<UiPicture>() : nullptr;
  if (!picture) return;
  // A rim the rim table does not draw keeps the template's plain wheel.
  if (Ptr<Texture2D> thumbnail = RimThumbnail::Get(assetName))
    picture->SetTexture("rim:" + assetName, thumbnail.get());
}

// Draws up to kThumbnailsPerFrame rows, then waits for the next frame; if the limit were 4, ten
// rows would come as 4, 4 and 2. `fill` is the number FillList gave this run. When the list is
// filled again fills_ moves on and the older run stops, so that two runs never draw the same rows.
Routine VMRims::ShowThumbnails(int fill) {
  size_t drawn = 0;
  for (size_t i = 0; i < rows_.size() && fill == fills_; ++i) {
    if (drawn == kThumbnailsPerFrame) {
      co_await NextFrame{};
      drawn = 0;
      // The list may have been filled again during the wait, so the run's number, the context and
      // the index are checked before the row is touched.
      if (fill != fills_ || !context_ || i >= rows_.size()) co_return;
    }
    if (!rows_[i]) continue;
    ShowThumbnail(rows_[i].get(), context_->RimsList[static_cast<int>(i)]->RimsAssetName());
    ++drawn;
  }
}

void VMRims::FillList() {
  // A list filled again lets its old rows go first.
  for (const Ref<SceneObject>& row : rows_)
    if (row) Destroy(row.get());
  rows_.clear();
  SceneObject* parent = list.get();
  if (!parent) return;
  SceneObject* content = parent->Find("Content");
  // A list without a Content child holds the rows itself.
  if (!content) content = parent;
  Ptr<Template> row = Resources::LoadTemplate(rowTemplate);
  // From here on rows_[i] and RimsList[i] stand for the same rim. Clicks, marks and thumbnails
  // find their item by this index, so adding, removing or sorting items in one of them alone would
  // fit or mark the wrong rim.
  for (int i = 0; i < context_->RimsList.Count(); ++i) {
    const ViewDataCustomRims& item = *context_->RimsList[i];
    Ptr<SceneObject> made = row->Instantiate(content);
    made->SetName(Format("Element-{0:0000}", i));
    made->SetActive(true);
    // A rim without a display name is labelled with its asset name.
    if (SceneObject* label = made->Find("Label"))
      if (auto* text = label->GetComponent<UiText>())
        text->SetText(
            CustomizationManager->GetRimsName(item.CustomRimsId()).value_or(item.RimsAssetName()));
    UIExtensions::ListenClick(*made, {this, [this, i] { SelectRim(i); }});
    rows_.emplace_back(made.get());
  }
  // A pack's forty rims drawn at once held the frame that opened it for most of a second on a
  // busy machine: they come a few a frame instead.
  StartRoutine(ShowThumbnails(++fills_));
}

void VMRims::FocusStartRow() {
  // The keys start on the car's rim of this pack, or on the pack's first rim.
  const int selected = SelectedIndex();
  const size_t start = selected >= 0 ? static_cast<size_t>(selected) : 0;
  // An empty list, or a row without a button, leaves SelectedItem as it was.
  if (start < rows_.size() && rows_[start])
    if (auto* button = rows_[start]->GetComponent<UiButton>()) SelectedItem = button->GameObject();
}

// Copies each item's three flags onto the row's children. The rows do not follow the flags by
// themselves in this class, so a flag changed elsewhere shows only after the next call.
void VMRims::MarkRows() {
  for (size_t i = 0; i < rows_.size() && context_; ++i) {
    SceneObject* row = rows_[i].get();
    if (!row) continue;
    const ViewDataCustomRims& item = *context_->RimsList[static_cast<int>(i)];
    SetActive(row->Find("Mark"), item.Selected());
    SetActive(row->Find("New"), item.NewRim());
    SetActive(row->Find("Installed"), item.Installed());
  }
}

// Empty both for a pack that cannot be coloured and for rims with no colour set. Fitting a rim
// from a pack of the first kind therefore passes no colour on, whatever the session held before.
std::optional<glm::vec4> VMRims::CurrentColorOrNone() const {
  return RimsCanBeColored() ? CustomizationManager->GetCurrentRimsColor() : std::nullopt;
}

// Asks the car's applier and not the session, so the picker has a colour to show even when the
// session holds none. Without a car or an applier the answer is opaque white.
glm::vec4 VMRims::CarRimsColor() const {
  CarGarageCustomization* car = CurrentCar();
  return car && car->CustomizationApplierEditable
             ? car->CustomizationApplierEditable->GetRimsColor()
             : glm::vec4(1);
}

// Row presses and ResetToStock both change the selection here. Fitting the rim is left to
// OnRimSelected, and -1 clears the choice without fitting anything.
void VMRims::SelectRim(int index) {
  if (context_) context_->RimsList.SetSelectedIndex(index);
}

void VMRims::OnRimSelected() {
  // Comes before the early return, because the preselection and a cleared choice change the marks
  // as well.
  MarkRows();
  const int index = SelectedIndex();
  // The preselection of the car's rim as the list fills is no change to the session.
  if (!started_ || index < 0) return;
  const ViewDataCustomRims& item = *context_->RimsList[index];
  Log::Info("rims " + item.RimsAssetName());
  CustomizationManager->AddRimToSeenNewRims(item.CustomRimsId());
  // Only the rim changes: the profile, and the colour where the pack allows one, are carried over
  // from the rim before.
  CustomizationManager->DoCustomRims(item.CustomRimsId(), CurrentColorOrNone(),
                                     CustomizationManager->IsCurrentRimProfileLow());
  if (!RimsCanBeColored()) {
    const std::string name = CustomizationManager->GetRimsName(item.CustomRimsId()).value_or("");
    tecRimsNameLabel->SetText(name);
    SetActive(tecRimsInfo.get(), Brand == RimsBrand::TEC && !name.empty());
  } else if (ColorPicker* picker = colorPicker.get()) {
    // Read after DoCustomRims, so that the picker takes the colour of the car with the new rim and
    // not that of the one before.
    picker->SetColor(CarRimsColor());
  }
  RefreshButtons();
}

void VMRims::OnColorChangedByUser() {
  ColorPicker* picker = colorPicker.get();
  if (!picker) return;
  // The rim id may be empty here, which stands for no custom rim; the colour and the profile are
  // passed all the same.
  CustomizationManager->DoCustomRims(
      CustomizationManager->GetCurrentRimsId(),
      RimsCanBeColored() ? std::optional<glm::vec4>(picker->Color()) : std::nullopt,
      CustomizationManager->IsCurrentRimProfileLow());
  RefreshButtons();
}

void VMRims::ResetColor() {
  // Nothing changes until the player agrees. Then the current rim and profile are passed again
  // without a colour, and the picker takes the colour the car shows afterwards.
  Alert* alert = uiManager->GetAlert();
  if (!alert) return;
  alert->Confirm("labelCustomizationWarning", "buttonLabelYes",
                 {{this,
                   [this] {
                     CustomizationManager->DoCustomRims(
                         CustomizationManager->GetCurrentRimsId(), std::nullopt,
                         CustomizationManager->IsCurrentRimProfileLow());
                     if (ColorPicker* picker = colorPicker.get()) picker->SetColor(CarRimsColor());
                     RefreshButtons();
                   }}},
                 "buttonLabelNo", {});
}

void VMRims::ResetToStock() {
  // One call clears the rim, the colour and the low profile together, and unlike ResetColor it
  // does not ask first.
  CustomizationManager->DoCustomRims(std::nullopt, std::nullopt, false);
  if (RimsCanBeColored())
    if (ColorPicker* picker = colorPicker.get()) picker->SetColor(CarRimsColor());
  // The factory rim is none of the list's: a press on the rim fitted before fits it again.
  SelectRim(-1);
  // The selection's handler returns at -1 before its own refresh, so the buttons are brought up to
  // date here.
  RefreshButtons();
}

void VMRims::ToggleLowHighProfile() {
  // Rim and colour go back in with the inverted profile, since DoCustomRims takes all three at
  // once.
  CustomizationManager->DoCustomRims(CustomizationManager->GetCurrentRimsId(), CurrentColorOrNone(),
                                     !CustomizationManager->IsCurrentRimProfileLow());
  RefreshButtons();
}

void VMRims::RefreshButtons() {
  const bool hasRim = CustomizationManager->GetCurrentRimsId().has_value();
  const bool low = CustomizationManager->IsCurrentRimProfileLow();
  // True when the car differs from its factory wheels, not when it wears them: a custom rim, a
  // colour or the low profile is each enough. A car with only the low profile fitted can thus
  // still be reset.
  const bool stock = hasRim || CustomizationManager->GetCurrentRimsColor().has_value() || low;
  SetActive(resetStockButton.get(), stock);
  CarGarageCustomization* car = CurrentCar();
  CarGeometry* geometry = car ? car->Geometry.get() : nullptr;
  Wheel* frontLeft = geometry ? geometry->WheelFrontLeft() : nullptr;
  // Besides a change from the factory wheels, this needs a front left wheel with a low profile
  // locator; a missing car, geometry or wheel hides the button.
  SetActive(profileButton.get(), stock && frontLeft && frontLeft->LowProfileLocator());
  if (ColorPicker* picker = colorPicker.get(); picker && RimsCanBeColored()) {
    // The rim now on the car decides, not the pack shown: the picker hides for a rim with no asset
    // name or one beginning with "tec". With no custom rim fitted, id 0 is looked up instead.
    std::optional<std::string> name = CustomizationManager->GetRimsAssetName(
        CustomizationManager->GetCurrentRimsId().value_or(0));
    SetActive(picker->GameObject(), name && !name->empty() && !name->starts_with("tec") && stock);
  }
  SetActive(resetColorButton.get(),
            RimsCanBeColored() && CustomizationManager->GetCurrentRimsColor().has_value());
  if (UiText* label = profileButtonLabel.get()) {
    // Both sizes on the label come from the front right wheel, and a locator that is missing is
    // shown as 0.
    Wheel* frontRight = geometry ? geometry->WheelFrontRight() : nullptr;
    SceneObject* high = frontRight ? frontRight->Locator() : nullptr;
    SceneObject* lowLocator = frontRight ? frontRight->LowProfileLocator() : nullptr;
    label->SetText(ProfileLabel(low, high ? RimDiameter(high->LocalScale().x) : 0,
                                lowLocator ? RimDiameter(lowLocator->LocalScale().x) : 0));
  }
}

void VMRims::ResetCarView() {
  VMCustomizationBase::ResetCarView();
  // The camera placer, following the context, places the camera again.
  if (context_) {
    // Lowered first because the flag is normally up already: raising it again without this would
    // be no change, and the placer would not be switched off and on.
    context_->PlaceCamera.Set(false);
    context_->PlaceCamera.Set(true);
  }
}

void VMRims::OnBackPressed() {
  // The place is copied because this screen is closing when the callback runs. For the unfiltered
  // list it is -1, and SelectPack then chooses no pack.
  CloseScreen(Callback<>::Handler(Keep{&Ui()}, [place = Pack] {
    if (auto* packs = Ui().Open<RimPacksScreen>()) packs->SelectPack(place);
  }));
}
