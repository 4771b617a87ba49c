// Placing one decal layer on the car while the decals editor has it selected: one finger (or
// the left mouse button) drags it over the view's projection plane, two fingers pinch to scale
// and twist to rotate (the mouse wheel scales, the right button turns), and the pad's sticks
// or the keyboard's drag keys do the same (F flips, M mirrors, Delete deletes). It also flips,
// mirrors onto the other side view, recolours, resets the colour, deletes and finishes the layer.
//
//   editor->Bind(context);          // the decals editor's state it reads and writes
//   each frame: input -> the layer's x, y, scale, angle -> the layer redrawn on the car
//
// Layer values are thousandths (x and y over the view's plane, scale is half the width in
// metres, angle in degrees). A drag stops at the plane's edges (0..1000), the scale at 10..2000.
// While placing, only the edited layer is redrawn over the cached ones. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "wire/DecalView.h"

class AudioClip;
class CustomizationManager;
class Decal;
class DecalLibrary;
class Texture2D;
class EnvironmentManager;
class SystemTools;
class UIManager;
namespace wire {
class CustomizationAsset;
class DecalLayer;
}  // namespace wire

// One item of the decals list: the layer edited in place, its asset and the library's decal of
// it with its icon, the layer as it was when it was selected and its mirror image on the other
// side view. An item without layer or asset is the plus that adds a decal.
class ViewDataDecal : public Object {
 public:
  Ptr<wire::DecalLayer> DecalLayer;
  Ptr<wire::CustomizationAsset> DecalInfo;
  Ptr<::Decal> Decal;
  Ptr<Texture2D> DecalTexture;  // null until the icons are loaded, or for a decal without one
  Ptr<wire::DecalLayer> DecalLayerClone;
  Ptr<wire::DecalLayer> DecalLayerMirrored;
  bool Selected = false;

  ViewDataDecal();
  ~ViewDataDecal() override;
  bool IsPlus() const { return !DecalLayer || !DecalInfo; }
  void CreateRestoreDecalLayer();
  void RestoreDecalLayer();
};

// The decals editor's state, which the editing component shares: the view shown, its list of
// decals with the one chosen, the layer being edited and which of the editor's panels and
// tools are offered. The list's choice stays put while a layer is edited.
class VMDecalsEditorContext : public Object {
 public:
  // A view shows at most this many layers; the plus item is offered below it.
  static constexpr int kMaxLayersPerView = 9;

  Inject<::DecalLibrary> decalLibrary{this};
  Inject<::CustomizationManager> customizationManager{this};

  std::string CurrentSelectedCarSide;  // "LEFT", "TOP" or "RIGHT"
  Ptr<ViewDataDecal> CurrentSelectedDecal;
  bool DecalEditingMode = false;
  bool DecalChangedInEditing = false;
  // The view's decals in layer order, then the plus item while the view has room.
  std::vector<Ptr<ViewDataDecal>> CurrentSideDecals;
  bool IsDeleteAllAvailable = false;
  bool EnableEditingPanel = false;
  bool EnableSidesPanel = false;
  bool IsMirroringAvailable = false;
  // The layer edited was not on this view when the styling began.
  bool NewDecalEditing = false;
  bool PlusAddedToList = false;
  Event<bool> DecalEditingModeChanged;
  Event<std::string> SideChanged;
  // The list's choice changed (-1: none).
  Event<> SelectionChanged;

  // Made with its services.
  static Ptr<VMDecalsEditorContext> Make();

  void SetDecalEditingMode(bool on);
  void SetSide(const std::string& side);
  int SelectedIndex() const { return selectedIndex_; }
  // Chooses the list's item at `index` (-1 for none); refused while a layer is edited or out
  // of range. A new choice is the one item `Selected`.
  bool SetSelectedIndex(int index);
  // The list again from a view's layers: an item for each layer whose decal the car offers,
  // the plus while the view has fewer than kMaxLayersPerView layers, and their icons.
  void UpdateSideDecals(const Ptr<List<Ptr<wire::DecalLayer>>>& layers);
  // Chooses the first item of `layer`; nothing when no item has it.
  void SelectDecalByLayer(const Ptr<wire::DecalLayer>& layer);
  // Gives the decals, in list order, the icons loaded for them and their library decals.
  void OnIconsLoaded(const std::vector<Ptr<Texture2D>>& icons);

