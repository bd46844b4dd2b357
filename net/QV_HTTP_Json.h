#pragma once
// A component that talks JSON to a web service: the caller fills one JSON object key by key and
// sends it as a POST body (optionally encrypted with QV_Ase's 128-bit scheme, optionally with a
// fresh client token in "Authorization") or as GET query parameters; the reply arrives parsed
// through a virtual hook, a per-request callback and a method called by name on a receiver
// (with a QV_JsonNode as its argument). A reply time-out guards requests that have a receiver;
// POST requests can go through a certificate path that presents the client certificate.
//
// Every outcome releases the lock (On_UnlockAction) and clears bSended; failures reach one of the
// error hooks, which do nothing here so that a subclass shows its own messages. The request JSON
// and the replies are logged only with debug_log, with credential members masked; the token and
// the encryption key never are.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/QV_CallByName.h"
#include "engine/QV_Clock.h"
#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"
#include "net/QV_Http.h"

class QV_Certificate;

// A parsed reply as an argument of a call by name; valid during the call only.
class QV_JsonNode : public QV_Object {
 public:
  explicit QV_JsonNode(nlohmann::json n) : node(std::move(n)) {}
  nlohmann::json node;
};

// One request, as sent (and kept for a re-send).
struct _QV_SEND_DATA_Q {
  bool post = false;
  std::shared_ptr<QV_HttpRequest> www;  // none on the certificate path
  std::string send_url;
  std::string data_str;
  std::vector<uint8_t> data;  // the POST body
  std::vector<std::pair<std::string, std::string>> header;
  std::map<std::string, std::string> dic_header;
  QV_Handle<QV_GameObject> recv_gameObj;
  std::string recv_func;
  std::function<void(const nlohmann::json&)> dlgFunc_recvSelf;

  void InitValue() { *this = _QV_SEND_DATA_Q(); }
  void Copy(const _QV_SEND_DATA_Q& other) { *this = other; }
};

// The certificate path's request.
struct RequestState {
  std::shared_ptr<QV_HttpRequest> webRequest;
  std::string errorMessage;
  std::shared_ptr<_QV_SEND_DATA_Q> send_q;
};

struct _QV_HTTPS_SEND_ARG {
  _QV_SEND_DATA_Q send_q;
  std::shared_ptr<QV_Certificate> certificate_arg;
};

class QV_HTTP_Json : public QV_Component {
 public:
  QV_CALL_TABLE()
  QV_CLONE(QV_HTTP_Json)

  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  bool bSended = false;
  std::string send_packet_name;
  std::string url;
  bool testServer = false;
  std::string url_testServer;
  bool encryptData = false;
  std::string encryptData_Key;  // a setting of the scene: never logged
  bool use_JWT = false;
  bool use_HTTPS_Class = false;
  int32_t JWT_Update_Second = 40;
  bool first_sended = false;
  QV_DateTime time_last_JWT;
  std::string jwt_str;  // never logged
  std::string tag_packet = "packet";
  std::string tag_packetCount = "packetCount";
  QV_Handle<QV_GameObject> recv_gameObj;
  std::string recv_func;
  std::function<void(const nlohmann::json&)> dlgFunc_recvSelf;
  bool offlineMode = false;
  bool autoPacketCount = true;
  int32_t curPacketCount = 0;
  QV_Handle<QV_GameObject> go_NotReachable;
  QV_Handle<QV_GameObject> go_Wait_Show;
  bool noHide_Wait_Show = false;
  float recv_Wait_Time = 5;
  QV_Handle<QV_GameObject> go_NoRecv_Error;
  bool post_send = true;
  std::string url_add;
  std::string url_add_sended;
  bool debug_log = false;
  static inline bool error_Critical = false;
  static QV_Handle<QV_HTTP_Json> qv_HTTP_Json_recent_sended;
  _QV_SEND_DATA_Q recent_send_q;
  static inline std::function<void(const nlohmann::json&, const _QV_SEND_DATA_Q&)> dlg_Offline_Json;
  // The platform's reachability; unset counts as reachable.
  static inline std::function<bool()> Is_Reachable;
  // The certificate path's time-out.
  static constexpr int32_t HTTPS_TIMEOUT_MS = 20000;

