// The zoom button of the gun view: steps the gun camera through three sizes and swaps its own picture.
// Sits on "menu_Zoom"; its click is bound to klik_zoom, and the selectors send it "zoomLock" for their close-up.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"

namespace game {

class btn_Zoom : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int zoom_ratio = 0;  ///< 0 whole gun, 1 closer, 2 closest
  };

  eng::SpritePtr Z0, Z1, Z2;  ///< the button's picture at each level

  static void describe(eng::ClassTable<btn_Zoom>& t) {
    t.shared("zoom_ratio", &Shared::zoom_ratio)
        .field("Z0", &btn_Zoom::Z0)
        .field("Z1", &btn_Zoom::Z1)
        .field("Z2", &btn_Zoom::Z2)
        .message("klik_zoom", &btn_Zoom::klik_zoom)
        .message("zoomLock", &btn_Zoom::zoomLock)
        .routine("StartSize", &btn_Zoom::StartSize);
  }

  /// The button's press: the next level.
  void klik_zoom();
  /// Straight to the closest level (a selector's close-up).
  void zoomLock();

  void on_activate() override;

 private:
  eng::Routine StartSize();
  void set_size(float size);
  void set_picture(const eng::SpritePtr& picture);
  [[nodiscard]] float aspect() const;
};

}  // namespace game
