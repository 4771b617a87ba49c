// The customization screens in the lobby, played through real input: the decals screen by keys
// after Done, the pad's decal editor over it, and the rim maker's pack that a like unlocks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/trigonometric.hpp>

#include "../career/offline_lobby_fixture.h"
#include "automation/ui_test.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "cars/garage/garage_screen.h"
#include "console/developer_console.h"
#include "content/cars/car_table.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/extensions/object_extensions.h"
#include "core/input/gamepad_input.h"
#include "core/settings/options.h"
#include "customization/car_customization_applier_editable.h"
#include "customization/car_paint_material_library.h"
#include "customization/customizable_part.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "customization/screens/custom_paint_screen.h"
#include "customization/screens/custom_parts_screen.h"
#include "customization/screens/customization_cart_screen.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/screens/customization_stock_paints_screen.h"
#include "customization/screens/decals_editor_screen.h"
#include "customization/screens/draft_saved_alert_screen.h"
#include "customization/screens/gamepad_decal_editor_screen.h"
#include "customization/screens/rims_screens.h"
#include "customization/screens/stock_paint_screen.h"
#include "customization/session/color_picker.h"
#include "customization/session/current_decal_editor.h"
#include "customization/session/customization_action.h"
#include "customization/session/stock_paint_palette.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "net/client_server_exception.h"
#include "offline/garage/offline_customization_manager.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/game_events_popup.h"
#include "ui/text/localization_extensions.h"
#include "ui/virtual_pad.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/ticker.h"
#include "wire/AchievementLevel.h"
#include "wire/Car.h"
#include "wire/CarPartInfo.h"
#include "wire/Config.h"
#include "wire/Customization.h"
#include "wire/CustomizationAsset.h"
#include "wire/CustomizationColor.h"
#include "wire/Customizations.h"
#include "wire/DecalLayer.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Underglow.h"
#include "wire/codec.h"

namespace {

class Links : public SystemTools {
 public:
  std::vector<std::string> opened;
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// The offline styling, but the server refuses every purchase.
class RefusingCustomization : public OfflineCustomizationManager {
 public:
  int sent = 0;
  void Customize(const Ptr<PlayerCar>&, const Ptr<wire::Customization>&, const Ptr<wire::Price>&,
                 Callback<>, Callback<Failure> onFailure) override {
    ++sent;
    onFailure.Fire(
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
  }
  bool HasDraft(int64_t playerCarId) {
    return InternalLoadThriftDraft(GetDraftFilePath(playerCarId)) != nullptr;
  }
};

class PadPlugged : public SystemTools {
 public:
  bool IsGamepadPresent() override { return true; }
};

class CustomizationScreensTest : public career_testing::OfflineLobbyTest {
 protected:
  SceneObject* Appeared(const std::string& path) {
    SceneObject* found = nullptr;
    EXPECT_TRUE(Until([&] {
      found = UITest::FindUIElement(path);
      return found && found->ActiveInHierarchy() && Ui().IsInputEnabled();
    })) << path;
    return found;
  }
  void Press(const std::string& path) {
    if (SceneObject* o = Appeared(path)) Click(o);
    Frames(20);
  }
  // The screen of class `Screen` once it is shown and takes input, given `settle` frames more;
  // null when it never came.
  template <class Screen>
  Screen* ShownScreen(int settle = 0) {
    Screen* screen = nullptr;
    const bool shown = Until([&] {
      screen = Ui().GetScreen<Screen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    });
    Frames(settle);
    return shown ? screen : nullptr;
  }
  // Clicks the first rim of an open rims list and gives the fitting its frames.
  void ClickFirstRim(VMRims& rims) {
    SceneObject* content = rims.list->Find("Content");
    SceneObject* rows = content ? content : rims.list.get();
    ASSERT_FALSE(rows->Children().empty());
    Click(rows->Children().front().get());
    Frames(20);
  }
  void OpenCustomization() {
    Press("NavigationButtons/Button-2");
    Press("Tile-Customization");
    ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  }
  // The custom paint, opened from the hub on the hood; null when it never came.
  VMCustomPaint* PaintTheHood() {
    OpenCustomization();
    Press("Button-02-CustomPaint");
    auto* paint = ShownScreen<VMCustomPaint>(10);
    if (!paint) return nullptr;
    Press("Button-03-Hood");
    EXPECT_EQ(paint->CurrentSelectedDetail(), "HOOD");
    return paint->CurrentSelectedDetail() == "HOOD" ? paint : nullptr;
  }
  // Puts one change in the session's cart: a dark tint of the whole car.
  static void Tint(CustomizationManager& session) {
    auto tint = New<wire::CustomizationColor>();
    tint->SetColor(0x202020);
    session.DoTint(tint);
  }
  // The styling overlay over the hub, opened by the buttons, with a tint in the cart; null when
  // it never came.
  CustomizationMainScreen* OverlayWithATint() {
    OpenCustomization();
    Tint(*DependencyInjector::Resolve<CustomizationManager>());
    Frames(5);
    return Ui().GetScreen<CustomizationMainScreen>();
  }
  // The decals editor, opened from the customization by its button; null when it never came.
  VMDecalsEditor* OpenDecals() {
    OpenCustomization();
    Press("Button-03-Decals");
    VMDecalsEditor* editor = nullptr;
    Until([&] { return (editor = Ui().GetScreen<VMDecalsEditor>()) != nullptr; });
    return editor;
  }
  // The pack's decals to add, opened by the editor's add button and taking input; null when
  // they never came.
  NewDecalSelectionController* OpenDecalPicker() {
    Press("Button-AddDecal");
    return ShownScreen<NewDecalSelectionController>();
  }
  // The same picker reached by keys: the right view, then Return on the editor's add button,
  // given ten frames to fade in; null when it never came.
  NewDecalSelectionController* OpenDecalPickerByKeys() {
    Press("Buttons/03-Button-Side-Right");
    SceneObject* add = Appeared("Button-AddDecal");
    if (!add) return nullptr;
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Ui().InputModule()->SetSelected(add);
    Return();
    return ShownScreen<NewDecalSelectionController>(10);
  }
  void Return() {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(20);
  }
  // From the hub, another factory paint and back: an action for the cart, whose button then
  // stands over every styling screen. False when a screen never came.
  bool PaintFromTheFactory() {
    Press("Button-01-StockPaint");
    CustomizationStockPaintsScreen* paints = ShownScreen<CustomizationStockPaintsScreen>(20);
    if (!paints) return false;
    std::vector<PaletteElement*> swatches =
        paints->GameObject()->GetComponentsInChildren<PaletteElement>();
    if (swatches.size() < 2) return false;
    Click(swatches.back()->GameObject());
    Frames(10);
    Escape();
    const bool back = ShownScreen<VMCustomizationMain>() != nullptr;
    Frames(20);
    return back;
  }
};

TEST_F(CustomizationScreensTest,
       ByKeysTheArrowsResizeTheDecalAndAfterDoneTheViewsButtonHasTheKeys) {
  ASSERT_TRUE(OpenDecals());
  Press("Buttons/03-Button-Side-Right");
  ASSERT_TRUE(OpenDecalPicker());
  Frames(20);
  // From here on only keys: the picker was opened by the mouse, so the first Return shows the
  // ring on the first decal and the next takes it; then Done finishes it.
  Return();
  Return();
  ASSERT_NE(Appeared("EditActions"), nullptr);
  CanvasInputModule* input = Ui().InputModule();
  ASSERT_TRUE(input->KeysInUse());
  ASSERT_NE(input->Selected(), nullptr);
  SceneObject* done = input->Selected();
  // The arrows resize the decal instead of moving the focus off Done; F flips it.
  VMDecalsEditor* decals = Ui().GetScreen<VMDecalsEditor>();
  const Ptr<wire::DecalLayer> layer = decals->Context()->CurrentSelectedDecal->DecalLayer;
  const int32_t scale = layer->Scale();
  const bool flipped = layer->Flipped();
  for (int i = 0; i < 3; ++i) Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(10);
  EXPECT_EQ(input->Selected(), done);
  EXPECT_NE(layer->Scale(), scale);
  Tap(SDL_SCANCODE_F, SDLK_f);
  Frames(10);
  EXPECT_NE(layer->Flipped(), flipped);
  EXPECT_EQ(input->Selected(), done);
  Return();
  ASSERT_NE(Appeared("Sides"), nullptr);
  EXPECT_FALSE(done->ActiveInHierarchy());
  SceneObject* right = UITest::FindUIElement("Buttons/03-Button-Side-Right");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(input->Selected(), right);

  // Back on the hub, the decals tile the player came from has the keys.
  Escape();
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  Frames(5);
  EXPECT_EQ(input->Selected(), Ui().GetScreen<VMCustomizationMain>()->decalsButton.get());
}

// Back works three ways on the styling screens: the pad's B leaves the custom paint, the top
// bar's back button the decals, Escape the cart, each for the hub; the pad's B leaves the hub.
TEST_F(CustomizationScreensTest, BackByPadMouseAndKeysLeadsFromEachModeToTheHubAndOut) {
  auto hubShown = [&] { return ShownScreen<VMCustomizationMain>() != nullptr; };
  OpenCustomization();
  ui::testing::VirtualPad pad(*input_, runtime_);
  Press("Button-02-CustomPaint");
  ASSERT_TRUE(ShownScreen<VMCustomPaint>());
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(hubShown());
  EXPECT_EQ(Ui().GetScreen<VMCustomizationMain>()->SelectedButton(),
            CustomizationButton::CustomPaint);

  Press("Button-03-Decals");
  ASSERT_TRUE(ShownScreen<VMDecalsEditor>());
  Press(UITest::TopPanelButtonBack);
  ASSERT_TRUE(hubShown());
  EXPECT_EQ(Ui().GetScreen<VMCustomizationMain>()->SelectedButton(), CustomizationButton::Decals);

  Tint(*DependencyInjector::Resolve<CustomizationManager>());
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  ASSERT_TRUE(ShownScreen<VMCustomizationCart>());
  Escape();
  ASSERT_TRUE(hubShown());
  // With a change in the session the hub's back asks first; its Exit leaves for the lobby.
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(ShownScreen<STV::DraftSavedAlertScreen>());
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->Shown();
  }));
  pad.Detach();
  GamepadInput::ResetForTests();
}

// A colour tried on the hood and reset changes nothing: Escape on the hub then leaves styling at
// once, without the alert that a draft was kept. A real change still brings the alert. (The
// factory paints are left out: opening them paints the first swatch on a car that wears none of
// them, and that is a change.)
TEST_F(CustomizationScreensTest, LeavingWithNothingChangedTellsOfNoDraft) {
  auto manager = DependencyInjector::Resolve<CustomizationManager>();
  auto hubShown = [&] { return ShownScreen<VMCustomizationMain>() != nullptr; };
  auto lobbyShown = [&] {
    return Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->Shown() && Ui().IsInputEnabled();
    });
  };
  OpenCustomization();
  ASSERT_TRUE(hubShown());
  Press("Buttons/Button-02-CustomPaint");
  ASSERT_TRUE(ShownScreen<VMCustomPaint>());
  const glm::vec4 red(0.9f, 0.1f, 0.1f, 1.0f);
  manager->DoCustomPaint(wire::CarPart::HOOD, red, wire::PaintFinishType::MATTE);
  manager->ResetColor(wire::CarPart::HOOD);
  Escape();
  ASSERT_TRUE(hubShown());
  EXPECT_EQ(manager->ActionsCount(), 0);
  Escape();
  ASSERT_TRUE(lobbyShown());
  EXPECT_EQ(Ui().GetScreen<STV::DraftSavedAlertScreen>(), nullptr);

  OpenCustomization();
  manager->DoCustomPaint(wire::CarPart::HOOD, red, wire::PaintFinishType::MATTE);
  EXPECT_EQ(manager->ActionsCount(), 1);
  Escape();
  EXPECT_TRUE(ShownScreen<STV::DraftSavedAlertScreen>());
}

// The cart shows a placed decal by the library's picture of it rather than the kind's emblem.
TEST_F(CustomizationScreensTest, TheCartShowsAPlacedDecalByItsPicture) {
  ASSERT_TRUE(OpenDecals());
  ASSERT_TRUE(OpenDecalPicker());
  Press("Element-0000");
  Press("EditActions/Buttons/04-Button-Done");
  ASSERT_NE(Appeared("Sides"), nullptr);
  Press(UITest::TopPanelButtonBack);
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  ASSERT_TRUE(ShownScreen<VMCustomizationCart>());
  auto* cart = Ui().GetScreen<VMCustomizationCart>();
  ASSERT_EQ(cart->cartList->Rows().size(), 1u);
  SceneObject* icon = cart->cartList->Rows()[0]->icon.get();
  ASSERT_NE(icon, nullptr);
  const std::string picture = icon->GetComponent<UiPicture>()->Picture();
  EXPECT_NE(picture, "sticker");
  EXPECT_NE(picture.find("decal:"), std::string::npos) << picture;
}

// The top view offers no mirror and tilts the camera less; the side views mirror. Leaving the
// decals gives the camera its usual tilt back.
TEST_F(CustomizationScreensTest, TheTopViewHasNoMirrorAndLeavingRestoresTheCamerasTilt) {
  OpenCustomization();
  Press("Button-03-Decals");
  ASSERT_TRUE(ShownScreen<VMDecalsEditor>());
  VMDecalsEditor* decals = Ui().GetScreen<VMDecalsEditor>();
  auto* env = DependencyInjector::Resolve<EnvironmentManager>()
                  ->GetGarageEnvironment<CustomizationEnvironment>();
  ASSERT_TRUE(env && env->cameraMover && env->mainCamera);
  EXPECT_TRUE(decals->EnableSidesPanel());
  EXPECT_FALSE(decals->EnableEditingPanel());
  EXPECT_FALSE(decals->IsDeleteAllAvailable());
  Press("Buttons/02-Button-Side-Top");
  EXPECT_FALSE(decals->IsMirroringAvailable());
  EXPECT_EQ(env->cameraMover->gyroPolarMin, -1);
  EXPECT_FLOAT_EQ(env->cameraMover->gyroPolarMax, 7.9f);
  Press("Buttons/01-Button-Side-Left");
  EXPECT_TRUE(decals->IsMirroringAvailable());
  EXPECT_EQ(env->cameraMover->gyroPolarMin, 5);
  Press("Buttons/02-Button-Side-Top");
  Escape();
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  EXPECT_EQ(env->cameraMover->gyroPolarMin, 5);
  EXPECT_EQ(env->cameraMover->gyroPolarMax, 15);
}

