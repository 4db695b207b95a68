// The playable gun built from its description and its drawing: the object template with every part the gun's
// components look up by name, and the clip sheet those parts play. Called by the generator for each gun.
#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gun_art/gun_description.hpp"
#include "tools/gun_art/gun_drawing.hpp"

namespace gun_art {

/// The gun's object template (templates/guns/<gun>.json). `bounds` is the whole gun at rest {x0, y0, x1, y1};
/// the template centres it and scales it so that it fills the gun view.
[[nodiscard]] nlohmann::ordered_json gun_template(const GunDescription& d, const GunArt& art,
                                                  const std::vector<double>& bounds);

/// "guns/<gun>/<clip>": a clip of the gun's own clip sheet.
[[nodiscard]] std::string clip_ref(const GunDescription& d, const std::string& clip);
/// The clip references of an animation player.
[[nodiscard]] nlohmann::ordered_json clip_list(const GunDescription& d, std::initializer_list<const char*> names);
/// Animator states named after their clips; the first is the one a part rests in, as the animator starts there.
[[nodiscard]] nlohmann::ordered_json states(const GunDescription& d, std::initializer_list<const char*> names);

/// The clips of the gun's moving parts (clips/guns/<gun>.json), named as the components play them.
[[nodiscard]] nlohmann::ordered_json gun_clips(const GunDescription& d, const GunArt& art);

}  // namespace gun_art
