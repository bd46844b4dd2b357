/*
 * Carries who plays a battle, from the start record to the result. The start record arrives as
 * bytes, as lines of a record file or from the local test set-up; each participant's deck text is
 * then parsed into orbs and a dragon. Binding gives each of the first two host players a stage and
 * picks which stage is the own one, and lookups of the own participant rely on that. Orbs placed
 * during the battle are remembered by pointer for merges and upgrades. At the end the result
 * record stamps the same participants' identities onto the two player objects and joins them into
 * one array.
 */
#include "battle/SF_Marbix_Records.h"

#include <exception>

#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Guard.h"
#include "data/SF_CSV_Enums.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Connect.h"

using json = nlohmann::json;
using G = QV_SFW_Global;

// These spellings go into record files through OnWriteText and are parsed back by OnReadText, so
// renaming one makes existing record files unreadable for that mode.
template <>
struct SF_EnumNames<_SF_GAME_MODE> {
  static constexpr std::array<std::string_view, 3> names = {"Single", "VS", "Coper"};
};

// ---- participant info

void _SF_Marbix_User_Game_Inf::Parse_Json() {
  // Everything from an earlier parse is dropped first, because the function runs more than once
  // for a participant: after reading the record and again when the stages are bound. The
  // placed-orb pointers go too, so it must not run once guards have been placed.
  have_orb.clear();
  inst_eq_have_orb.clear();
  deck = user_deck_tbl();
  json j;
  try {
    j = json::parse(json_text);
  } catch (const std::exception& e) {
    G::LogMsg(true, "_SF_Marbix_User_Game_Inf.Parse_Json : " + user_id + " : " + e.what());
    // After a failed parse the dragon is null, not the blank record a new participant starts with,
    // so readers of this field have to allow for null.
    Item_have_dragon_tbl.reset();
    return;
  }
  deck.ReadJson(j);
  have_orb = deck.Get_ListOrb();
  Item_have_dragon_tbl = deck.Get_Dragon();
}

void _SF_Marbix_User_Game_Inf::ClientTest_Init(int32_t _host_num) {
  host_num = _host_num;
  have_orb.clear();
  inst_eq_have_orb.clear();
  // Without an instance there is no random source; the orbs and the dragon are still made, but
  // keep their default values apart from the orb ids.
  QV_SFWU_RandomBase* r = inst_Marbix ? inst_Marbix->qv_SFWU_RandomBase.get() : nullptr;
  // The draws come in a fixed order, orbs 1 to 5 and then the dragon. A replay repeats them from
  // the same seed, so another order or an extra draw would give other test contents than the
  // recorded match had.
  for (int32_t i = 0; i < 5; ++i) {
    auto o = std::make_shared<Item_have_orb_tbl>();
    if (r) o->ClientTest(*r);
    // Each test orb is its own kind, so that merges and upgrades find the others.
    o->id = "test_orb_" + std::to_string(i + 1);
    have_orb.push_back(o);
  }
  // The leading colons are needed: inside the class the plain name means the member, not the type.
  Item_have_dragon_tbl = std::make_shared<::Item_have_dragon_tbl>();
  if (r) Item_have_dragon_tbl->ClientTest(*r);
}

// Makes the guard for deck slot idx (from 0) and remembers its orb record. Null for a slot outside
// the deck, an empty slot or a battle that is not set up yet; nothing is remembered then.
SF_Unit_Guard* _SF_Marbix_User_Game_Inf::Inst_BeadsCurDeck(int32_t idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= have_orb.size() || !have_orb[static_cast<size_t>(idx)]) return nullptr;
  if (!logicFrame || !logicFrame->global_MD) return nullptr;
  SF_Unit_Guard* g = logicFrame->global_MD->Inst_Unit_Guard(*have_orb[static_cast<size_t>(idx)]);
  if (!g) return nullptr;
  // Points into the guard itself, so the entry is good only as long as that guard lives. The list
  // is in order of placing, not of deck slots: with slot 3 placed first and slot 0 second,
  // GetOrb_ByIndex(0) gives the orb of slot 3.
  inst_eq_have_orb.push_back(&g->have_Orb);
  return g;
}

Item_have_orb_tbl* _SF_Marbix_User_Game_Inf::GetOrb_ByIndex(int32_t idx) const {
  if (idx < 0 || static_cast<size_t>(idx) >= inst_eq_have_orb.size()) return nullptr;
  return inst_eq_have_orb[static_cast<size_t>(idx)];
}

