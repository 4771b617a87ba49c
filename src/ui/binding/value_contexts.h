// Contexts the bindings and view models share:
//
//   ViewDataIntValue price{0, 0, 1000, 1, "0"};  // a bounded value with its share and text
//   price.SetValue(1500);                         // stores 1000, share 1, text "1000"
//
// ViewDataFloatValue is the same for a float. ToolkitItemDataContextWithGetter is the game's
// item data context (list elements, view-model screens with one context object): it tells
// listeners of each new context. CollectionSelectedItemDataContext puts the selected item of
// a collection into the item data context on its own object, so the bindings below follow
// the selection. Main thread only.
#pragma once

#include <string>

#include "engine/binding/bindable.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/routine.h"
#include "ui/binding/toolkit_binding_extended.h"

class ViewDataIntValue : public BindingContext {
  REFLECTED;

 public:
  static constexpr int kLimit = 1073741823;

  int Minimum = 0, Maximum = 0;
  float RepresentationCoefficient = 1;
  std::string RepresentationFormat = "0";

  Property<int> ValueProperty{this, "Value"};
  Property<float> ValuePercent01Property{this, "ValuePercent01"};
  Property<std::string> ValueRepresentationProperty{this, "ValueRepresentation"};

  ViewDataIntValue(int value = 0, int minimum = 0, int maximum = 0, float coefficient = 1,
                   std::string format = "0");

  int Value() const { return ValueProperty(); }
  virtual void SetValue(int value);
  float ValuePercent01() const { return ValuePercent01Property(); }
  void SetValuePercent01(float p);
  const std::string& ValueRepresentation() const { return ValueRepresentationProperty(); }
  void SetValueRepresentation(std::string text) {
    ValueRepresentationProperty.Set(std::move(text));
  }
  virtual void FromPercent01(float p);
  virtual void FromRepresentation(float v);
  virtual bool Equals(const Object* other) const;

 protected:
  void Represent(double value);
};

class ViewDataFloatValue : public ViewDataIntValue {
  REFLECTED;

 public:
  static constexpr float kFloatLimit = 1.7014117e38f;
  float FloatMinimum = 0, FloatMaximum = 0;
  Property<float> FloatValueProperty{this, "FloatValue"};

  ViewDataFloatValue(float value = 0, float minimum = 0, float maximum = 0, float coefficient = 1,
                     std::string format = "0");
  float FloatValue() const { return FloatValueProperty(); }
  void SetFloatValue(float value);
  void FromPercent01(float p) override;
  void FromRepresentation(float v) override;
  bool Equals(const Object* other) const override;
};

class ToolkitItemDataContextWithGetter : public ItemDataContext {
  REFLECTED;

 public:
  Event<Object*> OnContextUpdated;
  Object* GetContext() const { return Context(); }
  void Awake() override;

 private:
  // After a new item was set and the bindings below re-bound: the view binders below are
  // re-bound too, then OnContextUpdated tells the listeners.
  void OnContextSetted(int index);
};

class CollectionSelectedItemDataContext : public ToolkitBindingExtended {
  REFLECTED;

 public:
  int framesToWait = 0;

  void Awake() override;

 protected:
  void Bind() override;
  void Unbind() override;
  void OnChange() override;

 private:
  Routine ShowSelected();
  MemberRef<CollectionBase> collection_;
  bool setting_ = false;
};
