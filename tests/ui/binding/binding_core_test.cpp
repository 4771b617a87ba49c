// The game's binding layer: the root context with its named contexts, the binding base's
// context choice and lookups, bindings that outlive their contexts and contexts that outlive
// their bindings, and the static lookups with their caches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "core/injector.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/data_folders.h"
#include "ui/binding/qor_root_context.h"
#include "ui/binding/static_binding.h"
#include "ui/binding/toolkit_binding_extended.h"
#include "ui/screens/view_model_abstract.h"

class ViewDataTradeItem : public BindingContext {
  REFLECTED;

 public:
  Property<std::string> CarName{this, "CarName", "Vyrex GT"};
  Property<int> Price{this, "Price", 900};
  int bought = 0;
  Command Buy{this, "Buy", [this] { ++bought; }};
};
REFLECT(ViewDataTradeItem, BindingContext);

namespace {

class VMShop : public BindingContext, public IDisposableContext {
 public:
  Property<int> Funds{this, "Funds", 500};
  Property<bool> Locked{this, "Locked"};
  Property<double> Rate{this, "Rate", 0.5};
  Property<uint8_t> Level{this, "Level", 3};
  Collection<int> Slots{this, "Slots"};
  int disposed = 0;
  void Dispose() override { ++disposed; }
};

// A kind that shows the int at its path, as the kinds do.
class IntProbe : public ToolkitBindingExtended {
  REFLECTED;

 public:
  std::vector<int> seen;
  MemberRef<Property<int>> held;

 protected:
  void Bind() override { held = FindProperty<int>(Path(), Handler{this, &IntProbe::OnChange}); }
  void Unbind() override { UnbindProperty(held); }
  void OnChange() override {
    if (auto* p = held.get()) seen.push_back((*p)());
  }
};
REFLECT(IntProbe, ToolkitBindingExtended);

// A view-model screen with a command of its own, and one that inherits it.
class VMProbeScreen : public DeprecatedViewModelAbstract {
  REFLECTED;

 public:
  int pressed = 0;
  void Press() { ++pressed; }
};
REFLECT(VMProbeScreen, DeprecatedViewModelAbstract, METHOD(Press));
class VMProbeScreenChild : public VMProbeScreen {
  REFLECTED;
};
REFLECT(VMProbeScreenChild, VMProbeScreen);

class LogCapture {
 public:
  LogCapture() {
    id_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      std::lock_guard lock(m_);
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { LogSink::RemoveObserver(id_); }
  int Count(LogLevel level, std::string_view part) {
    std::lock_guard lock(m_);
    int n = 0;
    for (auto& [l, t] : lines_) n += l == level && t.find(part) != std::string::npos;
    return n;
  }
  size_t Size() {
    std::lock_guard lock(m_);
    return lines_.size();
  }

 private:
  std::mutex m_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
  int id_ = 0;
};

// View-model screens resolve the player's services, which read the data folders: a test run
// alone has none chosen yet. The services go with the test, before the log they watch does.
class OwnServices {
 public:
  OwnServices() {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("strevo_binding_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "cache");
    platform::SetCurrentFolders({root, root / "cache"});
  }
  ~OwnServices() { DependencyInjector::ClearCache(); }
};

class BindingCoreTest : public ::testing::Test {
 protected:
  BindingCoreTest() {
    runtime_.SetVirtualClock(true);
    ui_ = SceneObject::Create("UI");
    root_ = ui_->AddComponent<QorRootContext>().get();
    EXPECT_EQ(QorRootContext::FirstInstance(), root_);
  }
  ~BindingCoreTest() override { QorRootContext::Clear(); }

  template <class T>
  T* Bound(SceneObject* parent, const std::string& path, const std::string& name = "Label") {
    auto o = SceneObject::Create(name, parent);
    auto* b = o->AddComponent<T>().get();
    b->path = path;
    b->UpdateBinding();
    return b;
  }

