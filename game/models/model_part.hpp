// The skeleton of a model's touchable part, the same for every selector, reload part, magazine, hammer and reload
// panel of the family: a touch, its release, the messages and the timed routines each run the steps of the part's
// row in its model's table (part_rows.cpp). The Part's class names are members of it (lock_script.hpp, ...).
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"
#include "game/models/family.hpp"
#include "game/models/script.hpp"

namespace game::family {

/// One model's part: the names its scripts know it by and what it does.
struct PartRow {
  FlagNames shared{};                         ///< dump names of the flags, in kPartFlags order (null: not its own)
  std::array<const char*, 4> sounds{};        ///< the scene's names of the sound slots
  const char* option = nullptr;               ///< the scene's name of the part's option, where it has one
  /// The message the gun toolbar's button sends the part: it runs the touch, and the release too where the
  /// toolbar does not pass its button's release on (the reload part).
  const char* toolbar = nullptr;
  bool toolbar_releases = false;
  Steps activate{}, first_frame{}, press{}, release{};  ///< becoming active, before the first frame, touch, release
  std::vector<Named> messages{}, routines{};
};

/// The row of a model's part; null where the model has none.
[[nodiscard]] const PartRow* part_row(Role role, Model model);

}  // namespace game::family

namespace game {

template <family::Role R, family::Model M>
class ModelPart : public eng::Component {
 public:
  using Shared = family::PartFlags;

  std::array<eng::SoundRef, 4> sounds;
  bool option = false;

  static void describe(eng::ClassTable<ModelPart>& t) {
    const family::PartRow& r = row();
    for (std::size_t i = 0; i < r.shared.size(); ++i)
      if (r.shared[i]) t.shared(r.shared[i], family::kPartFlags[i]);
    for (std::size_t i = 0; i < r.sounds.size(); ++i)
      if (r.sounds[i])
        t.template field_at<eng::SoundRef>(r.sounds[i], [i](ModelPart& c) -> eng::SoundRef& { return c.sounds[i]; });
    if (r.option) t.field(r.option, &ModelPart::option);
    if (r.toolbar)
      t.message_fn(r.toolbar, [](ModelPart& c) {
        c.perform(row().press);
        if (row().toolbar_releases) c.perform(row().release);
      });
    for (const family::Named& m : r.messages)
      t.message_fn(m.name, [&m](ModelPart& c) { c.perform(m.steps); });
    for (const family::Named& m : r.routines)
      t.routine_fn(m.name, [&m](ModelPart& c) { return family::run_routine(c.context(), &m.steps); });
  }

  void on_activate() override { perform(row().activate); }
  void on_first_frame() override { perform(row().first_frame); }
  void on_pointer_down() override { perform(row().press); }
  void on_pointer_up() override { perform(row().release); }
  // A finger still on the part when the gun goes away must not keep the trigger blocked.
  void on_deactivate() override { state<ModelPart>().prstDole = false; }

 private:
  static const family::PartRow& row() { return *family::part_row(R, M); }

  family::Context context() {
    return {.part = this,
            .model = M,
            .state = family::state_of(world(), M),
            .sounds = &sounds,
            .finger = &state<ModelPart>().prstDole,
            .option = option};
  }
  void perform(const family::Steps& steps) {
    family::Context ctx = context();
    family::execute(ctx, steps);
  }
};

}  // namespace game
