// The game's binding kinds: components a designer puts on a toolkit widget so that one effect
// follows one view-model value. They share one pattern, written once in ValueKind: bind finds
// the property at the path (through the binding's context, or the static lookup through every
// context above) and subscribes, unbind lets go, a change reads the value and applies it.
//
//   - name: Badge
//     components:
//       TkSprite: {sprite_name: badge}
//       ChildActivityIntBinding: {path: NewCars, compareCondition: More, referenceInt: 0,
//                                 target: Badge/Count}
//       WidgetColorsListBinding: {path: Rarity, colors: [rarity_blue, rarity_gold]}
//
// Kinds on ToolkitBindingWithCenterers refresh the layouts around them after each value (the
// own object's layout by default). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "ui/binding/static_binding.h"
#include "ui/binding/toolkit_binding_extended.h"

class TkTweenAlpha;
class ToolkitLayout;
class NoBindingButton;
class TkWidget;
class QorLabelChangeCase;
class ViewDataIntValue;

// Sets the alpha of toolkit rectangles (widgets and panels).
namespace UIRectVisibilityHelper {
void SetVisibility(SceneObject* rect, bool visible, bool recursively);
// The final alpha (after the parents') is above 0.
bool GetVisibility(SceneObject* rect);
// Applies after `frames` frames (at once for 0 or less).
Routine SetVisibilityRoutine(Ref<SceneObject> rect, int frames, bool visible, bool recursively);
}  // namespace UIRectVisibilityHelper

class ToolkitBindingWithCenterers : public ToolkitBindingExtended {
  REFLECTED;

 public:
  bool UpdateChildrenLayouts = false;
  bool IsChildrenLayoutsUpdateForce = true;
  bool UpdateSelfLayout = true;
  bool IsSelfLayoutUpdateForce = true;
  bool UpdateParentLayout = false;
  bool IsParentLayoutUpdateForce = true;
  bool allowUpdateSubBindings = false;
  bool AllowUpdateCenterers = true;

  void OnDisable() override;

 protected:
  // The layout refresh after a value was applied; nothing while inactive.
  void UpdateEnvironment();
  // Executes every layout below (not its own), the last found first.
  void ReverseUpdateAllSubLayouts();
  // Every layout on the object and below it, inactive ones included: collected on first use and
  // kept, so layouts added below later are not among them.
  const std::vector<Ref<ToolkitLayout>>& ChildrenLayouts();

 private:
  std::vector<Ref<ToolkitLayout>> children_layouts_;
  bool children_collected_ = false;
};

// One typed value at the path, applied by the kind. `Lookup::Static` asks every context above
// (the static lookup); `Lookup::Base` the binding's own context with the prefixed path.
enum class KindLookup { Base, Static };

template <class T, class B = ToolkitBindingExtended, KindLookup L = KindLookup::Base>
class ValueKind : public B {
 public:
  Event<T> OnValueChange;

 protected:
  using Handler = Event<>::Handler;
  // Whether a missing property applies the type's default (false, 0, empty).
  virtual bool AppliesDefaultWhenMissing() const { return false; }
  virtual void ApplyNewValue(const T& value) = 0;

  void Bind() override {
    Handler h{this, &ValueKind::OnChange};
    if constexpr (L == KindLookup::Static) {
      held_ =
          StaticPropertyBinding::FindPropertyAndSetOnChange<T>(this->GameObject(), this->Path(), h);
    } else {
      held_ = this->template FindProperty<T>(this->GetPath(), h);
    }
  }
  void Unbind() override { this->UnbindProperty(held_); }
  void OnChange() override {
    Property<T>* p = held_.get();
    if (!p && !AppliesDefaultWhenMissing()) return;
    const T v = p ? (*p)() : T{};
    OnValueChange.Fire(v);
    ApplyNewValue(v);
  }

  MemberRef<Property<T>> held_;
};

// ---------------------------------------------------------------------------------------------
// Visibility

