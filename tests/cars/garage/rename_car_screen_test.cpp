// Naming a car being bought, through real clicks: a name that breaks the rule is refused with
// its reason before anything is sent and the field keeps it; a good name, the model's own name
// and a cancel each answer once, after the screen has closed.
#include "cars/garage/rename_car_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "cars/car_asset_manager.h"
#include "cars/car_information.h"
#include "cars/garage/car_name_rule.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/catalogue/cars.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/contrast.h"
#include "ui/drawn_glyphs.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "wire/Car.h"

namespace {

using ui::testing::Contrast;

TEST(CarNameRuleTest, LengthAndCharactersAreCheckedInThatOrder) {
  struct Case {
    std::string name;
    std::string refusal;
  } cases[] = {
      {"ab", CarNameRule::InvalidLengthMessageKey},
      {std::string(31, 'a'), CarNameRule::InvalidLengthMessageKey},
      {"abc", ""},
      {std::string(30, 'z'), ""},
      {"Night Run: 2-fast_", ""},
      {"Car#1", CarNameRule::InvalidCharactersMessageKey},
      {"Caf\xC3\xA9", CarNameRule::InvalidCharactersMessageKey},  // an accented letter
      {"a\nb", CarNameRule::InvalidCharactersMessageKey},
      // A character beyond the basic plane counts twice, as the server counts it.
      {std::string(29, 'x') + "\xF0\x9F\x9A\x97", CarNameRule::InvalidLengthMessageKey},
      {"ab\xF0\x9F\x9A\x97", CarNameRule::InvalidCharactersMessageKey},
      {"\xF0\x9F\x9A", CarNameRule::InvalidLengthMessageKey},
  };
  for (const Case& c : cases) EXPECT_EQ(CarNameRule::Refusal(c.name), c.refusal) << c.name;
  EXPECT_EQ(CarNameRule::Utf16Length("\xF0\x9F\x9A\x97"), 2);
  EXPECT_EQ(CarNameRule::Utf16Length("\xC3\xA9t\xC3\xA9"), 3);
}

class RenameCarScreenTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    for (const char* folder : {"garage", "firstrun"}) {
      CopyGameFolder(folder);
    }
    Ui();
    auto record = New<wire::Car>();
    record->SetId(7);
    record->SetModel("Vyrex GT");
    record->SetBrandName("Korvane");
    car_ = New<Cars::Car>(record);
  }
  RenameCarScreen* Open() {
    auto* screen = Ui().Open<RenameCarScreen>();
    screen->Init(car_, true,
                 {{Keep{car_},
                   [this](std::string name, bool share) {
                     named_ = name;
                     shared_ = share;
                   }}},
                 {{Keep{car_}, [this] { ++cancelled_; }}});
    Until([&] { return screen->Shown(); });
    return screen;
  }
  bool Closed() {
    return Until([this] { return Ui().GetScreen<RenameCarScreen>() == nullptr; });
  }
  Alert* ShownAlert() {
    Frames(20);
    Alert* alert = Ui().GetAlert();
    return alert && alert->Shown() ? alert : nullptr;
  }

  Ptr<Cars::Car> car_;
  std::optional<std::string> named_;
  bool shared_ = true;
  int cancelled_ = 0;
};

TEST_F(RenameCarScreenTest, ABadNameIsRefusedWithItsReasonAndAGoodOneConfirms) {
  RenameCarScreen* screen = Open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->_carNameInput->Text(), "Vyrex GT");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/rename_car.png");

  screen->_carNameInput->SetText("No#1");
  Click(screen->_confirm->GameObject());
  Alert* alert = ShownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message->Text(), Localize("labelCarNameInvalidCharacters"));
  EXPECT_EQ(screen->_carNameInput->Text(), "No#1");
  EXPECT_FALSE(named_);
  Click(alert->positiveButton.get());
  Frames(20);

  screen->_carNameInput->SetText("ab");
  Click(screen->_confirm->GameObject());
  alert = ShownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message->Text(), Localize("labelCarNameInvalidLength"));
  Escape();
  Frames(20);

  screen->_carNameInput->SetText("Night Runner");
  Click(screen->_confirm->GameObject());
  Click(screen->_confirm->GameObject());
  ASSERT_TRUE(Closed());
  ASSERT_TRUE(named_);
  EXPECT_EQ(*named_, "Night Runner");
  // Sharing needs a device that can share; a desktop cannot.
  EXPECT_FALSE(shared_);
  EXPECT_EQ(cancelled_, 0);
}