// A decal dragged by the mouse moves as far whether the camera draws straight onto the screen or
// into the post-processing chain's smaller picture, which is stretched over the screen.
TEST_F(CustomizationScreensTest, ADraggedDecalMovesAsFarWhileTheCameraDrawsASmallerPicture) {
  VMDecalsEditor* decals = OpenDecals();
  ASSERT_TRUE(decals);
  Press("Buttons/03-Button-Side-Right");
  ASSERT_TRUE(OpenDecalPicker());
  Press("Element-0000");
  ASSERT_TRUE(decals->Context()->DecalEditingMode);
  const Ptr<wire::DecalLayer> layer = decals->Context()->CurrentSelectedDecal->DecalLayer;
  auto* env = DependencyInjector::Resolve<EnvironmentManager>()
                  ->GetGarageEnvironment<CustomizationEnvironment>();
  ASSERT_TRUE(env && env->mainCamera);
  Camera& camera = *env->mainCamera;
  const int screenWidth = RenderTexture::ScreenWidth(),
            screenHeight = RenderTexture::ScreenHeight();
  RenderTexture::SetScreen(0, 1280, 720);
  // The layer's move for a drag of the mouse over the car, from the middle of the screen.
  auto drag = [&] {
    const glm::ivec2 before{layer->X(), layer->Y()};
    const glm::vec2 from{640, 360}, to{740, 300};
    Frame({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
    for (int i = 1; i <= 4; ++i) Frame({Mouse(SDL_MOUSEMOTION, from + (to - from) * (i / 4.f))});
    Frame({Mouse(SDL_MOUSEBUTTONUP, to)});
    Frames(5);
    return glm::ivec2{layer->X(), layer->Y()} - before;
  };
  camera.targetTexture = nullptr;
  const glm::ivec2 onScreen = drag();
  camera.targetTexture = New<RenderTexture>(RenderTextureDescriptor{.width = 960, .height = 540});
  const glm::ivec2 smaller = drag();
  camera.targetTexture = nullptr;
  RenderTexture::SetScreen(0, screenWidth, screenHeight);
  ASSERT_GT(std::abs(onScreen.x), 20) << "the drag moves the decal";
  EXPECT_NEAR(smaller.x, onScreen.x, 2) << "smaller " << smaller.y << ", on screen " << onScreen.y;
  EXPECT_NEAR(smaller.y, onScreen.y, 2);
}

// The list's decal knows the library's decal and wears its picture, and the add button pressed
// again after the selection was left without a decal opens the selection again.
TEST_F(CustomizationScreensTest, ADecalsRowWearsItsIconAndTheAddButtonOpensTheSelectionAgain) {
  VMDecalsEditor* decals = OpenDecals();
  ASSERT_TRUE(decals);
  ASSERT_TRUE(OpenDecalPicker());
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<NewDecalSelectionController>() && decals->EnableSidesPanel() &&
           Ui().IsInputEnabled();
  }));
  ASSERT_TRUE(OpenDecalPicker()) << "the add button did nothing the second time";
  Press("Element-0000");
  ASSERT_NE(Appeared("EditActions"), nullptr);
  EXPECT_TRUE(decals->NewDecalEditing());
  Escape();
  ASSERT_TRUE(Until([&] { return !decals->Context()->DecalEditingMode && Ui().IsInputEnabled(); }));
  const std::vector<Ptr<ViewDataDecal>>& items = decals->CurrentSideDecals();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[1]->IsPlus());
  EXPECT_NE(items[0]->Decal, nullptr);
  // Without an icon of its own the row shows the decal's picture, never the plain emblem.
  SceneObject* icon = decals->list->FindDeep("Element-0000")->Find("Icon");
  EXPECT_NE(icon->GetComponent<UiPicture>()->Picture(), "sticker");
}

// A window that changes its size (or comes back) while a decal is placed finishes that decal as
// Back would: the views and the list are there again, and the decal stays on the car.
TEST_F(CustomizationScreensTest, AResizeWhileADecalIsPlacedFinishesItAsBackWould) {
  ASSERT_TRUE(OpenDecals());
  ASSERT_TRUE(OpenDecalPicker());
  Press("Element-0000");
  ASSERT_NE(Appeared("EditActions"), nullptr);
  VMDecalsEditor* decals = Ui().GetScreen<VMDecalsEditor>();
  ASSERT_TRUE(decals->Context()->DecalEditingMode);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnScreenSizeChanged.Fire();
  Frames(5);
  EXPECT_FALSE(decals->Context()->DecalEditingMode);
  EXPECT_NE(Appeared("Sides"), nullptr);
  EXPECT_FALSE(decals->EnableEditingPanel());
  EXPECT_TRUE(decals->IsDeleteAllAvailable());
  ASSERT_FALSE(decals->CurrentSideDecals().empty());
  EXPECT_FALSE(decals->CurrentSideDecals().front()->IsPlus());
  // Once the editing is over, the events find nothing to finish.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnResume.Fire();
  Frames(5);
  EXPECT_FALSE(decals->Context()->DecalEditingMode);
  EXPECT_TRUE(decals->Shown());
}

// While a decal is placed, the line of how to place it is a sentence the player reads whole:
// at the theme's smallest text size or above, not cut short.
TEST_F(CustomizationScreensTest, ThePlacingHintReadsWholeAtReadableSize) {
  ASSERT_TRUE(OpenDecals());
  ASSERT_TRUE(OpenDecalPicker());
  Press("Element-0000");
  SceneObject* hint = Appeared("EditActions/Hint/Label");
  ASSERT_NE(hint, nullptr);
  Frames(3);
  auto* text = hint->GetComponent<UiText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), Localize("labelDecalEditHint"));
  const text::TextMesh& mesh = text->Mesh();
  ASSERT_FALSE(mesh.glyphs.empty());
  EXPECT_FALSE(mesh.truncated);
  EXPECT_GE(mesh.font_size, 24.0f) << "shrunk to a speck";
}

// A decal the car wore when the styling began is no new decal while it is edited; one added now is.
TEST_F(CustomizationScreensTest, EditingADecalTheCarAlreadyWoreIsNoNewDecalEditing) {
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  const auto& keys = car->StockCar()->Thrift()->Customizations()->DecalIds();
  ASSERT_TRUE(keys && keys->Count() > 0);
  auto layer = New<wire::DecalLayer>();
  layer->SetId(1);
  layer->SetDecalId(settings->GetCarCustomizationAssetByKey((*keys)[0])->Id());
  layer->SetScale(500);
  layer->SetX(500);
  layer->SetY(200);
  auto decals = New<Map<wire::DecalView, Ptr<List<Ptr<wire::DecalLayer>>>>>();
  decals->Set(wire::DecalView::RIGHT, New<List<Ptr<wire::DecalLayer>>>(
                                          std::initializer_list<Ptr<wire::DecalLayer>>{layer}));
  auto look = New<wire::Customization>();
  look->SetDecals(decals);
  car->Thrift()->SetCustomization(look);
  VMDecalsEditor* editor = OpenDecals();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(Until([&] { return editor->Shown() && Ui().IsInputEnabled(); }));
  SceneObject* worn = TransformExtensions::FindRecursive(editor->GameObject(), "Element-0000");
  ASSERT_TRUE(worn && worn->ActiveInHierarchy());
  Click(worn);
  Frames(20);
  ASSERT_TRUE(editor->Context()->DecalEditingMode);
  EXPECT_FALSE(editor->NewDecalEditing());
  Escape();
  Frames(20);
  ASSERT_FALSE(editor->Context()->DecalEditingMode);
  NewDecalSelectionController* picker = OpenDecalPicker();
  ASSERT_TRUE(picker);
  Click(TransformExtensions::FindRecursive(picker->GameObject(), "Element-0000"));
  ASSERT_TRUE(Until([&] { return editor->Context()->DecalEditingMode; }));
  EXPECT_TRUE(editor->NewDecalEditing());
}

// The pack's panel holds its decals, row by row, with no wide empty field below the last.
TEST_F(CustomizationScreensTest, TheNewDecalPanelHoldsItsPacksDecalsWithoutAnEmptyField) {
  ASSERT_TRUE(OpenDecals());
  NewDecalSelectionController* picker = OpenDecalPicker();
  ASSERT_TRUE(picker);
  Frames(5);
  Ui().Canvas()->Rebuild();
  SceneObject* plate = picker->decalList->Parent();
  const ui::Rect panel = plate->GetComponent<UiRect>()->WorldRect();
  float lastRow = panel.y0;
  int decals = 0;
  for (const auto& child : picker->decalList->Children()) {
    if (!child->ActiveSelf()) continue;
    ++decals;
    lastRow = std::max(lastRow, child->GetComponent<UiRect>()->WorldRect().y1);
  }
  ASSERT_GT(decals, 0);
  EXPECT_LE(panel.y1 - lastRow, 60) << decals << " decals in a panel " << panel.Height() << " high";
}

// A decal the player may not buy yet is no choice: the ticker says whether the achievement
// level or something else holds it back, and the selection stays open.
TEST_F(CustomizationScreensTest, ALockedDecalIsRefusedWithItsReasonAndTheSelectionStaysOpen) {
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  std::vector<Ptr<DecalPackDesc>> packs =
      DependencyInjector::Resolve<DecalLibrary>()->GetDecalPacks(*settings->Profile(), *car);
  ASSERT_FALSE(packs.empty());
  ASSERT_GE(packs.front()->info.size(), 2u);
  const int32_t byLevel = packs.front()->info[0].id, other = packs.front()->info[1].id;
  // Every car's rims and decals, the first two decals of the first pack to be unlocked first.
  auto assets = New<Map<int32_t, Ptr<wire::CustomizationAsset>>>();
  for (const Ptr<Cars::Car>& stock : settings->Cars()->All()) {
    const Ptr<wire::Customizations>& catalogue =
        stock ? stock->Thrift()->Customizations() : nullptr;
    if (!catalogue) continue;
    for (const auto& keys : {catalogue->DecalIds(), catalogue->RimIds()}) {
      for (int32_t key : keys ? *keys : List<int32_t>()) {
        Ptr<wire::CustomizationAsset> asset = settings->GetCarCustomizationAssetByKey(key);
        if (!asset) continue;
        if (asset->Id() == byLevel || asset->Id() == other) asset->SetBuyingUnlockable(true);
        assets->Set(key, asset);
      }
    }
  }
  settings->UpdateCarCustomizationAssetsList(assets);
  auto level = New<wire::AchievementLevel>();
  level->SetLevel(6);
  level->SetVersion(settings->Profile()->Thrift()->AchievementLevelVersion());
  auto decals = New<Set<int32_t>>();
  decals->Add(byLevel);
  level->SetUnlockDecals(decals);
  auto config = wire::Clone(settings->Config()->GetThriftData());
  config->SetAchievementLevels(New<List<Ptr<wire::AchievementLevel>>>());
  config->AchievementLevels()->Add(level);
  settings->Config()->Update(config);
  settings->Profile()->Thrift()->SetAchievementLevel(1);

  ASSERT_TRUE(OpenDecals());
  NewDecalSelectionController* picker = OpenDecalPicker();
  ASSERT_TRUE(picker);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const std::pair<const char*, std::string> cases[] = {
      {"Element-0000", LocalizationExtensions::Localize("errorLabelItemLockedByAchievement", "6")},
      {"Element-0001", Localize("errorLabelItemLockedUnknownReason")}};
  for (const auto& [element, said] : cases) {
    SCOPED_TRACE(element);
    SceneObject* decal = TransformExtensions::FindRecursive(picker->GameObject(), element);
    ASSERT_TRUE(decal);
    EXPECT_TRUE(decal->Find("Lock")->ActiveSelf());
    Click(decal);
    Frames(10);
    auto told = [&](const TickerData& t) { return t.Message == said; };
    EXPECT_TRUE((tickers->Displayer() && told(tickers->Displayer()->CurrentTicker())) ||
                std::any_of(tickers->Queue().begin(), tickers->Queue().end(), told))
        << said;
    EXPECT_EQ(Ui().GetScreen<NewDecalSelectionController>(), picker);
    ASSERT_TRUE(Until([&] {
      Ticker* ticker = Ui().GetTicker();
      return !ticker || !ticker->GameObject()->ActiveSelf();
    }));
  }
}

// A view holds at most nine decals: with eight the add button is the list's last item, with
// nine it is gone.
TEST_F(CustomizationScreensTest, TheAddButtonEndsAViewsListUntilItHoldsNineDecals) {
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  const auto& keys = car->StockCar()->Thrift()->Customizations()->DecalIds();
  ASSERT_TRUE(keys && keys->Count() > 0);
  const int32_t decal = settings->GetCarCustomizationAssetByKey((*keys)[0])->Id();
  for (int count : {8, 9}) {
    SCOPED_TRACE(count);
    auto layers = New<List<Ptr<wire::DecalLayer>>>();
    for (int i = 0; i < count; ++i) {
      auto layer = New<wire::DecalLayer>();
      layer->SetId(i + 1);
      layer->SetDecalId(decal);
      layer->SetScale(300);
      layer->SetX(100 * i + 100);
      layer->SetY(200);
      layers->Add(layer);
    }
    auto views = New<Map<wire::DecalView, Ptr<List<Ptr<wire::DecalLayer>>>>>();
    views->Set(wire::DecalView::RIGHT, layers);
    auto look = New<wire::Customization>();
    look->SetDecals(views);
    car->Thrift()->SetCustomization(look);
    OpenCustomization();
    Press("Button-03-Decals");
    VMDecalsEditor* editor = ShownScreen<VMDecalsEditor>();
    ASSERT_NE(editor, nullptr);
    const auto& items = editor->CurrentSideDecals();
    ASSERT_EQ(items.size(), 9u);  // eight decals and the add button, or nine decals
    EXPECT_EQ(items.back()->IsPlus(), count < 9);
    EXPECT_EQ(
        TransformExtensions::FindRecursive(editor->GameObject(), "Button-AddDecal") != nullptr,
        count < 9);
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMDecalsEditor>() && Ui().IsInputEnabled(); }));
    Escape();
    ASSERT_TRUE(Until([&] {
      return !Ui().GetScreen<VMCustomizationMain>() && Ui().CurrentSceneName() != "Customization" &&
             Ui().IsInputEnabled();
    }));
  }
}

