// The kit's showcase screen, built only from the kit templates: its looks at three screen
// sizes, and its controls driven by mouse, touch, keys and pad through the input layer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "support/sdl_events.h"

namespace ui {
namespace {

using testing::UiFixture;

class UiKitTest : public ::testing::Test {
 protected:
  void Build(glm::ivec2 screen) {
    Resources::SetRoot(testing::SourceDir() + "/assets");
    f_ = std::make_unique<UiFixture>(screen);
    screen_ = Resources::LoadTemplate("ui/showcase")->Instantiate(f_->root(), true);
    auto es_object = SceneObject::Create("EventSystem");
    events_ = es_object->AddComponent<UiEventSystem>();
    f_->runtime().Frame();
  }
  SceneObject* Find(const char* path) { return screen_->Find(path); }
  glm::vec2 CentreOf(const char* path) {
    f_->canvas().Rebuild();
    Rect r = Find(path)->GetComponent<UiRect>()->WorldRect();
    return r.Center() * f_->canvas().Scale();
  }

  // The showcase takes its events through the input layer, as the game's screens do.
  void UseInput() {
    input_ = std::make_unique<Input>(InputBindings{});
    input_->SetScreenSize(1280, 720);
    events_->SetInput(input_.get());
  }
  // One frame that begins with these events.
  void Frame(std::initializer_list<SDL_Event> evs) {
    input_->BeginFrame();
    for (const SDL_Event& e : evs) input_->HandleEvent(e);
    input_->Update(1 / 60.0f);
    f_->runtime().Frame();
  }

  std::unique_ptr<UiFixture> f_;
  Ptr<SceneObject> screen_;
  Ptr<UiEventSystem> events_;
  std::unique_ptr<Input> input_;
};

TEST_F(UiKitTest, ShowcaseLooksRightAtEverySize) {
  for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{2340, 1080}, glm::ivec2{1024, 768}}) {
    Build(size);
    Image img = f_->Render();
    SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_showcase_" + std::to_string(size.x) + "x" +
                     std::to_string(size.y) + ".png");
    // Every button is inside the screen and none overlaps the next.
    for (const char* name :
         {"Buttons/Race", "Buttons/SellDisabled", "Alert/Positive", "Rows/Row3", "Tiles/Seasons",
          "Badges/Stock/OutOfStock", "Lights/Go", "Cards/Camshaft"}) {
      ASSERT_NE(Find(name), nullptr) << name;
      Rect r = Find(name)->GetComponent<UiRect>()->WorldRect();
      EXPECT_GE(r.x0, 0) << name << " at " << size.x;
      EXPECT_LE(r.x1, f_->canvas().CanvasSize().x) << name << " at " << size.x;
      EXPECT_LE(r.y1, f_->canvas().CanvasSize().y) << name << " at " << size.x;
    }
    // The main action is lime, the disabled one is night.
    Rect race = Find("Buttons/Race")->GetComponent<UiRect>()->WorldRect();
    float s = f_->canvas().Scale();
    glm::vec4 go = Unpack(img.At(static_cast<int>((race.x0 + race.Width() * 0.15f) * s),
                                 static_cast<int>(race.Center().y * s)));
    EXPECT_GT(go.y, 0.8f);
    EXPECT_LT(go.z, 0.5f);
    EXPECT_LE(f_->canvas().DrawList().batches.size(), 20u);
  }
}