// Picks a placed orb of another kind than inst_id. With a, b and c placed and inst_id b, the
// choice is between a and c through Range(0, 2), whose upper bound has to be exclusive. When no
// other kind is placed the result is null and no random number is drawn.
Item_have_orb_tbl* _SF_Marbix_User_Game_Inf::GetCSVBeadsRandom(const std::string& inst_id) {
  std::vector<Item_have_orb_tbl*> lt;
  for (Item_have_orb_tbl* r : inst_eq_have_orb)
    if (r && r->id != inst_id) lt.push_back(r);
  if (lt.empty() || !inst_Marbix) return nullptr;
  return lt[static_cast<size_t>(inst_Marbix->qv_SFWU_RandomBase->Range(0, static_cast<int32_t>(lt.size())))];
}

// The field order is the wire format and must match OnDeserialize. Orbs and dragon are not sent;
// the receiver rebuilds them from json_text.
void _SF_Marbix_User_Game_Inf::OnSerialize(QV_SDF_BinaryWriter& bw) const {
  bw.Write(host_num);
  bw.Write(user_id);
  bw.Write(json_text);
  bw.Write(mmr);
  bw.Write(user_email);
}

void _SF_Marbix_User_Game_Inf::OnDeserialize(QV_SDF_BinaryReader& br) {
  host_num = br.ReadInt32();
  user_id = br.ReadString();
  json_text = br.ReadString();
  mmr = br.ReadInt32();
  user_email = br.ReadString();
}

// ---- instance start record

void QV_SN_Data_InstInit_Marbix::OnSerialize(QV_SDF_BinaryWriter& bw) {
  QV_SN_Data_InstInit::OnSerialize(bw);
  bw.Write(mapID);
  bw.Write(static_cast<int32_t>(game_MODE));
  bw.Write(static_cast<int32_t>(lt_SF_User_Game_Inf.size()));
  for (const auto& inf : lt_SF_User_Game_Inf) inf->OnSerialize(bw);
}

void QV_SN_Data_InstInit_Marbix::OnDeserialize(QV_SDF_BinaryReader& br) {
  QV_SN_Data_InstInit::OnDeserialize(br);
  mapID = br.ReadInt32();
  game_MODE = static_cast<_SF_GAME_MODE>(br.ReadInt32());
  const int32_t n = QV_ReadCount(br, 11);  // two numbers and three one-byte length prefixes at least
  lt_SF_User_Game_Inf.clear();
  for (int32_t i = 0; i < n && !br.Failed(); ++i) {
    auto inf = std::make_shared<_SF_Marbix_User_Game_Inf>();
    inf->OnDeserialize(br);
    // A participant cut off midway is not parsed, and the check after the loop then empties the
    // list, so a damaged record yields no participants rather than some of them.
    if (br.Failed()) break;
    inf->Parse_Json();
    lt_SF_User_Game_Inf.push_back(std::move(inf));
  }
  if (br.Failed()) lt_SF_User_Game_Inf.clear();
}

void QV_SN_Data_InstInit_Marbix::OnNewInstCopy(QV_SN_Data_InstInit* copy) {
  auto* c = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(copy);
  if (!c) return;
  c->mapID = mapID;
  c->game_MODE = game_MODE;
  // Copies the pointers, not the participants: both records share the same objects, and a change
  // made through one shows in the other.
  c->lt_SF_User_Game_Inf = lt_SF_User_Game_Inf;
  c->local_test_mode = local_test_mode;
}

std::shared_ptr<_SF_Marbix_User_Game_Inf> QV_SN_Data_InstInit_Marbix::Get_Game_Inf(int32_t host_num) const {
  for (const auto& inf : lt_SF_User_Game_Inf)
    if (inf && inf->host_num == host_num) return inf;
  return nullptr;
}

// Gives null until the stages have been bound, since the own stage is chosen there.
std::shared_ptr<_SF_Marbix_User_Game_Inf> QV_SN_Data_InstInit_Marbix::Get_SF_Marbix_User_Game_Inf_SELF() const {
  auto* logic = par_inst ? dynamic_cast<SF_MarbixLogicFrame*>(par_inst->qv_SF_LogicBase.get()) : nullptr;
  return logic && logic->playerStage_self ? logic->playerStage_self->marbix_User_Game_Inf : nullptr;
}

void QV_SN_Data_InstInit_Marbix::OnRecordMode_SetFileName_CurGame() {
  G::OnRecordMode_SetFileName(G::Make_RecordFileName("MARBIX_RECORD_PLAY_", GamePlayGUID));
}

