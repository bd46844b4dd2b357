#pragma once
// Turns a widget's click and press notifications into lists of named callbacks: on a click, when
// a press begins and ends, and every frame while it is pressed. A click arrives as the message
// "OnClick" (a button's Click on the same object sends it); a press as "OnPress" with the pressed
// flag, injected by Press.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_Widget_EventTrigger : public QV_Component {
 public:
  QV_CALL_TABLE()
  enum class _BTActType { Click = 0, Press_Start = 1, Press_End = 2, Press_Update = 3 };

  std::vector<_QV_GO_FUNC> onClick;
  std::vector<_QV_GO_FUNC> onPress_Start;
  std::vector<_QV_GO_FUNC> onPress_End;
  std::vector<_QV_GO_FUNC> onPress_Update;
  bool b_onPress_Update = false;  // the widget is pressed
  QV_CLONE(QV_Widget_EventTrigger)

  // Appends (go, func, arg_obj) to the list of `type`, emptied first with `clear`; an entry of the
  // same object and method already there is kept as it is. Nothing without `go`.
  void AddFunc(QV_GameObject* go, std::string func, _BTActType type, bool clear, QV_CallArg arg_obj = {});
  void Clear_All();
  // Runs a copy of the list in order with this object as argument (an entry's fixed argument
  // wins), so callbacks may change the list while it runs.
  void ExecFunc(const std::vector<_QV_GO_FUNC>& lt_fc);

  // An injected press or release: the message "OnPress" to the object. False (nothing happens)
  // when the widget cannot be touched.
  bool Press(bool pressed);

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  std::vector<_QV_GO_FUNC>* List(_BTActType type);
  void OnClick();
  void OnPress(const QV_CallArgs& args);
};
