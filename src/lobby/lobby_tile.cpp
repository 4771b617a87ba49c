/*
 * Drives a lobby tile and the parts on it: info chips, countdown, lock, loading cover, marks,
 * emblem and press handling. Most of a tile's state is not kept in variables but in the active
 * flags of its child objects, so a query such as IsLocked reads what is shown at that moment. Chip
 * content travels as a TileInfoLineDTO that SetInfoLine applies to one TileInfoLine. A press
 * enters through OnClick, which prefers the callbacks the tile's owner has set and falls back on
 * the locked text or on OnPress, where the template's fields decide what opens. The tile finds its
 * lock and takes its starting state in Awake, though a page may already have set it up before
 * that.
 */
#include "lobby/lobby_tile.h"

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_screens.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer.h"
#include "wire/TeamLogo.h"

REFLECT(TileInfoLine, Component, OPTIONAL(background), FIELD(icon), FIELD(firstLabel),
        FIELD(secondLabel));
REFLECT(EventTileTimer, Component, FIELD(timerRoot), FIELD(timer), FIELD(timerLabel));
REFLECT(LobbyTile, Component, FIELD(ignoreHardCodedDefinitions), OPTIONAL(backgroundImageBig),
        OPTIONAL(backgroundImageSmall), FIELD(idleAnimation), FIELD(newAnimation),
        FIELD(unlockAnimation), FIELD(brokenCarAnimation), FIELD(mark), OPTIONAL(markText),
        OPTIONAL(markIcon), OPTIONAL(recomendedIcon), OPTIONAL(newAnimationGO), FIELD(lockGO),
        OPTIONAL(brokenCarGo), FIELD(loadingGO), OPTIONAL(infoLinesRoot), FIELD(tileNameLabel),
        OPTIONAL(extendLockGO), OPTIONAL(extendLockImage), OPTIONAL(consumableIcon),
        OPTIONAL(teamLogoGO), OPTIONAL(arrowIcon), OPTIONAL(vipStatusPlanimator),
        OPTIONAL(vipLevelText), OPTIONAL(loadingBackground), FIELD(defaultLoadingBackgroundColor),
        OPTIONAL(eventTileTimer), FIELD(titleKey), FIELD(screen), FIELD(scene), FIELD(page),
        FIELD(race), FIELD(track), FIELD(locked), FIELD(lockedText), METHOD(OnPress),
        METHOD(OnClick), METHOD(StartIdleAnim));
REFLECT(LobbyTileInfo, Component);

namespace {

// Does nothing for an empty reference, so callers can pass parts that a template leaves out.
void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->SetActive(on);
}

// Reads the object's own flag, not the hierarchy's, so a tile on a page that is out of view still
// reports its state. An empty reference counts as not shown.
bool Shown(const Ref<SceneObject>& o) {
  SceneObject* s = o.get();
  return s && s->ActiveSelf();
}

// Sizes given in the units of the original layout map onto the theme's text types.
std::string TypeForFontSize(float size) {
  if (size >= 55) return "title";
  if (size <= 30) return "label";
  return "heading";
}

}  // namespace

// --- TileInfoLineDTO ---