void QV_SN_Data_InstInit_Marbix::OnLocalTest_Init() {
  auto* inst = dynamic_cast<QV_SFW_Inst_Marbix*>(par_inst);
  auto* logic = inst ? inst->logic : nullptr;
  if (G::PLAY_RECORD_MODE == 2) {
    // The participants come from the file; test participants were recorded without a deck and
    // get their test contents again, from the same draws of the same seed.
    for (const auto& inf : lt_SF_User_Game_Inf) {
      // A participant with a deck text was already parsed by OnReadText; only those without one
      // need test contents.
      if (!inf || !inf->json_text.empty()) continue;
      inf->inst_Marbix = inst;
      inf->logicFrame = logic;
      inf->ClientTest_Init(inf->host_num);
    }
    return;
  }
  lt_SF_User_Game_Inf.clear();
  if (!inst) return;
  inst->qv_SN_HostPlayerMng->Add_Player(nullptr, true);
  game_MODE = local_test_mode;
  lt_host_num = {0};
  host_self_num = 0;
  const bool two = game_MODE != _SF_GAME_MODE::Single;
  if (two) {
    inst->qv_SN_HostPlayerMng->Add_Player(1);
    lt_host_num.push_back(1);
  }
  // Single makes host 0 as test_user_1; the other modes add host 1 as test_user_2, matching the
  // host players added above.
  for (int32_t h = 0; h < (two ? 2 : 1); ++h) {
    auto inf = std::make_shared<_SF_Marbix_User_Game_Inf>();
    inf->inst_Marbix = inst;
    inf->logicFrame = logic;
    inf->user_id = "test_user_" + std::to_string(h + 1);
    inf->ClientTest_Init(h);
    lt_SF_User_Game_Inf.push_back(std::move(inf));
  }
  if (logic) logic->md_InGameStage->game_mode = game_MODE;
}

void QV_SN_Data_InstInit_Marbix::OnRecv_QV_SN_Data_InstInit_HostPlayer_Init() {
  if (G::PLAY_RECORD_MODE == 1) OnRecordMode_SetFileName_CurGame();
  auto* inst = dynamic_cast<QV_SFW_Inst_Marbix*>(par_inst);
  auto* logic = inst ? inst->logic : nullptr;
  if (!logic) return;
  logic->md_InGameStage->game_mode = game_MODE;
  for (const auto& inf : lt_SF_User_Game_Inf) {
    if (!inf) continue;
    inf->inst_Marbix = inst;
    inf->logicFrame = logic;
    // Test participants have no deck text; parsing it would fail and throw away the contents that
    // ClientTest_Init made.
    if (!G::LOCAL_TEST) inf->Parse_Json();
  }
  // Both stages are reset before either is bound, and the After step runs only when both are bound
  // and the own stage is known.
  logic->playerStage_1->InitVal_FrontServer();
  logic->playerStage_2->InitVal_FrontServer();
  SF_PlayerStage* stages[] = {logic->playerStage_1.get(), logic->playerStage_2.get()};
  size_t n = 0;
  bool self_bound = false;
  for (QV_SN_HostPlayer* p : inst->qv_SN_HostPlayerMng->ListHostPlayer()) {
    if (n >= 2) break;  // a battle has two stages; a third participant has none
    SF_PlayerStage* s = stages[n++];
    // Stages are filled in the order of the player list, while the participant is looked up by
    // host number. A player without a participant record is bound with null.
    s->Set_HostPlayer_UserInf(p, Get_Game_Inf(p->host_num));
    if (p->self && !self_bound) {
      self_bound = true;
      logic->playerStage_self = s;
      logic->playerStage_other = logic->Get_PlayerStage_Other(s);
    }
    G::LogMsg(false, "bind host player : " + std::to_string(p->host_num) + " -> " + s->debug_str);
  }
  // When no listed player is the own one, stage 1 stands in, so that the own and other stages are
  // set in either case.
  if (!self_bound) {
    logic->playerStage_self = stages[0];
    logic->playerStage_other = stages[1];
  }
  logic->playerStage_1->InitVal_FrontServer_After();
  logic->playerStage_2->InitVal_FrontServer_After();
}

// Doubling the backslash keeps a real line break apart from a backslash followed by the letter n:
// the break becomes two characters, the other pair three.
std::string QV_SN_Data_InstInit_Marbix::Escape_Line(const std::string& s) {
  if (s.find_first_of("\\\n\r") == std::string::npos) return s;
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out.push_back(c);
  }
  return out;
}

