/*
 * Drives the upgrade cards that stand beside the car in the garage. Init places a card, starts its
 * turn and fills its nodes; when the turn ends, Finish shows the line and circle and either plays
 * the unlock animation or offers the card to the gamepad. FillNodes builds the nodes from a
 * template and the current car, and UpdateNodes later recolours the same nodes, so both must walk
 * the slots in the same order. The timed steps are routines that advance once a frame and read the
 * fields Init has set.
 */
#include "upgrades/screens/garage_category_views.h"

#include <algorithm>
#include <cmath>

#include "car_scene/garage/garage_environment.h"
#include "engine/render/camera.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_world_point.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/animation/tweens.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/screens/vm_upgrade_categories.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/record.h"

REFLECT(CategoryNodeElement, Component, FIELD(backGround), FIELD(installedBox),
        FIELD(notInstalledBox), FIELD(backgroundColors), FIELD(borderColors), FIELD(checkColors));
REFLECT(TutorialTintController, Component, FIELD(notTintArea));
REFLECT(UpgradeCategoryView, Component, FIELD(upgrCategory), FIELD(suspension), FIELD(lineLeft),
        FIELD(lineRight), FIELD(frame), FIELD(targetCircle), FIELD(newBlueprintMark),
        FIELD(CountLabel), FIELD(lockTintSprite), FIELD(lockSprite), OPTIONAL(layoutToolkit),
        FIELD(nodePrefab));

namespace {

void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Blends each of the four bytes by itself and rounds: from 0 to 255 at k = 0.5 gives 127.5, stored
// as 128. Keep k within 0 to 1, since a result outside 0 to 255 would spill into the neighbouring
// channel.
UiColor Lerp(UiColor a, UiColor b, float k) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float x = float((a.rgba >> shift) & 0xFF), y = float((b.rgba >> shift) & 0xFF);
    out |= uint32_t(std::lround(x + (y - x) * k)) << shift;
  }
  return UiColor{out};
}

// FillNodes makes the suspension nodes in this order, which is thus their order under the layout.
constexpr wire::SuspensionTuningType kSuspensionTypes[] = {
    wire::SuspensionTuningType::LOCK_KIT, wire::SuspensionTuningType::FRONT_COILOVERS,
    wire::SuspensionTuningType::REAR_COILOVERS, wire::SuspensionTuningType::ANTI_ROLL_BARS};

}  // namespace

// --- nodes ----------------------------------------------------------------------------------

void CategoryNodeElement::Init(const PlayerCar& car, wire::UpgradeCategory category,
                               wire::UpgradeUnit unit) {
  // -1 stands for an empty slot. An installed upgrade is raised to at least 0, so one without plus
  // points still counts as installed.
  int level = -1;
  if (PlayerCarUpgrades::HaveActiveUpgrade(car, category, unit))
    if (auto upgrade = PlayerCarUpgrades::GetActiveUpgrade(car, category, unit))
      level = std::max(0, static_cast<int>(upgrade->PlusPoints()));
  Apply(level);
}

void CategoryNodeElement::InitSuspension(const PlayerCar& car, wire::SuspensionTuningType type) {
  Ptr<wire::SuspensionTuningUpgrade> upgrade = car.GetActiveSuspensionUpgrade(type);
  // The tuning level's numeric value is used directly as the colour level, so the enumerators'
  // values matter here.
  Apply(upgrade ? static_cast<int>(upgrade->Level()) : -1);
}

