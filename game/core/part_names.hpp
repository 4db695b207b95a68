// The names of a gun's parts that the components look up and the gun generator (tools/gun_art) writes, spelt
// once here. Header-only, so that the generator includes it without linking the game.
#pragma once

namespace game::part {

inline constexpr char view[] = "Rotate";                ///< turns the whole gun in the recoil tilt
inline constexpr char round_counter[] = "gui_bullets";  ///< the rounds and capacity of the gun
inline constexpr char trigger[] = "trigger";
inline constexpr char magazine[] = "clip";
inline constexpr char slide[] = "rel_panel";            ///< kicks back on every shot; carries the reload handle
inline constexpr char reload_handle[] = "rel_button";
inline constexpr char selector[] = "lock";              ///< the safety and fire-mode lever
inline constexpr char hammer[] = "Oroz";
inline constexpr char muzzle_flash[] = "MuzzleGO";
inline constexpr char hopper_lid[] = "PanelDown";       ///< the lid over a hopper of loose rounds
inline constexpr char sniper_lid[] = "PanelUp";         ///< the sniper's lid
inline constexpr char shell[] = "Caura";                ///< the shell drawn flying out after a reload
inline constexpr char shot_effect[] = "eff_pucaj";      ///< the burst at the muzzle
inline constexpr char chamber_smoke[] = "SmokeC";       ///< the puff at the ejection port
inline constexpr char ejected_rounds[] = "Meci";        ///< rounds thrown out by a reload
inline constexpr char empty_smoke[] = "smoke";          ///< the puff after a magazine has been emptied
inline constexpr char muzzle_puff[] = "Smoke";          ///< the puff of air at the muzzle on every shot
inline constexpr char paint_splat[] = "splat";          ///< where a fired round bursts on the backdrop
inline constexpr char magazine_release[] = "clip_button";  ///< pressed in while a finger takes the magazine out
inline constexpr char refill_button[] = "refill_button";   ///< beside a lid: pours a fresh load in while it is open

}  // namespace game::part