std::string QV_SN_Data_InstInit_Marbix::Unescape_Line(const std::string& s) {
  if (s.find('\\') == std::string::npos) return s;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[i + 1];
      if (n == '\\' || n == 'n' || n == 'r') {
        out.push_back(n == 'n' ? '\n' : n == 'r' ? '\r' : '\\');
        // Steps over the second character of the pair, so that the second half of a doubled
        // backslash does not start an escape of its own. An unknown pair or a single backslash at
        // the end is kept as it stands.
        ++i;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// Writes the base lines, the mode, the count, five lines per participant and a closing line.
// OnReadText takes them by position alone, so both must change together.
void QV_SN_Data_InstInit_Marbix::OnWriteText(QV_TextWriter& tw) {
  QV_SN_Data_InstInit::OnWriteText(tw);
  tw.WriteLine(std::string(SF_EnumName(game_MODE)));
  tw.WriteLine(std::to_string(lt_SF_User_Game_Inf.size()));
  for (const auto& inf : lt_SF_User_Game_Inf) {
    tw.WriteLine(std::to_string(inf->host_num));
    tw.WriteLine(Escape_Line(inf->user_id));
    tw.WriteLine(Escape_Line(inf->json_text));
    tw.WriteLine(std::to_string(inf->mmr));
    tw.WriteLine(Escape_Line(inf->user_email));
  }
  tw.WriteLine("QV_SN_Data_InstInit<<<<<------");
}

int32_t QV_SN_Data_InstInit_Marbix::OnReadText(QV_TextReader& tr) {
  if (QV_SN_Data_InstInit::OnReadText(tr) == 0) return 0;
  // Past the end of the file a line reads as empty, so a participant cut off after its host number
  // is kept with blank fields.
  auto line = [&]() { return tr.ReadLine().value_or(std::string()); };
  const std::string mode = line();
  _SF_GAME_MODE m = _SF_GAME_MODE::Single;
  SF_TryParseEnum(mode, m);
  game_MODE = m;
  G::LogMsg(false, "OnReadText _SF_GAME_MODE -> " + mode);
  const int32_t n = ParseInt(line());
  lt_SF_User_Game_Inf.clear();
  for (int32_t i = 0; i < n; ++i) {
    std::optional<std::string> h = tr.ReadLine();
    if (!h) break;  // a short file ends the list
    auto inf = std::make_shared<_SF_Marbix_User_Game_Inf>();
    inf->host_num = ParseInt(*h);
    inf->user_id = Unescape_Line(line());
    inf->json_text = Unescape_Line(line());
    inf->mmr = ParseInt(line());
    inf->user_email = Unescape_Line(line());
    // An empty text marks a test participant; OnLocalTest_Init fills it in later, when the
    // instance's random is at hand.
    if (!inf->json_text.empty()) inf->Parse_Json();
    lt_SF_User_Game_Inf.push_back(std::move(inf));
  }
  line();  // the closing line
  return 1;
}

// ---- result record

void QV_SN_Data_InstResult_Marbix::OnStart() {
  QV_SN_Data_InstResult::OnStart();
  j_player_1 = nlohmann::json::object();
  j_player_2 = nlohmann::json::object();
}

json& QV_SN_Data_InstResult_Marbix::Get_PlayerJson(int32_t host_num, const std::string& name) {
  (void)name;
  // Host 1 gets the second object; any other number falls to the first. The name plays no part.
  return host_num == 1 ? j_player_2 : j_player_1;
}

void QV_SN_Data_InstResult_Marbix::Result_Align(QV_SFW_Inst_Marbix* inst) {
  if (inst && inst->instInit_Marbix) {
    for (const auto& inf : inst->instInit_Marbix->lt_SF_User_Game_Inf) {
      if (!inf) continue;
      nlohmann::json& p = Get_PlayerJson(inf->host_num, "");
      p["user_id"] = inf->user_id;
      p["mmr"] = inf->mmr;
      p["user_email"] = inf->user_email;
    }
  }
  // Here json is the record's own member, which hides the file's alias; that is why the type is
  // spelled in full in this function.
  if (!json.is_object()) json = nlohmann::json::object();
  nlohmann::json players = nlohmann::json::array();
  players.push_back(j_player_1);
  // A second player nobody wrote to is still an empty object and is left out, so a single game
  // lists one player. The array is built anew and assigned, so a second call replaces it instead
  // of adding to it.
  if (!j_player_2.empty()) players.push_back(j_player_2);
  json["user_players"] = std::move(players);
  // With the replace handler invalid UTF-8 is substituted; the default handler would throw from
  // dump.
  G::LogMsg(false, "Result_Align : " + json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
