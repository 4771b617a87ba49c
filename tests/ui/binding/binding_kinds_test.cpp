// The binding kinds over one view model: colours, activity by bools, ints and sequences,
// children by name, component switches, visibility, texts and rectangle alphas with locks
// and delays.
#include <gtest/gtest.h>

#include "engine/binding/data_context.h"
#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_slider.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/binding/binding_kinds.h"
#include "ui/binding/ui_button_qor.h"
#include "ui/binding/value_contexts.h"

namespace {

using ui::testing::UiFixture;

// Drives binding components with small view models and reads the outcome off the widgets. The
// fixture hangs a screen with a DataContext under the UI root; Obj puts widgets below it, Kind
// adds a binding with its path, and Bound makes the binding look that path up. Between Kind and
// Bound a test sets the binding's own fields. After that a value set on the view model shows on
// the widget at once, while delays, fades and keyboard entry need frames to run. The slider and
// number entry tests swap in a view model of their own before they bind.
class VMKinds : public BindingContext {
 public:
  Property<int> Index{this, "Index"};
  Property<bool> Flag{this, "Flag"};
  Property<bool> Lock{this, "Lock"};
  Property<std::string> Name{this, "Name"};
  Property<std::vector<int>> Slots{this, "Slots"};
  Property<float> Share{this, "Share", 0.5f};
};

class BindingKindsTest : public ::testing::Test {
 protected:
  // The context is in place before a test adds bindings below the screen, so their paths resolve
  // against vm_ unless the test replaces it.
  BindingKindsTest() {
    screen_ = SceneObject::Create("Screen", f_.root());
    vm_ = New<VMKinds>();
    screen_->AddComponent<DataContext>()->SetContext(vm_);
  }
  // The raw pointer stays usable because the parent keeps the object once the local handle is
  // gone. With no parent given the object goes directly under the screen, where lookups still
  // reach its DataContext.
  SceneObject* Obj(const std::string& name, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name, parent ? parent : screen_.get());
    o->AddComponent<TkWidget>();
    return o.get();
  }
  // Sets the path without binding, which leaves the caller room to set targets, references or
  // bounds that the first update has to see.
  template <class K>
  K* Kind(SceneObject* o, const std::string& path) {
    auto* k = o->AddComponent<K>().get();
    k->path = path;
    return k;
  }
  template <class K>
  K* Bound(K* k) {
    k->UpdateBinding();
    return k;
  }

  // Members are destroyed in reverse order, so f_ goes last, after the handles to the screen and
  // the view model.
  UiFixture f_;
  Ptr<SceneObject> screen_;
  Ptr<VMKinds> vm_;
};

TEST_F(BindingKindsTest, ColoursFromListsAndPairs) {
  SceneObject* o = Obj("Badge");
  auto* list = Kind<WidgetColorsListBinding>(o, "Index");
  list->colors = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF};
  int raised = -1;
  // The event carries the index even where no colour belongs to it: 3 is raised although the list
  // ends at index 2.
  list->OnValueChange += {list, [&raised](int v) { raised = v; }};
  Bound(list);
  auto* w = o->GetComponent<TkWidget>();
  EXPECT_EQ(w->Color().rgba, 0xFF0000FFu);
  vm_->Index.Set(3);  // outside the list: the colour stays
  EXPECT_EQ(w->Color().rgba, 0xFF0000FFu);
  EXPECT_EQ(raised, 3);
  vm_->Index.Set(2);
  EXPECT_EQ(w->Color().rgba, 0x0000FFFFu);

  SceneObject* p = Obj("Pair");
  // The view model has no such property, yet the widget still gets a definite look: black with
  // full alpha, at depth 1.
  Bound(Kind<WidgetColorAndDepthBinding>(p, "Missing"));
  EXPECT_EQ(p->GetComponent<TkWidget>()->Color().rgba, 0x000000FFu);
  EXPECT_EQ(p->GetComponent<TkWidget>()->Depth(), 1);
}