 private:
  int selectedIndex_ = -1;
};

// Reads the pointer, the touches and the pad for the editing component, one frame at a time.
class DecalEditInputWrapper : public Object {
 public:
  explicit DecalEditInputWrapper(bool useGamepad) : useGamepad(useGamepad) {}

  float scale = 1;   // the pinch factor of this frame
  float rotate = 0;  // degrees of twist this frame
  bool move = false;
  glm::vec3 previousPosition{0}, finger1Position{0}, finger2Position{0};
  int finger1Id = -1, finger2Id = -1;
  bool useGamepad = false;
  // The drag began on a control of the screen: it is the control's, not the decal's.
  bool dragOverUi = false;

  void Update();
  bool Move(glm::vec3& previous, glm::vec3& current) const;
  float Scale() const { return scale; }
  float Rotate() const { return rotate; }

  // One touch as the touch screen reports it; public for tests.
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };
  struct TouchPoint {
    int fingerId;
    glm::vec2 position;
    Phase phase;
  };
  void CheckTouchInput(const std::vector<TouchPoint>& touches);
  // The mouse stands in for one finger; its wheel and right button scale and turn.
  void CheckMouseInput(bool leftHeld, bool leftDown, bool rightHeld, glm::vec2 position,
                       glm::vec2 delta, float wheel);
  void CheckGamepadInput(glm::vec2 drag, glm::vec2 drag2, float deltaTime);

 private:
  void TakeReference();
  float referenceAngle_ = 0, referenceDistance_ = 0;
};

class CurrentDecalEditor : public Component {
  REFLECTED;

 public:
  enum class DecalEditState {
    Initial = 0,
    Idle = 1,
    BeginPlacing = 2,
    DoPlacing = 3,
    EndPlacing = 4
  };

  static constexpr int kMinScale = 10;
  static constexpr int kMaxScale = 2000;
  static constexpr int kPlaneMin = 0;
  static constexpr int kPlaneMax = 1000;

  Inject<::UIManager> uiManager{this};
  Inject<::SystemTools> systemTools{this};
  Inject<::EnvironmentManager> environmentManager{this};
  Inject<::CustomizationManager> customizationManager{this};

  bool useGamepad = true;
  // The edit sound: a clip, or when none is set a generated sound by its name under "Sounds/".
  // Both may be unset: editing is silent then.
  Ptr<AudioClip> audioClip;
  std::string sound;
  float volume = 1, pitch = 1;
  Event<glm::vec4> OnResetColor;

  void Bind(const Ptr<VMDecalsEditorContext>& context);
  void Unbind();
  bool Binded() const { return context_ != nullptr; }
  DecalEditState State() const { return decalEditState_; }
  DecalEditInputWrapper* InputWrapper() const { return inputWrapper_.get(); }

  void OnColorChanged(const glm::vec4& color);
  void ResetColor();
  void DeleteDecal();
  void DoneEditDecal();
  void Flip();
  void Mirror();
  void OnEditDecal();

  wire::DecalView CurrentSide() const;
  static wire::DecalView AnotherSide(wire::DecalView side);

  // One placing step with this frame's input already read: public for tests.
  void PlacingStep();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  [[nodiscard]] Routine StartEditing();
  void ToolKeys();
  [[nodiscard]] Routine ShowMirror(std::string side);
  void DoResetColor();
  wire::DecalLayer* Layer() const;
  void Redraw(bool all);

  Ptr<VMDecalsEditorContext> context_;
  Ptr<DecalEditInputWrapper> inputWrapper_;
  DecalEditState decalEditState_ = DecalEditState::Initial;
  float clipLength_ = -1;
  float scaleFloat_ = 0.5f;
};
