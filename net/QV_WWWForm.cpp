/*
 * Posts the fields of dic_arg to url_main + url_sub and hands the outcome to a method called by
 * name. SendHttp stores the address and the receiver, Start_Send starts CO_Send, and that routine
 * waits frame by frame for the reply. cur_sending keeps it to one post at a time. The fields stay
 * after a post, so the next one sends them again unless Clear_Arg is called.
 */
#include "net/QV_WWWForm.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"

QV_Handle<QV_WWWForm> QV_WWWForm::g;

const QV_CallTable& QV_WWWForm::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable());
  return t;
}

void QV_WWWForm::AddField(const std::string& name, QV_FormValue val) {
  if (std::holds_alternative<std::monostate>(val)) QV_Log::Error("QV_WWWForm.AddField : no value for " + name);
  // Replaces an earlier value of the same name. A missing value is stored too, but CO_Send logs it
  // and leaves it out.
  dic_arg[name] = std::move(val);
}

void QV_WWWForm::SetErrorFunc(QV_GameObject* go, const std::string& func) { func_recv_error.Set(go, func); }

bool QV_WWWForm::SendHttp(const std::string& sub_url, QV_GameObject* go_recv, const std::string& func_name) {
  url_sub = sub_url;
  func_recv.Set(go_recv, func_name);
  if (offline_mode) {
    func_recv.Func(std::string());
    return true;
  }
  if (cur_sending) return false;
  if (log) QV_Log::Info("QV_WWWForm.SendHttp : " + url_sub);
  return Start_Send();
}

bool QV_WWWForm::Start_Send() {
  if (cur_sending) return false;
  cur_sending = true;
  if (!StartRoutine(CO_Send(), "CO_Send")) {
    // Without this, a routine that failed to start would block later posts.
    cur_sending = false;
    return false;
  }
  return true;
}

void QV_WWWForm::Stop_Cancel() {
  // The routine is stopped before the abort so that it cannot report the aborted request. Its last
  // line then does not run, which is why cur_sending is cleared below.
  StopRoutine("CO_Send");
  if (www_) www_->Abort();
  www_.reset();
  cur_sending = false;
}

QV_Routine QV_WWWForm::CO_Send() {
  const std::string address = url_main + url_sub;
  auto req = QV_HttpRequest::Make(QV_HttpMethod::POST, address);
  for (const auto& [name, value] : dic_arg) {
    if (const auto* i = std::get_if<int32_t>(&value)) req->AddField(name, std::to_string(*i));
    else if (const auto* s = std::get_if<std::string>(&value)) req->AddField(name, *s);
    else QV_Log::Error("QV_WWWForm : the type of field " + name + " is not supported");
  }
  if (log) QV_Log::Info("QV_WWWForm : " + address);
  www_ = req;
  req->Send();
  while (!req->IsDone()) co_await QV_Wait::NextFrame();
  www_.reset();
  if (const std::string error = req->ErrorText(); !error.empty()) {
    QV_Log::Info("QV_WWWForm : " + address + " : " + error);
    func_recv_error.Func(QV_CallArg(static_cast<QV_Object*>(req.get())));
    QV_Log::Error("QV_WWWForm : the post failed : " + address);
  } else {
    if (log) QV_Log::Info("QV_WWWForm : reply " + req->Response()->DataAsText);
    func_recv.Func(req->Response()->DataAsText);
  }
  // Cleared after the callbacks, so outside offline mode a SendHttp made from inside one returns
  // false.
  cur_sending = false;
}
