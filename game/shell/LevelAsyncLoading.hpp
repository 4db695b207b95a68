// The loader on "_loader": builds "main" in the background with its switch-in held back, fills the bar in a fixed
// number of frames, then lets "main" in on the host's continue answer, or on the continue button where there is none.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/ui_image.hpp"

namespace eng {
class SceneLoad;
}

namespace game {

class LevelAsyncLoading : public eng::Component {
 public:
  /// The background load of "main"; null until the first frame.
  eng::SceneLoad* async = nullptr;
  eng::Ref<eng::UiImage> loadingProgress;  ///< the progress bar; its fill shows the progress
  eng::Ref<> ContinueBtn;                  ///< shown where no host activity exists
  eng::Ref<> LoadingGO;                    ///< the loading display
  float counter = 0;                       ///< progress in percent, counted per frame
  bool AdOk = false;                       ///< the continue step has been asked for

  static void describe(eng::ClassTable<LevelAsyncLoading>& t);

  void on_first_frame() override;
  void on_frame() override;

  /// Host callback: the host's continue step is done; the argument is not used.
  void nastaviContinueIzAS(std::string nesto);
  /// Lets the loaded scene switch in (the continue button, or 0.1 s after the host's answer).
  void OpenScene();

 private:
  void zoviAS();
  eng::Routine Check();
};

}  // namespace game