// Shared by upgrade and suspension nodes. Colours are optional piece by piece: a missing plate,
// picture or list entry leaves that part as it was.
void CategoryNodeElement::Apply(int level) {
  const bool installed = level >= 0;
  Show(notInstalledBox.get(), !installed);
  Show(installedBox.get(), installed);
  auto* own = GameObject()->GetComponent<UiPlate>();
  UiPlate* back = backGround.get();
  if (!installed) {
    colorIndex_ = 0;
    if (back && !backgroundColors.empty()) back->SetColor(backgroundColors[0]);
    if (own && !borderColors.empty()) {
      // The border colour is written straight to the field, so Changed() has to follow it; the
      // background goes through a setter instead.
      own->border_color = borderColors[0];
      own->Changed();
    }
    return;
  }
  // More plus points than the lists have colours show the last colour.
  const int last = std::max(0, static_cast<int>(borderColors.size()) - 1);
  // Entry 0 is taken by the empty state, so levels are shifted by one. With four border colours,
  // level 0 uses entry 1, level 2 uses entry 3, and level 5 is held at entry 3. The border list
  // sets the limit for the other two lists as well.
  colorIndex_ = std::clamp(level + 1, 0, last);
  const auto index = static_cast<size_t>(colorIndex_);
  if (own && index < borderColors.size()) {
    own->border_color = borderColors[index];
    own->Changed();
  }
  if (back && index < backgroundColors.size()) back->SetColor(backgroundColors[index]);
  if (SceneObject* box = installedBox.get(); box && index < checkColors.size())
    if (auto* picture = box->GetComponent<UiPicture>()) picture->SetColor(checkColors[index]);
}

// --- tint -----------------------------------------------------------------------------------

void TutorialTintController::SetNoTintedArea(glm::vec2 position, glm::vec2 size) {
  // The tint is switched on before the area is looked up, so it darkens the screen even when there
  // is no clear area to place.
  GameObject()->SetActive(true);
  UiRect* area = notTintArea.get();
  if (!area) return;
  // The clear area is placed in canvas units from the tint's top left corner.
  auto* rect = GameObject()->GetComponent<UiRect>();
  const glm::vec2 origin =
      rect ? glm::vec2(rect->WorldRect().x0, rect->WorldRect().y0) : glm::vec2(0, 0);
  // The size is cut to whole units. The position then moves from centre to top left corner and on
  // to the pivot: centre 400 and width 200.7 give a whole width of 200, so x is 300 for a pivot of
  // 0 and 400 for a pivot of 0.5, taking an origin of 0.
  const glm::vec2 whole{std::trunc(size.x), std::trunc(size.y)};
  area->SetAnchor(Anchor::top_left);
  area->SetSize(whole);
  area->SetPos(position - origin - whole / 2.0f + area->pivot * whole);
}

void TutorialTintController::Disable() {
  GameObject()->SetActive(false);
}

// --- card -----------------------------------------------------------------------------------

wire::UpgradeCategory UpgradeCategoryView::Category() const {
  wire::UpgradeCategory c = wire::UpgradeCategory::ENGINE;
  // The name is parsed at each call, so a changed upgrCategory takes effect without further work.
  wire::EnumFromName(upgrCategory, c);
  return c;
}

glm::vec2 UpgradeCategoryView::Size() const {
  // The lock tint covers the card and the card fills its pivot. The pivot gives the size: it is
  // laid out even while the card is hidden, freshly placed or turned edge-on.
  auto* rect = GameObject()->GetComponent<UiRect>();
  if (UiRect* pivot = rect ? rect->ParentRect() : nullptr; pivot && !pivot->WorldRect().Empty())
    return pivot->WorldRect().Size();
  UiRect* tint = lockTintSprite.get();
  return tint ? tint->WorldRect().Size() : glm::vec2(0, 0);
}

void UpgradeCategoryView::Init(VMUpgradeCategories* view, SceneObject* parent, glm::vec3 carPartPos,
                               bool locked, bool leftLine, bool unlockAnimation) {
  // The animation is looked up on each Init; a card without one skips the unlock step in Finish.
  unlockAnimator_ = GameObject()->GetComponent<IAnimation>();
  carPartPos_ = carPartPos;
  if (parent) GameObject()->SetParent(parent, false);
  auto* rect = GameObject()->GetComponent<UiRect>();
  // The card starts turned edge-on and turns in to face the player.
  if (rect) rect->SetScale({0, 1});
  GameObject()->SetActive(true);
  Show(lineLeft.get(), false);
  Show(lineRight.get(), false);
  Show(targetCircle ? targetCircle->GameObject() : nullptr, false);
  Show(lockSprite.get(), locked);
  Show(lockTintSprite ? lockTintSprite->GameObject() : nullptr, locked);
  // These fields are set before Turn starts because Finish, WaitUnlockAnimation and Highlight read
  // them at later frames.
  categoriesView_ = view;
  leftLine_ = leftLine;
  unlockAnimation_ = unlockAnimation;
  locked_ = locked;
  if (rect) {
    // Stretched with no margins, the card takes the size of its parent, which is what Size()
    // relies on when it measures the parent.
    rect->SetAnchor(Anchor::stretch);
    rect->SetMargin({0, 0, 0, 0});
    rect->SetPos({0, 0});
  }
  StartRoutine(Turn());
  FillNodes();
}

