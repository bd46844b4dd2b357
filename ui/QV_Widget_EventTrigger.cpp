/*
 * Both messages end in ExecFunc, which runs one of the four lists. Press sends "OnPress" through
 * the object rather than calling the handler, so a press injected here and one from elsewhere take
 * the same path. The handler also sets b_onPress_Update, the one piece of state, which Update
 * polls each frame to run the press list.
 */
#include "ui/QV_Widget_EventTrigger.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Widgets.h"

const QV_CallTable& QV_Widget_EventTrigger::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("OnClick", &QV_Widget_EventTrigger::OnClick)
                                    .Method("OnPress", &QV_Widget_EventTrigger::OnPress);
  return t;
}

std::vector<_QV_GO_FUNC>* QV_Widget_EventTrigger::List(_BTActType type) {
  switch (type) {
    case _BTActType::Click: return &onClick;
    case _BTActType::Press_Start: return &onPress_Start;
    case _BTActType::Press_End: return &onPress_End;
    case _BTActType::Press_Update: return &onPress_Update;
  }
  return nullptr;
}

void QV_Widget_EventTrigger::AddFunc(QV_GameObject* go, std::string func, _BTActType type, bool clear,
                                     QV_CallArg arg_obj) {
  if (!go) return;
  std::vector<_QV_GO_FUNC>* lt = List(type);
  if (!lt) {
    QV_Log::Error("QV_Widget_EventTrigger : AddFunc : type " + std::to_string(static_cast<int>(type)));
    return;
  }
  // Comes after the checks on go and type, so a rejected call leaves the list untouched.
  if (clear) lt->clear();
  _QV_GO_FUNC fc;
  fc.Set(go, std::move(func), std::move(arg_obj));
  for (const _QV_GO_FUNC& e : *lt)
    if (e.IsEq(fc)) return;
  lt->push_back(std::move(fc));
}

void QV_Widget_EventTrigger::Clear_All() {
  onClick.clear();
  onPress_Start.clear();
  onPress_End.clear();
  onPress_Update.clear();
}

void QV_Widget_EventTrigger::ExecFunc(const std::vector<_QV_GO_FUNC>& lt_fc) {
  const std::vector<_QV_GO_FUNC> copy = lt_fc;
  for (const _QV_GO_FUNC& fc : copy) fc.Func(static_cast<QV_Object*>(GetGameObject()));
}

bool QV_Widget_EventTrigger::Press(bool pressed) {
  if (!QV_Widget_CanTouch(*this)) return false;
  GetGameObject()->SendMessage("OnPress", QV_CallArg(pressed));
  return true;
}

void QV_Widget_EventTrigger::OnClick() { ExecFunc(onClick); }

void QV_Widget_EventTrigger::OnPress(const QV_CallArgs& args) {
  const bool pressed = QV_ArgInt(args, 0) != 0;
  // A press runs the start list here and leaves the press list to Update; a release stops Update
  // and runs the end list.
  b_onPress_Update = pressed;
  ExecFunc(pressed ? onPress_Start : onPress_End);
}

// A press still held when the object was disabled must not go on running the press list once it is
// enabled again.
void QV_Widget_EventTrigger::OnEnable() { b_onPress_Update = false; }

void QV_Widget_EventTrigger::Start() { b_onPress_Update = false; }

void QV_Widget_EventTrigger::Update() {
  if (b_onPress_Update) ExecFunc(onPress_Update);
}
