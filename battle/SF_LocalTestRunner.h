#pragma once
// The headless local-test battle: a game global that reads the app package, and a runner that
// plays a battle from a seed and a stream of input records and returns the state digest of every
// tick. It can force rollbacks (every 20 ticks, or to the snapshot after every tick) and record
// and replay play-record files, so that every mode can be compared digest by digest.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/SF_Marbix_Ids.h"

class QV_SF_UserIOBaseData;
class QV_SFW_Inst_Marbix;
class SF_MarbixLogicFrame;

class SF_LocalTest_Global : public QV_SFW_Global_Marbix {
 public:
  // Information lines reach the engine log only while this is set; errors always do.
  static inline bool log_info = false;

  std::unique_ptr<QV_SDF_File> OnAlloc_QV_SDF_File() override;
  void OnLogMsg(bool error, const std::string& str, int32_t code) override;
  bool OnLogInfo() const override { return log_info; }

  // Makes this the process's global (once). A battle also needs the skill library and the
  // balance document after it: Marbix_Setup::LocalTest() sets up all of it in order.
  static void Ensure();
};

class SF_LocalTestBattle {
 public:
  enum class ROLLBACK_MODE { None, Every20, EveryTick };

  struct Input {
    int32_t tick = 0;
    int32_t host_num = 0;  // 0 the own participant, 1 the other (VS and co-op)
    std::function<std::unique_ptr<QV_SF_UserIOBaseData>()> make;
  };

  struct Options {
    int32_t seed = 1;
    _SF_GAME_MODE mode = _SF_GAME_MODE::Single;
    int32_t max_ticks = 3000;
    ROLLBACK_MODE rollback = ROLLBACK_MODE::None;
    std::vector<Input> inputs;
    // Called once per tick before its record is made (never again for a replayed tick), to add
    // inputs that depend on the state.
    std::function<void(SF_LocalTestBattle& battle, int32_t tick)> on_tick;
    int32_t record_mode = 0;  // 0 off, 1 record, 2 replay
    std::string replay_file;  // in the data folder, for replay
    // Takes each played tick's digest into the result; off only where the tick alone is measured.
    bool digest = true;
  };

  struct Result {
    std::vector<uint64_t> digests;  // by tick
    int32_t end_tick = -1;          // the tick in which the match ended; -1 when it did not
    std::string result_json;
    int32_t rollbacks = 0;
    int32_t replay_mismatch_tick = -1;  // first replayed tick whose digest differs from its first play
    std::string record_file;
  };

  SF_LocalTestBattle();
  ~SF_LocalTestBattle();
  SF_LocalTestBattle(const SF_LocalTestBattle&) = delete;
  SF_LocalTestBattle& operator=(const SF_LocalTestBattle&) = delete;

  // A started battle (tick 0 next); the world is loaded and play has begun.
  void Begin(const Options& options);
  // Plays one tick (with the forced rollbacks of the options); false once the match has ended
  // or the tick limit is reached.
  bool Step();
  // Runs to the end or the tick limit.
  Result Run();
  // Clears the instance and restores the role switches.
  void End();

  // Queues an input for the next tick of that participant.
  void Send(std::unique_ptr<QV_SF_UserIOBaseData> input, int32_t host_num = 0);

  QV_SFW_Inst_Marbix* inst() const { return inst_; }
  SF_MarbixLogicFrame* logic() const;
  const Result& result() const { return result_; }
  bool Ended() const { return ended_; }

  // One call: Begin, Run, End.
  static Result Play(const Options& options);

 private:
  bool Step_Once();
  void Force_RollBack(int32_t tick);

  Options opt_;
  std::unique_ptr<QV_SFW_Inst_Marbix> own_;
  QV_SFW_Inst_Marbix* inst_ = nullptr;
  Result result_;
  bool ended_ = false;
  bool begun_ = false;
  bool saved_host_ = false, saved_local_ = false;
  int32_t saved_record_ = 0;
};