TEST_F(CustomizationScreensTest, ThePadEditorPlacesTheSameDecalAndItsDoneFinishesIt) {
  DependencyInjector::ReplaceComponent<SystemTools>(New<PadPlugged>());
  VMDecalsEditor* decals = OpenDecals();
  ASSERT_TRUE(decals);
  Press("Buttons/03-Button-Side-Right");
  ASSERT_TRUE(OpenDecalPicker());
  Frames(20);
  // The picker was opened by a click: the pad's first press shows the ring, the next one acts.
  Return();
  EXPECT_FALSE(decals->Context()->DecalEditingMode);
  Return();
  ASSERT_TRUE(decals->Context()->DecalEditingMode);
  const Ptr<ViewDataDecal> edited = decals->Context()->CurrentSelectedDecal;
  ASSERT_NE(edited, nullptr);
  const Ptr<wire::DecalLayer> layer = edited->DecalLayer;

  auto openPad = [&] {
    Press("PadHint/Button-PadEditor");
    return ShownScreen<VMGamepadDecalEditor>();
  };
  VMGamepadDecalEditor* pad = openPad();
  ASSERT_NE(pad, nullptr);
  // One editor: the decals mode's own, now on the pad's context with the same view and layer.
  EXPECT_EQ(pad->EditorContext()->CurrentSelectedDecal, edited);
  EXPECT_EQ(pad->EditorContext()->CurrentSelectedCarSide, "RIGHT");
  EXPECT_FALSE(decals->editingPanel->ActiveInHierarchy());
  EXPECT_EQ(decals->decalEditor->GameObject()->Parent(), pad->GameObject());
  EXPECT_TRUE(decals->decalEditor->Binded());
  const bool flipped = layer->Flipped();
  Press("Band/Buttons/02-Button-Flip");
  EXPECT_NE(layer->Flipped(), flipped);
  const int32_t x = layer->X();
  Tap(SDL_SCANCODE_KP_6, SDLK_KP_6);
  Frames(5);
  EXPECT_GT(layer->X(), x) << "the numpad moves the decal under the pad's editor";

  // Back leaves the pad's editor with the decal still edited and the tools shown again.
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMGamepadDecalEditor>(); }));
  Frames(5);
  EXPECT_TRUE(decals->Context()->DecalEditingMode);
  EXPECT_TRUE(decals->editingPanel->ActiveInHierarchy());
  EXPECT_EQ(decals->decalEditor->GameObject()->Parent(), decals->GameObject());
  EXPECT_TRUE(decals->decalEditor->Binded());
  EXPECT_TRUE(decals->decalEditor->GameObject()->ActiveInHierarchy());

  // Done on the pad finishes the decal: the views come back, the decal stays on the car.
  pad = openPad();
  ASSERT_NE(pad, nullptr);
  Press("Band/Buttons/04-Button-Done");
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMGamepadDecalEditor>(); }));
  ASSERT_NE(Appeared("Sides"), nullptr);
  EXPECT_FALSE(decals->Context()->DecalEditingMode);
  EXPECT_FALSE(decals->editingPanel->ActiveInHierarchy());
  ASSERT_EQ(decals->CurrentSideDecals().size(), 2u);
  EXPECT_EQ(decals->CurrentSideDecals()[0]->DecalLayer, layer);
  EXPECT_NE(layer->Flipped(), flipped);
}

TEST_F(CustomizationScreensTest, TheMakersRimPackOpensOnceThePlayerHasLikedItsPage) {
  auto links = New<Links>();
  DependencyInjector::ReplaceComponent<SystemTools>(links);
  CrossSessionData& data = *DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
  data.SetTECRimsUnlocked(false);
  data.SetTECRimsUnlockTickerShown(false);
  OpenCustomization();
  Press(UITest::CustomizationMainButtonRims);
  ASSERT_TRUE(ShownScreen<RimPacksScreen>());
  RimPacksScreen* packs = Ui().GetScreen<RimPacksScreen>();

  // Locked: the pack asks for a like; Later leaves it locked and the packs stay.
  for (bool like : {false, true}) {
    SCOPED_TRACE(like ? "liked" : "later");
    Press("Button-Pack3");
    GameEventsPopupScreen* popup = ShownScreen<GameEventsPopupScreen>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Ui().GetScreen<VMRims>(), nullptr);
    Click(like ? popup->rightButton->GameObject() : popup->leftButtonGO.get());
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<GameEventsPopupScreen>(); }));
    EXPECT_EQ(data.TECRimsUnlocked(), like);
    EXPECT_EQ(links->opened.size(), like ? 1u : 0u);
  }
  EXPECT_EQ(links->opened.front(), packs->tecPageUrl);

  // Back from the page: the ticker says it, once (its flag keeps it from coming again).
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  auto said = [&] {
    auto tecna = [](const TickerData& t) {
      return t.Message.find("Tecna rims are yours") != std::string::npos;
    };
    if (tickers->Displayer() && tecna(tickers->Displayer()->CurrentTicker())) return true;
    return std::any_of(tickers->Queue().begin(), tickers->Queue().end(), tecna);
  };
  packs->OnApplicationPause(true);
  EXPECT_FALSE(said());
  packs->OnApplicationPause(false);
  EXPECT_TRUE(said());
  EXPECT_TRUE(data.TECRimsUnlockTickerShown());

  // Unlocked: the pack opens its rims.
  Press("Button-Pack3");
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<VMRims>() != nullptr; }));
  EXPECT_EQ(Ui().GetScreen<VMRims>()->Brand, RimsBrand::TEC);
  EXPECT_EQ(Ui().GetScreen<GameEventsPopupScreen>(), nullptr);
}

// A rim of the configuration's new rims wears its new mark until the player chooses it: the
// chosen rim is the one row marked as fitted, it is seen for good, and the other new rim keeps
// its mark.
TEST_F(CustomizationScreensTest, AChosenNewRimLosesItsNewMarkAndIsSeen) {
  OpenCustomization();
  Press(UITest::CustomizationMainButtonRims);
  ASSERT_TRUE(ShownScreen<RimPacksScreen>());
  Press("Button-Pack2");
  VMRims* rims = ShownScreen<VMRims>(10);
  ASSERT_NE(rims, nullptr);
  ASSERT_GE(rims->Context()->RimsList.Count(), 3);
  auto id = [&](int i) { return rims->Context()->RimsList[i]->CustomRimsId(); };
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Config()->GetThriftData()->SetNewRims(New<List<int32_t>>(std::vector{id(1), id(2)}));
  rims->Initialize();
  Frames(5);
  auto row = [&](int i) { return rims->list->Find(Format("Element-{0:0000}", i)); };
  auto marked = [&](int i, const char* mark) { return row(i)->Find(mark)->ActiveSelf(); };
  ASSERT_TRUE(marked(1, "New"));
  ASSERT_TRUE(marked(2, "New"));
  EXPECT_FALSE(marked(0, "New"));
  Click(row(2));
  Frames(20);
  EXPECT_FALSE(marked(2, "New"));
  EXPECT_TRUE(marked(1, "New"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(marked(i, "Mark"), i == 2) << "row " << i;
    EXPECT_EQ(rims->Context()->RimsList[i]->Selected(), i == 2) << "row " << i;
  }
  const auto& seen = settings->Profile()->CrossSessionData->SeenNewRims();
  EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.end()), std::vector<int32_t>{id(2)});
  EXPECT_EQ(DependencyInjector::Resolve<CustomizationManager>()->GetCurrentRimsId(), id(2));
}

// The rims list draws its rims' pictures a few a frame, so that a long pack does not hold the
// frame that fills it; each row keeps the plain wheel until its own picture is drawn.
TEST_F(CustomizationScreensTest, TheRimsListDrawsItsRimPicturesAFewAFrame) {
  OpenCustomization();
  Press(UITest::CustomizationMainButtonRims);
  ASSERT_TRUE(ShownScreen<RimPacksScreen>());
  Press("Button-Pack2");
  VMRims* rims = nullptr;
  ASSERT_TRUE(Until([&] {
    rims = Ui().GetScreen<VMRims>();
    return rims && rims->Shown() && rims->list && rims->list->Find("Element-0000");
  }));
  // Rows of an earlier filling are left out.
  std::set<const SceneObject*> before;
  auto drawn = [&] {
    size_t rows = 0, pictured = 0;
    for (const Ptr<SceneObject>& row : rims->list->Children()) {
      if (before.contains(row.get())) continue;
      SceneObject* icon = row->IsDestroyed() ? nullptr : row->Find("Icon");
      auto* picture = icon ? icon->GetComponent<UiPicture>() : nullptr;
      if (!picture) continue;
      ++rows;
      if (picture->Picture().find("rim:") != std::string::npos) ++pictured;
    }
    return std::pair{rows, pictured};
  };
  ASSERT_TRUE(Until([&] { return drawn().second == drawn().first; }));
  // The list filled a second time by the same screen.
  for (const Ptr<SceneObject>& row : rims->list->Children()) before.insert(row.get());
  rims->Initialize();
  // The rows of the earlier filling are gone, not kept under the new ones.
  for (const SceneObject* old : before) EXPECT_TRUE(old->IsDestroyed());
  const auto [rows, first] = drawn();
  ASSERT_GT(rows, VMRims::kThumbnailsPerFrame * 2);
  EXPECT_LE(first, VMRims::kThumbnailsPerFrame);
  Frames(1);
  EXPECT_LE(drawn().second, VMRims::kThumbnailsPerFrame * 2);
  EXPECT_TRUE(Until([&] { return drawn().second == rows; }));
}

// The rims of a pack by mouse: a rim fitted, its tyre profile switched and back, all reset to
// stock; the profile button stands above the footer, higher in the maker's pack.
TEST_F(CustomizationScreensTest, TheRimsButtonsFitSwitchAndResetAndTheProfileButtonStandsAbove) {
  CrossSessionData& data = *DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
  data.SetTECRimsUnlocked(true);
  data.SetTECRimsUnlockTickerShown(true);
  auto manager = DependencyInjector::Resolve<CustomizationManager>();
  OpenCustomization();
  Press(UITest::CustomizationMainButtonRims);
  auto rimsShown = [&] { return ShownScreen<VMRims>(10); };
  // Above the footer's top by the button's lower and upper edges; once it is shown, where it
  // is drawn too.
  auto expectStandsAbove = [](VMRims& rims, float lower, float upper) {
    SceneObject* button = rims.profileButton.get();
    ASSERT_TRUE(button);
    auto* rect = button->GetComponent<UiRect>();
    auto* footer = button->Parent()->GetComponent<UiRect>();
    ASSERT_TRUE(rect && footer);
    EXPECT_EQ(rect->Pos().y, -lower);
    EXPECT_EQ(rect->Size().y, upper - lower);
    if (!button->ActiveInHierarchy()) return;
    const float scale = footer->WorldRect().Height() / footer->LocalRect().Height();
    EXPECT_NEAR((footer->WorldRect().y0 - rect->WorldRect().y1) / scale, lower, 0.5);
    EXPECT_NEAR((footer->WorldRect().y0 - rect->WorldRect().y0) / scale, upper, 0.5);
    EXPECT_LE(rect->WorldRect().x1, footer->WorldRect().x1 + 0.5f);
  };

  Press("Button-Pack3");
  VMRims* rims = rimsShown();
  ASSERT_TRUE(rims);
  EXPECT_EQ(rims->Brand, RimsBrand::TEC);
  manager->DoCustomRims(std::nullopt, std::nullopt, false);
  expectStandsAbove(*rims, 85, 185);
  Escape();
  ASSERT_TRUE(ShownScreen<RimPacksScreen>());

  Press("Button-Pack1");
  rims = rimsShown();
  ASSERT_TRUE(rims);
  EXPECT_EQ(rims->Brand, RimsBrand::None);
  expectStandsAbove(*rims, 25, 125);
  ClickFirstRim(*rims);
  ASSERT_TRUE(manager->GetCurrentRimsId().has_value());
  EXPECT_TRUE(rims->resetStockButton->ActiveSelf());
  if (rims->profileButton->ActiveSelf()) {
    expectStandsAbove(*rims, 25, 125);
    // Once a click: bound in the layout only, it switches the profile once.
    const bool low = manager->IsCurrentRimProfileLow();
    Press("Footer/Button-Profile");
    EXPECT_NE(manager->IsCurrentRimProfileLow(), low);
    Press("Footer/Button-Profile");
    EXPECT_EQ(manager->IsCurrentRimProfileLow(), low);
  }
  Press("Footer/Button-ResetStock");
  EXPECT_FALSE(manager->GetCurrentRimsId().has_value());
  EXPECT_FALSE(manager->IsCurrentRimProfileLow());
  EXPECT_FALSE(rims->resetStockButton->ActiveSelf());
  EXPECT_FALSE(rims->profileButton->ActiveSelf());
}

// A rim fitted without a colour of its own wears its bare alloy: the colour picker starts from
// that bright grey, not from the black of the rim's dark centre.
TEST_F(CustomizationScreensTest, ThePickerOfAnUncolouredRimStartsFromItsAlloy) {
  auto manager = DependencyInjector::Resolve<CustomizationManager>();
  OpenCustomization();
  Press(UITest::CustomizationMainButtonRims);
  Press("Button-Pack1");
  VMRims* rims = ShownScreen<VMRims>(10);
  ASSERT_NE(rims, nullptr);
  ClickFirstRim(*rims);
  ASSERT_TRUE(manager->GetCurrentRimsId().has_value());
  ASSERT_FALSE(manager->GetCurrentRimsColor().has_value());
  ASSERT_NE(rims->colorPicker.get(), nullptr);
  ASSERT_TRUE(rims->colorPicker->GameObject()->ActiveInHierarchy());
  const glm::vec4 c = rims->colorPicker->Color();
  EXPECT_GT(std::max({c.r, c.g, c.b}), 0.4f) << c.r << " " << c.g << " " << c.b;
}

// The rims by keys: Return on the rims tile opens the packs, on the first pack its rims, on the
// first rim fits it; the arrows reach the factory rims, whose Return takes it off again.
TEST_F(CustomizationScreensTest, ByKeysARimIsFittedAndTakenOffAgain) {
  auto manager = DependencyInjector::Resolve<CustomizationManager>();
  OpenCustomization();
  Ui().InputModule()->SetSelected(UITest::FindUIElement(UITest::CustomizationMainButtonRims));
  // The hub was opened by a click: the first Return shows the ring on the rims tile.
  Return();
  EXPECT_EQ(Ui().GetScreen<RimPacksScreen>(), nullptr);
  Return();
  ASSERT_TRUE(ShownScreen<RimPacksScreen>());
  Frames(10);
  Return();
  VMRims* rims = ShownScreen<VMRims>(10);
  ASSERT_NE(rims, nullptr);
  EXPECT_EQ(rims->Brand, RimsBrand::None);
  // Opened by Return with none of its rims on the car, the list gives the keys its first rim.
  ASSERT_EQ(Ui().InputModule()->Selected(), rims->list->Children().front().get());
  Return();
  ASSERT_TRUE(manager->GetCurrentRimsId().has_value());
  ASSERT_TRUE(rims->resetStockButton->ActiveSelf());
  for (int i = 0; i < 12 && Ui().InputModule()->Selected() != rims->resetStockButton.get(); ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(5);
    if (Ui().InputModule()->Selected() == rims->resetStockButton.get()) break;
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(5);
  }
  ASSERT_EQ(Ui().InputModule()->Selected(), rims->resetStockButton.get());
  Return();
  EXPECT_FALSE(manager->GetCurrentRimsId().has_value());
}

