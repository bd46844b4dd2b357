#include "fuzz_socketio.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "net/QV_SocketIO_Packet.h"

namespace qv_fuzz {
namespace {

// Small, so that the fuzzer meets the bound as often as the packets under it.
constexpr size_t kMaxFrame = 2048;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "socketio fuzz: %s\n", what);
  std::abort();
}

}  // namespace

void RunSocketIO(const uint8_t* data, size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  QV_EngineIO_Frame f;
  std::string error;
  if (!QV_EngineIO_Frame::Decode(frame, kMaxFrame, f, error)) {
    Check(!error.empty(), "refused without a reason");
    return;
  }
  if (f.type != QV_EngineIO_Type::Message) return;
  const QV_SocketIO_Packet& p = f.packet;
  (void)p.EventName();
  (void)p.EventArgs();
  // Re-encoded numbers may be longer than written ("1e5" -> "100000.0"): no bound the second time.
  QV_EngineIO_Frame back;
  Check(QV_EngineIO_Frame::Decode(QV_EngineIO_Frame::EncodeMessage(p), std::numeric_limits<size_t>::max(), back, error),
        "an encoded packet does not decode");
  Check(back.type == QV_EngineIO_Type::Message && back.packet.type == p.type && back.packet.nsp == p.nsp &&
            back.packet.id == p.id && back.packet.has_data == p.has_data && back.packet.data == p.data,
        "an encoded packet decodes to another");
}

}  // namespace qv_fuzz