// Shows the object's widgets when the value equals `Reference` (the reverse with `inverted`).
// A binding below follows its own value, hidden whenever one above is.
class ToolkitVisibilityBindingBase {
 public:
  virtual ~ToolkitVisibilityBindingBase() = default;
  bool Visible() const { return visible_; }
  // Own visibility, every other one on the object and the nearest one above.
  bool ObjectVisible(SceneObject* object) const;

 protected:
  void SetVisible(SceneObject* object, bool visible);
  bool visible_ = true;
};

// A value compared with a reference: the object's widgets show when they are equal (or, when
// inverted, when they differ). The two concrete kinds below hold an int and a text.
template <class T>
class ToolkitVisibilityBindingGeneric : public ValueKind<T>, public ToolkitVisibilityBindingBase {
 public:
  T Reference{};
  bool inverted = false;

 protected:
  virtual bool EqualsReference(const T& v) const { return v == Reference; }
  void ApplyNewValue(const T& v) override {
    SetVisible(this->GameObject(), EqualsReference(v) != inverted);
  }
};

class ToolkitVisibilityIntBinding : public ToolkitVisibilityBindingGeneric<int> {
  REFLECTED;
};

class ToolkitVisibilityStringBinding : public ToolkitVisibilityBindingGeneric<std::string> {
  REFLECTED;

 protected:
  // An empty reference equals no text.
  bool EqualsReference(const std::string& v) const override {
    return !Reference.empty() && v == Reference;
  }
};

// Fades the object in or out by a bool.
class PanelTweenVisibilityBoolBinding : public ValueKind<bool> {
  REFLECTED;

 public:
  bool inverted = false;
  float duration = 0.2f;
  Ref<TkTweenAlpha> tweener;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const bool& v) override;

 private:
  bool needs_to_be_ = false;
};

struct RectVisibilityBindingConfig {
  bool Inverted = false;
  Ref<SceneObject> Target;  // in data: a path below the binding's object
  std::string TargetPath;
  bool ApplyVisibilityRecoursively = false;
  bool UpdateBindings = false;
  bool UpdateBindingsRecoursively = true;
  int ApplyingVisibleFramesDelay = 0;
  int ApplyingInvisibleFramesDelay = 0;
  static bool ParseData(const DataNode& node, RectVisibilityBindingConfig& out, ParseContext& ctx);
};

// Sets the alpha of listed rectangles by the truth of a value, under an optional lock.
class UIRectVisibilityBoolBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  std::string propertyPath;
  std::string lockPropertyPath;
  bool lockPropertyInverted = false;
  std::vector<RectVisibilityBindingConfig> targets;
  bool Binded() const { return binded_; }

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  UnknownTypeProperty property_, lock_;
  bool binded_ = false;
};

// ---------------------------------------------------------------------------------------------
// Activity

class ChildActivityBinding
    : public ValueKind<bool, ToolkitBindingWithCenterers, KindLookup::Static> {
  REFLECTED;

 public:
  Ref<SceneObject> target;
  bool inverted = false;
  bool updateTargetsBindings = false;
  bool updateTargetsBindingsRecoursively = true;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const bool& v) override;
};

class ChildActivityIntBinding
    : public ValueKind<int, ToolkitBindingWithCenterers, KindLookup::Static> {
  REFLECTED;

 public:
  Ref<SceneObject> target;
  IntCompareCondition compareCondition = IntCompareCondition::Equal;
  int referenceInt = 0;
  bool inverted = false;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const int& v) override;
};

// The i-th object active when the sequence holds i (counted from 1).
class ChildActivityEnumBinding : public ToolkitBindingWithCenterers {
  REFLECTED;

 public:
  std::vector<Ref<SceneObject>> objects;  // in data: paths below the binding's object
  std::vector<std::string> objectPaths;

 protected:
  void Bind() override;
  void Unbind() override { UnbindProperty(values_); }
  void OnChange() override;

 private:
  MemberRef<Property<std::vector<int>>> values_;
};