// The developer console, and with it its paint switch, is built in development builds only.
#if STREVO_DEVELOPMENT
// The developer console's paint updates paint the styled car again every frame while they are on.
TEST_F(CustomizationScreensTest, TheConsolesPaintUpdatesRepaintTheStyledCarEveryFrameWhileOn) {
  Options::SetDeveloperConsoleEnabled(true);
  OpenCustomization();
  auto* environment = DependencyInjector::Resolve<EnvironmentManager>()
                          ->GetGarageEnvironment<CustomizationEnvironment>();
  ASSERT_NE(environment, nullptr);
  CarGarageCustomization* car = environment->CurrentCarCustomization();
  ASSERT_NE(car, nullptr);
  auto* applier =
      dynamic_cast<CarCustomizationApplierEditableDebug*>(car->CustomizationApplierEditable.get());
  ASSERT_NE(applier, nullptr);
  ASSERT_TRUE(applier->appliedCustomizationData);
  Tap(SDL_SCANCODE_F2, SDLK_F2);
  ASSERT_TRUE(Until([] { return DeveloperConsole::Current() != nullptr; }));
  DeveloperConsole* console = DeveloperConsole::Current();
  Frames(10);
  Click(console->showButton.get());
  Frames(20);
  SceneObject* paint = console->GameObject()->Find("Panel/Commands/Button-Paint");
  ASSERT_NE(paint, nullptr);
  // Each paint keeps a fresh copy of its data; the copies looked at are held, so that a new one
  // can never take a freed one's address and pass for it.
  const Ptr<CarCustomizationData> before = applier->appliedCustomizationData;
  Frames(3);
  EXPECT_EQ(applier->appliedCustomizationData, before) << "painted again while off";
  Click(paint);
  Frames(3);
  EXPECT_EQ(console->LastAction(), "Paint updating");
  const Ptr<CarCustomizationData> during = applier->appliedCustomizationData;
  EXPECT_NE(during, before);
  Frame();
  EXPECT_NE(applier->appliedCustomizationData, during);
  Frames(20);
  Click(paint);
  Frames(2);
  EXPECT_EQ(console->LastAction(), "Paint updating stopped");
  const Ptr<CarCustomizationData> after = applier->appliedCustomizationData;
  Frames(3);
  EXPECT_EQ(applier->appliedCustomizationData, after);
}
#endif

}  // namespace

namespace {

TEST_F(CustomizationScreensTest, TheUnderglowsRemoveButtonWorksOnlyWhileThereIsOneToRemove) {
  OpenCustomization();
  Press("Button-02-CustomPaint");
  ASSERT_TRUE(ShownScreen<VMCustomPaint>());
  Frames(10);
  auto* paint = Ui().GetScreen<VMCustomPaint>();
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  ASSERT_FALSE(session->GetUnderglowOnStart());
  auto* remove = paint->deleteUnderglowButton->GetComponent<UiButton>();
  ASSERT_NE(remove, nullptr);
  // The car has no underglow: the screen opens on it with nothing to remove.
  EXPECT_TRUE(remove->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(remove->interactable);
  auto* look = remove->GameObject()->GetComponent<UiStyled>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->State(), "disabled");
  // With an underglow chosen it removes it, and then looks off again.
  auto glow = New<wire::Underglow>();
  glow->SetColor(0x00ff00);
  session->DoUnderglow(glow);
  paint->SelectUnderglow();
  EXPECT_TRUE(remove->interactable);
  EXPECT_NE(look->State(), "disabled");
  Click(remove->GameObject());
  Frames(10);
  EXPECT_FALSE(session->GetCurrentUnderglow());
  EXPECT_FALSE(remove->interactable);
  EXPECT_EQ(look->State(), "disabled");
}

}  // namespace

namespace {

// A car priced for underglow opens the custom paint on it; the part list's buttons switch to
// the window tint, without the finishes, and to the whole car, with them.
TEST_F(CustomizationScreensTest, TheCustomPaintOpensOnTheUnderglowAndItsListSwitchesTheMode) {
  OpenCustomization();
  Press("Button-02-CustomPaint");
  ASSERT_TRUE(ShownScreen<VMCustomPaint>());
  Frames(10);
  auto* paint = Ui().GetScreen<VMCustomPaint>();
  ASSERT_TRUE(paint->UnderglowAvailable());
  EXPECT_TRUE(paint->UnderglowDeletePanel());
  EXPECT_EQ(paint->CurrentSelectedDetail(), "UNDERGLOW");
  EXPECT_FALSE(paint->materialPanel->ActiveSelf());
  ASSERT_TRUE(paint->TintsAvailable());
  Press("Button-10-Tint");
  EXPECT_TRUE(paint->TintsSelected());
  EXPECT_EQ(paint->CurrentSelectedDetail(), "TINT");
  EXPECT_FALSE(paint->materialPanel->ActiveSelf());
  EXPECT_FALSE(paint->underglowPanel->ActiveSelf());
  Press("Button-01-All");
  EXPECT_TRUE(paint->MaterialPanelOn());
  EXPECT_EQ(paint->CurrentSelectedDetail(), "ALL");
  EXPECT_TRUE(paint->materialPanel->ActiveSelf());
}

// The generated body wears its hood, doors, roof, trunk, bumpers and mirrors as panels of their
// own paint within one model: the custom paint offers each panel the car shows, its button in
// the part list, and not only the whole car and the kit's spoiler.
TEST_F(CustomizationScreensTest, TheCustomPaintOffersEveryPanelTheBodyShows) {
  OpenCustomization();
  Press("Button-02-CustomPaint");
  ASSERT_TRUE(ShownScreen<VMCustomPaint>());
  Frames(10);
  auto* paint = Ui().GetScreen<VMCustomPaint>();
  CarGeometry* geometry = paint->CurrentCar()->Geometry.get();
  ASSERT_NE(geometry, nullptr);
  const struct {
    wire::CarPart part;
    const char* button;
  } panels[] = {{wire::CarPart::DOORS, "Button-02-Doors"},
                {wire::CarPart::HOOD, "Button-03-Hood"},
                {wire::CarPart::FRONT_BUMPER, "Button-04-FrontBumper"},
                {wire::CarPart::REAR_BUMPER, "Button-05-RearBumper"},
                {wire::CarPart::TRUNK, "Button-07-Trunk"},
                {wire::CarPart::MIRRORS, "Button-08-Mirrors"},
                {wire::CarPart::TOP, "Button-09-Roof"}};
  for (const auto& panel : panels) {
    ASSERT_NE(geometry->GetPartMaterial(panel.part), nullptr) << panel.button;
    EXPECT_TRUE(geometry->IsPaintablePart(panel.part)) << panel.button;
    SceneObject* button = paint->GameObject()->FindDeep(panel.button);
    ASSERT_NE(button, nullptr) << panel.button;
    EXPECT_TRUE(button->ActiveInHierarchy()) << panel.button << " is not offered";
  }
}

// By keys, Right from each button of the part list goes on to the picker's hue, and a press of
// Right there moves the hue and repaints the car: the car view's button no longer takes the
// keys past the colour.
TEST_F(CustomizationScreensTest, ByKeysRightFromThePartListGoesToTheColour) {
  OpenCustomization();
  Press("Button-02-CustomPaint");
  auto* paint = ShownScreen<VMCustomPaint>(10);
  ASSERT_NE(paint, nullptr);
  SceneObject* hue = paint->colorPicker->brightnessSlider->sliderHue->GameObject();
  CanvasInputModule* input = Ui().InputModule();
  for (const Ptr<SceneObject>& button : paint->details->Children()) {
    if (!button->ActiveSelf()) continue;
    input->SetSelected(button.get());
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    SceneObject* at = input->Selected();
    EXPECT_EQ(at, hue) << "Right from " << button->Name() << " went to "
                       << (at ? at->Path() : "nothing");
  }
  Press("Button-01-All");
  input->SetSelected(paint->details->Find("Button-01-All"));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  ASSERT_EQ(input->Selected(), hue);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  const int before = session->ActionsCount();
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  EXPECT_EQ(session->ActionsCount(), before + 1) << "the hue moved by keys paints the car";
}

// The current car wears this packed colour on its hood, in gloss.
void WearOnTheHood(int32_t color) {
  auto hood = New<wire::CarPartInfo>();
  hood->SetColor(color);
  hood->SetFinishType(wire::PaintFinishType::GLOSS);
  auto parts = New<Map<wire::CarPart, Ptr<wire::CarPartInfo>>>();
  parts->Set(wire::CarPart::HOOD, hood);
  auto look = New<wire::Customization>();
  look->SetParts(parts);
  DependencyInjector::Resolve<Settings>()
      ->Profile()
      ->PlayerCars->CurrentCar()
      ->Thrift()
      ->SetCustomization(look);
}

// A part painted one colour by the keys and then back to the colour it wears leaves nothing in
// the cart: the look the car keeps is the one it had, so there is nothing to pay for.
TEST_F(CustomizationScreensTest, PaintedByKeysAndBackToTheWornColourThePartCostsNothing) {
  WearOnTheHood(BaseTypesExtensions::ColorToInt(glm::vec4{0.2f, 0.4f, 0.8f, 1}));
  VMCustomPaint* paint = PaintTheHood();
  ASSERT_NE(paint, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  input->SetSelected(paint->details->Find("Button-03-Hood"));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  ASSERT_EQ(input->Selected(), paint->colorPicker->brightnessSlider->sliderHue->GameObject());
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  ASSERT_EQ(session->ActionsCount(), 0);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  ASSERT_EQ(session->ActionsCount(), 1) << "another hue paints the hood, for its price";
  EXPECT_GT(session->GetTotalActionsPrice(false)->PremiumAmount() +
                session->GetTotalActionsPrice(false)->Amount(),
            0);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(5);
  EXPECT_EQ(session->ActionsCount(), 0) << "back to the worn colour, the cart is empty";
  EXPECT_FALSE(session->HaveActions());
}

// A click where the hue's knob stands keeps the colour the part wears: the picker shows that
// colour, and a press on its knob, as on the knob of any slider, moves nothing. A drag from it
// that comes back to where it was pressed comes back to the worn colour too.
TEST_F(CustomizationScreensTest, AClickOnTheHueKnobOfTheWornColourCostsNothing) {
  // Brown: its hue, saturation and brightness do not give back its whole steps when they are
  // turned into a colour and packed again, so the picker must give back the colour it was set to.
  const int32_t worn = 0x040D32;
  WearOnTheHood(worn);
  VMCustomPaint* paint = PaintTheHood();
  ASSERT_NE(paint, nullptr);
  Frames(3);
  ColorPicker* picker = paint->colorPicker.get();
  ASSERT_EQ(BaseTypesExtensions::ColorToInt(picker->Color()), worn) << "the picker shows the worn";
  SceneObject* knob = picker->brightnessSlider->sliderHue->GameObject()->Find("Knob");
  ASSERT_NE(knob, nullptr);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  ASSERT_EQ(session->ActionsCount(), 0);

  Click(knob);
  Frames(3);
  EXPECT_EQ(BaseTypesExtensions::ColorToInt(picker->Color()), worn) << "a click on the knob";
  EXPECT_EQ(session->ActionsCount(), 0) << "a click on the worn colour's knob charges nothing";

  // Dragged away, the hood is painted another colour; dragged back to the press, it is the
  // worn one again and the cart is empty.
  const glm::vec2 at = CentreOf(knob);
  Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(60, 0))});
  Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(80, 0))});
  Frames(2);
  EXPECT_NE(BaseTypesExtensions::ColorToInt(picker->Color()), worn) << "dragged away";
  EXPECT_EQ(session->ActionsCount(), 1) << "another hue paints the hood, for its price";
  Frame({Mouse(SDL_MOUSEMOTION, at)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
  Frames(3);
  EXPECT_EQ(BaseTypesExtensions::ColorToInt(picker->Color()), worn) << "dragged back";
  EXPECT_EQ(session->ActionsCount(), 0) << "dragged back to the worn colour, the cart is empty";

  // A click elsewhere on the track still picks the hue under the pointer.
  SceneObject* hue = picker->brightnessSlider->sliderHue->GameObject();
  const ui::Rect track = hue->GetComponent<UiRect>()->WorldRect();
  const glm::vec2 far{(track.x0 + track.Width() * 0.75f) * Ui().Canvas()->Scale(),
                      CentreOf(knob).y};
  Frame({Mouse(SDL_MOUSEMOTION, far), Mouse(SDL_MOUSEBUTTONDOWN, far)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, far)});
  Frames(3);
  EXPECT_NEAR(picker->brightnessSlider->sliderHue->Normalized(), 0.75f, 0.01f);
  EXPECT_EQ(session->ActionsCount(), 1) << "a click away from the knob paints the hood";
}

// A part in its factory paint keeps it when each slider's knob is dragged to the track's far
// end and back to where it was pressed: the colour is the factory one again, so the cart stays
// empty and the part wears the factory paint, as it did, rather than a plain coat of its colour.
TEST_F(CustomizationScreensTest, EachKnobDraggedEndToEndAndBackLeavesTheFactoryPaintUncharged) {
  VMCustomPaint* paint = PaintTheHood();
  ASSERT_NE(paint, nullptr);
  Frames(3);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  ASSERT_FALSE(session->DataOnStart()->GetCustomPaintInfo(wire::CarPart::HOOD))
      << "the hood wears the factory paint";
  ColorPickerSlider* sliders = paint->colorPicker->brightnessSlider.get();
  const float scale = Ui().Canvas()->Scale();
  for (UiSlider* slider : {sliders->sliderHue.get(), sliders->sliderSaturation.get(),
                           sliders->sliderBrightness.get()}) {
    SCOPED_TRACE(slider->GameObject()->Name());
    const ui::Rect track = slider->GameObject()->GetComponent<UiRect>()->WorldRect();
    const glm::vec2 at = CentreOf(slider->GameObject()->Find("Knob"));
    // To the end farther from the knob, past it, and back to the press.
    const bool toLeft = at.x - track.x0 * scale > track.x1 * scale - at.x;
    const glm::vec2 end{(toLeft ? track.x0 - 20 : track.x1 + 20) * scale, at.y};
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    Frame({Mouse(SDL_MOUSEMOTION, (at + end) * 0.5f)});
    Frame({Mouse(SDL_MOUSEMOTION, end)});
    Frames(2);
    EXPECT_EQ(session->ActionsCount(), 1) << "at the far end the hood is another colour";
    Frame({Mouse(SDL_MOUSEMOTION, (at + end) * 0.5f)});
    Frame({Mouse(SDL_MOUSEMOTION, at)});
    Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
    Frames(3);
    EXPECT_EQ(session->ActionsCount(), 0) << "back where it was pressed, the factory paint";
    EXPECT_FALSE(session->DataCurrent->GetCustomPaintInfo(wire::CarPart::HOOD))
        << "the hood wears its factory paint again, not a coat of its colour";
  }
}

