/*
 * Turns JSON node descriptions into a tree of engine objects and stops with a complaint at the
 * first member it can't accept. Build and BuildChildren copy the caller's path and enter
 * BuildNode, which sorts a node's members into slots and settles `when` and `repeat`. BuildOne
 * then makes the object and calls BuildNode again for its children. That one path string is shared
 * down the recursion, so each level must leave it as it found it. The code after a failed check
 * relies on the reader's Fail not returning.
 */
#include "app/SceneNodeBuilder.h"

#include "core/localization/LocalizedText.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

namespace brelvin {
namespace {

// Matched whole and case-sensitively by AddText, so "middleCenter" is refused.
const std::pair<const char*, engine::TextAnchor> kAlignments[] = {
    {"UpperLeft", engine::TextAnchor::UpperLeft},       {"UpperCenter", engine::TextAnchor::UpperCenter},
    {"UpperRight", engine::TextAnchor::UpperRight},     {"MiddleLeft", engine::TextAnchor::MiddleLeft},
    {"MiddleCenter", engine::TextAnchor::MiddleCenter}, {"MiddleRight", engine::TextAnchor::MiddleRight},
    {"LowerLeft", engine::TextAnchor::LowerLeft},       {"LowerCenter", engine::TextAnchor::LowerCenter},
    {"LowerRight", engine::TextAnchor::LowerRight},
};

// What a node description may hold; a member starting with "_" is a comment.
const std::string_view kNodeMembers[] = {"name",     "pos",     "size",           "stretch", "sprite",
                                         "color",    "raycast", "preserveAspect", "text",    "group",
                                         "children", "active",  "when",           "repeat",  "rotation"};

}  // namespace

// The palette is held by reference, so it must outlive the builder. The localization pointer is
// only passed on to the LocalizedText components that AddText adds.
SceneNodeBuilder::SceneNodeBuilder(LayoutReader reader, const Json& palette,
                                   LocalizationManager* localization)
    : _reader(std::move(reader)), _palette(palette), _localization(localization) {}

// A palette entry may itself be a name, which the recursion resolves in turn. The path then
// switches to "palette.<name>", so a bad entry is reported where it is defined, not where it is
// used.
engine::Color SceneNodeBuilder::Color(const Json& value, const std::string& where) const {
  if (value.is_string()) {
    const auto& name = value.get_ref<const std::string&>();
    const auto it = _palette.find(name);
    if (it == _palette.end())
      _reader.Fail(where, "names the colour \"" + name + "\", which the palette lacks");
    return Color(*it, "palette." + name);
  }
  // The size is checked before any indexing, since reading past the end of a const JSON array is
  // undefined.
  if (!value.is_array() || value.size() != 4) _reader.Fail(where, "is not a colour name or [r, g, b, a]");
  // The members' names are spelled out only for a complaint: a scene reads thousands of members.
  if (value[0].is_number() && value[1].is_number() && value[2].is_number() && value[3].is_number())
    return engine::Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                         value[3].get<float>()};
  // Reached only when at least one of the four is not a number. Reading them one by one lets the
  // complaint name the index, such as "[2]".
  engine::Color c;
  c.r = _reader.Float(value[0], where + "[0]");
  c.g = _reader.Float(value[1], where + "[1]");
  c.b = _reader.Float(value[2], where + "[2]");
  c.a = _reader.Float(value[3], where + "[3]");
  return c;
}

