/*
 * Keeps view contexts under names, next to the one current context that a data context holds, and
 * resolves binding paths against both. One root serves the static calls through a cached
 * reference; some of them only read that cache, while others search the scenes to fill it. A
 * lookup tries the whole path on the current context first, then takes the part before the first
 * dot as a registered name and hands the remainder to a walker for that context. Walkers are
 * created on demand and have to be dropped together with their context.
 */
#include "ui/binding/qor_root_context.h"

#include <exception>

#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/screens/ui_manager.h"

REFLECT(QorRootContext, DataContext);

namespace {

// Walks a named context like a data context walks its own.
class ContextWalker : public DataContext {
 public:
  using DataContext::ReplaceContext;
};

Ref<QorRootContext>& CachedRoot() {
  // A Ref does not keep the root alive: once the root is destroyed it reads null and the callers
  // search or give up.
  static Ref<QorRootContext> root;
  return root;
}

QorRootContext* SearchScenes() {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  // The persistent scene is searched first, so its root wins over one in the active scene.
  for (Scene* scene : {rt->PersistentScene(), rt->ActiveScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->Roots()) {
      if (!root.get()) continue;
      if (auto* found = root->GetComponentInChildren<QorRootContext>(true)) return found;
    }
  }
  return nullptr;
}

void DisposeIfDisposable(Object* context) {
  if (auto* d = dynamic_cast<IDisposableContext*>(context)) d->Dispose();
}

}  // namespace

// Keyed by the object's address and holding the context by Ptr. A walker left behind after its
// context is replaced or removed would keep the old object alive, hence DropWalker.
DataContext* QorRootContext::WalkerFor(Object* context) {
  if (Ptr<DataContext>* w = walkers_->Find(context)) return w->get();
  auto walker = New<ContextWalker>();
  walker->ReplaceContext(Ptr<Object>(context));
  walkers_->Set(context, walker);
  return walker.get();
}

void QorRootContext::DropWalker(Object* context) {
  walkers_->Erase(context);
}

QorRootContext* QorRootContext::Cached() {
  return CachedRoot().get();
}

// Unlike FirstInstance, this neither fills the cache nor involves the UI manager.
QorRootContext* QorRootContext::FindInScenes() {
  if (QorRootContext* r = CachedRoot().get()) return r;
  return SearchScenes();
}

QorRootContext* QorRootContext::FirstInstance() {
  if (QorRootContext* r = CachedRoot().get()) return r;
  QorRootContext* found = SearchScenes();
  if (!found) {
    // Bringing the toolkit forward may make a root available, so the scenes are searched a second
    // time.
    if (Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>()) ui->BringToolkitToFront();
    found = SearchScenes();
  }
  CachedRoot() = found;
  return found;
}

std::string QorRootContext::NameOf(std::string_view type_name) {
  std::string name(type_name);
  // Every occurrence goes, so "ShopViewData" becomes "Shop".
  for (size_t at = name.find("ViewData"); at != std::string::npos; at = name.find("ViewData")) {
    name.erase(at, 8);
  }
  return name;
}

std::string QorRootContext::GetName(const Object* context) {
  return context ? NameOf(context->Type().Name()) : std::string();
}

// Returns the context that is registered afterwards. Without `forced` that is the earlier one if
// the name is taken, so callers should go on with the result and not with the object they passed.
Object* QorRootContext::AddContext(const std::string& name, Ptr<Object> context, bool forced) {
  QorRootContext* root = FirstInstance();
  if (!root) return nullptr;
  auto& contexts = *root->contexts_;
  if (Ptr<Object>* existing = contexts.Find(name)) {
    if (!forced) {
      Log::Warning(" !!! Named Context [" + name + "] already existed.");
      return existing->get();
    }
    // Must precede the assignment, as the old object's address is the walker's key.
    root->DropWalker(existing->get());
    *existing = std::move(context);
    return existing->get();
  }
  contexts.Set(name, std::move(context));
  return contexts.Find(name)->get();
}

Object* QorRootContext::FindContext(const std::string& name) {
  // Reads only the cache: before a root is cached the answer is null, even if one exists in a
  // scene.
  QorRootContext* root = CachedRoot().get();
  if (!root) return nullptr;
  const Ptr<Object>* found = root->contexts_->Find(name);
  return found ? found->get() : nullptr;
}

void QorRootContext::RemoveContext(const std::string& name) {
  QorRootContext* root = FirstInstance();
  if (!root) return;
  // The walker goes first, because the entry that supplies its key is erased next.
  if (Ptr<Object>* found = root->contexts_->Find(name)) root->DropWalker(found->get());
  root->contexts_->Erase(name);
}

