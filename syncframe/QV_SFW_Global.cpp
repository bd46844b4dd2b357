/*
 * Sets up the state that a whole process shares and starts it in one of its roles. Init comes
 * first: it publishes the object through g, then builds the pools and services through hooks a
 * subclass can override. Server_Init and Multi_Test_Init add an instance manager with its threads,
 * while the client paths make or fetch one game instance and tie it to a connection. On a host,
 * LoginUser finds or makes the game a login names and enters the user there, sharing lock_obj with
 * Add_Inst_Mng. Record files are opened on first request and then kept until RecordMode_Close.
 */
#include "syncframe/QV_SFW_Global.h"

#include <cstdio>

#include "engine/QV_Clock.h"
#include "engine/QV_Resources.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFWU_FloatBase.h"
#include "syncframe/QV_SN_LogText.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Chunk.h"
#include "syncframe/QV_SN_Connect.h"

// Declared in this order so that the instance manager (and its threads) goes before the pools.
QV_SFW_Global* QV_SFW_Global::g = nullptr;
std::unique_ptr<QV_SC_Pool> QV_SFW_Global::pool_base;
std::unique_ptr<QV_SC_Pool> QV_SFW_Global::pool_net;
std::unique_ptr<QV_SDF_File> QV_SFW_Global::qv_SDF_File;
std::unique_ptr<QV_SFMC_SysNotice> QV_SFW_Global::qv_SFMC_SysNotice;
std::unique_ptr<QV_TextWriter> QV_SFW_Global::sw_RECORD_MODE_FILE_NAME;
std::unique_ptr<QV_TextReader> QV_SFW_Global::sr_RECORD_MODE_FILE_NAME;
// Statics of one file are destroyed in reverse order of definition, so the client's own instance
// goes after the instance manager and before the pools.
std::unique_ptr<QV_SFW_Inst> QV_SFW_Global::own_inst_Client_;
std::unique_ptr<QV_SFW_InstMng> QV_SFW_Global::qv_SFW_InstMng;

QV_SFW_Global::QV_SFW_Global() = default;

QV_SFW_Global::~QV_SFW_Global() {
  // A second global that Init turned away is not g; destroying it must neither stop the running
  // threads nor clear g.
  if (g != this) return;
  // Worker threads may still log through this object: stop them before it goes.
  if (qv_SFW_InstMng) qv_SFW_InstMng->Stop();
  // From here on LogMsg drops its messages and the static OnDefault makers fall back to the
  // built-in types.
  g = nullptr;
}

std::unique_ptr<QV_SC_ClassFactory> QV_SFW_Global::OnAlloc_ClassFactory_Base() {
  return std::make_unique<QV_SC_ClassFactory>();
}
std::unique_ptr<QV_SC_ClassFactory> QV_SFW_Global::OnAlloc_ClassFactory_Network() {
  return std::make_unique<QV_SC_ClassFactory>();
}
std::unique_ptr<QV_SDF_File> QV_SFW_Global::OnAlloc_QV_SDF_File() { return std::make_unique<QV_SDF_File>(); }
std::unique_ptr<QV_SC_Pool_Inst> QV_SFW_Global::OnAlloc_QV_SC_Pool_Inst() {
  return std::make_unique<QV_SC_Pool_Inst>();
}
std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::_OnDefault_FloatBase() {
  return std::make_unique<QV_SFWU_Float_ByInt>();
}
std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::_OnDefault_FloatBase(int32_t val) {
  return std::make_unique<QV_SFWU_Float_ByInt>(val);
}
std::unique_ptr<QV_SN_NetChunkHeader> QV_SFW_Global::_OnDefault_QV_SN_NetChunkHeader() {
  return std::make_unique<QV_SN_NetChunkHeader>();
}
std::unique_ptr<QV_SFMC_SysNotice> QV_SFW_Global::OnAlloc_QV_SFMC_SysNotice() {
  return std::make_unique<QV_SFMC_SysNotice>();
}

void QV_SFW_Global::LogMsg(bool error, const std::string& str, int32_t code) {
  if (!g) return;
  // Errors caused by one connection's data are limited, so that a peer cannot fill the log.
  if (QV_SN_LogLimit* limit = error ? QV_SN_LogLimit::Current() : nullptr) {
    std::string held;
    // Admit may fill held with text of its own. That text is logged first, with code 0, even when
    // the present message is then dropped.
    const bool pass = limit->Admit(QV_SN_LogLimit::RealClock::now(), held);
    if (!held.empty()) g->OnLogMsg(true, held, 0);
    if (!pass) return;
  }
  g->OnLogMsg(error, str, code);
}