TEST_F(BindingKindsTest, ActivityByIntComparison) {
  // Multiple with reference 0 accepts 0 and refuses 5, -1 divides any number, and 5 takes 10 but
  // not 12, which leaves 2. And asks for at least one shared bit: 6 is binary 110, so 2 and 12
  // pass (12 & 6 = 4), while 8 and 1 share nothing with it.
  struct Case {
    IntCompareCondition c;
    int reference;
    std::vector<std::pair<int, bool>> values;
  } cases[] = {
      {IntCompareCondition::Multiple, 0, {{0, true}, {5, false}}},
      {IntCompareCondition::Multiple, -1, {{7, true}, {0, true}}},
      {IntCompareCondition::Multiple, 5, {{10, true}, {12, false}}},
      {IntCompareCondition::And, 6, {{2, true}, {12, true}, {8, false}, {1, false}}},
  };
  SceneObject* target = Obj("Target");
  auto* k = Kind<ChildActivityIntBinding>(Obj("Switch"), "Index");
  k->target = target;
  Bound(k);
  for (const Case& c : cases) {
    k->compareCondition = c.c;
    k->referenceInt = c.reference;
    for (auto [v, active] : c.values) {
      // The silent step to another number makes Set(v) a real change even if the property already
      // held v. The binding then evaluates again, with the condition and reference just given to
      // it.
      vm_->Index.SetSilently(v + 1);
      vm_->Index.Set(v);
      EXPECT_EQ(target->ActiveSelf(), active) << static_cast<int>(c.c) << " " << v;
    }
  }
}

TEST_F(BindingKindsTest, ActivityBySequenceNameAndBool) {
  SceneObject* holder = Obj("Holder");
  auto* seq = Kind<ChildActivityEnumBinding>(holder, "Slots");
  for (const char* n : {"A", "B", "C"}) seq->objects.emplace_back(Obj(n, holder));
  // The numbers count the objects from one: 1 stands for A and 3 for C, while B has no 2 to turn
  // it on. 7 and 0 match no object and do no harm.
  vm_->Slots.Set({1, 3, 7, 0});
  Bound(seq);
  EXPECT_TRUE(seq->objects[0]->ActiveSelf());
  EXPECT_FALSE(seq->objects[1]->ActiveSelf());
  EXPECT_TRUE(seq->objects[2]->ActiveSelf());

  SceneObject* tabs = Obj("Tabs");
  // Two children share a name on purpose: both are shown for it, so the search may not stop at the
  // first match.
  for (const char* n : {"Cars", "Parts", "Cars"}) Obj(n, tabs);
  vm_->Name.Set("Cars");
  Bound(Kind<EnableOnlyChildByNameBinding>(tabs, "Name"));
  EXPECT_TRUE(tabs->Child(0)->ActiveSelf());
  EXPECT_FALSE(tabs->Child(1)->ActiveSelf());
  EXPECT_TRUE(tabs->Child(2)->ActiveSelf());
  vm_->Name.Set("Nothing");
  EXPECT_FALSE(tabs->Child(0)->ActiveSelf());

  SceneObject* on = Obj("On");
  SceneObject* off = Obj("Off");
  auto* two = Kind<ChildrenActivityBoolBinding>(Obj("Two"), "Flag");
  two->targetsTrue = {on};
  two->targetsFalse = {off};
  two->inverted = true;
  two->Awake();  // the groups were set after the component's own start-up
  // Awake hides both groups, so neither shows before a value has been read. The bind then takes
  // Flag as false, inverts it and shows targetsTrue.
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  Bound(two);
  EXPECT_TRUE(on->ActiveSelf());  // false, inverted
  EXPECT_FALSE(off->ActiveSelf());
}

TEST_F(BindingKindsTest, ComponentSwitchAndBoolsList) {
  SceneObject* o = Obj("Hit");
  auto* collider = o->AddComponent<TkCollider>().get();
  // The path leads to a text here instead of a bool: an empty one switches the component off and
  // "x" switches it on.
  auto* k = Kind<ComponentEnableBinding>(o, "Name");
  k->target = collider;
  Bound(k);
  EXPECT_FALSE(collider->Enabled());  // the empty text
  vm_->Name.Set("x");
  EXPECT_TRUE(collider->Enabled());

  SceneObject* t = Obj("Target");
  // The binding's own path is empty because each pair brings its own. This pair finds no property,
  // and with Inverted set its target ends up active.
  auto* list = Kind<ChildrenActivityBoolsListBinding>(Obj("List"), "");
  DataBindingPair missing;
  missing.BindingPath = "Nowhere";
  missing.ActivityTarget = t;
  missing.Inverted = true;
  list->bindings.push_back(missing);
  Bound(list);
  EXPECT_TRUE(t->ActiveSelf());
}

