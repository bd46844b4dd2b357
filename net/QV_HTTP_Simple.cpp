#include "net/QV_HTTP_Simple.h"

#include "engine/QV_Log.h"
#include "net/QV_Ase.h"

const QV_CallTable& QV_HTTP_Simple::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable());
  return t;
}

void QV_HTTP_Simple::Send(const std::string& url, std::function<void(const nlohmann::json&)> delg_recv) {
  json["packet_Count"] = packet_Count;
  _QV_HTTP_SEND_Q q;
  q.send_url = url_Base + url;
  q.data_str = json.dump();
  q.delg_recv = std::move(delg_recv);
  ++packet_Count;
  list_SendQ.push_back(std::move(q));
}

void QV_HTTP_Simple::Prc_SendQ() {
  if (send_q_cur || list_SendQ.empty()) return;
  auto q = std::make_shared<_QV_HTTP_SEND_Q>(std::move(list_SendQ.front()));
  list_SendQ.pop_front();
  const std::string body = use_asc ? QV_Ase::Encrypt_128_WithJava(q->data_str, asc_Password) : q->data_str;
  q->uwr = QV_HttpRequest::Make(QV_HttpMethod::POST, q->send_url);
  q->uwr->AddField(field_Main, body);
  q->uwr->Send();
  send_q_cur = q;
  StartRoutine(CO_Recv(q), "CO_Recv");
}

QV_Routine QV_HTTP_Simple::CO_Recv(std::shared_ptr<_QV_HTTP_SEND_Q> q) {
  while (!q->uwr->IsDone()) co_await QV_Wait::NextFrame();
  // Whatever the reply, the next request may leave now.
  send_q_cur.reset();
  const QV_HttpResponse* resp = q->uwr->Response();
  if (!q->uwr->ErrorText().empty()) QV_Log::Warning("QV_HTTP_Simple : " + q->send_url + " : " + q->uwr->ErrorText());
  std::string text = resp ? resp->DataAsText : std::string();
  if (use_asc) {
    auto plain = QV_Ase::Decrypt_128_WithJava(text, asc_Password);
    if (!plain) {
      QV_Log::Error("QV_HTTP_Simple : the reply to " + q->send_url + " does not decrypt; dropped");
      co_return;
    }
    text = std::move(*plain);
  }
  const nlohmann::json node = nlohmann::json::parse(text, nullptr, false);
  if (node.is_discarded()) {
    QV_Log::Error("QV_HTTP_Simple : the reply to " + q->send_url + " is not JSON; dropped");
    co_return;
  }
  if (q->delg_recv) q->delg_recv(node);
}