// Leaving the field for the confirm button ends its editing and then clicks: the refusal is
// shown once, not a second time over the first (which failed the click).
TEST_F(RenameCarScreenTest, ABadNameTypedThenConfirmedIsRefusedOnce) {
  RenameCarScreen* screen = Open();
  screen->_carNameInput->SetText("My#Car");
  // The field's editing ends as the pointer goes down on the button, which is then clicked.
  screen->_carNameInput->submitted.Fire("My#Car");
  EXPECT_NO_THROW(screen->OnOkPressed());
  Alert* alert = ShownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message->Text(), Localize("labelCarNameInvalidCharacters"));
  Click(alert->positiveButton.get());
  Frames(20);
  EXPECT_FALSE(Ui().GetAlert()->Shown());
  EXPECT_TRUE(Ui().GetScreen<RenameCarScreen>());
  EXPECT_FALSE(named_);
}

TEST_F(RenameCarScreenTest, TheModelsOwnNameKeepsItAndBackCancelsOnce) {
  Open();
  Click(Ui().GetScreen<RenameCarScreen>()->_confirm->GameObject());
  ASSERT_TRUE(Closed());
  ASSERT_TRUE(named_);
  EXPECT_EQ(*named_, "");

  named_.reset();
  Open();
  Escape();
  Escape();
  ASSERT_TRUE(Closed());
  EXPECT_EQ(cancelled_, 1);
  EXPECT_FALSE(named_);
}

// By keys alone: the alert that refuses a name hands the keys back to the field, where
// BackSpace erases as letters add (the first key of either begins the edit again), and Ctrl+A
// takes the whole text, which the next letter or BackSpace replaces.
TEST_F(RenameCarScreenTest, AfterARefusalTheFieldEditsByKeysAndCtrlATakesItsWholeText) {
  RenameCarScreen* screen = Open();
  ASSERT_TRUE(screen);
  UiInputField* field = screen->_carNameInput.get();
  auto type = [this](const char* text) {
    for (const char* c = text; *c; ++c) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = *c;
      Frame({typed});
    }
  };
  auto backspace = [this](int n) {
    for (int i = 0; i < n; ++i) Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  };
  // Held over frames, or pressed and let go within one frame, as a quick hand does.
  auto selectAll = [this](bool oneFrame) {
    const SDL_Event ctrlDown = Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    const SDL_Event ctrlUp = Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    if (oneFrame) {
      Frame({ctrlDown, Key(SDL_SCANCODE_A, SDLK_a, true), Key(SDL_SCANCODE_A, SDLK_a, false),
             ctrlUp});
      Frames(2);
      return;
    }
    Frame({ctrlDown});
    Tap(SDL_SCANCODE_A, SDLK_a);
    Frame({ctrlUp});
  };
  Ui().InputModule()->SetSelected(field->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(field->Editing());
  backspace(8);
  type("My#Car");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Alert* alert = ShownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message->Text(), Localize("labelCarNameInvalidCharacters"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  ASSERT_FALSE(Ui().GetAlert()->Shown());
  EXPECT_EQ(field->Text(), "My#Car");

  backspace(4);
  EXPECT_EQ(field->Text(), "My") << "BackSpace after the alert";
  type(" Car");
  EXPECT_EQ(field->Text(), "My Car");

  selectAll(false);
  type("Night Run");
  EXPECT_EQ(field->Text(), "Night Run") << "a letter after Ctrl+A replaces the whole text";
  selectAll(true);
  backspace(1);
  EXPECT_EQ(field->Text(), "") << "BackSpace after Ctrl+A erases the whole text";
  type("Dusk");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Closed());
  ASSERT_TRUE(named_);
  EXPECT_EQ(*named_, "Dusk");
}

// The text taken by Ctrl+A lies on the theme's marked fill, which the keys' ring around the
// field does not light up from beneath: white letters keep a contrast a reader can take.
TEST_F(RenameCarScreenTest, TheMarkedTextReadsWhiteOnADarkEnoughFill) {
  RenameCarScreen* screen = Open();
  ASSERT_TRUE(screen);
  UiInputField* field = screen->_carNameInput.get();
  Ui().InputModule()->SetSelected(field->GameObject());
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(field->Editing());
  auto ground = [&] {
    const ui::Image picture = Render();
    const float scale = Ui().Canvas()->Scale();
    const ui::Rect box = field->GameObject()->GetComponent<UiRect>()->WorldRect();
    std::map<uint32_t, int> counts;
    // The right half of the field, clear of the letters and of the ring at its edge.
    for (int y = static_cast<int>((box.y0 + 24) * scale);
         y < static_cast<int>((box.y1 - 24) * scale); ++y)
      for (int x = static_cast<int>((box.x0 + box.Width() / 2) * scale);
           x < static_cast<int>((box.x1 - 40) * scale); ++x)
        ++counts[picture.At(x, y) | 0xFF];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  };
  const uint32_t editing = ground();
  EXPECT_GE(Contrast(0xFFFFFFFF, editing), 4.5) << std::hex << editing;
  const SDL_Event ctrlDown = Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
  Frame({ctrlDown});
  Tap(SDL_SCANCODE_A, SDLK_a);
  Frame({Key(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false)});
  ASSERT_EQ(field->GetComponent<UiStyled>()->RestState(), "marked");
  const uint32_t marked = ground();
  EXPECT_NE(marked, editing) << "the marked text shows on a fill of its own";
  EXPECT_GE(Contrast(0xFFFFFFFF, marked), 4.5) << std::hex << marked;
}