namespace {

// Whole numbers pass as well as fractions; the callers convert both to float.
bool IsPoint(const nlohmann::ordered_json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

}  // namespace

// The full member path is put together only once the value has turned out not to be a plain pair,
// so well-formed points cost no string building.
engine::Vec2 SceneNodeBuilder::Point(const Json& object, const std::string& key,
                                     const std::string& where) const {
  const Json& v = _reader.Member(object, key, where);
  if (IsPoint(v)) return {v[0].get<float>(), v[1].get<float>()};
  return _reader.Point(v, where + "." + key);
}

// The fallback stands in for an absent member only; one that is present but malformed still goes
// to the reader under its full path.
engine::Vec2 SceneNodeBuilder::PointOr(const Json& object, const std::string& key, const std::string& where,
                                       engine::Vec2 fallback) const {
  const Json* v = _reader.Optional(object, key);
  if (!v) return fallback;
  if (IsPoint(*v)) return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  return _reader.Point(*v, where + "." + key);
}

float SceneNodeBuilder::Number(const Json& object, const std::string& key, const std::string& where) const {
  const Json& v = _reader.Member(object, key, where);
  return v.is_number() ? v.get<float>() : _reader.Float(v, where + "." + key);
}

float SceneNodeBuilder::NumberOr(const Json& object, const std::string& key, const std::string& where,
                                 float fallback) const {
  const Json* v = _reader.Optional(object, key);
  if (!v) return fallback;
  return v->is_number() ? v->get<float>() : _reader.Float(*v, where + "." + key);
}

// Both anchors sit on the parent's centre, so the size delta is the whole size. With pos {100, 0}
// and size {40, 20} the object spans 80 to 120 across, measured from that centre.
void SceneNodeBuilder::Place(engine::Object& object, engine::Vec2 pos, engine::Vec2 size) {
  auto& rt = object.Rect();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(size);
}

// `where` is already the path of the text member itself. Only `size` is required: left out, the
// others give regular weight, wrapping, centred alignment and the component's own font and colour.
void SceneNodeBuilder::AddText(engine::Object& object, const Json& text, const std::string& where) {
  if (!text.is_object()) _reader.Fail(where, "is not an object");
  auto& t = object.AddComponent<engine::Text>();
  t.SetRaycastTarget(false);
  t.SetFontSize(Number(text, "size", where));
  t.SetBold(_reader.Bool(text, "bold", where, false));
  t.SetWrap(_reader.Bool(text, "wrap", where, true));
  // What the player writes is drawn in the hand, the printed sheet and the interface in the sans.
  if (_reader.Optional(text, "font")) {
    const auto font = engine::TextFontFromName(_reader.Text(text, "font", where));
    if (!font) _reader.Fail(where + ".font", "is neither \"ui\" nor \"hand\"");
    t.SetFont(*font);
  }
  if (const Json* color = _reader.Optional(text, "color")) t.SetColor(Color(*color, where + ".color"));
  engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;
  if (const Json* align = _reader.Optional(text, "align")) {
    // A value that is not a string matches no row, so it ends in the same complaint as an unknown
    // name.
    bool known = false;
    for (const auto& [name, value] : kAlignments)
      if (align->is_string() && align->get_ref<const std::string&>() == name) {
        anchor = value;
        known = true;
      }
    if (!known) _reader.Fail(where + ".align", "is not an alignment such as \"MiddleCenter\"");
  }
  t.SetAlignment(anchor);
  if (const Json* value = _reader.Optional(text, "value")) {
    if (!value->is_string()) _reader.Fail(where + ".value", "is not a text");
    t.SetText(value->get<std::string>());
  }
  if (_reader.Optional(text, "key")) {
    auto& localized = object.AddComponent<LocalizedText>();
    localized.SetKey(_reader.Text(text, "key", where));
    localized.SetLocalizationManager(_localization);
  }
}

// The members of one node description, found in one pass over it (a scene has a few thousand nodes, and
// looking up each member by name would walk every node's members a dozen times).
struct SceneNodeBuilder::NodeMembers {
  // These point into the node's own JSON and own nothing, so the description must stay unchanged
  // while it is being built. Null means the member is absent; a member written as JSON null has a
  // non-null pointer and is checked like any other value.
  const Json* name = nullptr;
  const Json* pos = nullptr;
  const Json* size = nullptr;
  const Json* stretch = nullptr;
  const Json* sprite = nullptr;
  const Json* color = nullptr;
  const Json* raycast = nullptr;
  const Json* preserveAspect = nullptr;
  const Json* text = nullptr;
  const Json* group = nullptr;
  const Json* children = nullptr;
  const Json* active = nullptr;
  const Json* when = nullptr;
  const Json* repeat = nullptr;
  const Json* rotation = nullptr;

