/*
 * Turns the engine's records into bytes and back, instance init also into text lines, and decides
 * when a host's game may start. Each OnDeserialize reads its fields in the order the matching
 * OnSerialize wrote them, so the two must change together. List counts pass through QV_ReadCount
 * before a list is filled. The instance result puts a whole instance init payload in front of its
 * JSON. Metadata and entered players arrive separately, in either order, and both paths end in
 * Check_AllReady.
 */
#include "syncframe/QV_SN_Data.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "engine/QV_Clock.h"
#include "syncframe/QV_SN_LogText.h"
#include "syncframe/QV_SC_Ids.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SFW_Inst.h"

using PID = QV_SC_PROTOCOL_ID;

// Dividing the remaining bytes by the item size avoids the overflow that multiplying the count
// could cause. With 10 bytes left and 4-byte items the limit is 2: a count of 2 passes, while 3
// fails the reader and returns 0, so the caller's loop makes no pass.
int32_t QV_ReadCount(QV_SDF_BinaryReader& br, size_t each) {
  int32_t n = br.ReadInt32();
  if (br.Failed()) return 0;
  if (n < 0 || (each > 0 && static_cast<size_t>(n) > br.Remaining() / each)) {
    br.Fail();
    return 0;
  }
  return n;
}

// --- login ---

QV_SN_Data_LoginBase::QV_SN_Data_LoginBase()
    : QV_SN_BaseData(PID::QV_SN_Data_Inst, PID::QV_SN_Data_CS_LoginUser), token(DefaultTestToken()) {}

std::string QV_SN_Data_LoginBase::DefaultTestToken() {
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  const char* v = std::getenv("QV_LOGIN_TEST_TOKEN");
  return v ? std::string(v) : std::string();
}

void QV_SN_Data_LoginBase::OnSerialize(QV_SDF_BinaryWriter& bw) {
  bw.Write(user_id);
  bw.Write(token);
  bw.Write(GamePlayGUID);
  bw.Write(user_email);
}

void QV_SN_Data_LoginBase::OnDeserialize(QV_SDF_BinaryReader& br) {
  user_id = br.ReadString();
  token = br.ReadString();
  GamePlayGUID = br.ReadString();
  user_email = br.ReadString();
}

std::string QV_SN_Data_LoginBase::Str_Inf() const {
  // Every text here is the peer's: escaped, so that it cannot write a line of its own.
  return QV_SN_BaseData::Str_Inf() + "   user_id : " + QV_SN_EscapeText(user_id) +
         "   GamePlayGUID : " + QV_SN_EscapeText(GamePlayGUID) + "   user_email : " + QV_SN_EscapeText(user_email) +
         "   token : " + (token.empty() ? "(none)" : "(set)");
}

// --- instance init ---

QV_SN_Data_InstInit::QV_SN_Data_InstInit() : QV_SN_BaseData(PID::QV_SN_Data_Inst, PID::QV_SN_Data_SC_Inst_Start) {}

// Both signals must come anew after a start before Check_AllReady can pass; the other fields keep
// their values.
void QV_SN_Data_InstInit::OnStart() {
  userEnterReady = false;
  dataReady = false;
}

// playUserCount and the two readiness flags are not written, so they stay local to each side.
void QV_SN_Data_InstInit::OnSerialize(QV_SDF_BinaryWriter& bw) {
  bw.Write(GamePlayGUID);
  bw.Write(RandomSeed);
  bw.Write(Version_Major);
  bw.Write(Version_Minor);
  bw.Write(host_self_num);
  bw.Write(static_cast<int32_t>(lt_host_num.size()));
  for (int32_t h : lt_host_num) bw.Write(h);
}

void QV_SN_Data_InstInit::OnDeserialize(QV_SDF_BinaryReader& br) {
  GamePlayGUID = br.ReadString();
  RandomSeed = br.ReadInt32();
  Version_Major = br.ReadString();
  Version_Minor = br.ReadString();
  host_self_num = br.ReadInt32();
  int32_t n = QV_ReadCount(br, 4);
  lt_host_num.clear();
  for (int32_t i = 0; i < n && !br.Failed(); ++i) lt_host_num.push_back(br.ReadInt32());
}