// The custom paint's list of parts holds every part whole, and the ring the keys put round any
// of them, the first and the last too, stands whole with its glow inside the list's cut.
TEST_F(CustomizationScreensTest, TheCustomPaintsListHoldsTheRingRoundEveryPartWhole) {
  OpenCustomization();
  SceneObject* tile = UITest::FindUIElement("Button-02-CustomPaint");
  ASSERT_NE(tile, nullptr);
  Click(tile);
  auto* paint = ShownScreen<VMCustomPaint>(10);
  ASSERT_NE(paint, nullptr);
  Frames(5);
  SceneObject* grid = paint->details.get();
  UiRect* list = grid && grid->Parent() ? grid->Parent()->GetComponent<UiRect>() : nullptr;
  ASSERT_TRUE(list && grid);
  int parts = 0;
  for (const auto& child : grid->Children()) {
    if (!child->ActiveSelf()) continue;
    ++parts;
    Ui().InputModule()->SetSelected(child.get());
    Frames(3);
    Ui().Canvas()->Rebuild();
    const ui::Rect cut = list->ClipWorldRect();
    auto* plate = child->GetComponent<UiPlate>();
    ASSERT_NE(plate, nullptr);
    const ui::Rect r = child->GetComponent<UiRect>()->WorldRect();
    // How far the ring's glow shows out of the button: past the ring's outset, and past the
    // leaning sides' ends.
    const float lean = std::tan(glm::radians(std::abs(plate->lean))) * r.Height() / 2;
    const float reach = plate->ring_outset + UiPlate::kRingGlowReach;
    EXPECT_GE(r.x0 - lean - reach, cut.x0 - 0.5f)
        << child->Name() << ": the ring is cut at the left";
    EXPECT_LE(r.x1 + lean + reach, cut.x1 + 0.5f)
        << child->Name() << ": the ring is cut at the right";
    EXPECT_GE(r.y0 - reach, cut.y0 - 0.5f) << child->Name() << ": the ring is cut at the top";
    EXPECT_LE(r.y1 + reach, cut.y1 + 0.5f) << child->Name() << ": the ring is cut at the bottom";
  }
  EXPECT_GE(parts, 2);
}

// Reached by keys, the custom paint rings the mode it opens on (the underglow) and, back on it
// after another part was picked, that part.
TEST_F(CustomizationScreensTest, ByKeysTheCustomPaintRingsTheSelectionItShows) {
  OpenCustomization();
  CanvasInputModule* input = Ui().InputModule();
  SceneObject* tile = UITest::FindUIElement("Button-02-CustomPaint");
  ASSERT_NE(tile, nullptr);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  input->SetSelected(tile);
  Return();
  auto* paint = ShownScreen<VMCustomPaint>(10);
  ASSERT_NE(paint, nullptr);
  ASSERT_EQ(paint->CurrentSelectedDetail(), "UNDERGLOW");
  Frames(5);
  ASSERT_TRUE(input->KeysInUse());
  SceneObject* at = input->Selected();
  EXPECT_EQ(at, paint->details->Find("Button-00-Underglow"))
      << "the ring stood on " << (at ? at->Path() : "nothing");
  // Another part picked, the screen's choice follows it.
  SceneObject* all = paint->details->Find("Button-01-All");
  ASSERT_NE(all, nullptr);
  Click(all);
  Frames(10);
  ASSERT_EQ(paint->CurrentSelectedDetail(), "ALL");
  EXPECT_EQ(paint->SelectedItem.get(), all);
}

// The finishes read at one size, the part list's beside them: no finish name stands smaller
// than its neighbours or than the list's names.
TEST_F(CustomizationScreensTest, TheFinishNamesReadAtOneSize) {
  OpenCustomization();
  Press("Button-02-CustomPaint");
  auto* paint = ShownScreen<VMCustomPaint>(10);
  ASSERT_NE(paint, nullptr);
  Press("Button-01-All");
  SceneObject* buttons = paint->materialPanel->Find("Buttons");
  ASSERT_NE(buttons, nullptr);
  Frames(3);
  std::vector<std::pair<std::string, float>> sizes;
  for (const Ptr<SceneObject>& button : buttons->Children()) {
    auto* text = button->Find("Label")->GetComponent<UiText>();
    ASSERT_NE(text, nullptr);
    const text::TextMesh& mesh = text->Mesh();
    ASSERT_FALSE(mesh.glyphs.empty()) << button->Name();
    EXPECT_FALSE(mesh.truncated) << button->Name();
    sizes.emplace_back(button->Name(), mesh.font_size);
  }
  ASSERT_EQ(sizes.size(), 6u);
  for (const auto& [name, size] : sizes)
    EXPECT_FLOAT_EQ(size, sizes.front().second) << name << " against " << sizes.front().first;
  SceneObject* all = paint->GameObject()->FindDeep("Button-01-All");
  ASSERT_NE(all, nullptr);
  const text::TextMesh& listed = all->Find("Label")->GetComponent<UiText>()->Mesh();
  ASSERT_FALSE(listed.glyphs.empty());
  EXPECT_FALSE(listed.truncated);
  EXPECT_FLOAT_EQ(sizes.front().second, listed.font_size) << "the part list's size";
}

// The custom paint frames the car between its part list and its colour picker: once the camera
// has come to rest on the underglow and on the whole car, neither end of the car lies under the
// picker.
TEST_F(CustomizationScreensTest, TheCustomPaintFramesTheCarClearOfItsPicker) {
  OpenCustomization();
  Press("Button-02-CustomPaint");
  auto* paint = ShownScreen<VMCustomPaint>(10);
  ASSERT_NE(paint, nullptr);
  auto* env = DependencyInjector::Resolve<EnvironmentManager>()
                  ->GetGarageEnvironment<CustomizationEnvironment>();
  ASSERT_TRUE(env && env->cameraMover && env->mainCamera);
  CarGarageCustomization* car = env->CurrentCarCustomization();
  ASSERT_TRUE(car && car->Geometry);
  UiCanvas* canvas = Ui().Canvas();
  // The nose and the tail of the body, half way up: the ends of the car as it is drawn.
  auto rightmostOfTheCar = [&] {
    Frames(300);  // the camera eases in
    const CarBounds& bounds = car->Geometry->Bounds;
    float right = 0;
    for (const float end : {-1.0f, 1.0f}) {
      const glm::vec3 world = car->Geometry->GameObject()->TransformPoint(
          bounds.centre + glm::vec3(0, 0, end * bounds.extents.z));
      right = std::max(right, env->mainCamera->WorldToViewportPoint(world).x);
    }
    return right;
  };
  canvas->Rebuild();
  SceneObject* picker = paint->GameObject()->Find("Picker");
  ASSERT_NE(picker, nullptr);
  const float pickerLeft =
      picker->GetComponent<UiRect>()->WorldRect().x0 / (canvas->ScreenPixels().x / canvas->Scale());
  ASSERT_GT(pickerLeft, 0.5f);
  ASSERT_EQ(paint->CurrentSelectedDetail(), "UNDERGLOW");
  EXPECT_LT(rightmostOfTheCar(), pickerLeft) << "the underglow's view";
  Press("Button-01-All");
  ASSERT_EQ(paint->CurrentSelectedDetail(), "ALL");
  EXPECT_LT(rightmostOfTheCar(), pickerLeft) << "the whole car's view";
}

// The colour picker reads as one before any colour is picked: the hue slider's track runs
// through the hues, green in its first half, blue in its second and red again at its end, even
// while the swatch stands white for an underglow not fitted yet.
TEST_F(CustomizationScreensTest, TheHueSliderShowsTheHuesAlongItsTrack) {
  OpenCustomization();
  Press("Button-02-CustomPaint");
  ASSERT_TRUE(ShownScreen<VMCustomPaint>());
  Frames(10);
  auto* paint = Ui().GetScreen<VMCustomPaint>();
  SceneObject* track = paint->GameObject()->FindDeep("Hue");
  ASSERT_NE(track, nullptr);
  track = track->Find("Track");
  ASSERT_NE(track, nullptr);
  Ui().Canvas()->Rebuild();
  const ui::Rect r = track->GetComponent<UiRect>()->WorldRect();
  const ui::Image img = Render();
  const float scale = Ui().Canvas()->Scale();
  auto hue = [&](float share) {
    const glm::vec2 at{r.x0 + share * r.Width(), r.Center().y};
    return ui::Unpack(img.At(static_cast<int>(at.x * scale), static_cast<int>(at.y * scale)));
  };
  const glm::vec4 red = hue(0.96f), green = hue(0.36f), blue = hue(0.67f);
  EXPECT_GT(red.r, red.g + 0.3f);
  EXPECT_GT(red.r, red.b + 0.3f);
  EXPECT_GT(green.g, green.r + 0.3f);
  EXPECT_GT(green.g, green.b + 0.3f);
  EXPECT_GT(blue.b, blue.r + 0.3f);
  EXPECT_GT(blue.b, blue.g + 0.3f);
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_custom_paint_underglow.png");
}

TEST_F(CustomizationScreensTest, TheCartOpenedFromTheTopBarHasNoCartButtonOverItsList) {
  CustomizationMainScreen* overlay = OverlayWithATint();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->cartRoot->ActiveInHierarchy());
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  ASSERT_TRUE(ShownScreen<VMCustomizationCart>());
  EXPECT_FALSE(overlay->cartRoot->ActiveInHierarchy());
  // Back on the hub the overlay's cart button is there again.
  Escape();
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  EXPECT_TRUE(overlay->cartRoot->ActiveInHierarchy());
}

// Deleting the cart's last change leads back to the hub with the cart button over it, as Back
// does: the next change shows its total there, where the button stayed away for the rest of
// the visit.
TEST_F(CustomizationScreensTest, AfterTheCartsLastChangeIsDeletedTheNextChangeShowsTheCartButton) {
  CustomizationMainScreen* overlay = OverlayWithATint();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->cartRoot->ActiveInHierarchy());
  Press("Cart/Button-Cart");
  ASSERT_TRUE(ShownScreen<VMCustomizationCart>(10));
  Press("Item-0000/Button-Delete");
  ASSERT_TRUE(Until([&] {
    auto* main = Ui().GetScreen<VMCustomizationMain>();
    return !Ui().GetScreen<VMCustomizationCart>() && main && main->Shown() && Ui().IsInputEnabled();
  }));
  Tint(*DependencyInjector::Resolve<CustomizationManager>());
  Frames(5);
  auto* again = Ui().GetScreen<CustomizationMainScreen>();
  ASSERT_NE(again, nullptr) << "no cart button over the hub";
  EXPECT_TRUE(again->cartRoot->ActiveInHierarchy());
}

// The cart button over the styling screens is lime: its total reads in ink like its caption,
// in cash and in gold alike, and not in the currency's white or gold. A total of both reads
// both, since the purchase takes both.
TEST_F(CustomizationScreensTest, TheCartButtonsTotalReadsInInkOnItsLime) {
  CustomizationMainScreen* overlay = OverlayWithATint();
  ASSERT_NE(overlay, nullptr);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  ASSERT_TRUE(overlay->cartRoot->ActiveInHierarchy());
  UiColor ink;
  ASSERT_TRUE(UiColor::Parse("ink", ink));
  UiText* total = overlay->totalPriceLabel.get();
  ASSERT_NE(total, nullptr);
  ASSERT_EQ(session->ActionsCount(), 1);
  const struct {
    int32_t cash, gold;
    std::vector<std::string> shown, hidden;
  } prices[] = {{5, 0, {"cash", "5"}, {"gold"}},
                {0, 30, {"gold", "30"}, {"cash"}},
                {5, 30, {"cash", "5", "gold", "30"}, {}},
                {60, 5, {"cash", "60", "gold", "5"}, {}}};
  for (const auto& price : prices) {
    session->Actions()[0]->Price->SetAmount(price.cash);
    session->Actions()[0]->Price->SetPremiumAmount(price.gold);
    overlay->DisplayTotalPrice();
    for (const std::string& part : price.shown)
      EXPECT_NE(total->Text().find(part), std::string::npos) << total->Text();
    for (const std::string& part : price.hidden)
      EXPECT_EQ(total->Text().find(part), std::string::npos) << total->Text();
    EXPECT_EQ(total->Color(), ink) << "the total " << total->Text();
    // The plate holds the whole total, clear of its leaning ends: a long one widens it.
    Frames(2);
    SceneObject* button = overlay->cartRoot->Find("Button-Cart");
    const ui::Rect plate = button->GetComponent<UiRect>()->WorldRect();
    constexpr float kLean = 24;
    const ui::Rect icon = button->Find("Icon")->GetComponent<UiRect>()->WorldRect();
    const ui::Rect shown = total->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(icon.x0, plate.x0 + kLean) << "the cart mark sticks out left of " << total->Text();
    EXPECT_LE(shown.x1, plate.x1 - kLean) << "the total runs past the plate: " << total->Text();
  }
}

// The cart's BUY wears the currency it is paid in, as the dealer's buttons do: a cash total on
// the lime plate with the cash mark, a premium total on the gold one with the gold mark.
TEST_F(CustomizationScreensTest, TheCartsBuyIsLimeForCashAndGoldForPremium) {
  OpenCustomization();
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  Tint(*session);
  ASSERT_EQ(session->ActionsCount(), 1);
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  VMCustomizationCart* cart = ShownScreen<VMCustomizationCart>(10);
  ASSERT_NE(cart, nullptr);
  auto* styled = cart->buttonBuyGO->GetComponent<UiStyled>();
  ASSERT_NE(styled, nullptr);
  const struct {
    int32_t cash, gold;
    const char *style, *mark;
  } prices[] = {{45, 0, "button_go", "cash"},
                {0, 30, "button_premium", "gold"},
                {45, 30, "button_premium", "cash"}};
  for (const auto& price : prices) {
    session->Actions()[0]->Price->SetAmount(price.cash);
    session->Actions()[0]->Price->SetPremiumAmount(price.gold);
    cart->UpdateCost();
    Frames(2);
    EXPECT_EQ(styled->Style(), price.style) << "a total in " << price.mark;
    const std::string shown = cart->totalPriceCurrencyLabel->Text() + cart->totalPriceLabel->Text();
    EXPECT_NE(shown.find(price.mark), std::string::npos) << shown;
    // A total of both currencies reads both, since the purchase takes both.
    for (int32_t amount : {price.cash, price.gold})
      if (amount > 0) EXPECT_NE(shown.find(std::to_string(amount)), std::string::npos) << shown;
    if (price.cash > 0 && price.gold > 0) EXPECT_NE(shown.find("gold"), std::string::npos) << shown;
  }
  // The action's row in the list reads both currencies of its price as well.
  SceneObject* row = UITest::FindUIElement("Item-0000");
  ASSERT_NE(row, nullptr);
  auto* item = row->GetComponentInChildren<CustomizationCartListItemSubcontroller>();
  ASSERT_NE(item, nullptr);
  item->Init(session->Actions()[0]);
  const std::string text = item->priceLabel->Text();
  for (const char* part : {"cash", "45", "gold", "30"})
    EXPECT_NE(text.find(part), std::string::npos) << text;
}

