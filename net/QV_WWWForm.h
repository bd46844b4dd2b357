#pragma once
// A component that posts a form of typed fields (whole numbers or texts) to a web address and
// reports the reply text, or the failed request, to methods called by name. One post at a time;
// the offline mode answers at once with "" and sends nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"
#include "net/QV_Http.h"
#include "toolkit/QV_GO_FUNC.h"

class QV_GameObject;

// A field's value; only int32 and text go into a form (none marks a missing value).
using QV_FormValue = std::variant<std::monostate, int32_t, std::string, int64_t, double, bool>;

class QV_WWWForm : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(QV_WWWForm)

  static QV_Handle<QV_WWWForm> g;
  std::string url_main;
  std::string url_sub;
  std::map<std::string, QV_FormValue> dic_arg;
  _QV_GO_FUNC func_recv;
  _QV_GO_FUNC func_recv_error;
  bool log = false;
  bool cur_sending = false;
  bool offline_mode = false;

  void Awake() override { g = this; }

  void Clear_Arg() { dic_arg.clear(); }
  void AddField(const std::string& name, QV_FormValue val);
  void SetErrorFunc(QV_GameObject* go, const std::string& func);
  bool SendHttp(const std::string& sub_url, QV_GameObject* go_recv, const std::string& func_name);
  bool Start_Send();
  // Stops the running post; no receiver is called for it.
  void Stop_Cancel();

 private:
  QV_Routine CO_Send();
  std::shared_ptr<QV_HttpRequest> www_;
};
