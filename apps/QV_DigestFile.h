#pragma once
// The per-tick state digest files that the host and the clients write alike, so that any two of
// them compare line by line: one "TICK DIGEST" line per tick in tick order, the digest (the
// instance's Shared scope, the form participants compare) in hexadecimal, as the tick was finally
// played.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "battle/SF_Marbix_NetInst.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SFW_Inst.h"

struct QV_DigestFile {
  static uint64_t Of(QV_SFW_Inst* inst) { return inst->Digest(QV_Digest::Scope::Shared); }

  // False when the file cannot be written.
  static bool Write(const std::string& path, const std::map<int32_t, uint64_t>& by_tick) {
    std::ofstream out(path);
    for (const auto& [tick, d] : by_tick) out << tick << " " << std::hex << d << std::dec << "\n";
    out.close();
    return static_cast<bool>(out);
  }
};

// A client's digests: every tick its networked logic frame steps, on the one thread that steps
// the game. A replayed tick overwrites its digest.
class QV_DigestRecorder {
 public:
  QV_DigestRecorder() {
    SF_MarbixLogicFrame_Net::dlg_OnTickEnd = [this](QV_SFW_Inst* inst, int32_t tick) {
      by_tick_[tick] = QV_DigestFile::Of(inst);
    };
  }
  ~QV_DigestRecorder() { SF_MarbixLogicFrame_Net::dlg_OnTickEnd = nullptr; }
  QV_DigestRecorder(const QV_DigestRecorder&) = delete;
  QV_DigestRecorder& operator=(const QV_DigestRecorder&) = delete;

  const std::map<int32_t, uint64_t>& ByTick() const { return by_tick_; }
  bool Write(const std::string& path) const { return QV_DigestFile::Write(path, by_tick_); }

 private:
  std::map<int32_t, uint64_t> by_tick_;
};