// The body-kit mode by mouse: it opens on the first part the car has, Next fits the part's next
// variant on the car and prices it in the session, Previous steps back to the factory part, and
// Reset takes the kit off and dims itself.
TEST_F(CustomizationScreensTest, TheBodyKitStepsFitTheNextPartAndResetTakesItOff) {
  OpenCustomization();
  Press("Button-05-CustomParts");
  VMCustomParts* kits = ShownScreen<VMCustomParts>(20);
  ASSERT_NE(kits, nullptr);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  ASSERT_TRUE(kits->HasSelection());
  CarGarageCustomization* car = kits->CurrentCar();
  ASSERT_TRUE(car && car->Geometry);
  CustomizablePart* part = car->Geometry->GetPart(kits->SelectedCarPart());
  ASSERT_NE(part, nullptr);
  auto interactable = [](const Ref<SceneObject>& o) {
    return o && o->GetComponent<UiButton>()->Interactable();
  };
  const wire::CustomizationVariant factory = part->CurrentVariant();
  EXPECT_FALSE(interactable(kits->previousVariantButton));
  ASSERT_TRUE(interactable(kits->nextVariantButton));
  EXPECT_FALSE(interactable(kits->resetButton));
  EXPECT_EQ(kits->variantLabel->Text().rfind("1 / ", 0), 0u) << kits->variantLabel->Text();
  Click(kits->nextVariantButton.get());
  Frames(10);
  EXPECT_NE(part->CurrentVariant(), factory) << "the next body kit part is fitted";
  EXPECT_TRUE(session->HasChangedCustomParts());
  EXPECT_EQ(session->ActionsCount(), 1);
  EXPECT_TRUE(interactable(kits->previousVariantButton));
  EXPECT_TRUE(interactable(kits->resetButton));
  EXPECT_EQ(kits->variantLabel->Text().rfind("2 / ", 0), 0u) << kits->variantLabel->Text();
  Click(kits->previousVariantButton.get());
  Frames(10);
  EXPECT_EQ(part->CurrentVariant(), factory);
  Click(kits->nextVariantButton.get());
  Frames(10);
  Click(kits->resetButton.get());
  Frames(10);
  EXPECT_EQ(part->CurrentVariant(), factory) << "reset puts the factory part back";
  EXPECT_FALSE(session->HasChangedCustomParts());
  EXPECT_FALSE(interactable(kits->resetButton));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_customization_body_kit.png");
}

// A refused purchase keeps the styling as the car's draft and charges nothing; the cart that
// stays behind takes presses, and a second press of its buy button neither sends again nor
// leaves the game without input.
TEST_F(CustomizationScreensTest, ARefusedPurchaseLeavesTheCartUsableAndSendsOnlyOnce) {
  auto refusing = New<RefusingCustomization>();
  DependencyInjector::ReplaceComponent<CustomizationManager>(refusing);
  OpenCustomization();
  Tint(*refusing);
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  VMCustomizationCart* cart = ShownScreen<VMCustomizationCart>();
  ASSERT_NE(cart, nullptr);
  const int32_t premium = DependencyInjector::Resolve<Settings>()->Profile()->PremiumFunds();
  auto buy = [&] {
    for (SceneObject* b : {cart->buttonBuyGO.get(), cart->buttonBuyFreeGO.get()})
      if (b && b->ActiveInHierarchy()) return b;
    return static_cast<SceneObject*>(nullptr);
  };
  ASSERT_NE(buy(), nullptr);
  Click(buy());
  ASSERT_TRUE(Until([&] { return refusing->sent == 1 && Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->Profile()->PremiumFunds(), premium);
  ASSERT_EQ(Ui().GetScreen<VMCustomizationCart>(), cart);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_customization_cart_refused.png");
  if (SceneObject* again = buy()) {
    Click(again);
    Frames(30);
  }
  EXPECT_EQ(refusing->sent, 1);
  EXPECT_TRUE(Ui().IsInputEnabled()) << "the second press left the game without input";
  Escape();
  EXPECT_TRUE(
      Until([&] { return !Ui().GetScreen<VMCustomizationCart>() && Ui().IsInputEnabled(); }));
}

// A bought styling leads the player back to where the paint shop was entered: the lobby from its
// paint-shop tile, the garage from the garage's customize button.
TEST_F(CustomizationScreensTest, ABoughtStylingReturnsToTheLobbyOrTheGarageItWasEnteredFrom) {
  for (const bool fromGarage : {false, true}) {
    SCOPED_TRACE(fromGarage ? "from the garage" : "from the lobby");
    if (fromGarage) {
      Press("NavigationButtons/Button-2");
      Press("Tile-MyCars");
      ASSERT_TRUE(Until([&] {
        auto* garage = Ui().GetScreen<GarageScreen>();
        return Ui().CurrentSceneName() == "Garage" && garage && garage->Shown() &&
               Ui().IsInputEnabled();
      }));
      Press("Btn-Customize");
      ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
    } else {
      OpenCustomization();
    }
    Tint(*DependencyInjector::Resolve<CustomizationManager>());
    Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
    VMCustomizationCart* cart = ShownScreen<VMCustomizationCart>();
    ASSERT_NE(cart, nullptr);
    SceneObject* buy = nullptr;
    for (SceneObject* b : {cart->buttonBuyGO.get(), cart->buttonBuyFreeGO.get()})
      if (b && b->ActiveInHierarchy()) buy = b;
    ASSERT_NE(buy, nullptr);
    Click(buy);
    ASSERT_TRUE(Until([&] {
      if (fromGarage) {
        auto* garage = Ui().GetScreen<GarageScreen>();
        return Ui().CurrentSceneName() == "Garage" && garage && garage->Shown() &&
               Ui().IsInputEnabled();
      }
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->Shown() && Ui().IsInputEnabled();
    })) << Ui().CurrentSceneName();
    EXPECT_FALSE(DependencyInjector::Resolve<CustomizationManager>()->IsActive())
        << "the purchase ends the session";
    EXPECT_FALSE(VMCustomizationMain::BackToGarage) << "the garage's return is spent";
  }
}

// After a refused purchase the changes wait as the car's draft; "Discard all" then throws that
// draft away, so that the car's next visit does not bring the changes back.
TEST_F(CustomizationScreensTest, DiscardingAfterARefusedPurchaseDeletesTheDraft) {
  auto refusing = New<RefusingCustomization>();
  DependencyInjector::ReplaceComponent<CustomizationManager>(refusing);
  OpenCustomization();
  Tint(*refusing);
  const int64_t carId =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->Id();
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  VMCustomizationCart* cart = ShownScreen<VMCustomizationCart>();
  ASSERT_NE(cart, nullptr);
  for (SceneObject* b : {cart->buttonBuyGO.get(), cart->buttonBuyFreeGO.get()})
    if (b && b->ActiveInHierarchy()) {
      Click(b);
      break;
    }
  ASSERT_TRUE(Until([&] { return refusing->sent == 1 && Ui().IsInputEnabled(); }));
  Frames(30);
  ASSERT_TRUE(refusing->HasDraft(carId));
  SceneObject* discard = Appeared("Button-Discard");
  ASSERT_NE(discard, nullptr);
  Click(discard);
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<VMCustomizationCart>() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(refusing->HasDraft(carId));
}

// A styling whose price the server sent below zero is not for sale: its row reads so instead of
// a minus sign, the cart's total does not take it off the others, and the buy button is dimmed
// and sends nothing until the row is deleted.
TEST_F(CustomizationScreensTest, AnActionPricedBelowZeroMakesTheCartNotForSale) {
  auto counting = New<RefusingCustomization>();
  DependencyInjector::ReplaceComponent<CustomizationManager>(counting);
  OpenCustomization();
  Tint(*counting);
  ASSERT_EQ(counting->ActionsCount(), 1);
  counting->Actions()[0]->Price->SetAmount(0);
  counting->Actions()[0]->Price->SetPremiumAmount(-30);
  // The overlay's total over the styling screens says so too.
  auto* overlay = Ui().GetScreen<CustomizationMainScreen>();
  ASSERT_NE(overlay, nullptr);
  overlay->DisplayTotalPrice();
  EXPECT_EQ(overlay->totalPriceLabel->Text(), Localize("labelShopNotForSale"));
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  VMCustomizationCart* cart = ShownScreen<VMCustomizationCart>(10);
  ASSERT_NE(cart, nullptr);
  SceneObject* row = UITest::FindUIElement("Item-0000");
  ASSERT_NE(row, nullptr);
  auto* item = row->GetComponentInChildren<CustomizationCartListItemSubcontroller>();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->priceGO->ActiveSelf());
  EXPECT_FALSE(item->priceFreeGO->ActiveSelf());
  EXPECT_EQ(item->priceLabel->Text(), Localize("labelShopNotForSale"));
  SceneObject* buy = cart->buttonBuyGO.get();
  ASSERT_TRUE(buy && buy->ActiveInHierarchy()) << "a cart with a negative price was free";
  EXPECT_EQ(cart->totalPriceLabel->Text(), Localize("labelShopNotForSale"));
  EXPECT_FALSE(buy->GetComponent<UiButton>()->Interactable());
  Click(buy);
  Frames(30);
  EXPECT_EQ(counting->sent, 0);
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_EQ(Ui().GetScreen<VMCustomizationCart>(), cart);
}

// Coupons in use bring the discount line under the list, whose lower edge rises by its height;
// without them the list takes its room back.
TEST_F(CustomizationScreensTest, CouponsInUseRaiseTheCartsListOverTheDiscountLine) {
  OpenCustomization();
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  Tint(*session);
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  ASSERT_TRUE(ShownScreen<VMCustomizationCart>());
  auto* cart = Ui().GetScreen<VMCustomizationCart>();
  auto* frame = cart->actionsListContainerWidget->GetComponent<UiRect>();
  const float bottom = frame->margin.w;
  EXPECT_FALSE(cart->discountInfoGO->ActiveSelf());
  session->CouponsUsed = 2;
  cart->UpdateCost();
  EXPECT_TRUE(cart->discountInfoGO->ActiveSelf());
  EXPECT_EQ(frame->margin.w, bottom + VMCustomizationCart::kDiscountLineOffset);
  EXPECT_EQ(cart->usedCouponsCountLabel->Text(), "x2");
  session->CouponsUsed = 1;
  cart->UpdateCost();
  EXPECT_EQ(cart->usedCouponsCountLabel->Text(), "");
  Click(UITest::FindUIElement("UI/DiscountInfo/Button-DiscardCoupons"));
  Frames(5);
  EXPECT_EQ(session->CouponsUsed, 0);
  EXPECT_FALSE(cart->discountInfoGO->ActiveSelf());
  EXPECT_EQ(frame->margin.w, bottom);
}
}  // namespace

namespace {

// The overlay over the styling screens is made anew at every visit; the session it listens to
// stays. Leaving, by the hub's Back or by a scene load under it, takes its handler along.
// The cart's overlay stands once over the styling: a look at the car from the factory paint and
// back leaves one, so that the hub's car view, which sends it away, shows the car alone.
TEST_F(CustomizationScreensTest, OneCartStandsAfterACarViewAndTheHubsCarViewHidesIt) {
  OpenCustomization();
  Press("Button-01-StockPaint");
  ASSERT_TRUE(ShownScreen<CustomizationStockPaintsScreen>());
  Frames(20);
  auto cartsShown = [&] {
    int shown = 0;
    for (const auto* list : {&Ui().Screens(), &Ui().MixedScreensWithToolkit()})
      for (const Ref<ScreenController>& screen : *list)
        if (auto* overlay = dynamic_cast<CustomizationMainScreen*>(screen.get()))
          shown += overlay->cartRoot && overlay->cartRoot->ActiveInHierarchy() ? 1 : 0;
    return shown;
  };
  // Another factory paint: an action for the cart.
  std::vector<PaletteElement*> swatches = Ui().GetScreen<CustomizationStockPaintsScreen>()
                                              ->GameObject()
                                              ->GetComponentsInChildren<PaletteElement>();
  ASSERT_GE(swatches.size(), 2u);
  Click(swatches.back()->GameObject());
  ASSERT_TRUE(Until([&] { return cartsShown() == 1; }));
  auto lookAtTheCar = [&] {
    Press("Button-CarPreview");
    ASSERT_TRUE(ShownScreen<CustomizationCarViewScreen>());
    Frames(20);
  };
  lookAtTheCar();
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CustomizationCarViewScreen>(); }));
  Frames(20);
  EXPECT_EQ(cartsShown(), 1);
  Escape();
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  Frames(20);
  EXPECT_EQ(cartsShown(), 1);
  lookAtTheCar();
  EXPECT_EQ(cartsShown(), 0);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<CustomizationCarViewScreen>(); }));
  EXPECT_TRUE(Until([&] { return cartsShown() == 1; }));
}

// By keys alone the factory paints are reached: the keys start on the chosen swatch, an arrow
// moves along the row and Return paints the car, instead of the keys going to the top bar.
TEST_F(CustomizationScreensTest, KeysWalkTheFactoryPaintsAndReturnPaintsTheCar) {
  OpenCustomization();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  Press("Button-01-StockPaint");
  ASSERT_TRUE(ShownScreen<CustomizationStockPaintsScreen>());
  Frames(20);
  auto* paints = Ui().GetScreen<CustomizationStockPaintsScreen>();
  std::vector<PaletteElement*> swatches =
      paints->GameObject()->GetComponentsInChildren<PaletteElement>();
  ASSERT_GE(swatches.size(), 2u);
  auto onSwatch = [&]() -> PaletteElement* {
    SceneObject* at = UiEventSystem::Current() ? UiEventSystem::Current()->Selected() : nullptr;
    return at ? at->GetComponent<PaletteElement>() : nullptr;
  };
  PaletteElement* first = paints->palette->LastSelected();
  ASSERT_TRUE(first);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  PaletteElement* next = onSwatch();
  ASSERT_TRUE(next) << "the keys are not on the paints";
  if (next == first) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    next = onSwatch();
  }
  ASSERT_TRUE(next && next != first);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(paints->palette->LastSelected(), next);
}

// A factory paint picked on one visit is the one chosen on the next: building the row, which
// paints its first swatch, does not take the session's paint away.
TEST_F(CustomizationScreensTest, TheNextVisitToTheFactoryPaintsKeepsThePaintPicked) {
  OpenCustomization();
  auto openPaints = [&] {
    Press("Button-01-StockPaint");
    EXPECT_TRUE(ShownScreen<CustomizationStockPaintsScreen>());
    Frames(20);
    return Ui().GetScreen<CustomizationStockPaintsScreen>();
  };
  auto* paints = openPaints();
  ASSERT_TRUE(paints);
  std::vector<PaletteElement*> swatches =
      paints->GameObject()->GetComponentsInChildren<PaletteElement>();
  ASSERT_GE(swatches.size(), 2u);
  const wire::CustomizationVariant picked = swatches.back()->Variant;
  Click(swatches.back()->GameObject());
  Frames(5);
  Escape();
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  Frames(10);
  paints = openPaints();
  ASSERT_TRUE(paints && paints->palette->LastSelected());
  EXPECT_EQ(paints->palette->LastSelected()->Variant, picked);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  EXPECT_EQ(session->DataCurrent->StockPaintVariant, picked);
}