TEST_F(BindingKindsTest, VisibilityFollowsTheBindingAbove) {
  SceneObject* parent = Obj("Parent");
  SceneObject* child = Obj("Child", parent);
  auto* top = Kind<ToolkitVisibilityIntBinding>(parent, "Index");
  // Index is 0 and not 3, so the parent is hidden. The child's own test passes, "A" against "A",
  // but a hidden binding above it wins.
  top->Reference = 3;
  auto* below = Kind<ToolkitVisibilityStringBinding>(child, "Name");
  below->Reference = "A";
  vm_->Name.Set("A");
  Bound(top);
  Bound(below);
  EXPECT_FALSE(parent->GetComponent<TkWidget>()->Enabled());
  EXPECT_FALSE(child->GetComponent<TkWidget>()->Enabled());
  // Name does not change here, so the child comes back through its parent's binding and not
  // through a value of its own.
  vm_->Index.Set(3);
  EXPECT_TRUE(parent->GetComponent<TkWidget>()->Enabled());
  EXPECT_TRUE(child->GetComponent<TkWidget>()->Enabled());
  // The text comparison minds letter case, so "a" does not match "A".
  vm_->Name.Set("a");
  EXPECT_FALSE(child->GetComponent<TkWidget>()->Enabled());
}

TEST_F(BindingKindsTest, RectanglesByValueLockAndDelay) {
  SceneObject* a = Obj("A");
  auto* k = Kind<UIRectVisibilityBoolBinding>(Obj("Binder"), "");
  k->propertyPath = "Flag";
  k->lockPropertyPath = "Lock";
  RectVisibilityBindingConfig config;
  config.Target = a;
  // A hide waits three frames, so after the two frames run below the alpha is still 1.
  config.ApplyingInvisibleFramesDelay = 3;
  k->targets.push_back(config);
  vm_->Flag.Set(true);
  Bound(k);
  ASSERT_TRUE(k->Binded());
  EXPECT_FLOAT_EQ(a->GetComponent<TkWidget>()->Alpha(), 1);
  vm_->Flag.Set(false);
  f_.runtime().Frame();
  f_.runtime().Frame();
  EXPECT_FLOAT_EQ(a->GetComponent<TkWidget>()->Alpha(), 1);
  // Back to visible within the delay: the pending hide is cancelled.
  vm_->Flag.Set(true);
  // Five frames reach past the three-frame delay; a hide left pending would have taken the alpha
  // to 0 by now.
  for (int i = 0; i < 5; ++i) f_.runtime().Frame();
  EXPECT_FLOAT_EQ(a->GetComponent<TkWidget>()->Alpha(), 1);
  // Flag is still true, so the lock outranks the value. The frames that follow again leave room
  // for the delay.
  vm_->Lock.Set(true);  // a lock hides every target
  for (int i = 0; i < 5; ++i) f_.runtime().Frame();
  EXPECT_FLOAT_EQ(a->GetComponent<TkWidget>()->Alpha(), 0);
}

TEST_F(BindingKindsTest, TextsAndFades) {
  // Built without Obj, which would put a plain TkWidget on the object beside the label.
  SceneObject* o = SceneObject::Create("Label", screen_.get()).get();
  auto* label = o->AddComponent<TkLabel>().get();
  auto* text = Kind<ToolkitTextBindingExtended>(o, "Index");
  // The texts are joined around the number exactly as given, so the space before "cars" has to be
  // part of the postfix.
  text->prefixNoL10n = "x";
  text->postfixNoL10n = " cars";
  vm_->Index.Set(12);
  Bound(text);
  EXPECT_EQ(label->Text(), "x12 cars");

  SceneObject* panel = Obj("Fade");
  auto* fade = Kind<PanelTweenVisibilityBoolBinding>(panel, "Flag");
  // Flag is false, so the first bind already starts a fade out and tweener is set.
  Bound(fade);
  TkTweenAlpha* out = fade->tweener.get();
  ASSERT_NE(out, nullptr);
  vm_->Flag.Set(true);  // a fade in replaces the fade out at once
  EXPECT_NE(fade->tweener.get(), nullptr);
  // Gives the fade in time to finish; the alpha of 1 also shows that the earlier fade out no
  // longer pulls it down.
  for (int i = 0; i < 30; ++i) f_.runtime().Frame();
  EXPECT_FLOAT_EQ(panel->GetComponent<TkWidget>()->Alpha(), 1);
}

