#pragma once
// A queued JSON web component: callers queue requests, the component posts them one at a time
// (each as one URL-encoded form field holding the JSON text, encrypted with QV_Ase's 128-bit
// scheme unless use_asc is off) and hands each reply, parsed, to the callback of its request.
// A reply that cannot be decrypted or parsed is dropped without a callback, and the queue goes
// on with the next request on the following frame. No time-out, token or hooks.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_CallByName.h"
#include "engine/QV_Component.h"
#include "engine/QV_Routine.h"
#include "net/QV_HTTP_Json.h"
#include "net/QV_Http.h"

struct _QV_HTTP_SEND_Q {
  std::shared_ptr<QV_HttpRequest> uwr;
  std::string send_url;
  std::string data_str;
  std::function<void(const nlohmann::json&)> delg_recv;
};

class QV_HTTP_Simple : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(QV_HTTP_Simple)

  std::string url_Base;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  int32_t packet_Count = 0;
  std::string field_Main;
  bool use_asc = true;
  std::string asc_Password;  // a setting of the scene: never logged
  std::deque<_QV_HTTP_SEND_Q> list_SendQ;
  std::shared_ptr<_QV_HTTP_SEND_Q> send_q_cur;

  void Begin_Data() { json = nlohmann::ordered_json::object(); }
  void Set_KeyValue(const std::string& key, const std::string& text) { json[key] = text; }
  void Set_KeyJNode(const std::string& key, const nlohmann::ordered_json& node) { json[key] = node; }
  void Set_KeyInt(const std::string& key, int32_t v) { json[key] = v; }
  void Set_KeyInt64(const std::string& key, int64_t v) { json[key] = v; }
  void Set_KeyIntList(const std::string& key, const std::string& tag_key, const std::vector<int32_t>& list) {
    (void)tag_key;
    json[key] = list;
  }
  static void GetValueList_INT(const nlohmann::json& node, std::vector<int32_t>& list) {
    QV_HTTP_Json::GetValueList_INT(node, list);
  }
  static std::string Get_Key_Str(const nlohmann::json& node, const std::string& key) {
    return QV_HTTP_Json::Get_Key_Str(node, key);
  }
  static int32_t Get_Key_Int(const nlohmann::json& node, const std::string& key) {
    return QV_HTTP_Json::Get_Key_Int(node, key);
  }
  template <class K, class V, class Table>
  static std::map<K, V> HashtableToDictionary(const Table& table) {
    return QV_HTTP_Json::HashtableToDictionary<K, V>(table);
  }

  // Queues the current JSON for url_Base + url; nothing leaves before the next frame.
  void Send(const std::string& url, std::function<void(const nlohmann::json&)> delg_recv);
  // One request leaves when none is in flight.
  void Prc_SendQ();
  void Update() override { Prc_SendQ(); }

 private:
  QV_Routine CO_Recv(std::shared_ptr<_QV_HTTP_SEND_Q> q);
};
