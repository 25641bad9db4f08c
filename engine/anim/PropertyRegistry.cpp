#include "engine/anim/PropertyRegistry.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cctype>
#include <deque>

namespace engine {

namespace {
// A deque: animators keep pointers to entries while more are registered.
std::deque<AnimatableProperty>& table() {
  static std::deque<AnimatableProperty> t;
  return t;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool TypeMatches(const AnimatableProperty& p, std::string_view type) {
  return SameName(p.typeName, type) || SameName(p.fullTypeName, type);
}

void Insert(AnimatableProperty property) {
  for (auto& p : table())
    if (SameName(p.fullTypeName, property.fullTypeName) && SameName(p.name, property.name)) {
      p = std::move(property);
      return;
    }
  table().push_back(std::move(property));
}

template <typename T>
void RegisterColor(const char* type, const char* full) {
  using R = PropertyRegistry;
  R::RegisterFloat<T>(
      type, full, "Color.r", [](const T& g) { return g.GetColor().r; },
      [](T& g, float v) {
        Color c = g.GetColor();
        c.r = v;
        g.SetColor(c);
      });
  R::RegisterFloat<T>(
      type, full, "Color.g", [](const T& g) { return g.GetColor().g; },
      [](T& g, float v) {
        Color c = g.GetColor();
        c.g = v;
        g.SetColor(c);
      });
  R::RegisterFloat<T>(
      type, full, "Color.b", [](const T& g) { return g.GetColor().b; },
      [](T& g, float v) {
        Color c = g.GetColor();
        c.b = v;
        g.SetColor(c);
      });
  R::RegisterFloat<T>(
      type, full, "Color.a", [](const T& g) { return g.GetColor().a; }, [](T& g, float v) { g.SetAlpha(v); });
  R::RegisterFloat<T>(
      type, full, "Alpha", [](const T& g) { return g.GetColor().a; }, [](T& g, float v) { g.SetAlpha(v); });
}

template <typename Get, typename Set>
void RegisterRectVector2(const char* name, Get get, Set set) {
  using R = PropertyRegistry;
  const char* type = "RectTransform";
  const char* full = "engine::RectTransform";
  R::RegisterVector2<RectTransform>(type, full, name, get, set);
  R::RegisterFloat<RectTransform>(
      type, full, std::string(name) + ".x", [get](const RectTransform& r) { return get(r).x; },
      [get, set](RectTransform& r, float v) {
        Vec2 p = get(r);
        p.x = v;
        set(r, p);
      });
  R::RegisterFloat<RectTransform>(
      type, full, std::string(name) + ".y", [get](const RectTransform& r) { return get(r).y; },
      [get, set](RectTransform& r, float v) {
        Vec2 p = get(r);
        p.y = v;
        set(r, p);
      });
}

void RegisterBuiltins() {
  using R = PropertyRegistry;
  const char* rt = "RectTransform";
  const char* rtFull = "engine::RectTransform";
  RegisterRectVector2(
      "AnchoredPosition", [](const RectTransform& r) { return r.AnchoredPosition(); },
      [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
  RegisterRectVector2(
      "SizeDelta", [](const RectTransform& r) { return r.SizeDelta(); },
      [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); });
  RegisterRectVector2(
      "Pivot", [](const RectTransform& r) { return r.Pivot(); },
      [](RectTransform& r, Vec2 v) { r.SetPivot(v); });
  RegisterRectVector2(
      "AnchorMin", [](const RectTransform& r) { return r.AnchorMin(); },
      [](RectTransform& r, Vec2 v) { r.SetAnchorMin(v); });
  RegisterRectVector2(
      "AnchorMax", [](const RectTransform& r) { return r.AnchorMax(); },
      [](RectTransform& r, Vec2 v) { r.SetAnchorMax(v); });
  R::RegisterVector3<RectTransform>(
      rt, rtFull, "LocalScale", [](const RectTransform& r) { return r.LocalScale(); },
      [](RectTransform& r, Vec3 v) { r.SetLocalScale(v); });
  R::RegisterFloat<RectTransform>(
      rt, rtFull, "LocalScale.x", [](const RectTransform& r) { return r.LocalScale().x; },
      [](RectTransform& r, float v) {
        Vec3 s = r.LocalScale();
        s.x = v;
        r.SetLocalScale(s);
      });
  R::RegisterFloat<RectTransform>(
      rt, rtFull, "LocalScale.y", [](const RectTransform& r) { return r.LocalScale().y; },
      [](RectTransform& r, float v) {
        Vec3 s = r.LocalScale();
        s.y = v;
        r.SetLocalScale(s);
      });
  R::RegisterFloat<RectTransform>(
      rt, rtFull, "LocalScale.z", [](const RectTransform& r) { return r.LocalScale().z; },
      [](RectTransform& r, float v) {
        Vec3 s = r.LocalScale();
        s.z = v;
        r.SetLocalScale(s);
      });
  // One value for a uniform scale on x and y (z is left alone: the UI is flat).
  R::RegisterFloat<RectTransform>(
      rt, rtFull, "Scale", [](const RectTransform& r) { return r.LocalScale().x; },
      [](RectTransform& r, float v) {
        Vec3 s = r.LocalScale();
        s.x = v;
        s.y = v;
        r.SetLocalScale(s);
      });
  R::RegisterVector3<RectTransform>(
      rt, rtFull, "Position", [](const RectTransform& r) { return r.Position(); },
      [](RectTransform& r, Vec3 v) { r.SetPosition(v); });
  R::RegisterFloat<RectTransform>(
      rt, rtFull, "Position.x", [](const RectTransform& r) { return r.Position().x; },
      [](RectTransform& r, float v) {
        Vec3 p = r.Position();
        p.x = v;
        r.SetPosition(p);
      });
  R::RegisterFloat<RectTransform>(
      rt, rtFull, "Position.y", [](const RectTransform& r) { return r.Position().y; },
      [](RectTransform& r, float v) {
        Vec3 p = r.Position();
        p.y = v;
        r.SetPosition(p);
      });
  R::RegisterFloat<RectTransform>(
      rt, rtFull, "Rotation", [](const RectTransform& r) { return r.Rotation(); },
      [](RectTransform& r, float v) { r.SetRotation(v); });

  R::RegisterFloat<CanvasGroup>(
      "CanvasGroup", "engine::CanvasGroup", "Alpha", [](const CanvasGroup& g) { return g.Alpha(); },
      [](CanvasGroup& g, float v) { g.SetAlpha(v); });

  RegisterColor<Graphic>("Graphic", "engine::Graphic");
  RegisterColor<Image>("Image", "engine::Image");
  RegisterColor<Text>("Text", "engine::Text");
  R::RegisterFloat<Image>(
      "Image", "engine::Image", "FillAmount", [](const Image& i) { return i.FillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); });
  R::RegisterFloat<Text>(
      "Text", "engine::Text", "FontSize", [](const Text& t) { return t.FontSize(); },
      [](Text& t, float v) { t.SetFontSize(v); });
}

void EnsureBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterBuiltins();
}
}  // namespace

void PropertyRegistry::Register(AnimatableProperty property) {
  EnsureBuiltins();
  Insert(std::move(property));
}

const AnimatableProperty* PropertyRegistry::Find(std::string_view typeName, std::string_view property) {
  EnsureBuiltins();
  for (const auto& p : table())
    if (TypeMatches(p, typeName) && SameName(p.name, property)) return &p;
  return nullptr;
}

std::vector<const AnimatableProperty*> PropertyRegistry::PropertiesOf(std::string_view typeName) {
  EnsureBuiltins();
  std::vector<const AnimatableProperty*> out;
  for (const auto& p : table())
    if (TypeMatches(p, typeName)) out.push_back(&p);
  return out;
}

}  // namespace engine