// A car whose record names no factory paint wears the first one its catalogue lists. Opening
// the factory paints, which picks that swatch, leaves the cart empty and the overlay without a
// total; Back goes to the hub without the draft question. Another swatch is then a free action.
TEST_F(CustomizationScreensTest, OpeningTheFactoryPaintsOfACarInItsFirstPaintLeavesTheCartEmpty) {
  const Ptr<wire::Customization>& worn =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->Customization();
  ASSERT_FALSE(worn && worn->HasStockPaintVariant());
  OpenCustomization();
  Press("Button-01-StockPaint");
  auto* paints = ShownScreen<CustomizationStockPaintsScreen>(20);
  ASSERT_NE(paints, nullptr);
  ASSERT_TRUE(paints->palette->LastSelected());
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  EXPECT_EQ(session->ActionsCount(), 0) << "the car wears the paint the screen opens on";
  auto* overlay = Ui().GetScreen<CustomizationMainScreen>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->cartRoot->ActiveInHierarchy()) << "an empty cart shows no total";
  std::vector<PaletteElement*> swatches =
      paints->GameObject()->GetComponentsInChildren<PaletteElement>();
  ASSERT_GE(swatches.size(), 2u);
  Click(swatches.back()->GameObject());
  Frames(5);
  EXPECT_EQ(session->ActionsCount(), 1) << "another factory paint is a free action";
  Click(swatches.front()->GameObject());
  Frames(5);
  EXPECT_EQ(session->ActionsCount(), 0) << "back to the worn paint, the cart is empty again";
  EXPECT_FALSE(session->SaveDraft()) << "the worn paint is nothing to keep as a draft";
  Escape();
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>(10));
  Escape();
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<STV::DraftSavedAlertScreen>(), nullptr) << "nothing to keep";
}

TEST_F(CustomizationScreensTest, EveryVisitLeavesNoHandlerOfTheOverlayOnTheSession) {
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  const size_t before = session->ActionsUpdated.HandlerCount();
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    OpenCustomization();
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<CustomizationMainScreen>() != nullptr; }));
    EXPECT_EQ(session->ActionsUpdated.HandlerCount(), before + 1);
    if (visit == 1) {
      // The lobby loads over the styling screens without their Back.
      Ui().LoadScene(SceneName::Lobby);
    } else {
      Ui().GetScreen<VMCustomizationMain>()->Back();
    }
    ASSERT_TRUE(ShownScreen<LobbyScreen>());
    EXPECT_EQ(session->ActionsUpdated.HandlerCount(), before);
  }
}

}  // namespace

// Back from a rim pack's list, the keys stand on the pack that was opened, so that Return opens
// it again and the arrows go on from there.
TEST_F(CustomizationScreensTest, ByKeysBackFromARimPackLeavesTheKeysOnThatPack) {
  OpenCustomization();
  CanvasInputModule* input = Ui().InputModule();
  input->SetSelected(UITest::FindUIElement(UITest::CustomizationMainButtonRims));
  // The hub was opened by a click: the first Return shows the ring, the next one opens.
  Return();
  Return();
  auto packsShown = [&] { return ShownScreen<RimPacksScreen>() != nullptr; };
  ASSERT_TRUE(packsShown());
  Frames(10);
  SceneObject* first = UITest::FindUIElement("Packs/Button-Pack1");
  ASSERT_EQ(input->Selected(), first);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  SceneObject* opened = input->Selected();
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened, first);
  ASSERT_NE(opened->GetComponent<RimPack>(), nullptr);
  const std::string openedName = opened->Name();
  Return();
  ASSERT_TRUE(ShownScreen<VMRims>());
  Frames(10);
  Escape();
  ASSERT_TRUE(packsShown());
  Frames(10);
  ASSERT_NE(input->Selected(), nullptr) << "no control has the keys";
  EXPECT_EQ(input->Selected()->Name(), openedName);
}

// Styling leaves for the lobby's garage page, a scene of its own. Whether the paint shop tile was
// opened by keys or by the mouse, Escape there by keys brings the lobby back with the ring on
// that tile, ready for Return.
TEST_F(CustomizationScreensTest, EscapeFromStylingLeavesTheKeysRingedOnThePaintShopTile) {
  for (bool byMouse : {false, true}) {
    SCOPED_TRACE(byMouse ? "opened by mouse" : "opened by keys");
    Press("NavigationButtons/Button-2");
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->ActivePage() == LobbyScreen::GaragePageIndex;
    }));
    SceneObject* tile = Appeared("Tile-Customization");
    ASSERT_NE(tile, nullptr);
    const std::string path = tile->Path();
    if (byMouse) {
      Click(tile);
    } else {
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Ui().InputModule()->SetSelected(tile);
      Return();
    }
    ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
    Frames(20);
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(5);
    Escape();
    LobbyScreen* lobby = nullptr;
    ASSERT_TRUE(Until([&] {
      lobby = Ui().GetScreen<LobbyScreen>();
      return Ui().CurrentSceneName() == "Lobby" && lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
    Frames(30);
    SceneObject* now = Ui().InputModule()->Selected();
    ASSERT_NE(now, nullptr) << "no control has the keys";
    EXPECT_EQ(now->Path(), path);
    auto* styled = now->GetComponent<UiStyled>();
    ASSERT_NE(styled, nullptr);
    EXPECT_NE(styled->State().find("focus"), std::string::npos) << styled->State();
  }
}

// Back on the styling hub by the mouse, the first arrow shows the ring on the hub's own buttons,
// starting from the mode the player came back from.
TEST_F(CustomizationScreensTest, BackOnTheHubByMouseTheFirstArrowRingsAModeButton) {
  OpenCustomization();
  Press(UITest::CustomizationMainButtonRims);
  ASSERT_TRUE(ShownScreen<RimPacksScreen>());
  Frames(10);
  Press(UITest::TopPanelButtonBack);
  VMCustomizationMain* main = ShownScreen<VMCustomizationMain>(20);
  ASSERT_NE(main, nullptr);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(5);
  SceneObject* now = Ui().InputModule()->Selected();
  ASSERT_NE(now, nullptr) << "no control has the keys";
  bool onHub = false;
  for (SceneObject* o = now; o; o = o->Parent()) onHub = onHub || o == main->GameObject();
  EXPECT_TRUE(onHub) << now->Path();
  auto* styled = now->GetComponent<UiStyled>();
  ASSERT_NE(styled, nullptr);
  EXPECT_NE(styled->State().find("focus"), std::string::npos) << styled->State();
}

// The new decals opened by Return show the ring round the first decal, which Return takes, once
// the picker has faded in: the frame does not give up on it while it cannot be seen yet.
// A pack with a decal of the configuration's new decals wears the new mark until the player has
// looked into it: the pack shown has none, its new decal has one, and the pack left behind has
// been seen whole.
TEST_F(CustomizationScreensTest, ANewDecalsPackLosesItsNewMarkOnceThePlayerLeavesIt) {
  ASSERT_TRUE(OpenDecals());
  ASSERT_TRUE(OpenDecalPicker());
  auto pack = [](int i) {
    SceneObject* o = UITest::FindUIElement(Format("Pack-{0:0000}", i));
    return o ? o->GetComponent<DecalPackSubcontroller>() : nullptr;
  };
  ASSERT_TRUE(pack(0) && pack(1));
  const int32_t first = pack(0)->decalPackDesc->info.at(0).id;
  const int32_t second = pack(1)->decalPackDesc->info.at(0).id;
  Escape();
  ASSERT_TRUE(Until(
      [&] { return !Ui().GetScreen<NewDecalSelectionController>() && Ui().IsInputEnabled(); }));
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Config()->GetThriftData()->SetNewDecals(
      New<List<int32_t>>(std::vector<int32_t>{first, second}));
  ASSERT_TRUE(OpenDecalPicker());
  EXPECT_TRUE(pack(0)->selectionGO->ActiveSelf());
  EXPECT_FALSE(pack(0)->newMarker->ActiveSelf()) << "the pack shown keeps its new mark";
  EXPECT_TRUE(pack(1)->newMarker->ActiveSelf());
  auto* decal = UITest::FindUIElement("Element-0000")->GetComponent<DecalSubcontroller>();
  ASSERT_NE(decal, nullptr);
  EXPECT_TRUE(decal->newMarker->ActiveSelf());
  Press("Pack-0001");
  EXPECT_FALSE(pack(0)->selectionGO->ActiveSelf());
  EXPECT_TRUE(pack(1)->selectionGO->ActiveSelf());
  EXPECT_FALSE(pack(1)->newMarker->ActiveSelf());
  const auto& seen = settings->Profile()->CrossSessionData->SeenNewDecals();
  EXPECT_NE(std::find(seen.begin(), seen.end(), first), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), second), seen.end());
}

TEST_F(CustomizationScreensTest, ByKeysTheNewDecalsOpenWithTheRingOnTheirFirstDecal) {
  ASSERT_TRUE(OpenDecals());
  NewDecalSelectionController* picker = OpenDecalPickerByKeys();
  ASSERT_NE(picker, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  SceneObject* chosen = input->Selected();
  ASSERT_NE(chosen, nullptr);
  ButtonHighlighter* frame = input->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), chosen);
  EXPECT_TRUE(frame->GameObject()->ActiveInHierarchy()) << "no ring round " << chosen->Path();
  ASSERT_NE(frame->frame.get(), nullptr);
  EXPECT_TRUE(frame->frame->Enabled());
  const ui::Rect ring = frame->GetComponent<UiRect>()->WorldRect();
  const ui::Rect decal = chosen->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(ring.x0, decal.x0, 1);
  EXPECT_NEAR(ring.y0, decal.y0, 1);
}

// Opened by the mouse, the new decals show no ring: the keys' choice waits on the first decal
// for the first arrow or Return.
TEST_F(CustomizationScreensTest, ByMouseTheNewDecalsOpenWithNoRing) {
  ASSERT_TRUE(OpenDecals());
  Press("Buttons/03-Button-Side-Right");
  NewDecalSelectionController* picker = OpenDecalPicker();
  ASSERT_NE(picker, nullptr);
  Frames(10);
  ButtonHighlighter* frame = Ui().InputModule()->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), nullptr)
      << "a ring round " << frame->CurrentItem()->Path() << " after a click";
  ASSERT_NE(picker->SelectedItem.get(), nullptr);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  EXPECT_TRUE(Ui().InputModule()->Selected() &&
              Ui().InputModule()->Selected()->Parent() == picker->SelectedItem->Parent());
}

// Right walks a pack's decals in reading order, on from the end of a row to the next row's
// first, and stays on the pack's last decal instead of leaving for the top bar.
TEST_F(CustomizationScreensTest, ByKeysRightWalksEveryDecalOfThePackAndStopsOnItsLast) {
  ASSERT_TRUE(OpenDecals());
  NewDecalSelectionController* picker = OpenDecalPickerByKeys();
  ASSERT_NE(picker, nullptr);
  CanvasInputModule* input = Ui().InputModule();
  std::vector<SceneObject*> decals;
  SceneObject* content = picker->decalList->Find("Content");
  for (const Ptr<SceneObject>& o : (content ? content : picker->decalList.get())->Children())
    if (o->ActiveInHierarchy()) decals.push_back(o.get());
  ASSERT_GE(decals.size(), 2u);
  ASSERT_EQ(input->Selected(), decals.front());
  for (size_t i = 1; i <= decals.size(); ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    SceneObject* at = input->Selected();
    EXPECT_EQ(at, decals[std::min(i, decals.size() - 1)])
        << "Right " << i << " went to " << (at ? at->Path() : "nothing");
  }
}

namespace {

// Opened by keys, the cart puts them on the buy button that shows, the free one for a factory
// paint as well as the priced one for a tint, so the first arrow walks the cart's own controls
// instead of going to the top bar's back button.
TEST_F(CustomizationScreensTest, OpenedByKeysTheCartsFirstArrowStaysOnTheCart) {
  OpenCustomization();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  for (const bool tint : {false, true}) {
    SCOPED_TRACE(tint ? "a tint" : "a factory paint");
    if (tint) {
      auto manager = DependencyInjector::Resolve<CustomizationManager>();
      Tint(*manager);
      for (const auto& action : manager->Actions())
        if (action->Price) action->Price->SetPremiumAmount(30);
    } else {
      Ui().InputModule()->SetSelected(Appeared("Button-01-StockPaint"));
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      ASSERT_TRUE(ShownScreen<CustomizationStockPaintsScreen>());
      Frames(20);
      auto* paints = Ui().GetScreen<CustomizationStockPaintsScreen>();
      std::vector<PaletteElement*> swatches =
          paints->GameObject()->GetComponentsInChildren<PaletteElement>();
      ASSERT_GE(swatches.size(), 2u);
      Ui().InputModule()->SetSelected(swatches.back()->GameObject());
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      Escape();
      ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
    }
    Frames(20);
    Ui().InputModule()->SetSelected(Appeared(UITest::TopPanelButtonCustom));
    Frames(2);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    VMCustomizationCart* cart = ShownScreen<VMCustomizationCart>(20);
    ASSERT_NE(cart, nullptr);
    SceneObject* buy = nullptr;
    for (SceneObject* b :
         {cart->buttonBuyGO.get(), cart->buttonBuyFreeGO.get(), cart->buttonBuyWithAd.get()})
      if (b && b->ActiveInHierarchy()) buy = b;
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy == cart->buttonBuyFreeGO.get(), !tint) << "the cart is not as the case needs";
    SceneObject* now = Ui().InputModule()->Selected();
    EXPECT_EQ(now, buy) << "the keys are on " << (now ? now->Path() : "nothing");
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(5);
    now = Ui().InputModule()->Selected();
    bool onCart = false;
    for (SceneObject* o = now; o; o = o->Parent()) onCart |= o == cart->GameObject();
    EXPECT_TRUE(onCart) << "Up went to " << (now ? now->Path() : "nothing");
    Escape();
    ASSERT_TRUE(Until([&] {
      auto* main = Ui().GetScreen<VMCustomizationMain>();
      return !Ui().GetScreen<VMCustomizationCart>() && main && main->Shown() &&
             Ui().IsInputEnabled();
    }));
  }
}

}  // namespace

// Up from every mode of the hub goes to its car view, with or without changes in the cart,
// and never out to the top bar's car plate or cart; Down from there reaches the cart's button.
TEST_F(CustomizationScreensTest, UpFromEveryModeGoesToTheCarViewAndDownFromThereToTheCart) {
  OpenCustomization();
  CanvasInputModule* input = Ui().InputModule();
  // The hub is made anew on every visit: its car view is looked up in the one shown.
  SceneObject* view = nullptr;
  const char* modes[] = {"Button-01-StockPaint", "Button-02-CustomPaint", "Button-03-Decals",
                         "Button-04-Rims", "Button-05-CustomParts"};
  auto upFromEachMode = [&] {
    auto* hub = Ui().GetScreen<VMCustomizationMain>();
    ASSERT_NE(hub, nullptr);
    view = hub->GameObject()->Find("Button-CarPreview");
    ASSERT_NE(view, nullptr);
    for (const char* mode : modes) {
      SceneObject* tile = hub->GameObject()->Find(std::string("Buttons/") + mode);
      ASSERT_NE(tile, nullptr);
      input->SetSelected(tile);
      Tap(SDL_SCANCODE_UP, SDLK_UP);
      Frames(3);
      SceneObject* at = input->Selected();
      EXPECT_EQ(at, view) << "Up from " << mode << " went to " << (at ? at->Path() : "nothing");
    }
  };
  {
    SCOPED_TRACE("no changes");
    upFromEachMode();
  }
  // A factory paint puts an action in the cart: the top bar and the hub both show a cart.
  ASSERT_TRUE(PaintFromTheFactory());
  SceneObject* cart = Appeared("Cart/Button-Cart");
  ASSERT_NE(cart, nullptr);
  {
    SCOPED_TRACE("an action in the cart");
    upFromEachMode();
  }
  input->SetSelected(view);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  EXPECT_EQ(input->Selected(), cart);
}