Routine UpgradeCategoryView::Turn() {
  auto* rect = GameObject()->GetComponent<UiRect>();
  float t = 0;
  while (t < kTurnSeconds) {
    co_await NextFrame{};
    t += static_cast<float>(Time::deltaTime());
    const float angle = 90.0f * (1.0f - std::min(1.0f, t / kTurnSeconds));
    if (rect) rect->SetScale({std::cos(glm::radians(angle)), 1});
  }
  Finish();
}

// Just one of the two lines is shown, by the side Init was given. The highlight waits for the
// unlock animation if there is one to play.
void UpgradeCategoryView::Finish() {
  Show(lineLeft.get(), leftLine_);
  Show(lineRight.get(), !leftLine_);
  Show(targetCircle ? targetCircle->GameObject() : nullptr, true);
  if (unlockAnimator_ && unlockAnimation_) {
    StartRoutine(WaitUnlockAnimation());
  } else {
    Highlight();
  }
  SetCircle();
}

// Shows the lock for the animation even if the card is already open, then puts it back to what
// locked_ says.
Routine UpgradeCategoryView::WaitUnlockAnimation() {
  bool ended = false;
  // The animation takes the lock away; the card opens once it has played.
  Show(lockSprite.get(), true);
  Show(lockTintSprite ? lockTintSprite->GameObject() : nullptr, true);
  // The callback writes to ended by reference, so this routine's frame must still exist when it
  // fires.
  unlockAnimator_->Play({{this, [&ended] { ended = true; }}});
  while (!ended) co_await NextFrame{};
  Show(lockSprite.get(), locked_);
  Show(lockTintSprite ? lockTintSprite->GameObject() : nullptr, locked_);
  // The view is held by a Ref and looked up again here, because frames have passed since the
  // animation began.
  if (VMUpgradeCategories* view = categoriesView_.get())
    view->UnlockAnimationFinished(GameObject(), 0, -Size().y / 2);
  Highlight();
}

void UpgradeCategoryView::Highlight() {
  // A locked card is not offered to the gamepad.
  if (locked_) return;
  if (VMUpgradeCategories* view = categoriesView_.get()) view->HighlightIfGamepad(GameObject());
}

void UpgradeCategoryView::SetCircle() {
  VMUpgradeCategories* view = categoriesView_.get();
  UiRect* circle = targetCircle.get();
  AbstractGarageEnvironment* env = view ? view->Environment() : nullptr;
  Camera* camera = env ? env->mainCamera.get() : nullptr;
  UiCanvas* canvas = circle ? circle->Canvas() : nullptr;
  // Without a camera, a canvas or a positive scale there is no point to compute, and the circle
  // stays where it was.
  if (!circle || !camera || !canvas || canvas->Scale() <= 0) return;
  // The part's position is projected at this moment, so the circle does not follow a later camera
  // move until SetCircle is called again.
  const glm::vec2 point = WorldToCanvas(*camera, *canvas, carPartPos_).units;
  UiRect* parent = circle->ParentRect();
  const glm::vec2 origin =
      parent ? glm::vec2(parent->WorldRect().x0, parent->WorldRect().y0) : glm::vec2(0, 0);
  circle->SetAnchor(Anchor::top_left);
  // The circle's centre goes on the point, whatever its pivot.
  circle->SetPos(point - origin - circle->Size() / 2.0f + circle->pivot * circle->Size());
}

