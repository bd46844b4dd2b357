#pragma once
// The one global object of the tick engine: constants, role switches, the two object pools,
// the log hook, the default number and chunk makers, the start entry points of the three roles
// (client, host, local test) and the play-record files. The game subclasses it.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class QV_SC_ClassFactory;
class QV_SC_Pool;
class QV_SC_Pool_Inst;
class QV_SDF_File;
class QV_SFWU_FloatBase;
class QV_SFW_Inst;
class QV_SFW_InstMng;
class QV_SN_ConnectBase;
class QV_SN_HostPlayer;
class QV_SN_NetChunkHeader;
class QV_TextReader;
class QV_TextWriter;
class QV_Object;

// System notices; nothing overrides them.
class QV_SFMC_SysNotice {
 public:
  virtual ~QV_SFMC_SysNotice() = default;
  // One host number's queued inputs reached MAX_INPUT_COUNT_PER_TICK.
  virtual void OnOver_UserTickInputCount(QV_SFW_Inst* inst, int32_t host_num) { (void)inst; (void)host_num; }
  // A host worker's pass took a whole tick or longer.
  virtual void OnDelayServer_FrameTick() {}
};

class QV_SFW_Global {
 public:
  static QV_SFW_Global* g;
  static inline std::string Version_Major = "1";
  static inline std::string Version_Minor = "1";
  static inline int32_t TICK_PER_SEC = 10;
  static inline int32_t ONE_TICK_MS = 100;
  static inline bool MAIN_HOST = false;
  static inline bool LOCAL_TEST = false;
  static inline bool LOCAL_MULTI_TEST = false;
  static inline int32_t BUFFERED_TICK = 0;
  static inline int32_t DELAY_TIME_RE_BUFFERED_TICK = 0;
  static inline int32_t THREAD_COUNT = 10;
  static inline int32_t MAX_INPUT_COUNT_PER_TICK = 10;
  static inline int32_t THREAD_TYPE_TIMER = 1;
  static inline int32_t SAVE_SNAP_COUNT = 20;
  // Host: a game in which no object is made and no input arrives for this many seconds of battle
  // time is stuck (its clients would wait for ever): it is ended with a result. 0 never.
  static inline int32_t STALL_END_SECONDS = 120;
  static std::unique_ptr<QV_SC_Pool> pool_base;
  static std::unique_ptr<QV_SC_Pool> pool_net;
  static inline QV_SFW_Inst* inst_Client = nullptr;
  static std::unique_ptr<QV_SFW_InstMng> qv_SFW_InstMng;
  static std::unique_ptr<QV_SDF_File> qv_SDF_File;
  static std::unique_ptr<QV_SFMC_SysNotice> qv_SFMC_SysNotice;
  static inline QV_SN_HostPlayer* hostPlayer = nullptr;  // not used
  static inline std::recursive_mutex lock_obj;
  static inline bool DEBUG_LOG = false;
  static inline int32_t PLAY_RECORD_MODE = 0;  // 0 off, 1 record, 2 replay
  static inline std::string str_RECORD_MODE_FILE_NAME;
  static std::unique_ptr<QV_TextWriter> sw_RECORD_MODE_FILE_NAME;
  static std::unique_ptr<QV_TextReader> sr_RECORD_MODE_FILE_NAME;

  std::map<int32_t, QV_SN_ConnectBase*> dic_connectBase;  // not used

  QV_SFW_Global();
  virtual ~QV_SFW_Global();

