// The parsed, checked description of an object tree from a scene or template file, ready to be built many times.
// Made by the resources; built into live objects by the world.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/rect_transform.hpp"

namespace eng {

struct ClassInfo;

struct ComponentDesc {
  const ClassInfo* info = nullptr;
  nlohmann::json fields;  ///< the component's JSON object, "type" included
  std::string pointer;    ///< where it stands in its file
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  bool keep = false;  ///< survives a scene change (roots only)
  Vec3 position;
  Vec3 euler;
  Vec3 scale{1, 1, 1};
  std::optional<RectTransform> rect;
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::string file;
  std::string pointer;
  /// An object placed from a template inside another file: the template's file, and how many of the components
  /// and children (the first ones) it brought. Their paths are resolved inside this object, the rest in the file.
  std::string template_file;
  std::size_t template_components = 0;
  std::size_t template_children = 0;
};

/// A scene: its root objects in file order.
struct SceneDesc {
  std::string name;
  std::string file;
  std::vector<ObjectDesc> roots;
};

using ObjectDescPtr = std::shared_ptr<const ObjectDesc>;
using SceneDescPtr = std::shared_ptr<const SceneDesc>;

}  // namespace eng
