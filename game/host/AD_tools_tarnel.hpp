// The second advert component, kept across scene loads: its banner and advert operations show nothing (they
// only leave a line in the log); its analytics operation reaches the host. Bound to scene controls where wanted.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class AD_tools_tarnel : public eng::Component {
 public:
  static void describe(eng::ClassTable<AD_tools_tarnel>& t);

  void showBanner();
  void hideBanner();
  void destroyBanner();
  void prikaziAdmobINT() {}
  /// One analytics event.
  void FlurryReklame(std::string nesto);

  void on_create() override;
};

}  // namespace game