TileInfoLineDTO& TileInfoLineDTO::SetBackground(Ptr<UiSprite> s) {
  Background = std::move(s);
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetBackgroundLayoutPadding(glm::vec4 p) {
  Padding = p;
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetIcon(Ptr<UiSprite> s) {
  Icon = std::move(s);
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetIconColor(UiColor c) {
  IconColor = c;
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetFirstText(std::string t) {
  FirstLabel = std::move(t);
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetFirstLabelFontSize(float s) {
  FirstLabelFontSize = s;
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetSecondText(std::string t) {
  SecondLabel = std::move(t);
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetBackPreserveAspect(bool on) {
  IsPreserveAspect = on;
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetPreferredWidthActive(bool on) {
  IsPreferredWidthActive = on;
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetPreferredWidth(float w) {
  CustomPreferredWidth = w;
  return *this;
}
TileInfoLineDTO& TileInfoLineDTO::SetPreferredHeight(float h) {
  CustomPreferredHeight = h;
  return *this;
}

// --- TileInfoLine ---

TileInfoLine& TileInfoLine::SetBackground(const Ptr<UiSprite>& sprite) {
  // The chip's plate is the theme's; a line without a background picture shows no plate.
  UiPlate* p = background ? background.get() : GameObject()->GetComponent<UiPlate>();
  // The sprite is only tested for null here; its picture is not drawn on the plate.
  if (p) p->SetEnabled(sprite != nullptr);
  return *this;
}

// A null sprite hides the icon's object, which a later call with a sprite shows again. The picture
// is applied before the object is shown.
TileInfoLine& TileInfoLine::SetIcon(const Ptr<UiSprite>& sprite) {
  if (UiPicture* p = icon.get()) {
    if (sprite) sprite->ApplyTo(p);
    p->GameObject()->SetActive(sprite != nullptr);
  }
  return *this;
}

TileInfoLine& TileInfoLine::SetIconColor(UiColor color) {
  if (UiPicture* p = icon.get()) p->color = color;
  return *this;
}

TileInfoLine& TileInfoLine::SetFirstLabel(const std::string& text) {
  if (UiText* t = firstLabel.get()) t->SetText(text);
  return *this;
}

// Unlike the first label, an empty second label is switched off as an object, so it does not stay
// active beside the first.
TileInfoLine& TileInfoLine::SetSecondLabel(const std::string& text) {
  if (UiText* t = secondLabel.get()) {
    t->SetText(text);
    t->GameObject()->SetActive(!text.empty());
  }
  return *this;
}

// The chip has its own two steps, apart from the tile name's: up to and including 30 is "caption",
// anything larger is "label".
TileInfoLine& TileInfoLine::SetFirstLabelFontSize(float size) {
  if (UiText* t = firstLabel.get()) t->SetType(size <= 30 ? "caption" : "label");
  return *this;
}

TileInfoLine& TileInfoLine::SetBackPreserveAspect(bool on) {
  preserveAspect_ = on;
  return *this;
}

// Without a value the padding the line already has stays, including one from an earlier
// description. A description of (10, 20, 4, 6), that is left 10, right 20, top 4, bottom 6, is
// stored in the layout as (10, 4, 20, 6).
TileInfoLine& TileInfoLine::SetBackgroundLayoutPadding(const std::optional<glm::vec4>& padding) {
  if (!padding) return *this;
  if (auto* layout = GameObject()->GetComponent<UiLayout>()) {
    // Ours is left, top, right, bottom; the description's left, right, top, bottom.
    layout->padding = {(*padding)[0], (*padding)[2], (*padding)[1], (*padding)[3]};
    if (auto* rect = GameObject()->GetComponent<UiRect>()) rect->MarkLayoutDirty();
  }
  return *this;
}

// Zero or a negative width removes the minimum, which is how a reused line gets rid of the width
// of its previous content.
TileInfoLine& TileInfoLine::SetLayoutElementPreferredWidth(float w) {
  preferredWidth_ = w;
  if (auto* layout = GameObject()->GetComponent<UiLayout>()) layout->min_size.x = w > 0 ? w : 0;
  if (auto* rect = GameObject()->GetComponent<UiRect>()) {
    if (w > 0 && rect->Size().x < w) rect->SetSize({w, rect->Size().y});
    rect->MarkLayoutDirty();
  }
  return *this;
}

// A negative height is remembered as "none" but leaves the layout and the rectangle as they are.
// From then on BackgroundLayoutElementPreferedHeight answers with the rectangle's height.
TileInfoLine& TileInfoLine::SetLayoutElementPreferredHeight(float h) {
  preferredHeight_ = h;
  if (h < 0) return *this;
  if (auto* layout = GameObject()->GetComponent<UiLayout>()) layout->min_size.y = h;
  if (auto* rect = GameObject()->GetComponent<UiRect>()) {
    rect->SetSize({rect->Size().x, h});
    rect->MarkLayoutDirty();
  }
  return *this;
}

// SetInfoLine multiplies this by a picture's aspect to get a badge's width, so a custom height has
// to be set before this is asked.
float TileInfoLine::BackgroundLayoutElementPreferedHeight() const {
  if (preferredHeight_ >= 0) return preferredHeight_;
  const auto* rect = GameObject()->GetComponent<UiRect>();
  return rect ? rect->Size().y : 0;
}

void TileInfoLine::SetActive(bool on) {
  GameObject()->SetActive(on);
}

bool TileInfoLine::IsShown() const {
  return GameObject()->ActiveSelf();
}

// Reuses the timer on the first label's object or adds one that writes into that label, so
// repeated calls do not stack timers. A timer that SetEnabledTimerInInfoLine switched off is
// switched on again. Returns null if the line has no first label.
Timer* TileInfoLine::AttachTimerToText() {
  UiText* label = firstLabel.get();
  if (!label) return nullptr;
  Timer* timer = label->GameObject()->GetComponent<Timer>();
  if (!timer) {
    timer = label->GameObject()->AddComponent<Timer>().get();
    timer->text = firstLabel;
  }
  if (!timer->Enabled()) timer->SetEnabled(true);
  return timer;
}

// Only looks for a timer and never adds one, so null also means that none has been attached yet.
Timer* TileInfoLine::GetTimer() const {
  UiText* label = firstLabel.get();
  return label ? label->GameObject()->GetComponent<Timer>() : nullptr;
}

// --- EventTileTimer ---

void EventTileTimer::InitTimer(int32_t endTimestamp, Callback<> onEnd, std::string endedText,
                               std::string disabledText, DateUtils::TimeFormat format) {
  if (Timer* t = timer.get()) {
    t->Init("", endTimestamp, std::move(onEnd), std::move(endedText), std::move(disabledText),
            format);
    // SetTitleOnTimer leaves the timer disabled, so it has to be enabled again here or a countdown
    // after a title would stand still.
    t->SetEnabled(true);
  }
  Show(timerRoot, true);
}

void EventTileTimer::SetTitleOnTimer(const std::string& text) {
  // The countdown is stopped and disabled before the title is written, so that neither its
  // clearing nor a later tick can replace the title where both use the same label.
  if (Timer* t = timer.get()) {
    t->StopAndClear();
    t->SetEnabled(false);
  }
  if (UiText* label = timerLabel.get()) label->SetText(text);
  Show(timerRoot, true);
}

void EventTileTimer::Hide() {
  if (Timer* t = timer.get()) t->StopAndClear();
  Show(timerRoot, false);
}

// --- LobbyTile ---

glm::vec2 LobbyTile::SizeOf(LobbyTileType type) {
  // There is no default branch, so a compiler that checks enum switches can point out a new type
  // without a size. A value outside the enum ends at the zero size below.
  switch (type) {
    case LobbyTileType::Small:
      return TILE_SMALL_SIZE;
    case LobbyTileType::BoxSmallTile:
      return TILE_SMALL_BOX_SIZE;
    case LobbyTileType::SmallHorizontal:
      return TILE_SMALL_HORIZONTAL_SIZE;
    case LobbyTileType::SmallVertical:
      return TILE_SMALL_VERTICAL_SIZE;
    case LobbyTileType::Big:
      return TILE_BIG_SIZE;
    case LobbyTileType::ExtraBig:
      return TILE_EXTRA_BIG_SIZE;
    case LobbyTileType::ExtraSmallHorizontal:
      return TILE_EXTRA_SMALL_HORIZONTAL_SIZE;
    case LobbyTileType::WideHorizontal:
      return TILE_WIDE_HORIZONTAL_SIZE;
  }
  return {0, 0};
}

void LobbyTile::Awake() {
  // Wired here rather than by `on_click`: the feature components on a tile's object have
  // methods of the same names, and `on_click` would reach them all.
  if (UiButton* button = TileButton())
    UIExtensions::ListenClick(*button, {this, &LobbyTile::OnClick});
  // Older templates keep the lock inside the info corner.
  if (SceneObject* lock = GameObject()->Find("Info/Lock")) lockGO = lock;
  if (!lockGO) lockGO = GameObject()->Find("Lock");
  // The template's starting lock, unless the page has locked or unlocked the tile already (its
  // tiles are set up before a page first shows, and so before they wake).
  SetIsLocked(lockSet_.value_or(locked));
  // A tile with a title key takes its name from the key at this point, replacing a name given
  // before it woke.
  if (!titleKey.empty()) SetTileName(Localize(titleKey), 38);
}

// The animation object is hidden first, as it may still be active if the tile was disabled in the
// middle of PlayNewAnimation. The random delay keeps tiles that appear together from moving in
// step. The method is passed by name, so the string has to follow a rename.
void LobbyTile::OnEnable() {
  Show(newAnimationGO, false);
  if (IsCarBroken()) return;
  Invoke("StartIdleAnim", Random::Shared().Range(1.0f, 10.0f));
}

// Drops an idle animation that is still pending; the next OnEnable draws a new delay.
void LobbyTile::OnDisable() {
  CancelInvoke();
}

void LobbyTile::StartIdleAnim() {
  Planimator* p = TilePlanimator();
  if (!p || idleAnimation.empty() || !p->ContainsState(idleAnimation)) return;
  // Plays about half of the time. Nothing schedules another try here, so a tile gets at most one
  // idle animation each time it is enabled.
  if (Random::Shared().Range(0.0f, 1.0f) > 0.5f) p->Play(idleAnimation);
}

Planimator* LobbyTile::TilePlanimator() const {
  return GameObject()->GetComponent<Planimator>();
}

UiButton* LobbyTile::TileButton() const {
  return GameObject()->GetComponent<UiButton>();
}

void LobbyTile::SetTileSize(LobbyTileType type, glm::vec2 size) {
  // Recorded even for a tile that keeps its template's size, because SetBackground picks the big
  // or the small emblem by it.
  tileType_ = type;
  // A big tile wears the chequer at its top right in place of the streaks.
  if (SceneObject* chequer = GameObject()->Find("Chequer")) {
    chequer->SetActive(IsBig(type));
    if (SceneObject* streaks = GameObject()->Find("Streaks")) streaks->SetActive(!IsBig(type));
  }
  // From here on only sizes and positions are set; a template with this flag keeps its own.
  if (ignoreHardCodedDefinitions) return;
  // A size of practically zero stands for "use the type's own". Everything below works from the
  // resolved size, so this has to come first.
  if (glm::dot(size, size) < 1e-10f) size = SizeOf(type);
  if (auto* rect = GameObject()->GetComponent<UiRect>()) rect->SetSize(size);
  if (auto* element = GameObject()->GetComponent<UiLayoutElement>()) {
    element->min = size;
    element->preferred = size;
  }
  // The name's band leans with the plate, whose right edge at the band lies about 0.106 of the
  // tile's height inside the rectangle: the name keeps clear of it.
  if (UiText* label = tileNameLabel.get()) {
    if (auto* r = label->GameObject()->GetComponent<UiRect>()) {
      glm::vec4 m = r->margin;
      // For a tile 200 high the right margin becomes 12 + 21.2 = 33.2. The other three margins
      // stay as the template has them.
      m.z = 12 + 0.106f * size.y;
      r->SetMargin(m);
    }
  }
  // On a narrow tile the mark moves out onto the corner, clear of the info chips.
  if (SceneObject* m = mark.get()) {
    if (auto* r = m->GetComponent<UiRect>()) {
      glm::vec2 pos = r->Pos();
      pos.x = size.x < NarrowTileWidth ? 18.0f : -24.0f;
      r->SetPos(pos);
    }
  }
  // The emblem grows with the tile: about half its height, in the pictures' 8:5.
  for (const Ref<UiPicture>& p : {backgroundImageBig, backgroundImageSmall}) {
    if (UiPicture* picture = p.get()) {
      if (auto* r = picture->GameObject()->GetComponent<UiRect>()) {
        float h = size.y * (IsBig(type) ? 0.42f : 0.5f);
        // A big tile of 400 by 300 gets a height of 126 and a width of min(201.6, 240) = 201.6. A
        // tile of 150 by 300 that is not big gets a height of 150, and its width is cut from 240
        // to 90, so that the emblem stays within 60% of the tile.
        r->SetSize({std::min(h * 1.6f, size.x * 0.6f), h});
      }
    }
  }
}

// The size only selects a text type, after being raised to MinTileNameFontSize; it is not used as
// an exact size.
void LobbyTile::SetTileName(const std::string& text, float fontSize) {
  UiText* label = tileNameLabel.get();
  if (!label) return;
  label->SetText(text);
  label->SetType(TypeForFontSize(std::max(fontSize, MinTileNameFontSize)));
}

std::string LobbyTile::TileName() const {
  UiText* label = tileNameLabel.get();
  return label ? label->Text() : std::string();
}

void LobbyTile::SetBackground(const Ptr<UiSprite>& sprite) {
  // Depends on the type from SetTileSize, so the size is to be set before the background. A big
  // tile without a big picture falls back on the small one.
  UiPicture* picture = IsBig(tileType_) ? backgroundImageBig.get() : backgroundImageSmall.get();
  if (!picture) picture = backgroundImageSmall ? backgroundImageSmall.get() : nullptr;
  if (!picture) return;
  // A locked tile keeps its emblem hidden behind the lock until it unlocks.
  picture->GameObject()->SetActive(!(lockGO && IsLocked()));
  // With a null sprite the emblem keeps its present picture, though its visibility has been
  // updated above.
  if (sprite) sprite->ApplyTo(picture);
}

// Collected anew on each call, in child order. Hidden lines are included and children without a
// TileInfoLine are skipped, so an index means the place among the lines, not among the children.
std::vector<TileInfoLine*> LobbyTile::InfoLines() const {
  std::vector<TileInfoLine*> lines;
  SceneObject* root = infoLinesRoot.get();
  if (!root) return lines;
  for (const auto& child : root->Children()) {
    if (auto* line = child->GetComponent<TileInfoLine>()) lines.push_back(line);
  }
  return lines;
}

TileInfoLine* LobbyTile::GetInfoLine(int index) const {
  std::vector<TileInfoLine*> lines = InfoLines();
  if (index < 0 || index >= static_cast<int>(lines.size())) return nullptr;
  return lines[index];
}

// A null description acts as an empty one. A line needs a background or a first text to be shown:
// an icon or a second text alone leaves it hidden. An index without a line is ignored.
void LobbyTile::SetInfoLine(int index, const TileInfoLineDTO* description) {
  TileInfoLine* line = GetInfoLine(index);
  if (!line) return;
  TileInfoLineDTO defaults;
  const TileInfoLineDTO& d = description ? *description : defaults;
  if (!d.Background && d.FirstLabel.empty()) {
    line->SetActive(false);
    return;
  }
  line->SetBackground(d.Background)
      .SetIcon(d.Icon)
      .SetIconColor(d.IconColor)
      .SetFirstLabel(d.FirstLabel)
      .SetSecondLabel(d.SecondLabel)
      .SetBackPreserveAspect(d.IsPreserveAspect)
      .SetBackgroundLayoutPadding(d.Padding)
      .SetFirstLabelFontSize(d.FirstLabelFontSize);
  // Height goes first, because the badge width below is computed from it. A description without a
  // custom height does not reset one set earlier.
  if (d.CustomPreferredHeight > -1) line->SetLayoutElementPreferredHeight(d.CustomPreferredHeight);
  float width = -1;
  if (d.CustomPreferredWidth > -1) {
    width = d.CustomPreferredWidth;
  } else if (d.IsPreferredWidthActive) {
    // The badge keeps its picture's proportions at the line's height.
    UiResources* res = UiResources::Current();
    const float aspect =
        d.Background && res ? res->Pictures().Aspect(d.Background->PictureName()) : 0;
    width = aspect * line->BackgroundLayoutElementPreferedHeight();
  }
  // Called even with -1, so that a width left by the line's previous content is cleared.
  line->SetLayoutElementPreferredWidth(width);
  line->SetActive(true);
}

Timer* LobbyTile::AttachTimerToInfoLine(int index) {
  TileInfoLine* line = GetInfoLine(index);
  return line ? line->AttachTimerToText() : nullptr;
}

void LobbyTile::SetEnabledTimerInInfoLine(int index, bool enabled) {
  TileInfoLine* line = GetInfoLine(index);
  if (Timer* timer = line ? line->GetTimer() : nullptr) timer->SetEnabled(enabled);
}

// Reaches the timers of hidden lines too, since InfoLines does not filter by visibility.
void LobbyTile::StopTimers() {
  for (TileInfoLine* line : InfoLines()) {
    if (Timer* timer = line->GetTimer()) timer->StopAndClear();
  }
}

// The answer comes from the lock object alone: a tile without one reports false, and during the
// unlock animation it is still true because the lock is still on show.
bool LobbyTile::IsLocked() const {
  return Shown(lockGO);
}

// Remembers the value as well as showing it. If a page calls this before Awake has found the lock,
// Awake applies the remembered value instead of the template's.
void LobbyTile::SetIsLocked(bool on) {
  lockSet_ = on;
  Show(lockGO, on);
  ApplyLockedLook(on);
}

void LobbyTile::ApplyLockedLook(bool on) {
  // The theme's locked state greys the plate and its name, as the desaturated pictures did; it
  // is the tile's resting look, so hover and focus come back to it.
  if (auto* styled = GameObject()->GetComponent<UiStyled>()) {
    styled->SetRestState(on ? "locked" : "");
    // Only a tile now in the "locked" state is moved out of it; another current state, such as
    // hover, is left to end by itself.
    if (styled->State() == "locked") styled->SetState("");
  }
  // The lock takes the emblem's place; a tile without a lock only fades its emblem.
  for (const Ref<UiPicture>& p : {backgroundImageBig, backgroundImageSmall}) {
    UiPicture* picture = p.get();
    if (!picture) continue;
    if (lockGO) {
      // An emblem may sit on the tile's own object, and switching that off would hide the whole
      // tile, so it is left out.
      if (SceneObject* o = picture->GameObject(); o && o != GameObject()) o->SetActive(!on);
    } else {
      picture->color = on ? UiColor(0xFFFFFF55) : UiColor();
    }
  }
}

bool LobbyTile::IsLoading() const {
  return Shown(loadingGO);
}

// The tint is applied before the cover appears, and only when switching on.
void LobbyTile::SetIsLoading(bool on) {
  if (UiPlate* plate = loadingBackground.get(); plate && on) {
    // Ten characters are exactly enough: "#", eight hex digits and the closing zero. A colour of
    // 0x11223344 becomes "#11223344".
    char hex[10];
    std::snprintf(hex, sizeof hex, "#%08X", defaultLoadingBackgroundColor.rgba);
    plate->SetFill(hex);
  }
  Show(loadingGO, on);
}

// The mark is shared with SetTileMark, so this is true for any mark on show, whatever its text
// says.
bool LobbyTile::IsNew() const {
  return Shown(mark);
}

// The event fires on every call, also when the mark was already in that state.
void LobbyTile::SetIsNew(bool on) {
  SetTileMark(on, Localize("labelNew"), true);
  LabelNewHasUpdated.Fire();
}

void LobbyTile::SetTileMark(bool active, const std::string& text, bool showIcon) {
  if (!mark) return;
  Show(mark, active);
  // Hiding leaves the text in place, so MarkText still returns the last one; check IsNew to learn
  // whether it is on show.
  if (!active) return;
  Show(markIcon, showIcon);
  if (UiText* label = markText.get()) label->SetText(text);
}

std::string LobbyTile::MarkText() const {
  UiText* label = markText.get();
  return label ? label->Text() : std::string();
}

bool LobbyTile::IsCarBroken() const {
  return Shown(brokenCarGo);
}

void LobbyTile::SetIsCarBroken(bool on) {
  if (!brokenCarGo) return;
  Planimator* p = TilePlanimator();
  if (on) {
    if (p && !brokenCarAnimation.empty()) p->Play(brokenCarAnimation);
  } else if (IsCarBroken() && p) {
    p->Stop();
  }
  Show(brokenCarGo, on);
}

bool LobbyTile::IsExtendLocked() const {
  return Shown(extendLockGO);
}

// A null picture keeps the one already on the extended lock.
void LobbyTile::SetExtendLock(bool on, const Ptr<UiSprite>& picture) {
  Show(extendLockGO, on);
  if (UiPicture* image = extendLockImage.get(); image && picture) picture->ApplyTo(image);
}

void LobbyTile::Recomend() {
  Show(recomendedIcon, true);
}

void LobbyTile::Unrecomend() {
  Show(recomendedIcon, false);
}

// Does nothing on a tile that is not locked. The lock stays on show while the animation plays, so
// IsLocked stays true, and isUnlocking_ is what lets a press through in the meantime.
void LobbyTile::UnlockAndAnimate() {
  if (!IsLocked()) return;
  // A pending idle animation would otherwise start on the same planimator and replace the unlock
  // animation before it has finished.
  CancelInvoke();
  isUnlocking_ = true;
  Callback<> done{{this, [this] {
                     SetIsLocked(false);
                     isUnlocking_ = false;
                     Show(lockGO, false);
                     // The animation leaves the lock grown and faded; a lock shown again is whole.
                     if (SceneObject* lock = lockGO.get()) {
                       if (auto* rect = lock->GetComponent<UiRect>()) rect->SetScale({1, 1});
                       if (auto* fade = lock->GetComponent<CanvasGroup>()) fade->SetAlpha(1);
                     }
                   }}};
  Planimator* p = TilePlanimator();
  // Without a playable animation, or with the tile out of view, the callback runs at once. The
  // lock is removed in that callback, so it must run in either case.
  if (p && !unlockAnimation.empty() && p->ContainsState(unlockAnimation) &&
      GameObject()->ActiveInHierarchy()) {
    p->Play(unlockAnimation, done);
  } else {
    done.Fire();
  }
}

void LobbyTile::PlayNewAnimation(Callback<> onFinished) {
  SceneObject* target = newAnimationGO.get();
  if (!target) return;
  // Activated before the check below, because ActiveInHierarchy is false for an object that is
  // itself off; after this only an inactive parent can make it fail.
  target->SetActive(true);
  Callback<> done{{this, [this, onFinished]() mutable {
                     Show(newAnimationGO, false);
                     onFinished.Fire();
                   }}};
  // The animated object's own planimator comes first, then the tile's. If neither can play the
  // state, the object is hidden again at once and the callback still runs.
  Planimator* p = target->GetComponent<Planimator>();
  if (!p) p = TilePlanimator();
  if (p && !newAnimation.empty() && p->ContainsState(newAnimation) && target->ActiveInHierarchy()) {
    p->Play(newAnimation, done);
  } else {
    done.Fire();
  }
}

// A null sprite hides the icon, so the same call serves to remove it.
void LobbyTile::ShowConsumable(const Ptr<UiSprite>& sprite) {
  UiPicture* icon = consumableIcon.get();
  if (!icon) return;
  if (sprite) sprite->ApplyTo(icon);
  icon->GameObject()->SetActive(sprite != nullptr);
}

// The arrow stands in for a missing logo: null shows the arrow and hides the logo, and a logo does
// the reverse.
void LobbyTile::ShowTeamLogo(const Ptr<wire::TeamLogo>& logo) {
  Show(arrowIcon, !logo);
  if (!logo) {
    Show(teamLogoGO, false);
    return;
  }
  // A logo already on show is not set up again, so repeated updates cost nothing. To show a
  // different one, call HideTeamLogo first.
  if (Shown(teamLogoGO) || !teamLogoGO) return;
  Show(teamLogoGO, true);
  if (auto* controller = teamLogoGO->GetComponent<TeamLogoController>()) controller->Init(logo);
}

UiPlate* LobbyTile::LoadingBackground() const {
  return loadingBackground.get();
}

bool LobbyTile::IsTeamLogoShown() const {
  return Shown(teamLogoGO);
}

// Leaves neither logo nor arrow, whereas ShowTeamLogo with null brings up the arrow.
void LobbyTile::HideTeamLogo() {
  Show(teamLogoGO, false);
  Show(arrowIcon, false);
}

void LobbyTile::SetVip(int32_t level, bool statusActive) {
  if (Planimator* p = vipStatusPlanimator.get()) {
    // Both conditions are needed: level 0 with an active status, or level 3 with an expired one,
    // plays "VipNotActive". The level text is written in either case.
    const char* state = statusActive && level > 0 ? "VipActive" : "VipNotActive";
    if (p->ContainsState(state)) p->Play(state);
  }
  if (UiText* t = vipLevelText.get()) t->SetText(Format(Localize("labelVipLevel"), level));
}

void LobbyTile::OnClick() {
  // A tile whose button names its press in the template leaves the press to that handler.
  if (UiButton* button = TileButton(); button && !button->on_click.empty()) return;
  // Unlocking lifts only the plain lock; a broken car or the extended lock still makes the press a
  // disabled one.
  bool disabled = (IsLocked() && !isUnlocking_) || IsCarBroken() || IsExtendLocked();
  Callback<>& target = disabled ? OnDisabledTileClick : OnEnabledTileClick;
  // A callback takes the press entirely: neither the ticker nor OnPress follows, and lastOpened_
  // keeps its earlier value.
  if (target) {
    target.Fire();
    return;
  }
  // A tile that is still loading what it stands for answers once it has: its overlay says so.
  if (IsLoading() && screen.empty() && page.empty() && scene.empty() && race.empty()) return;
  // Nobody handles a press in this state: the tile answers itself with its locked text or
  // its own action, so a press never goes unanswered.
  if (disabled) {
    lastOpened_.clear();
    ShowTicker(lockedText);
  } else {
    OnPress();
  }
}

void LobbyTile::ShowNotYetOpen() {
  ShowTicker("lobbyTileSoon");
}

void LobbyTile::ShowTicker(const std::string& key) {
  // Without a ticker the message is dropped without an error.
  Ticker* ticker = DependencyInjector::Resolve<UIManager>()->GetTicker();
  if (!ticker) return;
  TickerConfigBuilder b;
  b.AddIcon("information").AddMessage(Localize(key));
  ticker->Show(b.Config());
}

// The name has to be that of a registered type derived from ScreenController. The result tells
// OnPress whether to record the name in lastOpened_.
bool LobbyTile::OpenScreenByName(const std::string& className) {
  const TypeInfo* type = className.empty() ? nullptr : TypeInfo::Find(className);
  if (!type || !type->IsA(ScreenController::StaticType())) {
    // The screen behind this is not in the game yet: say so and stay where the player is.
    Log::Info(
        Format("no screen {0} to open yet", className.empty() ? std::string("(none)") : className));
    ShowNotYetOpen();
    return false;
  }
  DependencyInjector::Resolve<UIManager>()->Open(*type);
  return true;
}

// Tries the targets in a fixed order: page, scene, the team screen, race, then screen. The first
// usable one wins and is stored in lastOpened_, which stays empty when nothing opened. The lock is
// checked again because this method can also be reached without OnClick.
void LobbyTile::OnPress() {
  lastOpened_.clear();
  if (IsLocked() && !isUnlocking_) {
    ShowTicker(lockedText);
    return;
  }
  if (!page.empty()) {
    LobbyScreen* lobby = GameObject()->GetComponentInParent<LobbyScreen>();
    LobbyPageType type{};
    // Outside a lobby, or with a name that is no LobbyPageType, the page is passed over and the
    // next targets are tried.
    if (lobby && EnumFromName(page, type)) {
      lobby->GoToPageByType(type);
      lastOpened_ = page;
      return;
    }
  }
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  if (SceneName target{}; !scene.empty() && EnumFromName(scene, target)) {
    ui->LoadScene(target);
    lastOpened_ = scene;
    return;
  }
  if (screen == "TeamScreen") {
    // The player's own team, or the search for one.
    TeamScreens::OpenPlayersTeam();
    lastOpened_ = screen;
    return;
  }
  const TypeInfo* type = screen.empty() ? nullptr : TypeInfo::Find(screen);
  const TypeInfo* raceType = race.empty() ? nullptr : TypeInfo::Find(race);
  bool hasScreen = type && type->IsA(ScreenController::StaticType());
  // A race starts only when `screen` names no known screen and a track is given. A track of "3"
  // loads "Race3".
  if (!hasScreen && raceType && !track.empty()) {
    ui->LoadRace("Race" + track, *raceType, {});
    lastOpened_ = race;
    return;
  }
  // With no target set at all this gets an empty name, so the player sees the "not yet open"
  // message.
  if (OpenScreenByName(screen)) lastOpened_ = screen;
}

// --- LobbyTileInfo ---

void LobbyTileInfo::OnEnable() {
  auto* tile = GameObject()->GetComponent<LobbyTile>();
  if (!tile || !UiAssetManager) return;
  TileInfoLineDTO line;
  line.SetBackground(UiAssetManager->LoadSpriteFromAtlas(TileInfoBackground, "Main"))
      .SetIcon(UiAssetManager->LoadSpriteFromAtlas(GarageIcon, "Main"))
      .SetFirstText(GetCarsCount())
      .SetBackPreserveAspect(false)
      .SetPreferredWidthActive(false);
  tile->SetInfoLine(0, line);
}

// Each missing link, from the settings to the profile's cars or the catalogue, leaves its number
// at 0 instead of failing. Three cars out of forty give "<b>3</b>/40".
std::string LobbyTileInfo::GetCarsCount() const {
  int32_t owned = 0, catalogue = 0;
  if (settings) {
    if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->PlayerCars) {
      owned = profile->PlayerCars->Count();
    }
    if (const Ptr<::Cars>& cars = settings->Cars()) catalogue = cars->Count();
  }
  return Format("<b>{0}</b>/{1}", owned, catalogue);
}
