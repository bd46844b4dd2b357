/*
 * Counts frames in Update so that the panel is active for a few of them before the work begins.
 * Start_UserMode and _Loading reset the count; user mode runs the callback first and then restarts
 * the count for the load, whose progress CO_Loading polls.
 */
#include "ui/QV_Widget_LoadScene.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Scene.h"

void QV_Widget_LoadScene::Start_UserMode(float user_start_progress_, std::string scene_name_, QV_Component* mono,
                                         std::string func) {
  user_mode_start = true;
  loaded_user_func = false;
  user_start_progress = user_start_progress_;
  func_user_func.SetMono(mono, std::move(func));
  _Loading(std::move(scene_name_));
}

void QV_Widget_LoadScene::_Loading(std::string scene_name_) {
  cur_frame = 0;
  load_start = false;
  GetGameObject()->SetActive(true);
  scene_name = std::move(scene_name_);
  if (QV_Widget_Label* l = label_per.Get()) l->text = "0 %";
}

void QV_Widget_LoadScene::Update() {
  if (user_mode_start) {
    // The count reads 0, 1, 2, so the third Update runs the callback. The fourth leaves user mode,
    // the next two count again and the seventh starts the load.
    if (cur_frame++ == 2) {
      func_user_func.Func();
      loaded_user_func = true;
    } else if (loaded_user_func) {
      user_mode_start = false;
      cur_frame = 0;
    }
  } else if (!load_start && cur_frame == 2) {
    load_start = true;
    StartRoutine(CO_Loading(), "CO_Loading");
  } else {
    ++cur_frame;
  }
}

void QV_Widget_LoadScene::Show_Progress(float progress) {
  QV_Widget_Slider* bar = uIProgress.Get();
  if (!bar) return;
  // With a user share of 1, a progress of 0.5 and a load_arg of 1.1 the bar gets 1.5 / 2 x 1.1 =
  // 0.825.
  bar->SetValue((progress + user_start_progress) / (user_start_progress + 1) * load_arg);
  if (QV_Widget_Label* l = label_per.Get()) l->text = std::to_string(static_cast<int>(bar->Value() * 100)) + " %";
}

QV_Routine QV_Widget_LoadScene::CO_Loading() {
  std::shared_ptr<const QV_AsyncOperation> op = GetScene()->LoadSceneAsync(scene_name);
  // The switch comes from the engine at the end of a frame and takes this panel with it.
  while (op && !op->isDone) {
    Show_Progress(op->progress);
    co_await QV_Wait::NextFrame();
  }
}