  // The slot of a member of a node, by its name; nullptr for another name.
  const Json** Slot(std::string_view key) {
    // In the order of kNodeMembers.
    static constexpr const Json* NodeMembers::*kSlots[] = {
        &NodeMembers::name,   &NodeMembers::pos,    &NodeMembers::size,     &NodeMembers::stretch,
        &NodeMembers::sprite, &NodeMembers::color,  &NodeMembers::raycast,  &NodeMembers::preserveAspect,
        &NodeMembers::text,   &NodeMembers::group,  &NodeMembers::children, &NodeMembers::active,
        &NodeMembers::when,   &NodeMembers::repeat, &NodeMembers::rotation};
    // This compares only the lengths. Two entries in a different order would still compile and put
    // a value in the wrong slot, so a new member must go at the same position in both lists.
    static_assert(std::size(kSlots) == std::size(kNodeMembers));
    // The size test also guards `key[0]`: no listed name is empty, so an empty key never gets that
    // far.
    for (std::size_t i = 0; i < std::size(kNodeMembers); ++i)
      // The length and first letter first: most keys differ from most names there.
      if (kNodeMembers[i].size() == key.size() && kNodeMembers[i][0] == key[0] && kNodeMembers[i] == key)
        return &(this->*kSlots[i]);
    return nullptr;
  }
};

// Only a JSON boolean will do: 0, 1 and "true" are complaints, not conversions.
bool SceneNodeBuilder::BoolOf(const Json* value, const char* key, const std::string& where,
                              bool fallback) const {
  if (!value) return fallback;
  if (!value->is_boolean()) _reader.Fail(where + "." + key, "is not true or false");
  return value->get<bool>();
}

// The result refers to the string inside the JSON, not to a copy, so it lasts only as long as the
// description does.
const std::string& SceneNodeBuilder::TextOf(const Json* value, const char* key,
                                            const std::string& where) const {
  if (!value) _reader.Fail(where + "." + key, "is missing");
  if (!value->is_string() || value->get_ref<const std::string&>().empty())
    _reader.Fail(where + "." + key, "is not a non-empty text");
  return value->get_ref<const std::string&>();
}

engine::Object* SceneNodeBuilder::Build(engine::Object& parent, const Json& node, const std::string& where,
                                        const Facts& facts,
                                        std::initializer_list<std::string_view> extraMembers) {
  // BuildNode lengthens and shortens its path in place, so it works on a copy here.
  std::string path = where;
  return BuildNode(parent, node, path, facts, extraMembers);
}

// `extraMembers` widens what this one node accepts; its children are built with an empty list.
engine::Object* SceneNodeBuilder::BuildNode(engine::Object& parent, const Json& node, std::string& where,
                                            const Facts& facts,
                                            std::initializer_list<std::string_view> extraMembers) {
  if (!node.is_object()) _reader.Fail(where, "is not an object");
  NodeMembers m;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    if (const Json** slot = m.Slot(key)) {
      *slot = &it.value();
      continue;
    }
    // Extra and "_" members are let through unread.
    const bool known = std::find(extraMembers.begin(), extraMembers.end(), key) != extraMembers.end() ||
                       key.starts_with("_");
    if (!known) _reader.Fail(where + "." + key, "is not a member of a node (mistyped?)");
  }
  // The name and the member names are checked before `when`, so even a node that is left out must
  // have them right.
  const std::string& name = TextOf(m.name, "name", where);
  // An unknown fact is a complaint, while a known fact of zero is an answer. Without a facts
  // function, any `when` is therefore a complaint.
  auto fact = [&](const Json& member, const char* key) -> int {
    if (!member.is_string() || member.get_ref<const std::string&>().empty())
      _reader.Fail(where + "." + key, "is not a non-empty text");
    const std::string& factName = member.get_ref<const std::string&>();
    const std::optional<int> value = facts ? facts(factName) : std::nullopt;
    if (!value)
      _reader.Fail(where + "." + key, "names \"" + factName + "\", which is not a fact of this node");
    return *value;
  };
  // Leaving here skips the checks on the remaining values, so a bad size in a node left out goes
  // unreported.
  if (m.when && fact(*m.when, "when") == 0) return nullptr;
  engine::Vec2 pos{0, 0};
  if (m.pos)
    pos = IsPoint(*m.pos) ? engine::Vec2{(*m.pos)[0].get<float>(), (*m.pos)[1].get<float>()}
                          : _reader.Point(*m.pos, where + ".pos");
  // With name "Egg", pos [10, 0], step [50, 0] and a count of 3, this makes "Egg 1" at 10, "Egg 2"
  // at 60 and "Egg 3" at 110. A count of 1 still gives "Egg 1", not "Egg".
  if (m.repeat) {
    const std::string at = where + ".repeat";
    const std::string countFact = _reader.Text(*m.repeat, "count", at);
    const std::optional<int> count = facts ? facts(countFact) : std::nullopt;
    if (!count) _reader.Fail(at + ".count", "names \"" + countFact + "\", which is not a fact of this node");
    const engine::Vec2 step = Point(*m.repeat, "step", at);
    engine::Object* first = nullptr;
    // A count of zero or less builds nothing, and the caller gets nullptr just as for a false
    // `when`.
    for (int i = 0; i < *count; ++i) {
      engine::Object& copy = BuildOne(parent, m, name + " " + std::to_string(i + 1),
                                      pos + step * static_cast<float>(i), where, facts);
      if (!first) first = &copy;
    }
    return first;
  }
  return &BuildOne(parent, m, name, pos, where, facts);
}