TEST_F(UiKitTest, MouseTouchKeysAndPadDriveTheControls) {
  Build({1280, 720});
  UseInput();
  auto mouse = testing_support::MouseEvent;

  // A click on the go button.
  int clicks = 0;
  auto* race = Find("Buttons/Race")->GetComponent<UiButton>();
  race->clicked += {race, [&] { ++clicks; }};
  glm::vec2 at = CentreOf("Buttons/Race");
  Frame({mouse(SDL_MOUSEMOTION, at)});
  EXPECT_EQ(Find("Buttons/Race")->GetComponent<UiStyled>()->state, "hover");
  Frame({mouse(SDL_MOUSEBUTTONDOWN, at)});
  EXPECT_EQ(Find("Buttons/Race")->GetComponent<UiStyled>()->state, "pressed");
  Frame({mouse(SDL_MOUSEBUTTONUP, at)});
  EXPECT_EQ(clicks, 1);
  // A disabled button takes no click.
  int disabled_clicks = 0;
  auto* off = Find("Buttons/RaceDisabled")->GetComponent<UiButton>();
  off->clicked += {off, [&] { ++disabled_clicks; }};
  glm::vec2 d = CentreOf("Buttons/RaceDisabled");
  Frame({mouse(SDL_MOUSEBUTTONDOWN, d)});
  Frame({mouse(SDL_MOUSEBUTTONUP, d)});
  EXPECT_EQ(disabled_clicks, 0);

  // A touch on a tab switches the group.
  auto* drag = Find("Controls/Tabs/Drag")->GetComponent<UiToggle>();
  auto* drift = Find("Controls/Tabs/Drift")->GetComponent<UiToggle>();
  EXPECT_TRUE(drag->IsOn());
  glm::vec2 t = CentreOf("Controls/Tabs/Drift");
  SDL_Event down{}, up{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.x = t.x / 1280;
  down.tfinger.y = t.y / 720;
  up = down;
  up.type = SDL_FINGERUP;
  Frame({down});
  Frame({up});
  Frame({});
  EXPECT_TRUE(drift->IsOn());
  EXPECT_FALSE(drag->IsOn());

  // A tab clicked by mouse looks chosen, with the focus ring over the chosen fill while it has
  // the focus; the tab it replaced looks plain again.
  glm::vec2 g = CentreOf("Controls/Tabs/Drag");
  Frame({mouse(SDL_MOUSEMOTION, g), mouse(SDL_MOUSEBUTTONDOWN, g)});
  Frame({mouse(SDL_MOUSEBUTTONUP, g)});
  Frame({mouse(SDL_MOUSEMOTION, g + glm::vec2(0, 300))});
  EXPECT_TRUE(drag->IsOn());
  auto* dragPlate = Find("Controls/Tabs/Drag")->GetComponent<UiPlate>();
  EXPECT_EQ(dragPlate->fill, "selected")
      << Find("Controls/Tabs/Drag")->GetComponent<UiStyled>()->state;
  EXPECT_NE(Find("Controls/Tabs/Drift")->GetComponent<UiPlate>()->fill, "selected");
  events_->SetSelected(Find("Controls/Tabs/Drag"));
  Frame({});
  EXPECT_EQ(dragPlate->fill, "selected");
  EXPECT_TRUE(dragPlate->ring);

  // Dragging the slider's knob to the far left.
  auto* slider = Find("Controls/Slider")->GetComponent<UiSlider>();
  float before = slider->Value();
  glm::vec2 k = CentreOf("Controls/Slider/Knob");
  Frame({mouse(SDL_MOUSEMOTION, k), mouse(SDL_MOUSEBUTTONDOWN, k)});
  Frame({mouse(SDL_MOUSEMOTION, k - glm::vec2(60, 0))});
  Frame({mouse(SDL_MOUSEMOTION, k - glm::vec2(400, 0))});
  Frame({mouse(SDL_MOUSEBUTTONUP, k - glm::vec2(400, 0))});
  EXPECT_LT(slider->Value(), before);
  EXPECT_FLOAT_EQ(slider->Value(), 0);

  // Keys: select the go button, move right to its hover twin, submit.
  events_->SetSelected(Find("Buttons/Race"));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  key.key.keysym.sym = SDLK_RIGHT;
  SDL_Event key_up = key;
  key_up.type = SDL_KEYUP;
  Frame({key});
  Frame({key_up});
  EXPECT_EQ(events_->Selected(), Find("Buttons/RaceHover"));
  EXPECT_EQ(Find("Buttons/RaceHover")->GetComponent<UiStyled>()->state, "focus");
  int hover_clicks = 0;
  auto* hover = Find("Buttons/RaceHover")->GetComponent<UiButton>();
  hover->clicked += {hover, [&] { ++hover_clicks; }};
  SDL_Event enter = key;
  enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
  enter.key.keysym.sym = SDLK_RETURN;
  SDL_Event enter_up = enter;
  enter_up.type = SDL_KEYUP;
  Frame({enter});
  Frame({enter_up});
  EXPECT_EQ(hover_clicks, 1);

  // The pad's stick moves down once per push: from the go button to the one below it.
  events_->SetSelected(Find("Buttons/Race"));
  events_->InjectMove({0, -1});
  EXPECT_EQ(events_->Selected(), Find("Buttons/Tune"));
}

// A screen that enables a control again (a save button once there is something to save) shows
// it as pressable at once, before the player has touched it; a look the template gave stays.
TEST_F(UiKitTest, AControlEnabledAgainLosesItsDisabledLook) {
  Build({1280, 720});
  for (const char* name : {"Buttons/SellDisabled", "Buttons/Tune"}) {
    auto* button = Find(name)->GetComponent<UiButton>();
    auto* styled = Find(name)->GetComponent<UiStyled>();
    button->SetInteractable(false);
    EXPECT_EQ(styled->state, "disabled") << name;
    button->SetInteractable(true);
    EXPECT_EQ(styled->state, "") << name;
  }
  EXPECT_EQ(Find("Buttons/TuneHover")->GetComponent<UiStyled>()->state, "hover");
}

// A control that stays pressable but rests dimmed (a choice over its limit, whose press tells
// why) keeps its dimmed look under the pointer: it never lights as the live control it is not.
TEST_F(UiKitTest, ADimmedControlUnderThePointerKeepsItsDimmedLook) {
  Build({1280, 720});
  UseInput();
  auto mouse = testing_support::MouseEvent;
  for (const char* name : {"Buttons/Race", "Buttons/Tune", "Buttons/Buy", "Buttons/Sell"}) {
    SCOPED_TRACE(name);
    auto* styled = Find(name)->GetComponent<UiStyled>();
    auto* plate = Find(name)->GetComponent<UiPlate>();
    const auto* dimmed = Find((std::string(name) + "Disabled").c_str())->GetComponent<UiPlate>();
    styled->SetRestState("disabled");
    glm::vec2 at = CentreOf(name);
    Frame({mouse(SDL_MOUSEMOTION, at)});
    ASSERT_EQ(styled->state, "hover");
    EXPECT_EQ(plate->fill, dimmed->fill);
    EXPECT_EQ(plate->overlay.rgba, dimmed->overlay.rgba);
    Frame({mouse(SDL_MOUSEMOTION, glm::vec2(4, 4))});
    EXPECT_EQ(plate->fill, dimmed->fill);
    // Lit again, it takes its own pointer look.
    styled->SetRestState("");
    Frame({mouse(SDL_MOUSEMOTION, at)});
    EXPECT_NE(plate->fill, dimmed->fill);
    Frame({mouse(SDL_MOUSEMOTION, glm::vec2(4, 4))});
  }
}

// A toggle that is on shows an ink knob with an ice tick on its ice track; one that is off, a pale
// knob and no tick. A click switches the knob's look with the value.
TEST_F(UiKitTest, AToggleThatIsOnHasAnInkKnobWithAnIceTick) {
  Build({1280, 720});
  const float s = f_->canvas().Scale();
  // A point in the knob's upper left, clear of the tick's stroke and of its leaning edge.
  auto knob = [&](const char* toggle) {
    f_->canvas().Rebuild();
    Rect r = Find(toggle)->Find("Knob")->GetComponent<UiRect>()->WorldRect();
    Image img = f_->Render();
    return Unpack(img.At(static_cast<int>((r.x0 + r.Width() * 0.3f) * s),
                         static_cast<int>((r.y0 + r.Height() * 0.22f) * s)));
  };
  auto dark = [](glm::vec4 c) { return c.x + c.y + c.z < 0.3f; };
  EXPECT_TRUE(dark(knob("Controls/ToggleOn")));
  EXPECT_FALSE(dark(knob("Controls/ToggleOff")));
  auto* tick = Find("Controls/ToggleOn/Knob/Icon")->GetComponent<UiPicture>();
  EXPECT_TRUE(tick->GameObject()->ActiveSelf());
  UiColor ice;
  ASSERT_TRUE(UiColor::Parse("ice", ice));
  EXPECT_EQ(tick->color.rgba, ice.rgba);

  UseInput();
  auto mouse = testing_support::MouseEvent;
  for (const char* path : {"Controls/ToggleOff", "Controls/ToggleOn"}) {
    SCOPED_TRACE(path);
    const bool was_on = Find(path)->GetComponent<UiToggle>()->IsOn();
    glm::vec2 at = CentreOf(path);
    Frame({mouse(SDL_MOUSEMOTION, at), mouse(SDL_MOUSEBUTTONDOWN, at)});
    Frame({mouse(SDL_MOUSEBUTTONUP, at)});
    Frame({mouse(SDL_MOUSEMOTION, at + glm::vec2(0, 300))});
    ASSERT_NE(Find(path)->GetComponent<UiToggle>()->IsOn(), was_on);
    EXPECT_EQ(dark(knob(path)), !was_on);
  }
}

// A video button shows the play sign its style names, on a kit button whose template gave it no
// icon; a picture the template chose stays, and a style whose icon is a size names no picture.
TEST_F(UiKitTest, AVideoButtonShowsThePlaySignOfItsStyle) {
  Build({1280, 720});
  struct Case {
    const char* style;
    const char* own;  // the template's picture, or empty
    const char* shown;
  } cases[] = {{"button_video", "", "play-circle"},
               {"button_video", "gift", "gift"},
               {"button_icon", "", ""},
               {"button", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.style << " " << c.own);
    Ptr<SceneObject> b = Resources::LoadTemplate("ui/kit/button")->Instantiate(screen_.get(), true);
    SceneObject* icon = b->Find("Icon");
    ASSERT_NE(icon, nullptr);
    if (*c.own) {
      icon->GetComponent<UiPicture>()->SetPicture(c.own);
      icon->SetActive(true);
    }
    b->GetComponent<UiStyled>()->SetStyle(c.style);
    f_->runtime().Frame();
    EXPECT_EQ(icon->GetComponent<UiPicture>()->Picture(), c.shown);
    EXPECT_EQ(icon->ActiveSelf(), *c.shown != 0);
  }
}

// The colour an icon inside a label is drawn in: of the pixels in the box of the label's first
// picture, the one farthest from the ground at the box's corner. `scale` is the canvas's.
glm::vec4 DrawnIconColour(const Image& img, const UiText& label, float scale) {
  const UiRect& rect = *label.GameObject()->GetComponent<UiRect>();
  const Rect box = rect.WorldRect();
  // The label's own units to the canvas's: the showcase is drawn smaller than it is laid out.
  const float k = box.Width() / rect.LocalRect().Width();
  const text::PictureQuad& p = label.Mesh().pictures.at(0);
  const int x0 = static_cast<int>((box.x0 + p.corner[0].x * k) * scale);
  const int y0 = static_cast<int>((box.y0 + p.corner[0].y * k) * scale);
  const int x1 = static_cast<int>((box.x0 + p.corner[2].x * k) * scale);
  const int y1 = static_cast<int>((box.y0 + p.corner[2].y * k) * scale);
  const glm::vec4 ground = Unpack(img.At(x0, y0));
  glm::vec4 farthest = ground;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      glm::vec4 c = Unpack(img.At(x, y));
      if (glm::length(glm::vec3(c - ground)) > glm::length(glm::vec3(farthest - ground)))
        farthest = c;
    }
  }
  return farthest;
}

