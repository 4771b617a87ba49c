// The widget toolkit over the UI core: placement by pivot and local position, drawing of
// gradients and clipping, events through colliders, scrolling, arrangers, controls and tweens.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_camera.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/toolkit/tk_grid.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "engine/ui/toolkit/tk_slider.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_table.h"
#include "engine/ui/toolkit/tk_toggle.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_fixture.h"

namespace ui {
namespace {

using testing::UiFixture;

// A 1280x720 screen: the canvas is 1920x1080 units at 2/3 of a pixel each, and toolkit
// positions count from its centre, y up.
class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() {
    auto es = SceneObject::Create("EventSystem");
    events_ = es->AddComponent<UiEventSystem>();
  }

  template <class T>
  T* Make(const std::string& name, SceneObject* parent, glm::vec2 position, glm::ivec2 size,
          TkPivot pivot = TkPivot::Center) {
    auto o = SceneObject::Create(name, parent ? parent : f_.root());
    o->SetLocalPosition({position, 0});
    T* w = o->template AddComponent<T>().get();
    w->pivot = pivot;
    w->SetDimensions(size.x, size.y);
    w->MarkAsChanged();
    return w;
  }
  // Pixels of a point in canvas units.
  glm::vec2 Pixel(glm::vec2 units) { return units * f_.canvas().Scale(); }
  // Pixels of a toolkit point (centre origin, y up).
  glm::vec2 ToolkitPixel(glm::vec2 p) { return Pixel({960 + p.x, 540 - p.y}); }
  void Click(glm::vec2 pixel) {
    events_->InjectPointerDown(-1, pixel);
    f_.runtime().Frame();
    events_->InjectPointerUp(-1, pixel);
    f_.runtime().Frame();
  }