// Two groups of objects by one bool; neither while unbound. Layouts and bindings of the
// switched objects are refreshed in the next frame update.
class ChildrenActivityBoolBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  bool UpdateChildrenLayouts = false;
  bool UpdateSelfLayout = true;
  bool UpdateParentLayout = false;
  bool inverted = false;
  std::vector<Ref<SceneObject>> targetsTrue, targetsFalse;  // in data: paths below the object
  std::vector<std::string> targetsTruePaths, targetsFalsePaths;
  bool updateTargetsBindings = false;
  bool updateTargetsBindingsRecoursively = true;

  void Awake() override;
  void Update() override;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  void Apply(std::optional<bool> v);
  MemberRef<Property<bool>> property_;
  bool binded_ = false;
  bool need_update_ = false;
};

struct DataBindingPair {
  std::string BindingPath;
  Ref<SceneObject> ActivityTarget;  // in data: a path below the binding's object
  std::string ActivityTargetPath;
  bool Inverted = false;
  std::shared_ptr<UnknownTypeProperty> Property = std::make_shared<UnknownTypeProperty>();
  void SetActivity() const;
  static bool ParseData(const DataNode& node, DataBindingPair& out, ParseContext& ctx);
};

class ChildrenActivityBoolsListBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  std::vector<DataBindingPair> bindings;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  bool binded_ = false;
};

// Only the direct children named like the value stay active.
class EnableOnlyChildByNameBinding : public ValueKind<std::string, ToolkitBindingWithCenterers> {
  REFLECTED;

 public:
  bool updateTargetsBindings = false;
  bool updateTargetsBindingsRecoursively = true;

  void LateUpdate() override;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const std::string& v) override;

 private:
  std::optional<std::string> previous_;
  std::vector<Ref<SceneObject>> to_update_;
  bool need_update_ = false;
};

// Paths below an object as objects (for lists of targets written in data).
void ResolveTargets(SceneObject* from, const std::vector<std::string>& paths,
                    std::vector<Ref<SceneObject>>& out);

// Enables a component by the truth of a value.
class ComponentEnableBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  Ref<Component> target;
  bool inverted = false;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  UnknownTypeProperty property_;
  bool binded_ = false;
};

// ---------------------------------------------------------------------------------------------
// Text

// Prefix, value (optionally localized) and postfix in the label or input field.
class ToolkitTextBindingExtended : public ToolkitBindingWithCenterers {
  REFLECTED;

 public:
  std::string prefixNoL10n, prefixLocKey, postfixLocKey, postfixNoL10n, stringFormatLocKey;
  bool localizeValue = false;
  bool UpdateQorLabelChangeCase = false;

  std::string Prefix() const;
  std::string Postfix() const;
  std::string ValueText() const;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  std::unique_ptr<UnknownTypeProperty> property_;
};

// The label shows the value's text; chosen layouts follow.
class ToolkitTextBinder : public ToolkitBindingExtended {
  REFLECTED;

 public:
  std::string PropertyPath;
  bool UseContextsCache = false;
  bool UpdateQorLabelChangeCase = false;
  bool UpdateChildrenLayouts = false;
  bool UpdateSelfLayout = true;
  bool UpdateParentLayout = false;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  UnknownTypeProperty property_;
  // The label's case changer on the own object, looked up while not held.
  Ref<QorLabelChangeCase> LabelChangeCaseComponent;
  bool binded_ = false;
};

// A localized format filled with several values, or the values joined.
class ToolkitLocalizedTextBinding : public ToolkitBindingWithCenterers {
  REFLECTED;

 public:
  std::string localizationKey;
  std::vector<std::string> dataPathes;
  bool UpdateQorLabelChangeCase = false;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  std::vector<std::unique_ptr<UnknownTypeProperty>> properties_;
};

// The time left until a Unix time, every frame; a command when it is reached.
class TimeLeftTimestampBinding : public ToolkitBindingWithCenterers {
  REFLECTED;

 public:
  std::string onZeroReachCommandPath;
  void Update() override;

 protected:
  void Bind() override;
  void Unbind() override { property_.reset(); }

 private:
  MemberRef<Property<int>> property_;
  MemberRef<Command> on_zero_;
};