// Throws away the old nodes and builds new ones, so any pointer to a node from before is stale.
// Without a layout, the existing nodes and count stay as they are; without a car or template the
// card ends up with no nodes and a count of 0.
void UpgradeCategoryView::FillNodes() {
  UiLayout* layout = layoutToolkit.get();
  if (!layout) return;
  SceneObject* root = layout->GameObject();
  // The children are copied first because destroying them changes the list being walked.
  std::vector<Ptr<SceneObject>> old(root->Children().begin(), root->Children().end());
  for (const Ptr<SceneObject>& child : old) DestroyImmediate(child.get());
  nodes_.clear();
  count_ = 0;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<Template> tpl = nodePrefab.empty() ? nullptr : Resources::LoadTemplate(nodePrefab);
  const std::string base = tpl ? tpl->RootNode().name : std::string("Node");
  if (car && tpl) {
    if (suspension) {
      // The suspension manager gives one count for the whole card, unlike the other cards, which
      // add it up slot by slot.
      count_ = suspensionManager ? suspensionManager->UpgradeCountForCurrentCar() : 0;
      for (wire::SuspensionTuningType type : kSuspensionTypes) {
        Ptr<SceneObject> node = tpl->Instantiate(root);
        node->SetName(base + "-True-" + std::string(wire::EnumName(type)));
        auto* element = node->GetComponent<CategoryNodeElement>();
        if (element) {
          element->InitSuspension(*car, type);
          nodes_.emplace_back(element);
        }
      }
    } else if (Ptr<Cars::Car> stock = car->StockCar()) {
      const wire::UpgradeCategory category = Category();
      for (int u = 0; u < 5; ++u) {
        // The cast needs the five units to be numbered 0 to 4.
        const auto unit = static_cast<wire::UpgradeUnit>(u);
        // Slots the car lacks get no node: a car with units 0, 1 and 3 has three nodes.
        if (!PlayerCarUpgrades::HasUpgrade(*stock, category, unit)) continue;
        if (profile->NewUpgrades)
          count_ += profile->NewUpgrades->NewBlueprintsCount(stock->Id(), category, unit);
        Ptr<SceneObject> node = tpl->Instantiate(root);
        node->SetName(base + "-" + upgrCategory + "-" + std::string(wire::EnumName(unit)));
        auto* element = node->GetComponent<CategoryNodeElement>();
        if (element) {
          element->Init(*car, category, unit);
          nodes_.emplace_back(element);
        }
      }
    }
  }
  if (auto* rect = root->GetComponent<UiRect>()) rect->MarkLayoutDirty();
  // A locked card hides the mark, though NewBlueprintsCount() still returns the number.
  const bool marked = count_ > 0 && !locked_;
  CountLabel->SetText(std::to_string(count_));
  Show(newBlueprintMark.get(), marked);
}

void UpgradeCategoryView::UpdateNodes() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  // Suspension cards are neither recoloured nor flashed here.
  if (!stock || suspension) return;
  const wire::UpgradeCategory category = Category();
  size_t i = 0;
  for (int u = 0; u < 5; ++u) {
    const auto unit = static_cast<wire::UpgradeUnit>(u);
    if (!PlayerCarUpgrades::HasUpgrade(*stock, category, unit)) continue;
    // i counts the slots the car has, not the units. With units 0 and 2 present, unit 2 is found
    // at nodes_[1].
    if (i < nodes_.size() && nodes_[i]) nodes_[i]->Init(*car, category, unit);
    ++i;
  }
  // Raising the number makes a flash that is still running stop at its next step, so two routines
  // do not paint the frame in turn.
  ++flashRun_;
  if (GameObject()->ActiveInHierarchy()) StartRoutine(Flash());
}

Routine UpgradeCategoryView::Flash() {
  const uint64_t run = flashRun_;
  UiPlate* plate = frame.get();
  if (!plate) co_return;
  const UiColor clear{0x00000000}, white{0xFFFFFFFF};
  // The first half fades from clear to white and the second back, 0.2 s each, so about 0.4 s in
  // all.
  for (int half = 0; half < 2; ++half) {
    float elapsed = 0;
    while (true) {
      if (run != flashRun_ || !frame) co_return;  // a newer flash took over
      // The colour is set before the end is tested, so k = 1 is painted and the frame finishes
      // fully clear.
      const float k = std::clamp(elapsed / kFlashSeconds, 0.0f, 1.0f);
      frame->SetColor(half == 0 ? Lerp(clear, white, k) : Lerp(white, clear, k));
      if (k >= 1) break;
      co_await NextFrame{};
      elapsed += static_cast<float>(Time::deltaTime());
    }
  }
}
