// A canvas group's alpha written in a template is the alpha its branch is drawn with,
// whichever of the group and the rectangle the template names first.
#include "ui/canvas/canvas_group.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/data_node.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_rect.h"

namespace {

TEST(CanvasGroupTest, ATemplatesAlphaBecomesTheRectanglesGroupAlpha) {
  Runtime runtime;
  struct Case {
    const char* components;
    float alpha;
  };
  for (Case c : {Case{"{UiRect: {}, CanvasGroup: {Alpha: 0}}", 0},
                 Case{"{CanvasGroup: {Alpha: 0.4}, UiRect: {}}", 0.4f},
                 Case{"{UiRect: {}, CanvasGroup: {}}", 1}}) {
    SCOPED_TRACE(c.components);
    std::string text = std::string("name: Group\ncomponents: ") + c.components + "\n";
    Ptr<Template> t = Template::Compile(ParseYaml(text, "group.yaml"), "group");
    Ptr<SceneObject> o = t->Instantiate(nullptr, true);
    auto* group = o->GetComponent<CanvasGroup>();
    auto* rect = o->GetComponent<UiRect>();
    ASSERT_TRUE(group && rect);
    EXPECT_FLOAT_EQ(rect->Alpha(), c.alpha);
    EXPECT_FLOAT_EQ(group->Alpha(), c.alpha);
    group->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(rect->Alpha(), 0.5f);
    Destroy(o.get());
  }
}

}  // namespace