std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::OnDefault_FloatBase() {
  // Works before Init too: without g it makes the same type as the base hook, so a subclass that
  // overrides the hook only takes effect once g is set.
  return g ? g->_OnDefault_FloatBase() : std::make_unique<QV_SFWU_Float_ByInt>();
}
std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::OnDefault_FloatBase(int32_t val) {
  return g ? g->_OnDefault_FloatBase(val) : std::make_unique<QV_SFWU_Float_ByInt>(val);
}
std::unique_ptr<QV_SN_NetChunkHeader> QV_SFW_Global::OnDefault_QV_SN_NetChunkHeader() {
  return g ? g->_OnDefault_QV_SN_NetChunkHeader() : std::make_unique<QV_SN_NetChunkHeader>();
}

QV_SN_ConnectBase* QV_SFW_Global::OnInst_QV_SN_ConnectBase() {
  return pool_base ? pool_base->GetInst_As<QV_SN_ConnectBase>(QV_SC_CLASSID::QV_SN_ConnectBase) : nullptr;
}

// --- play-record files ---

void QV_SFW_Global::OnRecordMode_SetFileName(const std::string& str) {
  // Before Init there is no hook to ask, so the name is stored directly and is still there when
  // the file is first opened.
  if (g) g->_OnRecordMode_SetFileName(str);
  else str_RECORD_MODE_FILE_NAME = str;
}

QV_TextWriter* QV_SFW_Global::OnRecordMode_GetWriter() {
  // Once a writer is stored, a newly set file name has no effect until RecordMode_Close. A failed
  // open stores nothing, so the next call tries again.
  if (!sw_RECORD_MODE_FILE_NAME && g) sw_RECORD_MODE_FILE_NAME = g->_OnRecordMode_GetWriter();
  return sw_RECORD_MODE_FILE_NAME.get();
}

QV_TextReader* QV_SFW_Global::OnRecordMode_LoadFileName() {
  if (!sr_RECORD_MODE_FILE_NAME && g) sr_RECORD_MODE_FILE_NAME = g->_OnRecordMode_LoadFileName();
  return sr_RECORD_MODE_FILE_NAME.get();
}

void QV_SFW_Global::RecordMode_Close() {
  sw_RECORD_MODE_FILE_NAME.reset();
  sr_RECORD_MODE_FILE_NAME.reset();
}

std::string QV_SFW_Global::RecordMode_FilePath() {
  const std::string& name = str_RECORD_MODE_FILE_NAME;
  // The name may come from outside (a game id): it never chooses a folder.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
      name.find('\0') != std::string::npos) {
    LogMsg(true, "RecordMode : not a plain file name : " + name);
    return {};
  }
  // With the stored name "game_1.txt" the result is the data folder followed by "/game_1.txt";
  // "a/game_1.txt" has been refused above.
  return QV_DataFolder::Path() + "/" + name;
}

std::unique_ptr<QV_TextWriter> QV_SFW_Global::_OnRecordMode_GetWriter() {
  std::string path = RecordMode_FilePath();
  if (path.empty()) return nullptr;
  // Opened for appending, so recording again under the same name adds to the earlier lines instead
  // of replacing them.
  auto w = std::make_unique<QV_FileTextWriter>(path, true);
  if (!w->Good()) {
    LogMsg(true, "RecordMode : cannot open for writing : " + path);
    return nullptr;
  }
  return w;
}

std::unique_ptr<QV_TextReader> QV_SFW_Global::_OnRecordMode_LoadFileName() {
  std::string path = RecordMode_FilePath();
  if (path.empty()) return nullptr;
  auto r = std::make_unique<QV_FileTextReader>(path);
  if (!r->Good()) {
    LogMsg(true, "RecordMode : cannot open for reading : " + path);
    return nullptr;
  }
  return r;
}