// host_self_num has no line here, so reading the text leaves it as it was. ReadText_Base takes the
// lines by position and never compares the labels: a new or moved line must change there too.
void QV_SN_Data_InstInit::OnWriteText(QV_TextWriter& tw) {
  tw.WriteLine("QV_SN_Data_InstInit------>>>>>");
  tw.WriteLine("GamePlayGUID:" + GamePlayGUID);
  tw.WriteLine("RandomSeed:" + std::to_string(RandomSeed));
  tw.WriteLine("Version_Major:" + Version_Major);
  tw.WriteLine("Version_Minor:" + Version_Minor);
  tw.WriteLine("lt_host_num_count:" + std::to_string(lt_host_num.size()));
  for (int32_t h : lt_host_num) tw.WriteLine(std::to_string(h));
}

int32_t QV_SN_Data_InstInit::OnReadText(QV_TextReader& tr) {
  if (!tr.ReadLine()) return 0;  // the opening line
  return ReadText_Base(tr);
}

// A missing line counts as an empty string, so the result is 1 even for a text that ends early.
int32_t QV_SN_Data_InstInit::ReadText_Base(QV_TextReader& tr) {
  auto next = [&]() { return AfterColon(tr.ReadLine().value_or(std::string())); };
  GamePlayGUID = next();
  RandomSeed = ParseInt(next());
  Version_Major = next();
  Version_Minor = next();
  int32_t n = ParseInt(next());
  lt_host_num.clear();
  for (int32_t i = 0; i < n; ++i) {
    std::optional<std::string> line = tr.ReadLine();
    if (!line) break;  // a short file ends the list
    lt_host_num.push_back(ParseInt(*line));
  }
  return 1;
}

// The base Make_GamePlayGUID does nothing, so GamePlayGUID keeps its value unless a subclass makes
// one.
void QV_SN_Data_InstInit::OnMake() {
  Make_GamePlayGUID();
  Make_RandomSeed();
  Version_Major = QV_SFW_Global::Version_Major;
  Version_Minor = QV_SFW_Global::Version_Minor;
}

namespace {
// The last local time a seed was made of. Not game state: only a guard that two games made in
// the same clock step (the local time has whole milliseconds) still get seeds of their own.
std::atomic<int64_t> g_last_seed_ticks{0};
}  // namespace

void QV_SN_Data_InstInit::Make_RandomSeed() {
  // The real clock, also when the process clock is scaled for the battle's pacing. Local time to
  // 100 ns.
  const QV_Clock& real = QV_Clock::Get().Real();
  int64_t local = real.LocalNow().ToTicks() + real.Ticks() % QV_Clock::TICKS_PER_MS;
  int64_t last = g_last_seed_ticks.load();
  // A time not after the last one moves to last + 1: with last 500 and local 498, the seed is made
  // of 501. If another thread stored first, the failed exchange reloads last and the test runs
  // again.
  do {
    if (local <= last) local = last + 1;
  } while (!g_last_seed_ticks.compare_exchange_weak(last, local));
  // Keeps the low 32 bits, so 4294967301 gives 5; the seed may be negative.
  RandomSeed = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(local)));
}

// playUserCount and the readiness flags are not copied here. OnNewInstCopy runs last, so a
// subclass finds the base fields already filled in.
std::unique_ptr<QV_SN_Data_InstInit> QV_SN_Data_InstInit::NewInstCopy(QV_SFW_Inst* inst) {
  std::unique_ptr<QV_SN_Data_InstInit> c =
      inst ? inst->OnAlloc_QV_SN_Data_InstInit() : std::make_unique<QV_SN_Data_InstInit>();
  if (!c) c = std::make_unique<QV_SN_Data_InstInit>();
  c->GamePlayGUID = GamePlayGUID;
  c->RandomSeed = RandomSeed;
  c->Version_Major = Version_Major;
  c->Version_Minor = Version_Minor;
  c->host_self_num = host_self_num;
  c->lt_host_num = lt_host_num;
  c->par_inst = inst;
  OnNewInstCopy(c.get());
  return c;
}

// If the players are not complete yet, the check at the end returns false and a later
// Check_UserEnter makes the attempt instead.
void QV_SN_Data_InstInit::Complete_MetaData() {
  if (par_inst) {
    std::lock_guard<std::recursive_mutex> lock(par_inst->obj_lock);
    dataReady = true;
  } else {
    dataReady = true;
  }
  Check_AllReady();
}