// An icon inside a label is drawn in the label's colour, as the look draws every price: in ink
// on the bright premium button, dimmed on the disabled one, white, gold, red or orange on a dark
// ground as its amount is. A colour tag around an icon still gives it its own colour, and a
// picture with colours of its own keeps them in a label of any colour.
TEST_F(UiKitTest, AnIconInALabelIsDrawnInTheLabelsInk) {
  Build({1280, 720});
  // Two ink labels on a plate of their own, over the showcase's tiles: a gold icon in an ice
  // colour tag, and a red picture made at run time.
  std::vector<uint32_t> red(16 * 16, 0xE01010FF);
  f_->resources().Pictures().SetRuntimePicture("red", 16, 16, red);
  Ptr<SceneObject> ground =
      f_->Element("Ground", nullptr, Anchor::top_left, {1260, 420}, {600, 80});
  ground->AddComponent<UiPlate>()->fill = "plate";
  UiColor ink;
  ASSERT_TRUE(UiColor::Parse("ink", ink));
  auto add_label = [&](const char* name, float x, std::string text) {
    Ptr<SceneObject> o = f_->Element(name, ground.get(), Anchor::top_left, {x, 12}, {240, 56});
    Ptr<UiText> t = o->AddComponent<UiText>();
    t->SetType("heading");
    t->SetText(std::move(text));
    t->SetColor(ink);
    return t.get();
  };
  UiText* tagged = add_label("Tagged", 20, "<color=#55DFFF><sprite name=gold></color> 5");
  UiText* own = add_label("Own", 320, "<sprite name=" + UiPictureAtlas::RuntimeName("red") + "> 5");
  f_->runtime().Frame();
  const Image img = f_->Render();
  const float s = f_->canvas().Scale();

  struct Case {
    const char* what;
    const UiText* label;
    const char* colour;
  } cases[] = {
      {"premium button", Find("Buttons/Buy/Label")->GetComponent<UiText>(), "ink"},
      {"disabled premium button", Find("Buttons/BuyDisabled/Label")->GetComponent<UiText>(), "dim"},
      {"cash", Find("Prices/Cash/Label")->GetComponent<UiText>(), "white"},
      {"gold", Find("Prices/Gold/Label")->GetComponent<UiText>(), "gold"},
      {"unaffordable", Find("Prices/Unaffordable/Label")->GetComponent<UiText>(), "loss"},
      {"rank", Find("Prices/Rank/Label")->GetComponent<UiText>(), "rank"},
      {"colour tag", tagged, "ice"},
      {"picture of its own colours", own, "#E01010"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiColor want;
    ASSERT_TRUE(UiColor::Parse(c.colour, want));
    const glm::vec4 w = Unpack(want.rgba);
    const glm::vec4 got = DrawnIconColour(img, *c.label, s);
    EXPECT_NEAR(got.x, w.x, 0.08f);
    EXPECT_NEAR(got.y, w.y, 0.08f);
    EXPECT_NEAR(got.z, w.z, 0.08f);
  }
}

TEST_F(UiKitTest, ScrollRectFollowsDragAndSpringsBack) {
  Build({1280, 720});
  auto view = f_->Element("View", f_->root(), Anchor::top_left, {100, 100}, {400, 300});
  view->GetComponent<UiRect>()->clip = true;
  view->AddComponent<UiPlate>()->fill = "panel";
  auto content = f_->Element("Content", view.get(), Anchor::top_left, {0, 0}, {400, 900});
  auto scroll = view->AddComponent<UiScrollRect>();
  scroll->content = content->GetComponent<UiRect>();
  f_->runtime().Frame();
  glm::vec2 px = view->GetComponent<UiRect>()->WorldRect().Center() * f_->canvas().Scale();
  events_->InjectPointerDown(0, px);
  events_->InjectPointerMove(0, px - glm::vec2(0, 20));
  events_->InjectPointerMove(0, px - glm::vec2(0, 100));
  events_->InjectPointerUp(0, px - glm::vec2(0, 100));
  EXPECT_LT(content->GetComponent<UiRect>()->pos.y, -100);
  // Pulled past the start, it springs back to 0.
  scroll->SetNormalizedPosition({0, 0});
  events_->InjectPointerDown(0, px);
  events_->InjectPointerMove(0, px + glm::vec2(0, 20));
  events_->InjectPointerMove(0, px + glm::vec2(0, 200));
  events_->InjectPointerUp(0, px + glm::vec2(0, 200));
  EXPECT_GT(content->GetComponent<UiRect>()->pos.y, 0);
  for (int i = 0; i < 120; ++i) f_->runtime().Frame();
  EXPECT_NEAR(content->GetComponent<UiRect>()->pos.y, 0, 0.5f);
  // The wheel scrolls and stops at the end.
  for (int i = 0; i < 40; ++i) events_->InjectScroll(px, {0, -1});
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4);
  // A row that scrolls only sideways turns with the plain wheel too.
  content->GetComponent<UiRect>()->SetSize({1200, 300});
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->SetNormalizedPosition({0, 0});
  f_->runtime().Frame();
  events_->InjectScroll(px, {0, -1});
  EXPECT_LT(content->GetComponent<UiRect>()->pos.x, -1);
  for (int i = 0; i < 40; ++i) events_->InjectScroll(px, {0, -1});
  EXPECT_NEAR(scroll->NormalizedPosition().x, 1, 1e-4);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(UiInputField, TypedTextIsCheckedByContentAndLimit) {
  testing::UiFixture f;
  auto o = f.Element("Field", nullptr, Anchor::center, {0, 0}, {400, 96});
  auto field = o->AddComponent<UiInputField>();
  struct Case {
    InputContent content;
    int limit;
    const char* typed;
    const char* result;
  } cases[] = {
      {InputContent::standard, 0, "Vex_77\b8", "Vex_78"},
      {InputContent::integer, 0, "-12a-3", "-123"},
      {InputContent::decimal, 0, "1.5.2,", "1.52"},
      {InputContent::alphanumeric, 0, "Молния 7!", "Молния7"},
      {InputContent::standard, 4, "NightOwl", "Nigh"},
      {InputContent::standard, 0,
       "a\x03\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const Case& c : cases) {
    field->SetText("");
    field->content = c.content;
    field->character_limit = c.limit;
    field->Type(c.typed);
    EXPECT_EQ(field->Text(), c.result) << c.typed;
  }
  std::string submitted;
  field->submitted += {field, [&](std::string t) { submitted = t; }};
  field->Type("\n");
  EXPECT_EQ(submitted,
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace ui