  Runtime runtime_;
  Ptr<SceneObject> ui_;
  QorRootContext* root_ = nullptr;
};

TEST_F(BindingCoreTest, NamedContextsAnswerWhatTheCurrentContextDoesNot) {
  EXPECT_EQ(QorRootContext::GetName<ViewDataTradeItem>(), "TradeItem");
  auto* selling = QorRootContext::GetContext<ViewDataTradeItem>();
  ASSERT_NE(selling, nullptr);
  EXPECT_EQ(QorRootContext::GetContext<ViewDataTradeItem>(), selling);
  // No current context at all: the named context answers.
  EXPECT_EQ(root_->FindProperty<std::string>("TradeItem.CarName"), &selling->CarName);
  auto shop = New<VMShop>();
  root_->SetCurrentContext(shop);
  EXPECT_EQ(root_->FindProperty<std::string>("TradeItem.CarName"), &selling->CarName);
  EXPECT_EQ(root_->FindProperty<int>("Funds"), &shop->Funds);
  // No dot, other letter case: nothing.
  EXPECT_EQ(root_->FindSubContext("TradeItem"), nullptr);
  EXPECT_EQ(root_->FindProperty<std::string>("tradeitem.CarName"), nullptr);
  Command* buy = root_->FindCommand("TradeItem.Buy");
  ASSERT_NE(buy, nullptr);
  buy->Execute();
  EXPECT_EQ(selling->bought, 1);
}

TEST_F(BindingCoreTest, RegistrationWarnsOnceAndForcingReplaces) {
  LogCapture log;
  auto* first = QorRootContext::AddContext<ViewDataTradeItem>();
  EXPECT_EQ(QorRootContext::AddContext<ViewDataTradeItem>(), first);
  EXPECT_EQ(log.Count(LogLevel::Warning, " !!! Named Context [TradeItem] already existed."), 1);
  auto* second = QorRootContext::AddContext<ViewDataTradeItem>(true);
  EXPECT_NE(second, first);
  EXPECT_EQ(QorRootContext::FindContext<ViewDataTradeItem>(), second);
  QorRootContext::RemoveContext<ViewDataTradeItem>();
  EXPECT_EQ(QorRootContext::FindContext<ViewDataTradeItem>(), nullptr);
}

TEST_F(BindingCoreTest, CurrentContextIsDisposedWhenReplacedOnly) {
  LogCapture log;
  // Nothing current and nothing registered: every lookup is silent.
  EXPECT_EQ(root_->FindProperty<int>("A.B"), nullptr);
  EXPECT_EQ(root_->FindCollection("A.B"), nullptr);
  EXPECT_EQ(log.Size(), 0u);
  auto shop = New<VMShop>();
  root_->SetCurrentContext(shop);
  root_->SetCurrentContext(shop);
  EXPECT_EQ(shop->disposed, 0);
  root_->SetCurrentContext(nullptr);
  EXPECT_EQ(shop->disposed, 1);
}

TEST_F(BindingCoreTest, BindingOutlivesItsContext) {
  auto screen = SceneObject::Create("Screen", ui_.get());
  auto* ctx = screen->AddComponent<DataContext>().get();
  auto shop = New<VMShop>();
  ctx->SetContext(shop);
  auto* probe = Bound<IntProbe>(screen.get(), "Funds");
  shop->Funds.Set(700);
  EXPECT_EQ(probe->seen, (std::vector<int>{500, 700}));
  // The view model goes while the binding stays: the binding reads nothing and unbinds safely.
  ctx->SetContext(nullptr);
  shop = nullptr;
  EXPECT_EQ(probe->held.get(), nullptr);
  probe->UpdateBinding();
  Destroy(probe);
  runtime_.Frame();
}

TEST_F(BindingCoreTest, ContextOutlivesItsBindings) {
  auto screen = SceneObject::Create("Screen", ui_.get());
  auto shop = New<VMShop>();
  screen->AddComponent<DataContext>()->SetContext(shop);
  for (int i = 0; i < 50; ++i) {
    auto* probe = Bound<IntProbe>(screen.get(), "Funds");
    Destroy(probe->GameObject());
  }
  runtime_.Frame();
  // No handler of a destroyed binding is left on the property, so a change warns of none.
  EXPECT_EQ(shop->Funds.changed.HandlerCount(), 0u);
  LogCapture log;
  shop->Funds.Set(1);
  EXPECT_EQ(log.Size(), 0u);
}

TEST_F(BindingCoreTest, ContextChoiceFollowsThePath) {
  auto shop = New<VMShop>();
  root_->SetCurrentContext(shop);
  auto item = SceneObject::Create("Item", ui_.get());
  auto local = New<VMShop>();
  local->Funds.SetSilently(42);
  item->AddComponent<ItemDataContext>()->SetItem(local, 0);
  // The nearest context, or the root for a leading point past an item context.
  EXPECT_EQ(Bound<IntProbe>(item.get(), "Funds")->seen, std::vector<int>{42});
  EXPECT_EQ(Bound<IntProbe>(item.get(), ".Funds")->seen, std::vector<int>{500});
  // A binding on the context's own object may skip it.
  auto* self = item->AddComponent<IntProbe>().get();
  self->path = "Funds";
  self->ExcludeThisWhenSearchContext = true;
  self->UpdateBinding();
  EXPECT_EQ(self->seen, std::vector<int>{500});
  // A helper re-bind leaves that binding alone.
  ToolkitBindingHelper::UpdateBinding(item.get(), self);
  EXPECT_EQ(self->seen.size(), 1u);
  // "." alone names nothing.
  EXPECT_EQ(Bound<IntProbe>(item.get(), ".")->held.get(), nullptr);
}

// A view-model screen finds the binding root of the loaded scenes and keeps it; it unbinds
// every binding below it, hidden ones too; its own class's commands are found, a base's not.
TEST_F(BindingCoreTest, AViewModelScreenKnowsTheRootAndUnbindsEverythingBelowIt) {
  OwnServices services;
  auto shop = New<VMShop>();
  root_->SetCurrentContext(shop);
  auto object = SceneObject::Create("Screen-Probe", ui_.get());
  auto* screen = object->AddComponent<VMProbeScreen>().get();
  EXPECT_EQ(screen->RootContext(), root_);
  auto* shown = Bound<IntProbe>(object.get(), "Funds", "Shown");
  auto hiddenObject = SceneObject::Create("Hidden", object.get());
  auto* hidden = Bound<IntProbe>(hiddenObject.get(), "Funds");
  hiddenObject->SetActive(false);
  shop->Funds.Set(600);
  ASSERT_EQ(shown->seen, (std::vector<int>{500, 600}));
  ASSERT_EQ(hidden->seen, (std::vector<int>{500, 600}));
  screen->UnbindAll();
  shop->Funds.Set(700);
  EXPECT_EQ(shown->seen.size(), 2u);
  EXPECT_EQ(hidden->seen.size(), 2u) << "an inactive binding is unbound as well";
  EXPECT_EQ(shown->held.get(), nullptr);

  EXPECT_NE(screen->FindCommand("Press", 0), nullptr);
  EXPECT_EQ(screen->FindCommand("Press", 1), nullptr);
  EXPECT_EQ(screen->FindCommand("press", 0), nullptr);
  auto childObject = SceneObject::Create("Screen-Child", ui_.get());
  auto* child = childObject->AddComponent<VMProbeScreenChild>().get();
  EXPECT_EQ(child->FindCommand("Press", 0), nullptr) << "a base class's command is not seen";
}

// Without a root in the scenes a view-model screen has none, and finds it once there is one.
TEST(ViewModelRootTest, WithoutARootTheScreenSearchesAgainOnTheNextRead) {
  OwnServices services;
  Runtime runtime;
  runtime.SetVirtualClock(true);
  QorRootContext::Clear();
  auto object = SceneObject::Create("Screen-Probe");
  auto* screen = object->AddComponent<VMProbeScreen>().get();
  EXPECT_EQ(screen->RootContext(), nullptr);
  auto ui = SceneObject::Create("UI");
  auto* root = ui->AddComponent<QorRootContext>().get();
  EXPECT_EQ(screen->RootContext(), root);
  QorRootContext::Clear();
}

TEST_F(BindingCoreTest, MissingContextWarnsWithTheHierarchyName) {
  LogCapture log;
  auto lonely = SceneObject::Create("Lonely");
  auto label = SceneObject::Create("Label", lonely.get());
  auto* probe = label->AddComponent<IntProbe>().get();
  probe->path = "Funds";
  probe->UpdateBinding();
  EXPECT_EQ(log.Count(LogLevel::Warning, "{Lonely/Label} context is null [Funds]"), 1);
}

TEST(CompareByConditionTest, Table) {
  using C = IntCompareCondition;
  struct Case {
    C c;
    int base, target;
    bool result;
  } cases[] = {{C::Multiple, 0, 0, true}, {C::Multiple, 5, 0, false}, {C::Multiple, 7, -1, true},
               {C::Multiple, 9, 3, true}, {C::Even, -3, 0, false},    {C::Even, -4, 0, true},
               {C::And, 6, 3, true},      {C::And, 4, 3, false},      {C::LessOrEqual, 2, 2, true},
               {C::Less, 2, 2, false},    {C::More, 3, 2, true},      {C::Equal, 1, 2, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(ToolkitBindingExtended::CompareByCondition(k.c, k.base, k.target), k.result)
        << static_cast<int>(k.c) << " " << k.base << " " << k.target;
  }
}

TEST_F(BindingCoreTest, StaticLookupsWalkEveryContextAboveAndCachePerObject) {
  auto shop = New<VMShop>();
  root_->SetCurrentContext(shop);
  auto a = SceneObject::Create("A", ui_.get());
  auto b = SceneObject::Create("B", ui_.get());
  auto va = New<VMShop>(), vb = New<VMShop>();
  a->AddComponent<DataContext>()->SetContext(va);
  b->AddComponent<DataContext>()->SetContext(vb);
  auto la = SceneObject::Create("Label", a.get());
  auto lb = SceneObject::Create("Label", b.get());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(StaticPropertyBinding::FindProperty<int>(la.get(), "Funds"), &va->Funds);
    EXPECT_EQ(StaticPropertyBinding::FindProperty<int>(lb.get(), "Funds"), &vb->Funds);
  }
  // A leading point goes to the root only. (The contexts cache is by object alone: the first
  // list built for an object serves its later lookups, so this asks from a fresh object.)
  auto lc = SceneObject::Create("Total", a.get());
  EXPECT_EQ(StaticPropertyBinding::FindProperty<int>(lc.get(), ".Funds"), &shop->Funds);
  // A master path in between is put in front.
  auto car = SceneObject::Create("Car", a.get());
  car->AddComponent<MasterPath>()->path = "Inner";
  auto nested = SceneObject::Create("Value", car.get());
  EXPECT_EQ(StaticBindingAbstract::UpdatePath(nested.get(), "Power"), "Inner.Power");
  EXPECT_FALSE(StaticCommandBinding::FindAndExecuteCommand(nullptr, nullptr, "Buy"));
  EXPECT_FALSE(StaticCommandBinding::FindAndExecuteCommand(la.get(), nullptr, ""));
  EXPECT_EQ(StaticPropertyBinding::FindUnknownTypeProperty(la.get(), ""), nullptr);
}

TEST_F(BindingCoreTest, UntypedHoldersConvert) {
  auto screen = SceneObject::Create("Screen", ui_.get());
  auto shop = New<VMShop>();
  shop->Funds.SetSilently(0);
  screen->AddComponent<DataContext>()->SetContext(shop);
  auto label = SceneObject::Create("Label", screen.get());
  auto funds = StaticPropertyBinding::FindUnknownTypeProperty(label.get(), "Funds");
  ASSERT_TRUE(funds->Valid());
  EXPECT_EQ(*funds->type, typeid(int));
  EXPECT_EQ(funds->ToString(), "0");
  EXPECT_FALSE(funds->ToBool());
  auto rate = StaticPropertyBinding::FindUnknownTypeProperty(label.get(), "Rate");
  EXPECT_TRUE(rate->ToBool());
  EXPECT_EQ(rate->ToInt(), 0);
  auto level = StaticPropertyBinding::FindUnknownTypeProperty(label.get(), "Level");
  level->SetTextValue("12");
  EXPECT_EQ(shop->Level(), 12);
  level->SetTextValue("twelve");
  EXPECT_EQ(shop->Level(), 12);
  auto locked = StaticPropertyBinding::FindUnknownTypeProperty(label.get(), "Locked");
  EXPECT_EQ(locked->ToString(), "False");
  // The binding base's untyped lookup leaves booleans out.
  auto* probe = Bound<IntProbe>(screen.get(), "Funds");
  EXPECT_FALSE(probe->FindUntypedProperty("Locked")->Valid());
  EXPECT_TRUE(probe->FindUntypedProperty("Funds")->Valid());
  // A holder that outlives its context reads as not valid.
  screen->GetComponent<DataContext>()->SetContext(nullptr);
  shop = nullptr;
  EXPECT_FALSE(funds->Valid());
  EXPECT_EQ(funds->ToString(), "");
}

}  // namespace