engine::Object& SceneNodeBuilder::BuildOne(engine::Object& parent, const NodeMembers& m,
                                           const std::string& name, engine::Vec2 pos, std::string& where,
                                           const Facts& facts) {
  engine::Object& object = parent.AddChild(name);
  // A stretched node takes its place from the parent: `pos` and `size` are not applied, and `size`
  // may be missing.
  if (BoolOf(m.stretch, "stretch", where, false)) {
    object.Rect().StretchToParent();
  } else {
    if (!m.size) _reader.Fail(where + ".size", "is missing");
    Place(object, pos,
          IsPoint(*m.size) ? engine::Vec2{(*m.size)[0].get<float>(), (*m.size)[1].get<float>()}
                           : _reader.Point(*m.size, where + ".size"));
  }
  if (m.rotation)
    object.Rect().SetRotation(m.rotation->is_number() ? m.rotation->get<float>()
                                                      : _reader.Float(*m.rotation, where + ".rotation"));
  // `raycast` and `preserveAspect` are read only here, so they have no effect on a node with
  // neither sprite nor colour.
  if (m.sprite || m.color) {
    auto& image = object.AddComponent<engine::Image>();
    image.SetRaycastTarget(BoolOf(m.raycast, "raycast", where, false));
    image.SetPreserveAspect(BoolOf(m.preserveAspect, "preserveAspect", where, false));
    if (m.color) image.SetColor(Color(*m.color, where + ".color"));
    if (m.sprite) image.SetSprite(TextOf(m.sprite, "sprite", where));
  }
  // Added after the image, so on a node with both, the image is the object's first graphic and its
  // `raycast` setting is the one that counts for presses.
  if (m.text) AddText(object, *m.text, where + ".text");
  if (BoolOf(m.group, "group", where, false)) object.AddComponent<engine::CanvasGroup>();
  if (m.children) {
    _reader.Array(*m.children, where + ".children");
    // The children's places in the file extend this node's, and are taken back after each.
    const std::size_t mark = where.size();
    for (std::size_t i = 0; i < m.children->size(); ++i) {
      where += ".children[";
      where += std::to_string(i);
      where += ']';
      BuildNode(object, (*m.children)[i], where, facts, {});
      where.resize(mark);
    }
  }
  // Hidden only once its components and its whole subtree are in place.
  if (!BoolOf(m.active, "active", where, true)) object.SetActive(false);
  return object;
}

// Only `children` is looked at. Other members of `object` are neither read nor refused, so
// checking them is up to the caller.
void SceneNodeBuilder::BuildChildren(engine::Object& parent, const Json& object, const std::string& where,
                                     const Facts& facts) {
  const Json* children = _reader.Optional(object, "children");
  if (!children) return;
  _reader.Array(*children, where + ".children");
  std::string path = where;
  for (std::size_t i = 0; i < children->size(); ++i) {
    // Drops the previous child's suffix; on the first pass it changes nothing.
    path.resize(where.size());
    path += ".children[";
    path += std::to_string(i);
    path += ']';
    BuildNode(parent, (*children)[i], path, facts, {});
  }
}

}  // namespace brelvin
