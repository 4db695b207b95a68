// The names of the per-model markers' parts that the family's tables look up and the gun generator (tools/gun_art)
// writes, spelt once here. Header-only, so that the generator includes it without linking the game.
#pragma once

#include "game/core/part_names.hpp"

namespace game::model_part {

// Shared by the models.
inline constexpr char recoil_root[] = "MasterParent";  ///< the gun's holder, which plays the recoil clips
inline constexpr char end_smoke[] = "SmokeF";          ///< the puff as a long string of shots empties the magazine
inline constexpr char muzzle_smoke[] = "Smoke";
inline constexpr char shells[] = "Caure";        ///< throws the shell (carries the flying shell on the compact pistol)
inline constexpr char dummy_shell[] = "Caura11";  ///< the shell seen in the port for a moment after a shot
inline constexpr char rifle_round[] = "Metak11";       ///< the chambered round seen in the port
inline constexpr char pistol_round[] = "BulletSprite";  ///< the same on the rifle and the two small pistols
inline constexpr char advert_host[] = "_podaci_DD";    ///< asks for the magazine advert when sent "SarzerReklama"

/// One model's parts; null where it has none. `reload` is the handle or slide; `button` the magazine release.
struct Parts {
  const char *trigger, *reload, *lock, *magazine, *button, *hammer, *counter;
};

inline constexpr Parts generic{part::trigger, part::reload_handle, part::selector, part::magazine, nullptr, nullptr,
                               part::round_counter};
inline constexpr Parts ak{"AK_007_trigger", "AK_007_reload_part", "AK_007_lock", "AK_007_clip_full",
                          "AK_007_clip_button", nullptr, "ak47_gui_bullets"};
inline constexpr Parts m4a1{"M4A1_022_trigger", "M4A1_022_reload_button", "M4A1_022_lock", "M4A1_022_clip_full",
                            nullptr, nullptr, "M4A1_gui_bullets"};
// The heavy pistol's and the machine pistol's selectors ride on their slides.
inline constexpr Parts de{"de_017_trigger", "de_017_reload_part", "de_017_lock", "de_017_clip_full", nullptr,
                          "de_017_back_trigger", "de_gui_bullets"};
inline constexpr Parts p250{"p238_028_trigger", "p238_028_reload_part", "p238_028_lock", "p238_028_clip_empty",
                            "p238_028_clip_button", "p238_028_back_trigger", "p250_gui_bullets"};
inline constexpr Parts st{"st_018_trigger", "st_018_reload_part", "st_018_lock", "st_018_clip_empty",
                          "st_018_clip_button", "st_018_back_trigger", "stechkin_gui_bullets"};

// Parts of one model only.
inline constexpr char generic_slide[] = "rel_panel";             ///< carries the carbine's handle
inline constexpr char m4a1_bolt[] = "M4A1_022_reload_part";      ///< cycles behind the reload panel at each shot
inline constexpr char m4a1_panel_shut[] = "M4A1_022_reload_panel_1";
inline constexpr char m4a1_panel_open[] = "M4A1_022_reload_panel_2";
inline constexpr char de_shell_start[] = "de_017_shell";
inline constexpr char de_round_start[] = "de_017_bullet";
inline constexpr char p250_slide_stop[] = "Kocnica2";
inline constexpr char p250_thrown_round[] = "Metkovi";  ///< carries the round a pull throws out

}  // namespace game::model_part