  virtual std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base();
  virtual std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Network();
  virtual std::unique_ptr<QV_SDF_File> OnAlloc_QV_SDF_File();
  virtual std::unique_ptr<QV_SC_Pool_Inst> OnAlloc_QV_SC_Pool_Inst();
  virtual std::unique_ptr<QV_SFWU_FloatBase> _OnDefault_FloatBase();
  virtual std::unique_ptr<QV_SFWU_FloatBase> _OnDefault_FloatBase(int32_t val);
  virtual std::unique_ptr<QV_SN_NetChunkHeader> _OnDefault_QV_SN_NetChunkHeader();
  virtual std::unique_ptr<QV_SFMC_SysNotice> OnAlloc_QV_SFMC_SysNotice();
  virtual void OnLogMsg(bool error, const std::string& str, int32_t code) {
    (void)error; (void)str; (void)code;
  }
  // Whether information lines reach the log at all; callers on the tick path build none when not.
  virtual bool OnLogInfo() const { return true; }
  virtual void OnLoad() {}
  // Host: a login record arrived on the connection.
  virtual void LoginUser(QV_SN_ConnectBase* connectBase);
  virtual void OnClient_Inst_LocalTest() {}
  virtual void OnClient_Start_LocalTest() {}
  virtual void OnLoginUser(QV_SN_ConnectBase* connectBase) { (void)connectBase; }
  virtual void OnDisconnectUser(QV_SN_ConnectBase* connectBase) { (void)connectBase; }
  virtual void OnError_InitInst(QV_SFW_Inst* inst, int32_t error_code) { (void)inst; (void)error_code; }
  virtual void _OnRecordMode_SetFileName(const std::string& str) { str_RECORD_MODE_FILE_NAME = str; }
  // The record file in the data folder, opened for appending with every line flushed at once;
  // nothing when the name is not a plain file name or the file cannot be opened.
  virtual std::unique_ptr<QV_TextWriter> _OnRecordMode_GetWriter();
  // The record file in the data folder, opened for reading; nothing when it cannot be.
  virtual std::unique_ptr<QV_TextReader> _OnRecordMode_LoadFileName();

  // Information (error false) or error (error true) message through g; dropped before Init.
  static void LogMsg(bool error, const std::string& str, int32_t code = 0);
  // A fixed line: made into a string only when it is taken.
  static void LogMsg(bool error, const char* str, int32_t code = 0) {
    if (error || LogInfo()) LogMsg(error, std::string(str), code);
  }
  static bool LogInfo() { return g && g->OnLogInfo(); }
  static std::unique_ptr<QV_SFWU_FloatBase> OnDefault_FloatBase();
  static std::unique_ptr<QV_SFWU_FloatBase> OnDefault_FloatBase(int32_t val);
  static std::unique_ptr<QV_SN_NetChunkHeader> OnDefault_QV_SN_NetChunkHeader();
  static QV_SC_Pool* GetPool_Base() { return pool_base.get(); }
  static QV_SC_Pool* GetPool_Net() { return pool_net.get(); }
  static QV_SN_ConnectBase* OnInst_QV_SN_ConnectBase();
  static void OnRecordMode_SetFileName(const std::string& str);
  // The stored writer, asking the hook while none is stored; nullptr when it gives none.
  static QV_TextWriter* OnRecordMode_GetWriter();
  static QV_TextReader* OnRecordMode_LoadFileName();
  // Forgets the record writer and reader (closing their files).
  static void RecordMode_Close();
  // The record file's path: the data folder joined with the stored name, or empty when the name
  // is empty or not a plain file name.
  static std::string RecordMode_FilePath();
  // A record file name: prefix, the local ISO date (YYYY-MM-DD), "_", the local time in 100 ns
  // units, "_", the game id with every character outside [A-Za-z0-9_-] replaced by '_', ".txt".
  static std::string Make_RecordFileName(const std::string& prefix, const std::string& game_id);

  // Once per program: only the first global is initialised.
  void Init();
  void Server_Init();
  void Multi_Test_Init();
  // Makes the client's instance (not pooled; this global keeps it) and starts it.
  QV_SFW_Inst* Client_Create_Inst();
  void Client_Start_ConnectBase(QV_SN_ConnectBase* connectBase, const std::string& ip, int32_t port,
                                QV_Object* args = nullptr);
  void Client_Start_ConnectBase(QV_SN_ConnectBase* connectBase, const std::string& ip_port,
                                QV_Object* args = nullptr);
  QV_SFW_Inst* Create_Inst_Client_Start_ConnectBase(QV_SN_ConnectBase* connectBase, const std::string& ip,
                                                    int32_t port, QV_Object* args = nullptr);
  void Add_Inst_Mng(QV_SN_ConnectBase* connectBase);
  void Client_Inst_LocalTest();
  void Client_Start_LocalTest();

 private:
  static std::unique_ptr<QV_SFW_Inst> own_inst_Client_;
};