// ---------------------------------------------------------------------------------------------
// Pictures and colours

class SpriteNameBinding
    : public ValueKind<std::string, ToolkitBindingExtended, KindLookup::Static> {
  REFLECTED;

 public:
  bool setSpriteAlpha = true;
  bool AutoAspect = false;
  bool ForceSetSpriteSize = false;
  float spriteSizeCoefficient = 1;

  void Awake() override;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const std::string& name) override;

 private:
  float design_height_ = 0;  // the sprite's height at creation
};

class WidgetColorsListBinding : public ValueKind<int> {
  REFLECTED;

 public:
  std::vector<UiColor> colors;

 protected:
  void ApplyNewValue(const int& v) override;
};

class WidgetColorAndDepthBinding : public ValueKind<bool> {
  REFLECTED;

 public:
  UiColor colorTrue{0xFFFFFFFF};
  int depthTrue = 0;
  UiColor colorFalse{0x000000FF};
  int depthFalse = 1;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const bool& v) override;
};

struct Data3VerticalColors {
  UiColor colorOne{0xFFFFFFFF}, colorTwo{0xFFFFFFFF}, colorThree{0xFFFFFFFF};
  void ApplyToWidget(TkWidget* widget) const;
  static bool ParseData(const DataNode& node, Data3VerticalColors& out, ParseContext& ctx);
};

class Widget3VerticalColorsListBinding : public ValueKind<int> {
  REFLECTED;

 public:
  std::vector<Data3VerticalColors> colors;

 protected:
  void ApplyNewValue(const int& v) override;
};

// ---------------------------------------------------------------------------------------------
// Input and anchors

class SliderValueBinding : public ValueKind<float> {
  REFLECTED;

 protected:
  void ApplyNewValue(const float& v) override;
};

// Enables or locks a NoBindingButton by a bool, with an optional lock message.
class NoBindingButtonEnableBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  bool inverted = false;
  std::string pathLockMessage;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  MemberRef<Property<bool>> enabled_;
  MemberRef<Property<std::string>> message_;
};

// Calls a view-model command by path (from a designer-wired event).
class BindingCommandCaller : public Component {
  REFLECTED;

 public:
  std::string commandPath;
  void CallCommand();
};

// A toolkit slider and a value context (ViewDataIntValue or ViewDataFloatValue) at the path,
// or a float property: the slider shows the share and moving it writes it back.
enum class BindingDirection : int32_t { TwoWay = 0, ModelToView = 1, ViewToModel = 2 };
REFLECT_ENUM(BindingDirection, TwoWay, ModelToView, ViewToModel);

enum class BindingInitialValue : int32_t { FromModel = 0, FromView = 1 };
REFLECT_ENUM(BindingInitialValue, FromModel, FromView);

class ToolkitSliderBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  float Min = 0, Max = 1;
  // When set, the bounds are read from these numbers each time a model value is shown.
  std::string MinPath, MaxPath;
  BindingDirection Direction = BindingDirection::TwoWay;
  // FromView: the slider's own value is written to the model when the binding starts, and no
  // model value is shown before that.
  BindingInitialValue InitialValue = BindingInitialValue::FromModel;
  void Start() override;
  void Update() override;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  MemberRef<Property<float>> number_;
  MemberRef<Property<float>> percent_;
  MemberRef<Property<float>> min_, max_;
  // The integer or float value context at the path; kept across Unbind, looked up again on Bind.
  Ref<ViewDataIntValue> IntValueContext;
  float last_seen_ = -1;
  bool applying_ = false;
  bool view_taken_ = false;
  // The slider's value as it is, into the numbers bound and the context's share.
  void SetCustomBoundsNumericValue(float v) { SetNumericValue(v); }
  void SetNumericValue(float v);
};

