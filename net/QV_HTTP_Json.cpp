/*
 * Sends a JSON message over HTTP and hands the parsed reply to a virtual-style hook, a delegate
 * and a game object. Start_Packet and the setters fill json; Send copies what the reply needs into
 * a record and starts routines that wait frame by frame. A POST may carry an encrypted body and a
 * token, and goes out as a plain request or through CO_HTTPS_Send; a GET puts the members in the
 * address. bSended, the lock actions and three routine handles track the exchange. The last record
 * is kept for Send_Retry.
 */
#include "net/QV_HTTP_Json.h"

#include <algorithm>
#include <cctype>

#include "engine/QV_Log.h"
#include "net/QV_Ase.h"
#include "net/QV_JWT.h"
#include "toolkit/QV_Engine.h"

QV_Handle<QV_HTTP_Json> QV_HTTP_Json::qv_HTTP_Json_recent_sended;

namespace {

// Matches anywhere in the lower-cased name, so "accessToken" and "Key_Id" are masked, and so is
// "monkey".
bool Is_Credential_Key(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* w : {"password", "passwd", "token", "jwt", "secret", "key", "auth"})
    if (key.find(w) != std::string::npos) return true;
  return false;
}

// The JSON with the values of credential members replaced, at any depth.
nlohmann::ordered_json Masked(const nlohmann::ordered_json& j) {
  if (j.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // A credential member is replaced whole, even when it is an object, so nothing below it
    // reaches the log.
    for (const auto& [k, v] : j.items()) out[k] = Is_Credential_Key(k) ? nlohmann::ordered_json("***") : Masked(v);
    return out;
  }
  if (j.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& v : j) out.push_back(Masked(v));
    return out;
  }
  return j;
}

// An address for the log: without its query, whose values may be credentials.
std::string Url_For_Log(const std::string& url) { return url.substr(0, url.find('?')); }

// The false argument turns parse exceptions off: bad text gives a discarded value, which callers
// must test with is_discarded before use.
nlohmann::json Parse(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

// A reply for the debug log: credential members masked as in requests.
std::string Reply_For_Log(const std::string& text) {
  const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  return j.is_discarded() ? std::to_string(text.size()) + " bytes, not JSON" : Masked(j).dump();
}

}  // namespace

const QV_CallTable& QV_HTTP_Json::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable());
  return t;
}

void QV_HTTP_Json::Log_Debug(const std::string& line) const {
  if (debug_log) QV_Log::Info("QV_HTTP_Json : " + line);
}

nlohmann::ordered_json& QV_HTTP_Json::Start_Packet(const std::string& adding_url, const std::string& packet_name) {
  url_add = adding_url;
  // Drops the members of the previous packet, so this must run before any setter. The returned
  // reference is to json itself and shows the next packet after another call.
  json = nlohmann::ordered_json::object();
  if (!packet_name.empty()) json[tag_packet] = packet_name;
  if (autoPacketCount) json[tag_packetCount] = ++curPacketCount;
  send_packet_name = packet_name;
  return json;
}

void QV_HTTP_Json::Set_KeyIntList(const std::string& key, const std::string&, const std::vector<int32_t>& list) {
  json[key] = list;
}

void QV_HTTP_Json::Set_Recv_Func(QV_GameObject* go, const std::string& func) {
  recv_gameObj = go;
  recv_func = func;
}