  virtual void On_LockAction() {}
  virtual void On_UnlockAction() {}
  virtual void OnRecv_WWW(const nlohmann::json& recv_json) { (void)recv_json; }
  virtual void OnErrorMsg(const std::string& error, QV_GameObject* go_retry, const std::string& func_retry) {
    (void)error, (void)go_retry, (void)func_retry;
  }
  virtual void OnError_NoReachable(QV_GameObject* go_retry, const std::string& func_retry) {
    (void)go_retry, (void)func_retry;
  }
  virtual void OnError_NULL_WWW(QV_GameObject* go_retry, const std::string& func_retry) {
    (void)go_retry, (void)func_retry;
  }
  virtual void OnError_RecvTimeOut(QV_GameObject* go_retry, const std::string& func_retry) {
    (void)go_retry, (void)func_retry;
  }
  virtual void OnError_CertError(QV_GameObject* go_retry, const std::string& func_retry) {
    (void)go_retry, (void)func_retry;
  }

  // Building the request.
  nlohmann::ordered_json& Start_Packet(const std::string& adding_url, const std::string& packet_name);
  void Set_KeyValue(const std::string& key, const std::string& text) { json[key] = text; }
  void Set_KeyInt(const std::string& key, int32_t v) { json[key] = v; }
  void Set_KeyInt64(const std::string& key, int64_t v) { json[key] = v; }
  void Set_KeyJNode(const std::string& key, const nlohmann::ordered_json& node) { json[key] = node; }
  // tag_key is not used.
  void Set_KeyIntList(const std::string& key, const std::string& tag_key, const std::vector<int32_t>& list);
  void Set_Recv_Func(QV_GameObject* go, const std::string& func);
  void Set_Wait_Show(QV_GameObject* go) { go_Wait_Show = go; }
  void Set_NoHide_WaitShow(bool b) { noHide_Wait_Show = b; }

  // Reading a reply.
  static std::string Get_Key_Str(const nlohmann::json& node, const std::string& key);
  static int32_t Get_Key_Int(const nlohmann::json& node, const std::string& key);
  static void GetValueList_INT(const nlohmann::json& node, std::vector<int32_t>& list);

  // True when the request went out or was answered offline.
  bool Send();
  static void Send_Retry();
  void LockAction() { On_LockAction(); }
  void UnlockAction() { On_UnlockAction(); }

  template <class K, class V, class Table>
  static std::map<K, V> HashtableToDictionary(const Table& table) {
    std::map<K, V> out;
    for (const auto& [k, v] : table) out.emplace(K(k), V(v));
    return out;
  }

  // The base address with the request's path.
  std::string Send_Url() const;
  // The GET address: Send_Url, "?", then key=value of every member in order, joined by "&",
  // values as plain text (strings without quotes), nothing escaped.
  std::string Get_Query_Url() const;
  // The reply processing (also the offline answer).
  void Recv_Prc(const std::string& text, const _QV_SEND_DATA_Q& record);
  void Wait_TimeOut_Prc(bool view_NoRecv);

 private:
  void Send_Retry_Prc();
  // The token for this send: made anew on the first send and once JWT_Update_Second have passed.
  void Renew_JWT();
  void Start_Recv_Routines(const _QV_SEND_DATA_Q& record);
  std::shared_ptr<QV_HttpRequest> Make_WebRequest(const _QV_SEND_DATA_Q& record) const;
  // The reply text, decrypted when set; nothing (the lock released, reported) when it does not.
  bool Take_Reply(const std::string& body, std::string& text);
  void Log_Debug(const std::string& line) const;

  QV_Routine CO_Recv_WWW(_QV_SEND_DATA_Q record);
  QV_Routine CO_Recv_TimeOut();
  QV_Routine CO_HTTPS_Send(_QV_HTTPS_SEND_ARG arg);

  QV_RoutineId recv_routine_ = 0;
  QV_RoutineId timeout_routine_ = 0;
  QV_RoutineId https_routine_ = 0;
};
