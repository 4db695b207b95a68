// The per-model gun family: the six models, the class-wide state each of their parts keeps, and one model's
// state as a whole, which its trigger, reload part, magazine, selector, hammer and counter read and write.
#pragma once

#include <array>

namespace eng {
class World;
}

namespace game::family {

/// The family's models; each class of the family belongs to one of them.
enum class Model { generic, ak, m4a1, de, p250, st };
inline constexpr int kModels = 6;

/// The roles a model's parts play, besides the trigger and the counter.
enum class Role { lock, reload, clip, hammer, panel };

/// The class-wide flags of a selector, reload part, magazine, hammer or reload panel. Every part keeps the same
/// layout; its class shows in the state dump only the flags its row names (the names the gun's scripts know).
struct PartFlags {
  bool locked = true;  ///< selectors: the safe position (set when the class is first used)
  bool semi = false, auto_ = false, round = false, fire = false;  ///< selectors: the firing positions
  bool reloaded = false;      ///< reload parts: the handle or slide is held back
  bool OnceReloaded = false;  ///< reload parts: a round is chambered
  bool clip = false;          ///< magazines: the magazine is in
  bool cocked = false;        ///< hammers: the hammer is back
  bool opened = false;        ///< the reload panel is open
  bool prstDole = false;      ///< a finger is on the part
};

/// The flags in the order a row names them.
inline constexpr std::array<bool PartFlags::*, 11> kPartFlags = {
    &PartFlags::locked,       &PartFlags::semi, &PartFlags::auto_,  &PartFlags::round,
    &PartFlags::fire,         &PartFlags::reloaded, &PartFlags::OnceReloaded, &PartFlags::clip,
    &PartFlags::cocked,       &PartFlags::opened,   &PartFlags::prstDole};
using FlagNames = std::array<const char*, kPartFlags.size()>;

/// The class-wide fields of a trigger.
struct TriggerState {
  int P = 0;             ///< shots since the magazine last asked for an advert
  bool pressed = false;  ///< the current press has had its first pass
};

/// One model's state, as every part of the model sees it. Null where the model has no such part.
struct State {
  PartFlags* lock = nullptr;
  PartFlags* reload = nullptr;
  PartFlags* clip = nullptr;  ///< the magazine part's own flags (its finger)
  bool* magazine_in = nullptr;
  PartFlags* hammer = nullptr;
  PartFlags* panel = nullptr;
  int* rounds = nullptr;
  const int* capacity = nullptr;
  TriggerState* trigger = nullptr;
  const bool* slide_stop_finger = nullptr;  ///< the slide-stop lever, on the models that have one
  const bool* unlimited = nullptr;          ///< unlimited ammunition

  /// A finger is on any part of the model other than the trigger.
  [[nodiscard]] bool finger_down() const;
};

[[nodiscard]] State state_of(eng::World& world, Model model);

/// The scene object of a model's counter and its operations, by the names callers send.
struct CounterNames {
  const char* object;
  const char* dec;
  const char* set;
};
[[nodiscard]] const CounterNames& counter_names(Model model);

}  // namespace game::family