TEST_F(BindingKindsTest, RelativeAnchorMapsItsShareAndKeepsIt) {
  SceneObject* o = Obj("Fill");
  auto* k = Kind<AnchorRelativeBinding>(o, "Share");
  k->Min = 0.2f;
  k->Max = 0.6f;
  int heard = 0;
  // Attached before the bind so that it would hear the write-back that the bind makes.
  vm_->Share.changed += {vm_.get(), [&heard] { ++heard; }};
  Bound(k);
  // The share of 0.5 is mapped into the range: 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
  EXPECT_FLOAT_EQ(o->GetComponent<TkWidget>()->right_anchor.x, 0.4f);
  EXPECT_FLOAT_EQ(vm_->Share(), 0.4f);  // written back without a notification
  EXPECT_EQ(heard, 0);
  // A share above 1 cannot push the anchor past Max, so 2 ends at 0.6.
  vm_->Share.Set(2);
  EXPECT_FLOAT_EQ(o->GetComponent<TkWidget>()->right_anchor.x, 0.6f);
  k->Max = 1.5f;
  // With the new Max a full share would map to 1.5, but the anchor itself stops at 1, the far
  // edge.
  vm_->Share.Set(1);
  EXPECT_FLOAT_EQ(o->GetComponent<TkWidget>()->right_anchor.x, 1.0f);
}

// The context holds the value 5 with the bounds 0 and 10. Value() casts without a check, so it is
// valid only while Ask holds a ViewDataIntValue.
class VMPrice : public BindingContext {
 public:
  VariableContext Ask{this, "Ask", New<ViewDataIntValue>(5, 0, 10)};
  ViewDataIntValue* Value() const { return static_cast<ViewDataIntValue*>(Ask.Get()); }
};

TEST_F(BindingKindsTest, KnobAndSliderFollowAndWriteTheirValueContext) {
  auto vm = New<VMPrice>();
  screen_->GetComponent<DataContext>()->SetContext(vm);
  SceneObject* bar = Obj("Bar");
  bar->GetComponent<TkWidget>()->SetDimensions(200, 20);
  SceneObject* knob = Obj("Knob", bar);
  knob->GetComponent<TkWidget>()->SetDimensions(20, 20);
  auto* k = Kind<SimpleSliderButtonBinding>(knob, "Ask");
  k->backgroundWidget = bar->GetComponent<TkWidget>();
  Bound(k);
  // The bar runs from -100 to 100. Half of the range is 100 units from its left end, and half the
  // knob's width, 10, comes off: x is -10.
  EXPECT_FLOAT_EQ(knob->LocalPosition().x, -100 + 100 - 10);
  // 50 of the bar's 200 units are a quarter of the range, 2.5, so 5 becomes 7.5 and is stored as
  // the whole number 7.
  k->OnDrag({50, 0});
  EXPECT_EQ(vm->Value()->Value(), 7);
  vm->Value()->SetValue(10);
  EXPECT_FLOAT_EQ(knob->LocalPosition().x, 100 - 10);

  SceneObject* s = Obj("Slider");
  auto* slider = s->AddComponent<TkSlider>().get();
  auto* sb = Kind<ToolkitSliderBinding>(s, "Ask");
  Bound(sb);
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  // A quarter of 0 to 10 is 2.5, which the int value stores as 2.
  slider->SetValue(0.25f);
  f_.runtime().Frame();
  EXPECT_EQ(vm->Value()->Value(), 2);
}

class VMShare : public BindingContext {
 public:
  VariableContext Share{this, "Share", New<ViewDataFloatValue>(2.5f, 0, 10)};
  ViewDataFloatValue* Value() const { return static_cast<ViewDataFloatValue*>(Share.Get()); }
};