// A playUserCount of 0 or less waits for nobody. With 2 wanted, one player gives false and two or
// more give true; the flag is worked out afresh on each call.
void QV_SN_Data_InstInit::Check_UserEnter(const std::vector<QV_SN_HostPlayer*>& players) {
  bool ready = playUserCount <= 0 || static_cast<int32_t>(players.size()) >= playUserCount;
  if (par_inst) {
    std::lock_guard<std::recursive_mutex> lock(par_inst->obj_lock);
    userEnterReady = ready;
  } else {
    userEnterReady = ready;
  }
  Check_AllReady();
}

// Off the main host, readiness is only reported. On it, OnCheck_MetaData_Last must return 1 before
// the server start runs; any other code goes to OnError_InitInst and the result is false.
bool QV_SN_Data_InstInit::Check_AllReady() {
  if (!userEnterReady || !dataReady) return false;
  if (!QV_SFW_Global::MAIN_HOST) return true;
  int32_t code = OnCheck_MetaData_Last();
  if (code != 1) {
    if (QV_SFW_Global::g) QV_SFW_Global::g->OnError_InitInst(par_inst, code);
    return false;
  }
  if (par_inst) par_inst->State_Server_Init_Start();
  return true;
}

// --- small records ---

QV_SN_Data_Inst_Tick_LastFrame::QV_SN_Data_Inst_Tick_LastFrame()
    : QV_SN_BaseData(PID::QV_SN_Data_Inst, PID::QV_SN_Data_SC_Inst_Tick_LastFrame) {}

QV_SN_Data_Inst_Tick_End::QV_SN_Data_Inst_Tick_End()
    : QV_SN_BaseData(PID::QV_SN_Data_Inst, PID::QV_SN_Data_SC_Inst_Tick_End) {}

void QV_SN_Data_HostPlayers::OnSerialize(QV_SDF_BinaryWriter& bw) {
  bw.Write(host_num_self);
  bw.Write(static_cast<int32_t>(lt_host_num.size()));
  for (int32_t h : lt_host_num) bw.Write(h);
}

void QV_SN_Data_HostPlayers::OnDeserialize(QV_SDF_BinaryReader& br) {
  host_num_self = br.ReadInt32();
  int32_t n = QV_ReadCount(br, 4);
  lt_host_num.clear();
  for (int32_t i = 0; i < n && !br.Failed(); ++i) lt_host_num.push_back(br.ReadInt32());
}

void QV_SN_Data_InstResult::OnSerialize(QV_SDF_BinaryWriter& bw) {
  // Without a bound record a default one is written, because the reader expects an init payload
  // before the JSON length.
  QV_SN_Data_InstInit empty;
  (instInit ? instInit : &empty)->OnSerialize(bw);
  // BSON allows only an object at the top level and to_bson throws for anything else, so other
  // values are stored as an empty object.
  std::vector<uint8_t> bson = nlohmann::json::to_bson(json.is_object() ? json : nlohmann::json::object());
  bw.Write(static_cast<int32_t>(bson.size()));
  bw.WriteBytes(bson.data(), bson.size());
}

void QV_SN_Data_InstResult::OnDeserialize(QV_SDF_BinaryReader& br) {
  QV_SN_Data_InstInit* init = instInit;
  // The init bytes must be consumed even when no record is bound, since the JSON length follows
  // them.
  if (!init) {
    if (!own_init_) own_init_ = std::make_unique<QV_SN_Data_InstInit>();
    init = own_init_.get();
  }
  init->OnDeserialize(br);
  int32_t n = QV_ReadCount(br, 1);
  std::vector<uint8_t> bson = br.ReadBytes(static_cast<size_t>(n));
  // On this early return json keeps its former value.
  if (br.Failed()) return;
  // from_bson throws on malformed input; the handler turns that into an empty object and a failed
  // reader.
  try {
    json = nlohmann::json::from_bson(bson);
  } catch (const std::exception& e) {
    QV_SFW_Global::LogMsg(true, std::string("QV_SN_Data_InstResult : ") + e.what());
    json = nlohmann::json::object();
    br.Fail();
  }
}