std::string QV_SFW_Global::Make_RecordFileName(const std::string& prefix, const std::string& game_id) {
  QV_DateTime now = QV_Clock::Get().LocalNow();
  char date[16];
  // The remainders cap the fields at four, two and two digits, so the text takes ten characters
  // and a terminator and fits the buffer.
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.Year % 10000, now.Month % 100, now.Day % 100);
  std::string id = game_id;
  // Works byte by byte: "a/b c" becomes "a_b_c", and a character of two UTF-8 bytes becomes two
  // underscores. Different ids can end up alike, as "a/b" and "a_b" do; the time in the name helps
  // to keep their files apart.
  for (char& c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-';
    if (!ok) c = '_';
  }
  return prefix + date + "_" + std::to_string(now.ToTicks()) + "_" + id + ".txt";
}

// --- set-up and roles ---

void QV_SFW_Global::Init() {
  if (g) return;
  // Set before the hooks below run, so that they can already log and use the static makers.
  g = this;
  (void)QV_SFWU_FloatBase::One();
  // The hooks are called here and not in the constructor, where a virtual call would not reach the
  // subclass's override.
  pool_base = std::make_unique<QV_SC_Pool>(OnAlloc_ClassFactory_Base());
  pool_net = std::make_unique<QV_SC_Pool>(OnAlloc_ClassFactory_Network());
  qv_SDF_File = OnAlloc_QV_SDF_File();
  qv_SFMC_SysNotice = OnAlloc_QV_SFMC_SysNotice();
  // Whole milliseconds, rounded down: 10 ticks per second give 100, 30 give 33. Changing
  // TICK_PER_SEC later, even in OnLoad, does not update this value by itself.
  ONE_TICK_MS = TICK_PER_SEC != 0 ? 1000 / TICK_PER_SEC : 0;
  OnLoad();
}

void QV_SFW_Global::Server_Init() {
  // The record file and its writer are one per process, while a host plays many games at once
  // on its workers: recording and replaying belong to a client's single game.
  if (PLAY_RECORD_MODE != 0) {
    LogMsg(true, "Server_Init : record mode " + std::to_string(PLAY_RECORD_MODE) +
                     " is for a client's single game; the host plays without it");
    PLAY_RECORD_MODE = 0;
  }
  // The role is set before the threads exist, so a worker sees it from its first pass.
  MAIN_HOST = true;
  qv_SFW_InstMng = std::make_unique<QV_SFW_InstMng>();
  qv_SFW_InstMng->CreateThread();
}

void QV_SFW_Global::Multi_Test_Init() {
  // Runs the same manager and threads as a host, but leaves MAIN_HOST and the record mode as they
  // were.
  LOCAL_MULTI_TEST = true;
  qv_SFW_InstMng = std::make_unique<QV_SFW_InstMng>();
  qv_SFW_InstMng->CreateThread();
}

QV_SFW_Inst* QV_SFW_Global::Client_Create_Inst() {
  if (!pool_base || !pool_base->classFactory()) return nullptr;
  // The object comes straight from the factory, not from the pool, so OnAlloc, activeInst and
  // OnStart have to be done by hand below, in that order.
  std::unique_ptr<QV_SC_BaseObj> obj = pool_base->classFactory()->OnNewInst(QV_SC_CLASSID::QV_SFW_Inst);
  auto* inst = dynamic_cast<QV_SFW_Inst*>(obj.get());
  if (!inst) {
    LogMsg(true, "Client_Create_Inst : no game instance class");
    return nullptr;
  }
  // Ownership passes from obj to own_inst_Client_. On the failed cast above obj still owned the
  // object and freed it.
  obj.release();
  // A second call destroys the earlier client instance here, so pointers to it must not be kept
  // across calls.
  own_inst_Client_.reset(inst);
  // Set before OnAlloc and OnStart, so both can reach the instance through inst_Client.
  inst_Client = inst;
  inst->OnAlloc();
  inst->activeInst = true;
  inst->OnStart();
  return inst;
}

void QV_SFW_Global::Client_Start_ConnectBase(QV_SN_ConnectBase* connectBase, const std::string& ip, int32_t port,
                                             QV_Object* args) {
  (void)args;
  if (!inst_Client || !connectBase) {
    LogMsg(true, "Client_Start_ConnectBase : no client instance or connection");
    return;
  }
  // Instance and connection are linked both ways before TryConnect, so whatever the attempt
  // triggers finds its partner.
  inst_Client->Set_Client_ConnectBase(connectBase);
  connectBase->SetInst(inst_Client);
  connectBase->TryConnect(ip, port);
}

