#include "automation/scenarios/ui_test_text_effects.h"

#include "automation/test_registry.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/canvas/running_line.h"
#include "ui/canvas/wrap_image.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestTextEffects, UITestWithRaces);
UI_TEST_FIXTURE(UITestTextEffects)
UI_SET_UP(UITestTextEffects, Init)
UI_TEAR_DOWN(UITestTextEffects, CleanUp)
UI_TEST(UITestTextEffects, PlainTypewriter)
UI_TEST(UITestTextEffects, TypewriterWithTags)
UI_TEST(UITestTextEffects, WrapImageInsideText)

Routine UITestTextEffects::Init() {
  Ptr<Template> made = Resources::LoadTemplate("tests/Test-TextEffects");
  if (!made) Fail("There is no object template Test-TextEffects");
  auto ui = DependencyInjector::Resolve<UIManager>();
  SceneObject* canvas = ui->Canvas() ? ui->Canvas()->GameObject() : nullptr;
  root = made->Instantiate(canvas).get();
  SceneObject* text = root ? root->Find("text") : nullptr;
  typewriter = text ? text->GetComponent<Typewriter>() : nullptr;
  if (!typewriter) Fail("Test-TextEffects has no child \"text\" with a typewriter");
  // The typewriter takes its label when it starts.
  co_await NextFrame{};
  Check(typewriter->Text() != nullptr, "the typewriter types into the label of \"text\"");
}

Routine UITestTextEffects::CleanUp() {
  if (root) Destroy(root.get());
  co_return;
}

Routine UITestTextEffects::PlainTypewriter() {
  typewriter->Init("typewriter test");
  typewriter->Play({});
  co_await Seconds{1.0f / static_cast<float>(typewriter->CharsPerSecond())};
  const std::string first = "ty<color=#0000>pewriter test</color>";
  Check(typewriter->Text()->Text() == first,
        "one typing step shows " + first + ", not " + typewriter->Text()->Text());
  // The test object types faster than fifteen letters a second: a second later all is shown.
  co_await Seconds{1.0f};
  Check(typewriter->Text()->Text() == "typewriter test",
        "the typed line ends as \"typewriter test\", not " + typewriter->Text()->Text());
}

Routine UITestTextEffects::TypewriterWithTags() {
  typewriter->Init("<b>b</b>outside");
  typewriter->Play({});
  co_await Seconds{1.0f / static_cast<float>(typewriter->CharsPerSecond())};
  // One step types the first two visible letters, the bold tag kept whole; the rest waits in
  // the clear colour so that the line keeps its length.
  const std::string expected = "<b>b</b>o<color=#0000>utside</color>";
  Log::Info(expected);
  Log::Info(typewriter->Text()->Text());
  Check(typewriter->Text()->Text() == expected,
        "one typing step shows " + expected + ", not " + typewriter->Text()->Text());
}

Routine UITestTextEffects::WrapImageInsideText() {
  auto* effect = typewriter->GameObject()->GetComponent<WrapImage>();
  Check(effect != nullptr, "the typewriter's text carries a wrap-image effect");
  UiPicture* picture = typewriter->GameObject()->GetComponentInChildren<UiPicture>();
  Check(picture != nullptr, "a picture lies among the typewriter's children");
  WrapImage::Entry entry;
  entry.key = "{k}";
  entry.picture = picture;
  entry.additionalScale = 1;
  effect->keys = {entry};
  UiText* text = typewriter->Text();
  // A placeholder still hidden by the typing leaves the picture clear; typed, on either line,
  // the picture shows as opaque as the letters and as high as they are.
  struct Step {
    const char* value;
    bool shown;
  };
  for (const Step step : {Step{"test <color=#0000>{k} test</color>", false},
                          Step{"test {k} test", true}, Step{"test  test\n{k} test", true}}) {
    text->SetText(step.value);
    co_await EndOfFrame{};
    co_await NextFrame{};
    co_await EndOfFrame{};
    const uint32_t alpha = picture->Color().rgba & 0xFF;
    const UiRect* placed = picture->GameObject()->GetComponent<UiRect>();
    const float height = placed ? placed->Size().y : 0;
    if (step.shown) {
      Check(alpha == (text->color.rgba & 0xFF) && height > 1,
            std::string("the picture shows in place of its key in \"") + step.value + "\"");
    } else {
      Check(alpha == 0, std::string("the picture stays clear while its key is untyped in \"") +
                            step.value + "\"");
    }
  }
}
