// The content folder: scenes, object templates, sprites, animation clips, sounds and text files by resource path.
// Parsed once and cached; shared by every world that runs on the same content. Content errors throw ContentError.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim_clip.hpp"
#include "engine/codec.hpp"
#include "engine/object_desc.hpp"
#include "engine/sprite.hpp"

namespace eng {

class Registry;
class SoundBank;

/// A reference to an object template by resource path ("Prefab/ShakePhone": content/templates/Prefab/ShakePhone.json);
/// the template itself is parsed when it is first copied.
struct TemplateRef {
  std::string path;
  explicit operator bool() const { return !path.empty(); }
};

/// A reference to a sound clip by name ("shot_1": content/sounds/shot_1.json).
struct SoundRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

class Resources {
 public:
  Resources(std::filesystem::path content_dir, const Registry& registry);
  ~Resources();

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  [[nodiscard]] const Registry& registry() const { return registry_; }

  /// A parsed JSON file below the content folder, cached.
  [[nodiscard]] const nlohmann::json& json(const std::string& relative_file);
  /// A JSON file below the content folder, parsed now and not kept.
  [[nodiscard]] nlohmann::json read_json(const std::string& relative_file) const;
  [[nodiscard]] SceneDescPtr scene(std::string_view name);
  [[nodiscard]] bool has_template(std::string_view path) const;
  [[nodiscard]] ObjectDescPtr object_template(std::string_view path);
  /// "dir/sheet/name": the sprite `name` of content/sprites/dir/sheet.json.
  [[nodiscard]] SpritePtr sprite(std::string_view path);
  [[nodiscard]] bool has_sprite(std::string_view path);
  /// "dir/sheet/name": the clip `name` of content/clips/dir/sheet.json.
  [[nodiscard]] AnimClipPtr clip(std::string_view path);
  [[nodiscard]] SoundBank& sounds() { return *sounds_; }
  /// A text file below the content folder, or nothing when it does not exist.
  [[nodiscard]] std::optional<std::string> text(std::string_view relative_file) const;
  /// Index of a sorting layer named in content/layers.json.
  [[nodiscard]] int sorting_layer(std::string_view name);

  /// Parses one object (and its children) from content JSON.
  [[nodiscard]] ObjectDesc parse_object(const nlohmann::json& j, const LoadContext& ctx);
  /// Parses a sprite written out in content JSON.
  [[nodiscard]] SpritePtr parse_sprite(const nlohmann::json& j, std::string name, const LoadContext& ctx);
  /// Parses a clip written out in content JSON.
  [[nodiscard]] AnimClipPtr parse_clip(const nlohmann::json& j, std::string name, const LoadContext& ctx);

 private:
  struct Sheet;
  /// A sheet of named entries (a sprite or clip sheet), split into its entries without being parsed whole, so
  /// that a picture costs only its own entry.
  [[nodiscard]] Sheet& sheet(const std::string& relative_file);
  /// Entry `key` of a sheet, parsed when first asked for; null when the sheet has none of that name.
  [[nodiscard]] const nlohmann::json* sheet_entry(const std::string& relative_file, const std::string& key);
  /// Sprite `key` of a sprite sheet when it gives its frame, its shapes left to be read when it is first drawn;
  /// null for any other sprite, which is parsed whole.
  [[nodiscard]] SpritePtr framed_sprite(const std::string& relative_file, const std::string& key,
                                        std::string name, const LoadContext& ctx);

  std::filesystem::path root_;
  const Registry& registry_;
  std::unique_ptr<SoundBank> sounds_;
  std::map<std::string, nlohmann::json, std::less<>> files_;
  std::map<std::string, std::unique_ptr<Sheet>, std::less<>> sheets_;
  std::map<std::string, SceneDescPtr, std::less<>> scenes_;
  std::map<std::string, ObjectDescPtr, std::less<>> templates_;
  std::map<std::string, SpritePtr, std::less<>> sprites_;
  std::map<std::string, AnimClipPtr, std::less<>> clips_;
  std::vector<std::string> layers_;
  std::vector<std::string> opening_;  ///< the templates being parsed, outermost first
};

template <>
struct Codec<TemplateRef> {
  static void read(const nlohmann::json& j, TemplateRef& v, const LoadContext& ctx);
  static std::string write(const TemplateRef& v) { return v.path.empty() ? "null" : json_quote(v.path); }
};

template <>
struct Codec<SoundRef> {
  static void read(const nlohmann::json& j, SoundRef& v, const LoadContext& ctx);
  static std::string write(const SoundRef& v) { return v.name.empty() ? "null" : json_quote(v.name); }
};

/// A sprite field: a resource path, a sprite written out, or null.
template <>
struct Codec<SpritePtr> {
  static void read(const nlohmann::json& j, SpritePtr& v, const LoadContext& ctx);
  static std::string write(const SpritePtr& v) { return v ? json_quote(v->name) : "null"; }
};

/// A clip field: a resource path or a clip written out.
template <>
struct Codec<AnimClipPtr> {
  static void read(const nlohmann::json& j, AnimClipPtr& v, const LoadContext& ctx);
  static std::string write(const AnimClipPtr& v) { return v ? json_quote(v->name) : "null"; }
};

}  // namespace eng
