#pragma once
// The one global object of the tick engine: constants, role switches, the two object pools,
// the log hook and the default number maker. The game subclasses it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class QV_SC_ClassFactory;
class QV_SC_Pool;
class QV_SC_Pool_Inst;
class QV_SDF_File;
class QV_SFWU_FloatBase;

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
  static std::unique_ptr<QV_SC_Pool> pool_base;
  static std::unique_ptr<QV_SC_Pool> pool_net;
  static std::unique_ptr<QV_SDF_File> qv_SDF_File;
  static inline std::mutex lock_obj;
  static inline bool DEBUG_LOG = false;
  static inline int32_t PLAY_RECORD_MODE = 0;
  static inline std::string str_RECORD_MODE_FILE_NAME;

  virtual ~QV_SFW_Global();

  virtual std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Base();
  virtual std::unique_ptr<QV_SC_ClassFactory> OnAlloc_ClassFactory_Network();
  virtual std::unique_ptr<QV_SDF_File> OnAlloc_QV_SDF_File();
  virtual std::unique_ptr<QV_SC_Pool_Inst> OnAlloc_QV_SC_Pool_Inst();
  virtual std::unique_ptr<QV_SFWU_FloatBase> _OnDefault_FloatBase();
  virtual std::unique_ptr<QV_SFWU_FloatBase> _OnDefault_FloatBase(int32_t val);
  virtual void OnLogMsg(bool error, const std::string& str, int32_t code) {
    (void)error; (void)str; (void)code;
  }
  virtual void OnLoad() {}

  // Information (error false) or error (error true) message through g; dropped before Init.
  static void LogMsg(bool error, const std::string& str, int32_t code = 0);
  static std::unique_ptr<QV_SFWU_FloatBase> OnDefault_FloatBase();
  static std::unique_ptr<QV_SFWU_FloatBase> OnDefault_FloatBase(int32_t val);
  static QV_SC_Pool* GetPool_Base() { return pool_base.get(); }
  static QV_SC_Pool* GetPool_Net() { return pool_net.get(); }

  // Once per program: only the first global is initialised.
  void Init();
};