std::string QV_HTTP_Json::Get_Key_Str(const nlohmann::json& node, const std::string& key) {
  if (!node.is_object()) return {};
  auto it = node.find(key);
  if (it == node.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

int32_t QV_HTTP_Json::Get_Key_Int(const nlohmann::json& node, const std::string& key) {
  if (!node.is_object()) return 0;
  auto it = node.find(key);
  if (it == node.end()) return 0;
  // Integers are read as 64-bit and then narrowed, fractions lose their decimals (3.9 gives 3),
  // strings are parsed, and anything else gives 0.
  if (it->is_number_integer()) return static_cast<int32_t>(it->get<int64_t>());
  if (it->is_number()) return static_cast<int32_t>(it->get<double>());
  if (it->is_string()) return QV_Engine::TryParseInt(it->get<std::string>());
  return 0;
}

void QV_HTTP_Json::GetValueList_INT(const nlohmann::json& node, std::vector<int32_t>& list) {
  // One entry per element keeps the positions: [1, "2", null] gives 1, 2, 0. For an object the
  // member values are taken.
  list.clear();
  if (!node.is_array() && !node.is_object()) return;
  for (const auto& v : node) {
    if (v.is_number_integer()) list.push_back(static_cast<int32_t>(v.get<int64_t>()));
    else if (v.is_string()) list.push_back(QV_Engine::TryParseInt(v.get<std::string>()));
    else list.push_back(0);
  }
}

std::string QV_HTTP_Json::Send_Url() const {
  std::string u = testServer ? url_testServer : url;
  if (!url_add.empty()) u += "/" + url_add;
  return u;
}

std::string QV_HTTP_Json::Get_Query_Url() const {
  std::string u = Send_Url() + "?";
  bool first = true;
  for (const auto& [k, v] : json.items()) {
    if (!first) u += "&";
    first = false;
    // dump would put quotes round a string, so a string gives its own text: {"a":1,"b":"x"} ends
    // as ?a=1&b=x.
    u += k + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
  }
  return u;
}

void QV_HTTP_Json::Renew_JWT() {
  const QV_DateTime now = QV_Clock::Get().LocalNow();
  const int64_t age = now.ToTicks() - time_last_JWT.ToTicks();
  // Keeps the token while it is younger than JWT_Update_Second; the cast makes the product 64-bit.
  // Send sets first_sended only at its end, so until one request has gone out a new token is
  // fetched.
  if (first_sended && !jwt_str.empty() && age < int64_t(JWT_Update_Second) * QV_Clock::TICKS_PER_SEC) return;
  jwt_str = QV_JWT::GetAccessToken();
  time_last_JWT = now;
}

std::shared_ptr<QV_HttpRequest> QV_HTTP_Json::Make_WebRequest(const _QV_SEND_DATA_Q& record) const {
  if (!record.post) return QV_HttpRequest::Make(QV_HttpMethod::GET, record.send_url);
  auto req = QV_HttpRequest::Make(QV_HttpMethod::POST, record.send_url);
  std::string type = "text/json";
  for (const auto& [name, value] : record.dic_header) {
    if (name == "Content-Type") type = value;
    else if (name != "Content-Length") req->AddHeader(name, value);  // the transfer writes the length itself
  }
  req->SetBody(std::string(record.data.begin(), record.data.end()), type);
  return req;
}

bool QV_HTTP_Json::Send() {
  _QV_SEND_DATA_Q record;
  record.recv_gameObj = recv_gameObj;
  record.recv_func = recv_func;
  record.dlgFunc_recvSelf = dlgFunc_recvSelf;

  if (offlineMode) {
    // Offline, the reply handling runs at once with empty text, before Send returns, and no lock
    // is taken.
    Recv_Prc("", record);
    return true;
  }
  // Tested before On_LockAction, so this return leaves nothing to unlock.
  if (Is_Reachable && !Is_Reachable()) {
    OnError_NoReachable(nullptr, "");
    return false;
  }
  On_LockAction();
  if (bSended) Log_Debug("a request is still out: " + send_packet_name);
  bSended = true;
  recent_send_q.InitValue();
  url_add_sended = url_add;

  if (post_send) {
    const std::string text = json.dump();
    // data_str keeps the readable JSON, while data and Content-Length follow the body really sent,
    // encrypted or not.
    const std::string body = encryptData ? QV_Ase::Encrypt_128_WithJava(text, encryptData_Key) : text;
    record.post = true;
    record.send_url = Send_Url();
    record.data_str = text;
    record.data.assign(body.begin(), body.end());
    record.header = {{"Content-Type", "text/json"}, {"Content-Length", std::to_string(body.size())}};
    if (use_JWT) {
      Renew_JWT();
      record.header.emplace_back("Authorization", jwt_str);
    }
    record.dic_header = HashtableToDictionary<std::string, std::string>(record.header);
    Log_Debug("POST " + record.send_url + " " + Masked(json).dump());
    if (!use_HTTPS_Class) {
      record.www = Make_WebRequest(record);
      record.www->Send();
    }
  } else {
    record.send_url = Get_Query_Url();
    Log_Debug("GET " + Send_Url() + " " + Masked(json).dump());
    record.www = Make_WebRequest(record);
    record.www->Send();
  }

  // Stored before the routines start, so a Send_Retry from an error hook finds this request.
  recent_send_q.Copy(record);
  qv_HTTP_Json_recent_sended = this;
  if (record.post && use_HTTPS_Class) {
    _QV_HTTPS_SEND_ARG arg{record, QV_JWT::certificate};
    https_routine_ = StartRoutine(CO_HTTPS_Send(std::move(arg)), "CO_HTTPS_Send");
  } else {
    Start_Recv_Routines(record);
  }
  first_sended = true;
  return true;
}

void QV_HTTP_Json::Start_Recv_Routines(const _QV_SEND_DATA_Q& record) {
  recv_routine_ = StartRoutine(CO_Recv_WWW(record), "CO_Recv_WWW");
  if (recv_gameObj.Get()) timeout_routine_ = StartRoutine(CO_Recv_TimeOut(), "CO_Recv_TimeOut");
}

void QV_HTTP_Json::Send_Retry() {
  if (QV_HTTP_Json* last = qv_HTTP_Json_recent_sended.Get()) last->Send_Retry_Prc();
  else QV_Log::Warning("QV_HTTP_Json.Send_Retry : nothing was sent");
}

void QV_HTTP_Json::Send_Retry_Prc() {
  Log_Debug("retry " + Url_For_Log(recent_send_q.send_url));
  On_LockAction();
  bSended = true;
  if (recent_send_q.post && use_HTTPS_Class) {
    _QV_HTTPS_SEND_ARG arg{recent_send_q, QV_JWT::certificate};
    https_routine_ = StartRoutine(CO_HTTPS_Send(std::move(arg)), "CO_HTTPS_Send");
    return;
  }
  // A fresh request is built because the old one has already run; address, body and headers, the
  // token included, are those of the record.
  recent_send_q.www = Make_WebRequest(recent_send_q);
  recent_send_q.www->Send();
  Start_Recv_Routines(recent_send_q);
}

// False means the exchange is already closed: bSended cleared, lock released, error reported.
// Callers only have to return; a second unlock would be unbalanced.
bool QV_HTTP_Json::Take_Reply(const std::string& body, std::string& text) {
  if (!encryptData) {
    text = body;
    return true;
  }
  auto plain = QV_Ase::Decrypt_128_WithJava(body, encryptData_Key);
  if (!plain) {
    QV_Log::Error("QV_HTTP_Json : the reply does not decrypt");
    bSended = false;
    On_UnlockAction();
    OnErrorMsg("the reply does not decrypt", nullptr, "");
    return false;
  }
  text = std::move(*plain);
  return true;
}

// record is taken by value because the routine outlives the caller's local.
QV_Routine QV_HTTP_Json::CO_Recv_WWW(_QV_SEND_DATA_Q record) {
  auto stop_timeout = [this] {
    if (timeout_routine_) StopRoutine(timeout_routine_);
    timeout_routine_ = 0;
  };
  if (!record.www) {
    stop_timeout();
    bSended = false;
    On_UnlockAction();
    OnError_NULL_WWW(nullptr, "");
    co_return;
  }
  while (!record.www->IsDone()) co_await QV_Wait::NextFrame();
  // Stopped before the result is looked at, so the time-out cannot also report on an exchange that
  // has ended.
  stop_timeout();
  recv_routine_ = 0;
  const std::string error = record.www->ErrorText();
  if (!error.empty()) {
    QV_Log::Error("QV_HTTP_Json : " + Url_For_Log(record.www->Url()) + " : " + error);
    bSended = false;
    On_UnlockAction();
    if (error.find("401 Unauthorized") != std::string::npos) OnError_CertError(nullptr, "");
    else OnErrorMsg(error, nullptr, "");
    co_return;
  }
  std::string text;
  if (!Take_Reply(record.www->Response()->DataAsText, text)) co_return;
  if (debug_log) Log_Debug("recv " + Reply_For_Log(text));
  On_UnlockAction();
  Recv_Prc(text, record);
}

QV_Routine QV_HTTP_Json::CO_Recv_TimeOut() {
  co_await QV_Wait::Seconds(recv_Wait_Time);
  // Cleared first, or Wait_TimeOut_Prc would stop the very routine it is called from.
  timeout_routine_ = 0;
  Wait_TimeOut_Prc(true);
}

// Common end for time-outs and HTTPS failures. view_NoRecv is true from the timer; CO_HTTPS_Send
// passes false because it reports its own error.
void QV_HTTP_Json::Wait_TimeOut_Prc(bool view_NoRecv) {
  if (recv_routine_) StopRoutine(recv_routine_);
  if (https_routine_) StopRoutine(https_routine_);
  if (timeout_routine_) StopRoutine(timeout_routine_);
  recv_routine_ = https_routine_ = timeout_routine_ = 0;
  bSended = false;
  On_UnlockAction();
  if (view_NoRecv) OnError_RecvTimeOut(nullptr, "");
}

QV_Routine QV_HTTP_Json::CO_HTTPS_Send(_QV_HTTPS_SEND_ARG arg) {
  // Here the time-out runs with or without a receiver object, next to the transfer's own limit,
  // HTTPS_TIMEOUT_MS.
  timeout_routine_ = StartRoutine(CO_Recv_TimeOut(), "CO_Recv_TimeOut");
  RequestState state;
  state.send_q = std::make_shared<_QV_SEND_DATA_Q>(arg.send_q);
  auto req = QV_HttpRequest::Make(QV_HttpMethod::POST, arg.send_q.send_url);
  if (arg.certificate_arg) req->SetClientCert(arg.certificate_arg->Pkcs12(), arg.certificate_arg->Password());
  req->SetTimeout(HTTPS_TIMEOUT_MS);
  if (auto it = arg.send_q.dic_header.find("Authorization"); it != arg.send_q.dic_header.end())
    req->AddHeader("Authorization", it->second);
  req->SetBody(std::string(arg.send_q.data.begin(), arg.send_q.data.end()), "text/json");
  state.webRequest = req;
  req->Send();
  while (!req->IsDone()) co_await QV_Wait::NextFrame();
  // Cleared before the failure branch, because Wait_TimeOut_Prc stops any routine whose handle is
  // set, this one included.
  https_routine_ = 0;
  state.errorMessage = req->ErrorText();
  if (!state.errorMessage.empty()) {
    QV_Log::Error("QV_HTTP_Json : " + req->Url() + " : " + state.errorMessage);
    // Every failure releases the lock here; the time-out has nothing more to wait for.
    Wait_TimeOut_Prc(false);
    std::string lower = state.errorMessage;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // Besides a connection time-out, an error counts as unreachable when its text holds "connect"
    // in any letter case, as "Connection refused" does.
    const bool no_connect = req->State() == QV_HttpState::ConnectionTimedOut ||
                            (req->State() == QV_HttpState::Error && lower.find("connect") != std::string::npos);
    // 401 is tested before no_connect, and only these two outcomes set error_Critical.
    if (state.errorMessage.find("401") != std::string::npos) {
      error_Critical = true;
      OnError_CertError(nullptr, "");
    } else if (no_connect) {
      error_Critical = true;
      OnError_NoReachable(nullptr, "");
    } else {
      OnErrorMsg(state.errorMessage, nullptr, "");
    }
    co_return;
  }
  if (timeout_routine_) StopRoutine(timeout_routine_);
  timeout_routine_ = 0;
  std::string text;
  if (!Take_Reply(req->Response()->DataAsText, text)) co_return;
  if (debug_log) Log_Debug("recv " + Reply_For_Log(text));
  Recv_Prc(text, *state.send_q);
  On_UnlockAction();
}

void QV_HTTP_Json::Recv_Prc(const std::string& text, const _QV_SEND_DATA_Q& record) {
  const nlohmann::json node = Parse(text);
  // Releasing the lock is left to the caller. Offline, the empty text fails to parse as expected
  // and goes on as null JSON, for which Get_Key_Str gives "" and Get_Key_Int 0.
  if (node.is_discarded() && !offlineMode) {
    QV_Log::Error("QV_HTTP_Json : the reply is not JSON");
    bSended = false;
    OnErrorMsg("the reply is not JSON", nullptr, "");
    return;
  }
  const nlohmann::json value = node.is_discarded() ? nlohmann::json() : node;
  if (offlineMode && dlg_Offline_Json) dlg_Offline_Json(value, record);
  OnRecv_WWW(value);
  if (record.dlgFunc_recvSelf) record.dlgFunc_recvSelf(value);
  bSended = false;
  if (QV_GameObject* go = record.recv_gameObj.Get(); go && !record.recv_func.empty()) {
    // arg is a local: the receiver gets a pointer that is valid only until this block ends, and
    // must copy what it keeps.
    QV_JsonNode arg(value);
    QV_Engine::SendMsg(go, record.recv_func, QV_CallArg(static_cast<QV_Object*>(&arg)));
  }
}