// A catalogue car without a brand name of its own is headed by its brand's name and logo,
// beside its class badge.
TEST_F(RenameCarScreenTest, TheHeaderNamesTheBrandOfACarWithoutABrandName) {
  car_->Thrift()->SetBrandName("");
  car_->Thrift()->SetBrandId(39);
  RenameCarScreen* screen = Open();
  ASSERT_TRUE(screen);
  CommonCarInfo* header = screen->_carInfo.get();
  ASSERT_TRUE(header && header->brandText);
  EXPECT_EQ(header->brandText->Text(), Localize("brand_39"));
  const std::string logo =
      DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo(Localize("brand_39"));
  ASSERT_FALSE(logo.empty());
  ASSERT_TRUE(header->brandIcon);
  EXPECT_TRUE(header->brandIcon->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(header->brandIcon->Picture(), logo);
  ASSERT_TRUE(header->classBadge);
  EXPECT_TRUE(header->classBadge->ActiveInHierarchy());
}

// A long model name stays clear of the class badge after it, and the badge of the picture.
TEST_F(RenameCarScreenTest, TheHeaderKeepsALongModelNameClearOfItsClassBadge) {
  for (const char* name : {"Lumen Hatch 2.0T", "Ostwerk M Coupe Competition 4x4"}) {
    car_->Thrift()->SetModel(name);
    RenameCarScreen* screen = Open();
    ASSERT_TRUE(screen);
    CommonCarInfo* header = screen->_carInfo.get();
    ASSERT_TRUE(header && header->modelText && header->classBadge && header->carIcon);
    Ui().Canvas()->Rebuild();
    const ui::Rect model = header->modelText->GameObject()->GetComponent<UiRect>()->WorldRect();
    const float end = model.x0 + header->modelText->Mesh().size.x;
    const ui::Rect badge = header->classBadge->GetComponent<UiRect>()->WorldRect();
    const ui::Rect picture = header->carIcon->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(badge.x0 - end, 12.0f) << name << " runs under its class badge";
    EXPECT_GE(picture.x0 - badge.x1, 12.0f) << "the badge touches the car's picture";
    Escape();
    ASSERT_TRUE(Closed());
  }
}

}  // namespace

// The title's letters stand clear of the panel's leaning left side: at the top of a leaning
// panel that side lies furthest right, and the N of "NAME YOUR CAR" touched it.
TEST_F(RenameCarScreenTest, TheTitleStandsClearOfThePanelsLeaningSide) {
  RenameCarScreen* screen = Open();
  ASSERT_TRUE(screen);
  Ui().Canvas()->Rebuild();
  SceneObject* panel = screen->GameObject()->Find("Panel");
  ASSERT_TRUE(panel && panel->GetComponent<UiPlate>());
  auto* title = panel->Find("Title")->GetComponent<UiText>();
  ASSERT_TRUE(title);
  ASSERT_FALSE(ui::testing::DrawnGlyphCorners(*title).empty());
  EXPECT_EQ(ui::testing::GlyphCornersOff(*title, *panel->GetComponent<UiPlate>(), 24), 0);
}

// The naming form lies over the dealer as a popup: the keys stay on its controls. Up from the
// name field, its top control, leaves the ring there instead of taking it to the top bar's car
// plate (whose press would leave the purchase unanswered); Down and Up walk the form.
TEST_F(RenameCarScreenTest, UpFromTheNameFieldKeepsTheKeysOnTheForm) {
  RenameCarScreen* screen = Open();
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->GameObject()->ActiveInHierarchy()) << "no top bar over the form";
  SceneObject* field = screen->GameObject()->Find("Panel/Name");
  ASSERT_TRUE(field);
  auto onForm = [&](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == screen->GameObject()) return true;
    return false;
  };
  auto chosen = [&] { return Ui().InputModule()->Selected(); };
  Frames(20);
  for (int press = 0; press < 2; ++press) {
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(5);
    ASSERT_TRUE(chosen());
    EXPECT_EQ(chosen(), field) << "Up " << press + 1 << " left the form for "
                               << (onForm(chosen()) ? "another control of it" : "the top bar");
  }
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  ASSERT_TRUE(chosen() && onForm(chosen()));
  EXPECT_NE(chosen(), field) << "Down from the field stayed on it";
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(5);
  EXPECT_EQ(chosen(), field) << "Up from the buttons did not come back to the field";
}