void QorRootContext::RemoveContext(Object* context) {
  // Goes by type name, so it removes whatever is registered under that name and does not reach a
  // context added under another one.
  if (context) RemoveContext(GetName(context));
}

void QorRootContext::Clear() {
  QorRootContext* root = CachedRoot().get();
  if (!root) return;
  // The current context is disposed and released before the named ones. These are all disposed
  // while the map still holds them, and only then are the walkers and the map emptied.
  root->SetCurrentContext(nullptr);
  for (const auto& [name, context] : *root->contexts_) DisposeIfDisposable(context.get());
  root->walkers_->clear();
  root->contexts_->clear();
}

void QorRootContext::SetCurrentContext(Ptr<Object> context) {
  Object* current = Context();
  // Setting the same object again must not dispose it.
  if (current && current == context.get()) return;
  if (current) DisposeIfDisposable(current);
  ReplaceContext(std::move(context));
}

void QorRootContext::Awake() {
  DataContext::Awake();
  // The first root to awake is kept for as long as it lives; later ones do not displace it.
  if (!CachedRoot().get()) CachedRoot() = this;
}

template <class R, class F>
R* QorRootContext::Lookup(std::string_view path, BindingBase* asker, const char* what, F&& ask) {
  if (!Context() && contexts_->empty()) return nullptr;
  // A lookup that throws is logged with its path and reads as not found, so one bad path does not
  // stop the asking binding.
  try {
    if (Context()) {
      if (R* r = ask(static_cast<DataContext*>(this), path)) return r;
    }
    // "Shop.Items.Count" asks the context named "Shop" for "Items.Count". A path without a dot is
    // only tried on the current context.
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos) return nullptr;
    const std::string first(path.substr(0, dot));
    const Ptr<Object>* named = contexts_->Find(first);
    if (!named || !named->get()) return nullptr;
    // The walker puts the asker's master path before the remainder, once.
    return ask(WalkerFor(named->get()), path.substr(dot + 1));
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + std::string(path) + "]\n" + e.what());
    return nullptr;
  }
}

PropertyBase* QorRootContext::FindProperty(std::string_view path, const std::type_info* type,
                                           BindingBase* asker) {
  return Lookup<PropertyBase>(path, asker, "Failed to find property [",
                              [&](DataContext* c, std::string_view p) {
                                // The qualified call is needed for the root itself: a plain one
                                // would enter this method again and recurse without end. The other
                                // finders below do the same.
                                return c == this ? DataContext::FindProperty(p, type, asker)
                                                 : c->FindProperty(p, type, asker);
                              });
}

PropertyBase* QorRootContext::FindEnumProperty(std::string_view path, BindingBase* asker) {
  return Lookup<PropertyBase>(
      path, asker, "Failed to find enum property [", [&](DataContext* c, std::string_view p) {
        return c == this ? DataContext::FindEnumProperty(p, asker) : c->FindEnumProperty(p, asker);
      });
}

Command* QorRootContext::FindCommand(std::string_view path, BindingBase* asker) {
  return Lookup<Command>(
      path, asker, "Failed to find command [", [&](DataContext* c, std::string_view p) {
        return c == this ? DataContext::FindCommand(p, asker) : c->FindCommand(p, asker);
      });
}

CollectionBase* QorRootContext::FindCollection(std::string_view path, BindingBase* asker) {
  return Lookup<CollectionBase>(
      path, asker, "Failed to find collection [", [&](DataContext* c, std::string_view p) {
        return c == this ? DataContext::FindCollection(p, asker) : c->FindCollection(p, asker);
      });
}

VariableContext* QorRootContext::FindVariableContext(std::string_view path, BindingBase* asker) {
  return Lookup<VariableContext>(path, asker, "Failed to find VariableContext [",
                                 [&](DataContext* c, std::string_view p) {
                                   return c == this ? DataContext::FindVariableContext(p, asker)
                                                    : c->FindVariableContext(p, asker);
                                 });
}

// The bare name of a registered context is not resolved here, since the named step needs a dot;
// FindContext takes such a name.
Object* QorRootContext::FindSubContext(std::string_view path, BindingBase* asker) {
  return Lookup<Object>(path, asker, "Failed to find VariableContext <Object>[",
                        [&](DataContext* c, std::string_view p) {
                          return c == this ? DataContext::FindSubContext(p, asker)
                                           : c->FindSubContext(p, asker);
                        });
}
