#pragma once

#include "engine/scene/Math.h"
#include "game/sheet/LayoutReader.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace brelvin {

class LocalizationManager;

// Builds scene objects from the node descriptions of the screen's layout file. A node names its object and
// gives its place (pos, the centre relative to the parent's centre, and size), and optionally what draws it
// (a sprite or a plain colour), a text, an opacity group, whether it starts hidden, and its children. Every
// complaint names the file and the member.
class SceneNodeBuilder {
 public:
  using Json = nlohmann::ordered_json;
  // Answers the printed facts of the house a node is built for ("HasPool", "TotalEggCount"): a node with
  // `when` is built only when its fact is non-zero, a node with `repeat` once per count. Absent: no facts.
  using Facts = std::function<std::optional<int>(std::string_view fact)>;

  SceneNodeBuilder(LayoutReader reader, const Json& palette, LocalizationManager* localization);

  const LayoutReader& Reader() const { return _reader; }

  // The node and its subtree below `parent`; nullptr when its `when` fact is false. A repeated node makes
  // its copies as siblings named "<name> <i>" and returns the first.
  // A member the node description does not know (a mistyped one) is a complaint too; `extraMembers` are
  // the ones the caller reads itself.
  engine::Object* Build(engine::Object& parent, const Json& node, const std::string& where,
                        const Facts& facts = {}, std::initializer_list<std::string_view> extraMembers = {});
  // Each node of the array `key` of `object` (when present).
  void BuildChildren(engine::Object& parent, const Json& object, const std::string& where,
                     const Facts& facts = {});

  // A palette name or [r, g, b, a].
  engine::Color Color(const Json& value, const std::string& where) const;
  engine::Vec2 Point(const Json& object, const std::string& key, const std::string& where) const;
  engine::Vec2 PointOr(const Json& object, const std::string& key, const std::string& where,
                       engine::Vec2 fallback) const;
  float Number(const Json& object, const std::string& key, const std::string& where) const;
  float NumberOr(const Json& object, const std::string& key, const std::string& where, float fallback) const;

  // Centres `object` at `pos` from its parent's centre with the given size.
  static void Place(engine::Object& object, engine::Vec2 pos, engine::Vec2 size);

  // Gives `object` a text drawn as the node's `text` member says; its `key` makes it follow the string
  // table.
  void AddText(engine::Object& object, const Json& text, const std::string& where);

 private:
  struct NodeMembers;

  // `where` is the node's place in the file; its children's places are appended to it and taken back.
  engine::Object* BuildNode(engine::Object& parent, const Json& node, std::string& where, const Facts& facts,
                            std::initializer_list<std::string_view> extraMembers);
  engine::Object& BuildOne(engine::Object& parent, const NodeMembers& members, const std::string& name,
                           engine::Vec2 pos, std::string& where, const Facts& facts);
  // The true or false of a member found beforehand, `fallback` when there is none.
  bool BoolOf(const Json* value, const char* key, const std::string& where, bool fallback) const;
  // The non-empty text of a member found beforehand; its absence is a complaint.
  const std::string& TextOf(const Json* value, const char* key, const std::string& where) const;

  LayoutReader _reader;
  const Json& _palette;
  LocalizationManager* _localization;
};

}  // namespace brelvin