void QV_SFW_Global::Client_Start_ConnectBase(QV_SN_ConnectBase* connectBase, const std::string& ip_port,
                                             QV_Object* args) {
  (void)args;
  if (!inst_Client || !connectBase) {
    LogMsg(true, "Client_Start_ConnectBase : no client instance or connection");
    return;
  }
  inst_Client->Set_Client_ConnectBase(connectBase);
  connectBase->SetInst(inst_Client);
  connectBase->TryConnect(ip_port);
}

QV_SFW_Inst* QV_SFW_Global::Create_Inst_Client_Start_ConnectBase(QV_SN_ConnectBase* connectBase,
                                                                 const std::string& ip, int32_t port,
                                                                 QV_Object* args) {
  (void)args;
  if (!pool_base || !connectBase) return nullptr;
  // This instance comes from the pool and is not stored in inst_Client; the caller gets it as the
  // result. It is not handed to the manager here, which is what Add_Inst_Mng is for.
  auto* inst = pool_base->GetInst_As<QV_SFW_Inst>(QV_SC_CLASSID::QV_SFW_Inst);
  if (!inst) return nullptr;
  inst->Set_Client_ConnectBase(connectBase);
  connectBase->SetInst(inst);
  connectBase->TryConnect(ip, port);
  return inst;
}

void QV_SFW_Global::Add_Inst_Mng(QV_SN_ConnectBase* connectBase) {
  std::lock_guard<std::recursive_mutex> lock(lock_obj);
  if (qv_SFW_InstMng && connectBase && connectBase->par_inst) qv_SFW_InstMng->Add_Inst(connectBase->par_inst);
}

void QV_SFW_Global::Client_Inst_LocalTest() {
  // Set before the instance is fetched, so code that runs while it is made already sees the local
  // test role.
  LOCAL_TEST = true;
  inst_Client = pool_base ? pool_base->GetInst_As<QV_SFW_Inst>(QV_SC_CLASSID::QV_SFW_Inst) : nullptr;
  OnClient_Inst_LocalTest();
}

void QV_SFW_Global::Client_Start_LocalTest() {
  OnClient_Start_LocalTest();
  if (inst_Client) inst_Client->OnClient_Start_LocalTest();
}

void QV_SFW_Global::LoginUser(QV_SN_ConnectBase* connectBase) {
  if (!connectBase || !connectBase->loginData) {
    LogMsg(true, "LoginUser : no login record");
    return;
  }
  const std::string guid = connectBase->loginData->GamePlayGUID;
  QV_SFW_Inst* inst = nullptr;
  {
    // Finding, making and adding form one step under the lock. Otherwise two logins for the same
    // new game could both find nothing and each make a game, splitting the players.
    std::lock_guard<std::recursive_mutex> lock(lock_obj);
    if (qv_SFW_InstMng) inst = qv_SFW_InstMng->Find_Inst(guid);
    if (!inst) {
      inst = pool_base ? pool_base->GetInst_As<QV_SFW_Inst>(QV_SC_CLASSID::QV_SFW_Inst) : nullptr;
      if (!inst || !inst->qv_SN_Data_InstInit) {
        LogMsg(true, "LoginUser : no game instance : " + QV_SN_EscapeText(guid));
        connectBase->TryDisconnect();
        return;
      }
      // The id and start data are filled in before Add_Inst, because the manager's threads may
      // take up the game as soon as it is added.
      inst->qv_SN_Data_InstInit->GamePlayGUID = guid;
      inst->qv_SN_Data_InstInit->OnCheck_MetaData_Start();
      if (qv_SFW_InstMng) qv_SFW_InstMng->Add_Inst(inst);
    }
  }
  // Runs after the lock is released, so entering a user does not hold up other logins.
  if (!inst->Recv_EnterUser(connectBase)) {
    // A login without a host player would play with no participant: refuse it. A game that
    // was made for it and has nobody else ends, so that its worker removes it.
    LogMsg(true, "LoginUser : refused, no host player : " + connectBase->loginData->Str_Inf());
    connectBase->TryDisconnect();
    if (inst->qv_SN_HostPlayerMng->UserCount() == 0) inst->Set_EndInstReturn(true);
    return;
  }
  // Reached only once the user has been accepted, so a refused login never triggers this hook.
  if (inst->qv_SN_Data_InstInit) inst->qv_SN_Data_InstInit->OnLogin_User(connectBase);
  LogMsg(false, "=====>>>>>> LoginUser : " +
                    std::to_string(connectBase->par_host_player ? connectBase->par_host_player->host_num : -1));
  LogMsg(false, connectBase->loginData->Str_Inf());
}