TEST_F(BindingKindsTest, SliderFollowsAndWritesAFloatValueContext) {
  auto vm = New<VMShare>();
  screen_->GetComponent<DataContext>()->SetContext(vm);
  SceneObject* s = Obj("Slider");
  auto* slider = s->AddComponent<TkSlider>().get();
  Bound(Kind<ToolkitSliderBinding>(s, "Share"));
  // The slider shows the value's place between its bounds: 2.5 of 0 to 10 is 0.25, and 7.5 further
  // down is 0.75.
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
  vm->Value()->SetFloatValue(7.5f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
  slider->SetValue(0.5f);
  f_.runtime().Frame();
  EXPECT_FLOAT_EQ(vm->Value()->ValuePercent01(), 0.5f);
}

TEST_F(BindingKindsTest, NumberEntryTakesDigitsAndClampsToTheBounds) {
  Input input(InputBindings::Load(ui::testing::SourceDir() + "/assets/input/bindings.yaml"));
  auto vm = New<VMPrice>();
  screen_->GetComponent<DataContext>()->SetContext(vm);
  auto* k = Bound(Kind<ValueInputOnClickBinding>(Obj("Price"), "Ask"));
  k->OnListenerClick();
  ASSERT_NE(k->Keyboard(), nullptr);
  EXPECT_EQ(k->Keyboard()->kind, ScreenKeyboardKind::NumberPad);
  EXPECT_EQ(k->Keyboard()->text, "5");
  // The text is filtered while the keyboard is open: on the next frame the letter and the point
  // are dropped.
  k->Keyboard()->text = "8a.";
  f_.runtime().Frame();
  EXPECT_EQ(k->Keyboard()->text, "8");
  // 80 is all digits, so the filter has no reason to touch it; the upper bound turns it into 10
  // once the closed keyboard has been noticed on a frame.
  k->Keyboard()->text = "80";
  f_.runtime().Frame();
  k->Keyboard()->Close();
  f_.runtime().Frame();
  EXPECT_FALSE(k->InputStarted());
  EXPECT_EQ(vm->Value()->Value(), 10);

  // An entry cancelled (escape, back) leaves the value as it was.
  k->OnListenerClick();
  ASSERT_NE(k->Keyboard(), nullptr);
  // 3 lies within the bounds and would be accepted, so only the cancelled status can keep it out
  // of the value.
  k->Keyboard()->text = "3";
  f_.runtime().Frame();
  k->Keyboard()->status = ScreenKeyboardStatus::Canceled;
  f_.runtime().Frame();
  EXPECT_FALSE(k->InputStarted());
  EXPECT_EQ(vm->Value()->Value(), 10);
}

class VMRange : public BindingContext {
 public:
  Property<float> Amount{this, "Amount", 15};
  Property<float> Lo{this, "Lo", 10};
  Property<float> Hi{this, "Hi", 20};
};

TEST_F(BindingKindsTest, SliderReadsItsBoundsFromPathsAndCanStartFromTheView) {
  auto vm = New<VMRange>();
  screen_->GetComponent<DataContext>()->SetContext(vm);
  SceneObject* s = Obj("Slider");
  auto* slider = s->AddComponent<TkSlider>().get();
  auto* sb = Kind<ToolkitSliderBinding>(s, "Amount");
  sb->MinPath = "Lo";
  sb->MaxPath = "Hi";
  Bound(sb);
  // 15 lies halfway between 10 and 20. With Hi at 30 it is (15 - 10) / (30 - 10) = 0.25, though
  // Amount itself has not changed.
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  vm->Hi.Set(30);  // the bounds are read again with the next value shown
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);

  SceneObject* v = Obj("FromView");
  auto* view_slider = v->AddComponent<TkSlider>().get();
  // Set before the bind, so there is a view value to start from. This binding names no bound
  // paths, and the position goes into Amount as it is, 0.75.
  view_slider->SetValue(0.75f);
  auto* vb = Kind<ToolkitSliderBinding>(v, "Amount");
  vb->InitialValue = BindingInitialValue::FromView;
  Bound(vb);
  EXPECT_FLOAT_EQ(view_slider->Value(), 0.75f);  // the model's 15 is not shown first
  f_.runtime().Frame();
  EXPECT_FLOAT_EQ(vm->Amount(), 0.75f);
  EXPECT_FLOAT_EQ(view_slider->Value(), 0.75f);
}

TEST_F(BindingKindsTest, ButtonEnableFollowsItsValueAndLocksWithoutOne) {
  struct Case {
    const char* path;
    bool flag, inverted, enabled;
  };
  // With a property found, the button is enabled when flag and inverted differ. Without one it is
  // disabled in both cases: inverting must not turn a missing value into an enabled button.
  for (const Case& c :
       {Case{"Flag", true, false, true}, Case{"Flag", false, false, false},
        Case{"Flag", false, true, true}, Case{"Flag", true, true, false},
        Case{"Missing", false, false, false}, Case{"Missing", false, true, false}}) {
    SCOPED_TRACE(std::string(c.path) + (c.inverted ? " inverted" : "") + (c.flag ? " on" : ""));
    vm_->Flag.Set(c.flag);
    SceneObject* o = Obj("Button");
    auto* button = o->AddComponent<NoBindingButton>().get();
    auto* k = Kind<NoBindingButtonEnableBinding>(o, c.path);
    k->inverted = c.inverted;
    Bound(k);
    EXPECT_EQ(button->IsEnabled(), c.enabled);
    Destroy(o);
  }
}

