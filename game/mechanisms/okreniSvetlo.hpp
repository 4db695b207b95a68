// The light on the gun: turns itself and the object "SvetloRev" to a brighter or a darker heading.
// Sits on the gun scene's light object; the heading is applied once per activation.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class okreniSvetlo : public eng::Component {
 public:
  eng::Vec3 temp1, temp2;  ///< the heading, as Euler angles in degrees
  bool darker = false;     ///< use the darker heading

  static void describe(eng::ClassTable<okreniSvetlo>& t) {
    t.field("darker", &okreniSvetlo::darker).routine("ProveriSvetlo", &okreniSvetlo::ProveriSvetlo);
  }

  void on_activate() override;
  void on_first_frame() override;

 private:
  eng::Routine ProveriSvetlo();
  /// The own world rotation with only the heading replaced.
  [[nodiscard]] eng::Vec3 heading() const;
};

}  // namespace game
