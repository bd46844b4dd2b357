#pragma once
// The loading panel that changes scenes. In user mode it first gives its user a frame slot for
// heavy preparation (the callback on the third frame), then loads the next scene asynchronously
// and shows the progress on its bar and percent label until the new scene replaces it.
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_Widget_LoadScene : public QV_Component {
 public:
  float load_arg = 1.1f;  // the bar is full before the engine reports the load done
  QV_Handle<QV_Widget_Slider> uIProgress;
  QV_Handle<QV_Widget_Label> label_per;  // optional
  float user_start_progress = 0;         // share of the bar the user step counts as done
  bool user_mode_start = false;
  _QV_GO_FUNC func_user_func;
  bool loaded_user_func = false;
  int cur_frame = 0;
  bool load_start = false;
  std::string scene_name;
  QV_CLONE(QV_Widget_LoadScene)

  virtual void OnStart() {}

  // The user step (mono, func) first, counting as user_start_progress of the bar, then the load.
  void Start_UserMode(float user_start_progress, std::string scene_name, QV_Component* mono, std::string func);
  // Shows the panel at "0 %" and loads scene_name from its third frame on.
  void _Loading(std::string scene_name);
  // Bar = (progress + user share) / (user share + 1) x load_arg; label = the bar in whole percent.
  void Show_Progress(float progress);

  void Start() override { OnStart(); }
  void Update() override;

 private:
  QV_Routine CO_Loading();
};