// A sprite sized from its picture keeps the size its designed height gives, whatever names
// follow: a 3:2 picture at twice a 20-unit design is 60 by 40 in each keep-aspect mode.
TEST_F(BindingKindsTest, SpriteSizedFromItsPictureKeepsThatSizeAcrossNames) {
  // Two names for pictures of the same size, so a change of name is a real change that should
  // leave the sprite's size alone.
  for (const char* key : {"wide", "wide-too"}) {
    f_.resources().Pictures().SetRuntimePicture(key, 30, 20,
                                                std::vector<uint32_t>(30 * 20, 0xFFFFFFFF));
  }
  // The height is 20 in each case, but just the first width fits a 3:2 picture; 100 and 10 have to
  // give way to it.
  const struct {
    TkAspect keep;
    int width;
  } cases[] = {
      {TkAspect::free, 30}, {TkAspect::based_on_width, 100}, {TkAspect::based_on_height, 10}};
  for (const auto& c : cases) {
    auto o = SceneObject::Create("Sprite-Badge", screen_.get());
    auto* sprite = o->AddComponent<TkSprite>().get();
    sprite->keep_aspect = c.keep;
    // The ratio agrees with the designed size, for example 100 / 20 = 5, so a mode that derives
    // one side from the other keeps the height at 20.
    sprite->aspect_ratio = static_cast<float>(c.width) / 20;
    sprite->SetDimensions(c.width, 20);
    auto* k = Kind<SpriteNameBinding>(o.get(), "Name");
    k->AutoAspect = true;
    k->ForceSetSpriteSize = true;
    k->spriteSizeCoefficient = 2;
    vm_->Name.Set(UiPictureAtlas::RuntimeName("wide"));
    Bound(k);
    // Each pass checks the size left by the previous name and then sets the next, so the last name
    // is checked after the loop. Scaling the current height instead of the designed one would give
    // 80 on the second name.
    for (const char* key : {"wide-too", "wide"}) {
      EXPECT_EQ(sprite->Width(), 60) << static_cast<int>(c.keep);
      EXPECT_EQ(sprite->Height(), 40) << static_cast<int>(c.keep);
      vm_->Name.Set(UiPictureAtlas::RuntimeName(key));
    }
    EXPECT_EQ(sprite->Width(), 60) << static_cast<int>(c.keep);
    EXPECT_EQ(sprite->Height(), 40) << static_cast<int>(c.keep);
    Destroy(o.get());
  }
}

}  // namespace

// An auto anchor places its widget between its panel's sides on whichever event it waits for:
// on start, on the first update, on enabling, every frame, or when a control calls it.
TEST_F(BindingKindsTest, AutoAnchorPlacesItsWidgetOnEachOfItsEvents) {
  for (AnchorOn on : {AnchorOn::Start, AnchorOn::FirstUpdate, AnchorOn::Enable, AnchorOn::Update,
                      AnchorOn::ExternalCall}) {
    SCOPED_TRACE(static_cast<int>(on));
    auto panel = SceneObject::Create("Panel", f_.root());
    panel->AddComponent<TkPanel>();
    panel->AddComponent<TkWidget>()->SetDimensions(400, 200);
    auto item = SceneObject::Create("Item", panel.get());
    auto* widget = item->AddComponent<TkWidget>().get();
    widget->SetDimensions(50, 50);
    auto* anchor = item->AddComponent<AutoAnchor>().get();
    anchor->anchorOn = on;
    // Each pair is a relative position on the panel and an offset in units. From 0 + 10 to 400 -
    // 10 gives a width of 380, and 200 less 10 on both sides a height of 180.
    anchor->leftAnchor = {0, 10};
    anchor->rightAnchor = {1, -10};
    anchor->bottomAnchor = {0, 10};
    anchor->topAnchor = {1, -10};
    // The component was added before anchorOn was set, so the object is switched off and on to
    // enable it again with the event chosen.
    if (on == AnchorOn::Enable) {
      item->SetActive(false);
      item->SetActive(true);
    }
    // By the second frame both the start and the first update have passed, so a widget still 50
    // wide is waiting for something else.
    f_.runtime().Frame();
    f_.runtime().Frame();
    if (on == AnchorOn::ExternalCall) {
      EXPECT_EQ(widget->Width(), 50) << "waits for its call";
      anchor->ExecuteAnchor();
      f_.runtime().Frame();
    }
    EXPECT_EQ(widget->Width(), 380);
    EXPECT_EQ(widget->Height(), 180);
    // The panel goes with its item, so the next event starts with a fresh pair under the root.
    Destroy(panel.get());
  }
}
