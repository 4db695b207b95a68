// The tap target of the start menu's promotion banner: opens the advertised app's store page and reports the
// tap to the host's analytics. On each banner object of BannerDownloader, bound to its button.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class banerUrl : public eng::Component {
 public:
  static void describe(eng::ClassTable<banerUrl>& t);
  void openHere();
};

}  // namespace game