// The cart's button, which stands over every styling screen once the cart holds a change, leaves
// the new decals' panel whole, however many decals the pack has.
TEST_F(CustomizationScreensTest, TheCartsButtonLeavesTheNewDecalsPanelClear) {
  OpenCustomization();
  ASSERT_TRUE(PaintFromTheFactory());
  Press("Button-03-Decals");
  ASSERT_TRUE(ShownScreen<VMDecalsEditor>());
  Press("Buttons/03-Button-Side-Right");
  NewDecalSelectionController* picker = OpenDecalPicker();
  ASSERT_NE(picker, nullptr);
  Frames(20);
  SceneObject* cart = Appeared("Cart/Button-Cart");
  ASSERT_NE(cart, nullptr);
  SceneObject* panel = picker->GameObject()->Find("Decals");
  ASSERT_NE(panel, nullptr);
  for (const glm::ivec2 size :
       {glm::ivec2{1280, 720}, glm::ivec2{1600, 900}, glm::ivec2{2340, 1080}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    Ui().Canvas()->SetScreen({size.x, size.y});
    Frames(3);
    Ui().Canvas()->Rebuild();
    const ui::Rect a = cart->GetComponent<UiRect>()->WorldRect();
    const ui::Rect b = panel->GetComponent<UiRect>()->WorldRect();
    EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
        << "the cart " << a.x0 << "," << a.y0 << "-" << a.x1 << "," << a.y1 << " meets the panel "
        << b.x0 << "," << b.y0 << "-" << b.x1 << "," << b.y1;
  }
  Ui().Canvas()->SetScreen({1280, 720});
}

// The cart's list scrolls only while its rows are higher than its frame: one row stays put
// under a drag, and a row for every part of the car moves with it.
TEST_F(CustomizationScreensTest, TheCartsListScrollsOnlyWhenItsRowsOutgrowItsFrame) {
  OpenCustomization();
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  Tint(*session);
  auto dragMoves = [&] {
    Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
    auto* cart = WaitShown<VMCustomizationCart>();
    if (!cart) return false;
    Frames(10);
    UiRect* rows = cart->cartList->Content()->GetComponent<UiRect>();
    const glm::vec2 start = rows->pos;
    const glm::vec2 from = CentreOf(cart->actionsListContainerWidget.get());
    Frame({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
    for (int step = 1; step <= 10; ++step)
      Frame({Mouse(SDL_MOUSEMOTION, from - glm::vec2(0, 20.0f * static_cast<float>(step)))});
    const bool moved = rows->pos != start;
    Frame({Mouse(SDL_MOUSEBUTTONUP, from - glm::vec2(0, 200))});
    Frames(30);
    Escape();
    Until([&] {
      auto* main = Ui().GetScreen<VMCustomizationMain>();
      return !Ui().GetScreen<VMCustomizationCart>() && main && main->Shown() &&
             Ui().IsInputEnabled();
    });
    Frames(10);
    return moved;
  };
  EXPECT_FALSE(dragMoves()) << "one row scrolled";
  for (int part = 0; part <= static_cast<int>(wire::CarPart::TRUNK); ++part)
    session->DoCustomPaint(static_cast<wire::CarPart>(part), glm::vec4(0.2f, 0.4f, 0.8f, 1),
                           std::nullopt);
  ASSERT_GE(session->ActionsCount(), 8);
  EXPECT_TRUE(dragMoves()) << session->ActionsCount() << " rows did not scroll";
}

// The cart's list keeps its rows: a deleted change's row goes back hidden and nameless, the
// rows left are named again in action order, and the next fill takes the idle row back before
// it makes another.
TEST_F(CustomizationScreensTest, TheCartsRowsFollowTheActionsAndAnIdleRowIsTakenBack) {
  OpenCustomization();
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  for (wire::CarPart part : {wire::CarPart::HOOD, wire::CarPart::TRUNK, wire::CarPart::DOORS})
    session->DoCustomPaint(part, glm::vec4(0.2f, 0.4f, 0.8f, 1), std::nullopt);
  ASSERT_EQ(session->ActionsCount(), 3);
  Ui().GetScreen<VMCustomizationMain>()->OpenCustomizationCart();
  VMCustomizationCart* cart = ShownScreen<VMCustomizationCart>(10);
  ASSERT_NE(cart, nullptr);
  Frames(5);
  CustomizationCartListSubcontroller* list = cart->cartList.get();
  ASSERT_NE(list, nullptr);
  auto names = [&] {
    std::vector<std::string> shown;
    for (const Ptr<SceneObject>& child : list->Content()->Children())
      if (child->ActiveSelf()) shown.push_back(child->Name());
    return shown;
  };
  auto rowsMatchTheActions = [&] {
    const auto& rows = list->Rows();
    if (static_cast<int>(rows.size()) != session->ActionsCount()) return false;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->Action != session->Actions()[i] ||
          rows[i]->GameObject()->Name() != Format("Item-{0:0000}", i))
        return false;
    return true;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Item-0000", "Item-0001", "Item-0002"}));
  EXPECT_TRUE(rowsMatchTheActions());
  const Ptr<CustomizationAction> last = session->Actions()[2];
  Press("Item-0001/Button-Delete");
  Frames(5);
  ASSERT_EQ(session->ActionsCount(), 2);
  EXPECT_EQ(session->Actions()[1], last);
  EXPECT_EQ(names(), (std::vector<std::string>{"Item-0000", "Item-0001"}));
  EXPECT_TRUE(rowsMatchTheActions());
  EXPECT_EQ(UITest::FindUIElement("Item-0002"), nullptr);
  EXPECT_EQ(list->Content()->Children().size(), 3u) << "the deleted change's row is kept idle";
  session->DoCustomPaint(wire::CarPart::SPOILER, glm::vec4(0.8f, 0.4f, 0.2f, 1), std::nullopt);
  ASSERT_EQ(session->ActionsCount(), 3);
  list->Refill();
  Frames(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Item-0000", "Item-0001", "Item-0002"}));
  EXPECT_TRUE(rowsMatchTheActions());
  EXPECT_EQ(list->Content()->Children().size(), 3u) << "a new row was made beside the idle one";
}

namespace {

// The factory paint list: a button per factory paint the car has a material for, the session's
// paint marked; a click and the keys repaint the car and move the mark, and Back leads to the
// hub with its factory paint button chosen.
TEST_F(CustomizationScreensTest, TheFactoryPaintListPaintsByMouseAndKeysAndBackChoosesItsButton) {
  OpenCustomization();
  auto* screen = Ui().Open<VMStockPaint>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(ShownScreen<VMStockPaint>(20));
  Frames(20);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  CarGarage* car = screen->Environment() ? screen->Environment()->CurrentCar() : nullptr;
  ASSERT_TRUE(car && car->Geometry);
  size_t offered = 0;
  const Ptr<Cars::Car> stock =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->StockCar();
  for (wire::CustomizationVariant v : *stock->Thrift()->Customizations()->StockPaintVariants())
    offered += car->Geometry->StockPaintVariants().count(v);
  ASSERT_GE(screen->paintButtons.size(), 2u);
  EXPECT_EQ(screen->paintButtons.size(), offered);
  auto element = [&](size_t i) {
    return screen->paintButtons[i]->GetComponent<StockPaintElement>();
  };
  auto marked = [&] {
    std::vector<size_t> on;
    for (size_t i = 0; i < screen->paintButtons.size(); ++i)
      if (element(i)->selectedGO->ActiveSelf()) on.push_back(i);
    return on;
  };
  // The session's paint is the one marked.
  ASSERT_EQ(marked().size(), 1u);
  const size_t start = marked()[0];
  if (session->DataCurrent && session->DataCurrent->StockPaintVariant)
    EXPECT_EQ(element(start)->customizationVariant, *session->DataCurrent->StockPaintVariant);
  // By mouse: another paint goes on the car and into the session.
  const size_t other = start == 0 ? 1 : 0;
  Click(screen->paintButtons[other].get());
  Frames(5);
  EXPECT_EQ(marked(), std::vector<size_t>{other});
  EXPECT_EQ(screen->selectedButtonIndex, static_cast<int>(other));
  EXPECT_EQ(session->DataCurrent->StockPaintVariant, element(other)->customizationVariant);
  // By keys: the keys stand on the marked button; an arrow and Return paint the next.
  SceneObject* at = UiEventSystem::Current() ? UiEventSystem::Current()->Selected() : nullptr;
  ASSERT_EQ(at, screen->paintButtons[other].get()) << "the keys are not on the paints";
  Tap(other == 0 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP, other == 0 ? SDLK_DOWN : SDLK_UP);
  Frames(3);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  const size_t keyed = other == 0 ? 1 : 0;
  EXPECT_EQ(marked(), std::vector<size_t>{keyed});
  EXPECT_EQ(session->DataCurrent->StockPaintVariant, element(keyed)->customizationVariant);
  Escape();
  ASSERT_TRUE(ShownScreen<VMCustomizationMain>());
  EXPECT_EQ(Ui().GetScreen<VMCustomizationMain>()->SelectedButton(),
            CustomizationButton::StockPaint);
}

// The button of the car's own factory paint draws the colour the car is painted in: the car's
// paint as its catalogue gives it, not the darker linear value the paint material holds.
TEST_F(CustomizationScreensTest, TheCarsOwnFactoryPaintButtonDrawsTheCarsColour) {
  OpenCustomization();
  auto* screen = Ui().Open<VMStockPaint>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(ShownScreen<VMStockPaint>(20));
  Frames(20);
  PlayerCar* car =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar().get();
  ASSERT_TRUE(car);
  const CarContent::CarEntry* entry = CarContent::FindCar(car->AssetName());
  ASSERT_TRUE(entry && entry->paint) << car->AssetName();
  StockPaintElement* own = nullptr;
  for (const Ref<SceneObject>& button : screen->paintButtons)
    if (auto* element = button->GetComponent<StockPaintElement>();
        element->customizationVariant == wire::CustomizationVariant::S)
      own = element;
  ASSERT_NE(own, nullptr) << "no button for the car's own paint";
  Ui().Canvas()->Rebuild();
  const ui::Rect r = own->uiSprite1->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Image img = Render();
  const float scale = Ui().Canvas()->Scale();
  const glm::vec4 drawn = ui::Unpack(
      img.At(static_cast<int>(r.Center().x * scale), static_cast<int>(r.Center().y * scale)));
  const glm::vec3 paint(static_cast<float>(entry->paint >> 16 & 255) / 255.f,
                        static_cast<float>(entry->paint >> 8 & 255) / 255.f,
                        static_cast<float>(entry->paint & 255) / 255.f);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c], paint[c], 3.f / 255.f) << "channel " << c;
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_factory_paint_list.png");
}

// The custom paint's colour box draws the colour the car is painted in: the picker holds the
// paint material's linear value, which the car's shader brings to the display, so the box shows
// it brought there too, at the car's own paint and at a picked one.
TEST_F(CustomizationScreensTest, TheCustomPaintsColourBoxDrawsTheColourTheCarIsPaintedIn) {
  VMCustomPaint* paint = PaintTheHood();
  ASSERT_NE(paint, nullptr);
  Frames(5);
  PlayerCar* car =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar().get();
  ASSERT_TRUE(car);
  const CarContent::CarEntry* entry = CarContent::FindCar(car->AssetName());
  ASSERT_TRUE(entry && entry->paint) << car->AssetName();
  ColorPicker* picker = paint->colorPicker.get();
  ASSERT_NE(picker, nullptr);
  SceneObject* swatch = picker->GameObject()->Find("Swatch");
  ASSERT_NE(swatch, nullptr);
  auto drawnBox = [&] {
    Ui().Canvas()->Rebuild();
    const ui::Rect r = swatch->GetComponent<UiRect>()->WorldRect();
    const ui::Image img = Render();
    const float scale = Ui().Canvas()->Scale();
    return ui::Unpack(
        img.At(static_cast<int>(r.Center().x * scale), static_cast<int>(r.Center().y * scale)));
  };
  const glm::vec3 own(static_cast<float>(entry->paint >> 16 & 255) / 255.f,
                      static_cast<float>(entry->paint >> 8 & 255) / 255.f,
                      static_cast<float>(entry->paint & 255) / 255.f);
  glm::vec4 drawn = drawnBox();
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c], own[c], 3.f / 255.f) << "channel " << c;
  const glm::vec4 picked(0.2f, 0.05f, 0.6f, 1);
  picker->SetColor(picked);
  Frames(2);
  drawn = drawnBox();
  const glm::vec4 shown = CarPaintMaterialLibrary::ShownColor(picked);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c], shown[c], 3.f / 255.f) << "channel " << c;
}

// A button takes its colours from the colour table's two texts, the second shown only when it
// is a colour; the mark is off until the screen chooses the button.
TEST_F(CustomizationScreensTest, AFactoryPaintButtonShowsTheTablesColours) {
  struct Case {
    std::vector<std::string> colors;
    std::string body;
    std::optional<std::string> decal;
  };
  const Case cases[] = {
      {{"1C3FA8", "FFFFFF"}, "#1C3FA8", "#FFFFFF"},
      {{"abc", "DONTDELETE!"}, "#AABBCC", std::nullopt},
      {{"DONT DELETE!", "101014"}, "#000000", "#101014"},
  };
  Ptr<Template> prefab = Resources::LoadTemplate("customization/stock_paint_element");
  ASSERT_TRUE(prefab);
  for (const Case& c : cases) {
    Ptr<SceneObject> made = prefab->Instantiate(nullptr);
    auto* element = made->GetComponent<StockPaintElement>();
    ASSERT_TRUE(element);
    element->Init(wire::CustomizationVariant::C, c.colors);
    EXPECT_EQ(element->customizationVariant, wire::CustomizationVariant::C);
    EXPECT_EQ(element->uiSprite1->fill, c.body) << c.colors[0];
    EXPECT_EQ(element->uiSprite2->GameObject()->ActiveSelf(), c.decal.has_value()) << c.colors[1];
    if (c.decal) EXPECT_EQ(element->uiSprite2->fill, *c.decal);
    EXPECT_FALSE(element->selectedGO->ActiveSelf());
    element->SetSelect(true);
    EXPECT_TRUE(element->selectedGO->ActiveSelf());
  }
}

}  // namespace
