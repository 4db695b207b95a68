// The app-wide component on "_podaci_DD": each shot's device feedback and the rounds total, the games-services
// sign-in and its caption, the camera-permission answer, and the settings opened over the first gun.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class GamesServices;

class _initScript_globalVar : public eng::Component {
 public:
  struct Shared {
    int ukupno_metaka = 0;    ///< rounds fired since installation
    bool novoOruzje = false;  ///< a new gun became available today
    eng::Ref<_initScript_globalVar> instance;
  };

  eng::Ref<> settings1;   ///< active for the first second, and again for the first gun
  eng::Ref<> settings2;   ///< activated after the first second
  eng::Ref<> MediaPanel;  ///< opened with settings1 for the first gun

  static void describe(eng::ClassTable<_initScript_globalVar>& t);

  /// Every trigger calls this once per shot: the rounds total, a vibration and a flash as the user wants them.
  static void a_PucajnEfekti(eng::World& world);
  /// The host's answer to the camera-permission request: "true" or "false" in any letter case.
  void GivePremissionToCameraFromAS(std::string itsBool);
  /// The first gun ever opened shows the settings and media panels over it.
  void ukljuciSettings();
  void GooflePlayActivate();
  void gps_login_logoff();
  /// The magazine advert, for magazines that ask this object for it by message.
  void SarzerReklama();

  void on_activate() override;

 private:
  eng::Routine Pocetna_podesavanja();
  eng::Routine KeepCheckingAvatar();
  /// The sign-in button's caption and, once it is there, the user's picture.
  void gps_drawGraphic();
  void sign_in_then_draw(GamesServices& services);
  [[nodiscard]] GamesServices* games_services() const;
};

}  // namespace game