// The object's place on the screen as a viewport point (0..1 from the canvas's bottom left,
// z 0), read each frame into a three-component property and placed from it. Reading gives
// (point - add) / mul; writing places the object at (point x mul + add), so the two are not
// each other's inverse when mul or add are set.
class ToolkitLocalPositionFromCameraPositionBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  glm::vec3 mul{1, 1, 1};
  glm::vec3 add{0, 0, 0};
  BindingDirection Direction = BindingDirection::TwoWay;
  BindingInitialValue InitialValue = BindingInitialValue::FromModel;

  glm::vec3 GetValue();
  void SetValue(glm::vec3 v);
  void Update() override;

 protected:
  void Bind() override;
  void Unbind() override { UnbindProperty(property_); }
  void OnChange() override;

 private:
  MemberRef<Property<glm::vec3>> property_;
  glm::vec3 last_{0};
  bool viewWritten_ = false;
  bool applying_ = false;
};

// A knob along a bar: its place shows a value context's share, and dragging it sets it.
class SimpleSliderButtonBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  Ref<TkWidget> backgroundWidget;
  float minimum = 0, maximum = 1;

  void OnPress(bool pressed) { ignore_changes_ = pressed; }
  void OnDrag(glm::vec2 delta);

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  bool WidgetRect(glm::vec4& out);
  // Half the knob widget's width, 0 without one: the knob stands centred on its value.
  float WidgetHalfWidth();
  void Apply(float p);
  Ref<ViewDataIntValue> sliderValueContext;
  bool ignore_changes_ = false;
  bool rect_done_ = false;
  glm::vec4 rect_{0};
};

enum class AnchorSide : int32_t { Left = 0, Right = 1, Top = 2, Down = 3 };
REFLECT_ENUM(AnchorSide, Left, Right, Top, Down);

// One side's relative anchor follows a float mapped from Min..Max to 0..1.
class AnchorRelativeBinding : public ValueKind<float> {
  REFLECTED;

 public:
  AnchorSide Side = AnchorSide::Right;
  float Min = 0, Max = 1;

 protected:
  bool AppliesDefaultWhenMissing() const override { return true; }
  void ApplyNewValue(const float& v) override;
};

// One side's anchor: a share of the target's box and units added.
struct AnchorSimpleConfig {
  float Relative = 0;
  int Absolute = 0;
  static bool ParseData(const DataNode& node, AnchorSimpleConfig& out, ParseContext& ctx);
  // Writes this side into one of the widget's anchor sides; false, and nothing written, while
  // the widget is anchored to nothing.
  bool SetTo(TkWidget& widget, glm::vec2& side) const;
  // Takes the values of one of the widget's anchor sides.
  void GetFrom(const glm::vec2& side);
};

enum class AnchorTargetType : int32_t { Panel = 0, Widget = 1 };
REFLECT_ENUM(AnchorTargetType, Panel, Widget);
enum class AnchorOn : int32_t {
  Awake = 0,
  Start = 1,
  FirstUpdate = 2,
  Enable = 3,
  Update = 4,
  ExternalCall = 5
};
REFLECT_ENUM(AnchorOn, Awake, Start, FirstUpdate, Enable, Update, ExternalCall);

// Anchors its widget to the enclosing panel or parent widget with designer-set sides.
class AutoAnchor : public Component {
  REFLECTED;

 public:
  AnchorSimpleConfig topAnchor, bottomAnchor, leftAnchor, rightAnchor;
  AnchorTargetType anchorTo = AnchorTargetType::Panel;
  AnchorOn anchorOn = AnchorOn::Start;

  void ExecuteAnchor();
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void DoAnchor();
  bool first_update_ = true;
};

class ScreenKeyboard;

// A click opens a number pad with the value context's text; the number typed (digits only) is
// written back, clamped to the context's bounds, when the pad closes.
class ValueInputOnClickBinding : public ToolkitBindingExtended {
  REFLECTED;

 public:
  void OnListenerClick();
  void Update() override;
  bool InputStarted() const { return input_started_; }
  ScreenKeyboard* Keyboard() const;

 protected:
  void Bind() override;
  void Unbind() override;

 private:
  Ref<ViewDataIntValue> value;
  Ptr<ScreenKeyboard> keyboard_;
  std::string previous_;
  bool input_started_ = false;
};