  UiFixture f_;
  Ptr<UiEventSystem> events_;
};

TEST_F(ToolkitTest, WidgetsSitAtTheirParentsPivotByLocalPosition) {
  auto* parent = Make<TkWidget>("Parent", nullptr, {-400, 200}, {400, 200}, TkPivot::TopLeft);
  auto* child =
      Make<TkWidget>("Child", parent->GameObject(), {50, -30}, {100, 40}, TkPivot::BottomRight);
  f_.canvas().Rebuild();
  UiRect* p = parent->GameObject()->GetComponent<UiRect>();
  EXPECT_EQ(p->WorldRect(), (Rect{560, 340, 960, 540}));
  // The child's bottom right corner is 50 right of and 30 below the parent's top left.
  EXPECT_EQ(child->GameObject()->GetComponent<UiRect>()->WorldRect(),
            (Rect{560 + 50 - 100, 340 + 30 - 40, 560 + 50, 340 + 30}));
  // Moving the object moves the widget on the next frame; a kept aspect follows the width.
  child->GameObject()->SetLocalPosition({0, 0, 0});
  child->keep_aspect = TkAspect::based_on_width;
  child->aspect_ratio = 2;
  child->SetWidth(300);
  f_.runtime().Frame();
  EXPECT_EQ(child->Height(), 150);
  EXPECT_EQ(child->GameObject()->GetComponent<UiRect>()->WorldRect(),
            (Rect{560 - 300, 340 - 150, 560, 340}));
  EXPECT_FLOAT_EQ(child->CenterOffset().x, -150);
}

TEST_F(ToolkitTest, SideAnchorsFollowTheirTarget) {
  auto* frame = Make<TkWidget>("Frame", nullptr, {100, 0}, {400, 200}, TkPivot::BottomLeft);
  // A bar along the frame's top, 10 units in from each side and 40 high.
  auto* bar = Make<TkWidget>("Bar", frame->GameObject(), {0, 0}, {1, 1});
  bar->anchored = true;
  bar->anchor_update = TkAnchorUpdate::on_update;
  bar->left_anchor = {0, 10};
  bar->right_anchor = {1, -10};
  bar->bottom_anchor = {1, -40};
  bar->top_anchor = {1, 0};
  f_.runtime().Frame();
  EXPECT_EQ(bar->Width(), 380);
  EXPECT_EQ(bar->Height(), 40);
  f_.canvas().Rebuild();
  // Frame: x 1060..1460, y 340..540 in canvas units (y down).
  EXPECT_EQ(bar->GameObject()->GetComponent<UiRect>()->WorldRect(), (Rect{1070, 340, 1450, 380}));
  // A wider frame takes the bar with it on the next frame.
  frame->SetWidth(600);
  f_.runtime().Frame();
  EXPECT_EQ(bar->Width(), 580);
  // Anchored to another object: the whole of a sibling's box.
  auto* other = Make<TkWidget>("Other", nullptr, {-500, -300}, {100, 50});
  bar->anchor_target = other->GameObject();
  bar->left_anchor = bar->bottom_anchor = {0, 0};
  bar->right_anchor = bar->top_anchor = {1, 0};
  f_.runtime().Frame();
  f_.canvas().Rebuild();
  EXPECT_EQ(bar->GameObject()->GetComponent<UiRect>()->WorldRect(),
            other->GameObject()->GetComponent<UiRect>()->WorldRect());
}

TEST_F(ToolkitTest, GradientsAlphaAndClippingDraw) {
  auto* panel_object = SceneObject::Create("Panel", f_.root()).get();
  auto* panel = panel_object->AddComponent<TkPanel>().get();
  panel->clipping = TkClipping::soft_clip;
  panel->SetBaseClipRegion({0, 0, 600, 300});
  auto* box = Make<TkSprite>("Box", panel_object, {0, 0}, {900, 300});
  box->SetColor(0xFF0000FF);
  box->SetGradient(TkGradient::vertical2, 0x0000FFFF, 0);
  auto* faded = Make<TkSprite>("Faded", f_.root(), {0, -400}, {200, 100});
  faded->SetColor(0xFFFFFFFF);
  faded->SetAlpha(0.5f);
  Image img = f_.Render(0x000000FF);
  auto at = [&](glm::vec2 toolkit) {
    glm::vec2 p = ToolkitPixel(toolkit);
    return Unpack(img.At(static_cast<int>(p.x), static_cast<int>(p.y)));
  };
  EXPECT_GT(at({0, 140}).x, 0.9f) << "red at the top";
  EXPECT_GT(at({0, -140}).z, 0.9f) << "blue at the bottom";
  EXPECT_LT(at({400, 0}).x + at({400, 0}).z, 0.01f) << "cut beyond the clip region";
  EXPECT_NEAR(at({0, -400}).x, 0.5f, 0.02f) << "half alpha over black";
  // The soft edge: 4 units at the sides fade towards the cut.
  EXPECT_LT(at({298.5f, 100}).x, 0.6f);
  EXPECT_GT(at({298.5f, 100}).x, 0.1f);
  EXPECT_GT(at({290, 100}).x, 0.7f);
  // Moving the clip offset uncovers the right side.
  panel->SetClipOffset({300, 0});
  img = f_.Render(0x000000FF);
  EXPECT_GT(at({400, 0}).x + at({400, 0}).z, 0.5f);
  EXPECT_LT(at({-200, 0}).x + at({-200, 0}).z, 0.01f);
}

TEST_F(ToolkitTest, CollidersTakeTheEventsAndSendMessages) {
  auto* button = Make<TkSprite>("Button", nullptr, {0, 0}, {300, 120});
  auto* collider = button->GameObject()->AddComponent<TkCollider>().get();
  auto* toggle = button->GameObject()->AddComponent<TkToggle>().get();
  // A sprite without a collider on top does not stop the pointer.
  Make<TkSprite>("Decoration", button->GameObject(), {0, 0}, {100, 40});
  auto camera = SceneObject::Create("Camera")->AddComponent<TkCamera>();
  f_.runtime().Frame();
  Click(ToolkitPixel({10, 10}));
  EXPECT_TRUE(toggle->Value());
  EXPECT_EQ(TkCamera::LastHit(), button->GameObject());
  EXPECT_EQ(TkCamera::Raycast(ToolkitPixel({10, 10})), collider);
  EXPECT_EQ(TkCamera::Raycast(ToolkitPixel({400, 10})), nullptr);
  // A collider above covers the button.
  auto* cover = Make<TkWidget>("Cover", nullptr, {0, 0}, {1920, 1080});
  cover->SetDepth(5);
  cover->GameObject()->AddComponent<TkCollider>();
  f_.runtime().Frame();
  EXPECT_EQ(TkCamera::Raycast(ToolkitPixel({10, 10}))->GameObject(), cover->GameObject());
  cover->GameObject()->SetActive(false);
  // Without toolkit events a click does nothing.
  TkCamera::SetEventsEnabled(false);
  f_.runtime().Frame();
  Click(ToolkitPixel({10, 10}));
  EXPECT_TRUE(toggle->Value());
  TkCamera::SetEventsEnabled(true);
  Click(ToolkitPixel({10, 10}));
  EXPECT_FALSE(toggle->Value());
  // Messages climb to the ancestors.
  EXPECT_TRUE(tk::SendMessageUpwards(button->GameObject()->Children()[0].get(), "Set", {true}));
  EXPECT_TRUE(toggle->Value());
  EXPECT_FALSE(tk::SendMessageUpwards(button->GameObject(), "NoSuchMethod"));
}

TEST_F(ToolkitTest, RadioGroupsKeepOneOn) {
  auto make = [&](const char* name, bool on) {
    auto o = SceneObject::Create(name, f_.root());
    auto* t = o->AddComponent<TkToggle>().get();
    t->group = 3;
    t->Set(on);
    return t;
  };
  TkToggle* a = make("A", true);
  TkToggle* b = make("B", false);
  int changes = 0;
  b->changed += {b, [&](bool) { ++changes; }};
  b->OnClick();
  EXPECT_TRUE(b->Value());
  EXPECT_FALSE(a->Value());
  EXPECT_EQ(TkToggle::GetActiveToggle(3), b);
  b->OnClick();  // the one that is on stays on
  EXPECT_TRUE(b->Value());
  EXPECT_EQ(changes, 1);
}

TEST_F(ToolkitTest, ScrollViewDragsKeepsMomentumAndSpringsBack) {
  auto* list = SceneObject::Create("List", f_.root()).get();
  auto* panel = list->AddComponent<TkPanel>().get();
  panel->clipping = TkClipping::soft_clip;
  panel->clip_softness = {0, 0};
  panel->SetBaseClipRegion({0, 0, 400, 300});
  auto* scroll = list->AddComponent<TkScrollView>().get();
  auto* grid = list->AddComponent<TkGrid>().get();
  grid->arrangement = TkArrangement::vertical;
  grid->cell_width = 400;
  grid->cell_height = 100;
  grid->pivot = TkPivot::Top;
  for (int i = 0; i < 8; ++i) {
    auto* row = Make<TkSprite>("Row" + std::to_string(i), list, {0, 0}, {380, 90});
    row->GameObject()->AddComponent<TkCollider>();
    row->GameObject()->AddComponent<TkDragScrollView>();
  }
  grid->Reposition();
  scroll->ResetPosition();
  f_.runtime().Frame();
  // The top of the content at the top of the window.
  EXPECT_NEAR(scroll->Bounds().w - panel->FinalClipRegion().y - 150, 0, 0.5f);
  const float start_y = panel->LocalPosition().y;
  // Drag the content up by 300 units over a few frames.
  glm::vec2 at = ToolkitPixel({0, 0});
  events_->InjectPointerDown(-1, at);
  f_.runtime().Frame();
  for (int i = 1; i <= 6; ++i) {
    events_->InjectPointerMove(-1, at - glm::vec2(0, 50 * f_.canvas().Scale() * i));
    f_.runtime().Frame();
  }
  EXPECT_NEAR(panel->LocalPosition().y - start_y, 300, 20);
  EXPECT_TRUE(scroll->IsDragging());
  events_->InjectPointerUp(-1, at - glm::vec2(0, 300 * f_.canvas().Scale()));
  f_.runtime().Frame();
  f_.runtime().Frame();
  EXPECT_GT(panel->LocalPosition().y - start_y, 300) << "momentum carries on";
  for (int i = 0; i < 240; ++i) f_.runtime().Frame();
  // It comes to rest inside: the bottom of the content at the bottom of the window.
  EXPECT_NEAR(scroll->Bounds().y - (panel->FinalClipRegion().y - 150), 0, 1.0f);
  EXPECT_EQ(scroll->CurrentMomentum(), glm::vec3(0));
  // A drag amount places it in between: half of the 490 units the rows (790) overflow by.
  scroll->SetDragAmount(0, 0.5f);
  EXPECT_NEAR(panel->LocalPosition().y - start_y, 245, 0.5f);
}

TEST_F(ToolkitTest, GridAndTablePlaceTheirChildren) {
  auto* g = SceneObject::Create("Grid", f_.root()).get();
  auto* grid = g->AddComponent<TkGrid>().get();
  grid->cell_width = 100;
  grid->cell_height = 50;
  grid->max_per_line = 2;
  std::vector<TkWidget*> cells;
  for (const char* n : {"C", "A", "B"}) cells.push_back(Make<TkWidget>(n, g, {0, 0}, {80, 40}));
  grid->sorting = TkSorting::alphabetic;
  grid->Reposition();
  // A, B on the first row, C below; each centred in its cell.
  EXPECT_EQ(cells[1]->LocalPosition(), glm::vec3(50, -25, 0));
  EXPECT_EQ(cells[2]->LocalPosition(), glm::vec3(150, -25, 0));
  EXPECT_EQ(cells[0]->LocalPosition(), glm::vec3(50, -75, 0));

  auto* t = SceneObject::Create("Table", f_.root()).get();
  auto* table = t->AddComponent<TkTable>().get();
  table->columns = 2;
  table->padding = {5, 2};
  auto* a = Make<TkWidget>("A", t, {0, 0}, {100, 20}, TkPivot::TopLeft);
  auto* b = Make<TkWidget>("B", t, {0, 0}, {40, 60});
  auto* c = Make<TkWidget>("C", t, {0, 0}, {30, 10}, TkPivot::TopLeft);
  auto* hidden = Make<TkWidget>("Hidden", t, {0, 0}, {500, 500});
  hidden->GameObject()->SetActive(false);
  table->Reposition();
  EXPECT_EQ(a->LocalPosition(), glm::vec3(5, -2, 0));
  // The second column starts after the widest of the first (100) and both paddings.
  EXPECT_EQ(b->LocalPosition(), glm::vec3(5 + 100 + 5 + 5 + 20, -2 - 30, 0));
  // The second row starts below the tallest of the first (60).
  EXPECT_EQ(c->LocalPosition(), glm::vec3(5, -(2 + 60 + 2 + 2), 0));
  EXPECT_EQ(table->Extent(), glm::vec2(5 + 100 + 5 + 5 + 40 + 5, 2 + 60 + 2 + 2 + 10 + 2));
}

TEST_F(ToolkitTest, SliderFollowsThePointerInSteps) {
  auto* track = Make<TkWidget>("Slider", nullptr, {0, 0}, {400, 40});
  track->GameObject()->AddComponent<TkCollider>();
  auto* slider = track->GameObject()->AddComponent<TkSlider>().get();
  auto* bar = Make<TkSprite>("Bar", track->GameObject(), {0, 0}, {400, 40});
  bar->type = TkSpriteType::filled;
  auto* thumb = Make<TkWidget>("Thumb", track->GameObject(), {0, 0}, {40, 40});
  slider->foreground = bar;
  slider->thumb = thumb;
  slider->number_of_steps = 5;
  f_.runtime().Frame();
  float seen = -1;
  slider->changed += {slider, [&](float v) { seen = v; }};
  Click(ToolkitPixel({-90, 0}));  // 110 of 400 from the left: the step at 0.25
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
  EXPECT_FLOAT_EQ(seen, 0.25f);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(thumb->LocalPosition().x, -100);
  slider->SetValue(2);
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  EXPECT_FLOAT_EQ(thumb->LocalPosition().x, 200);
}

TEST_F(ToolkitTest, InputFieldsValidateWhatIsTyped) {
  struct Case {
    TkValidation rule;
    const char* typed;
    const char* value;
  } cases[] = {
      {TkValidation::none, "a b!", "a b!"},
      {TkValidation::integer, "-12-3x4", "-1234"},
      {TkValidation::decimal, "3.1.4", "3.14"},
      {TkValidation::alphanumeric, "Ab_9 ", "Ab9"},
      {TkValidation::username, "Night_Owl 7", "night_owl7"},
      {TkValidation::name, " anna  o'neil", "Anna O'neil"},
  };
  auto* label = Make<TkLabel>("Label", nullptr, {0, 0}, {400, 60});
  auto o = SceneObject::Create("Input", f_.root());
  auto* input = o->AddComponent<TkInput>().get();
  input->label = label;
  input->default_text = "Your name";
  for (const Case& c : cases) {
    input->validation = c.rule;
    input->SetValue("");
    input->Type(c.typed);
    EXPECT_EQ(input->Value(), c.value) << c.typed;
  }
  // Limit, erase, the caller's validator, password stars and submission.
  input->validation = TkValidation::none;
  input->character_limit = 4;
  input->SetValue("");
  input->validator +=
      {input, [](std::string, int, uint32_t c) -> uint32_t { return c == 'x' ? 0 : c; }};
  input->OnClick();
  EXPECT_TRUE(input->IsSelected());
  input->Type("abxcdef\b");
  EXPECT_EQ(input->Value(), "abc");
  input->input_type = TkInputType::password;
  input->Type("é");
  EXPECT_EQ(label->Text(), "****");
  std::string submitted;
  input->submitted += {input, [&](std::string v) { submitted = v; }};
  input->Type("\n");
  EXPECT_EQ(submitted, "abcé");
  EXPECT_FALSE(input->IsSelected());
  input->SetValue("");
  EXPECT_EQ(label->Text(), "Your name");
}

TEST_F(ToolkitTest, LabelsKeepCodesOutOfWhatTheyShowAndCanFitTheirText) {
  auto* label = Make<TkLabel>("Label", nullptr, {0, 0}, {10, 10});
  label->overflow = TkOverflow::resize_freely;
  label->SetText("[00]Gold [ffcc00]120[-]");
  EXPECT_EQ(label->PrintedText(), "Gold 120");
  EXPECT_GT(label->Width(), 60);
  EXPECT_GT(label->Height(), 10);
  const int one_line = label->Height();
  label->overflow = TkOverflow::resize_height;
  label->width = 120;
  label->SetText("A much longer sentence that has to wrap over several lines");
  EXPECT_GT(label->Height(), 2 * one_line);
}

TEST_F(ToolkitTest, TweensRunToTheirEndAndCallBackOnce) {
  auto* w = Make<TkWidget>("W", nullptr, {0, 0}, {100, 100});
  int once = 0, kept = 0;
  TkTweenAlpha* fade = TkTweenAlpha::Begin(w->GameObject(), 0.5f, 0.0f);
  fade->AddOnFinished({{fade, [&] { ++once; }}}, true);
  fade->AddOnFinished({{fade, [&] { ++kept; }}}, false);
  for (int i = 0; i < 15; ++i) f_.runtime().Frame();
  EXPECT_GT(w->Alpha(), 0.1f);
  EXPECT_LT(w->Alpha(), 0.9f);
  for (int i = 0; i < 30; ++i) f_.runtime().Frame();
  EXPECT_FLOAT_EQ(w->Alpha(), 0);
  EXPECT_FALSE(fade->Enabled());
  fade->PlayReverse();
  for (int i = 0; i < 45; ++i) f_.runtime().Frame();
  EXPECT_FLOAT_EQ(w->Alpha(), 1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(kept, 2);
  // A position tween back and forth never stops; a zero duration lands at once.
  auto* move = TkTweenPosition::Begin(w->GameObject(), 0.25f, {100, 0, 0});
  move->style = TkTweenStyle::ping_pong;
  float furthest = 0;
  for (int i = 0; i < 60; ++i) {
    f_.runtime().Frame();
    furthest = std::max(furthest, w->LocalPosition().x);
  }
  EXPECT_TRUE(move->Enabled());
  EXPECT_GT(furthest, 95);
  TkTweenScale::Begin(w->GameObject(), 0, {2, 2, 1});
  EXPECT_EQ(w->GameObject()->GetComponent<UiRect>()->scale, glm::vec2(2, 2));
}

TEST(ToolkitEase, EasingsStartAndEndInPlace) {
  for (TkEase e : {TkEase::linear, TkEase::ease_in, TkEase::ease_out, TkEase::ease_in_out,
                   TkEase::bounce_in, TkEase::bounce_out}) {
    EXPECT_NEAR(tk::Ease(e, 0), 0, 1e-5) << static_cast<int>(e);
    EXPECT_NEAR(tk::Ease(e, 1), 1, 1e-5) << static_cast<int>(e);
  }
  EXPECT_LT(tk::Ease(TkEase::ease_in, 0.5f), 0.5f);
  EXPECT_GT(tk::Ease(TkEase::ease_out, 0.5f), 0.5f);
}

}  // namespace
}  // namespace ui
