/*
 * Shows the outcome of a finished battle from the text of its end record, then tears the battle
 * down; a small map switcher for the battle field sits at the end. Control enters at
 * OnEndTickPlay_RecvResult, which collects the record, the mode and the own ids from the battle
 * and passes them to Show_Result, and Read_Result fills the stored winner, counts and rewards that
 * the label views print. Everything needed from the battle must be read before it is cleared. The
 * check button then fetches the user record and loads the lobby once that has arrived.
 */
#include "view/Panel_PlayResult_SF.h"

#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/SF_MarbixLogicFrame.h"
#include "battle/SF_Marbix_PlayResult.h"
#include "battle/SF_Marbix_Records.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "net/MarbixSF_Account.h"
#include "net/QV_Http.h"
#include "syncframe/QV_SFW_Global.h"
#include "ui/QV_BattleWidgets.h"
#include "view/Marbix_Link_SFObj_Mono.h"
#include "view/Panel_Title_Scene.h"

using A = MarbixSF_Account;
using json = nlohmann::json;

QV_Handle<Panel_PlayResult_SF> Panel_PlayResult_SF::g;

namespace {

// An unset label is skipped, so a scene may leave out labels without breaking the rest.
void Text(const QV_Handle<QV_Widget_Label>& h, const std::string& s) {
  if (QV_Widget_Label* l = h.Get()) l->text = s;
}
void Show(const QV_Handle<QV_GameObject>& h, bool b) {
  if (QV_GameObject* o = h.Get()) o->SetActive(b);
}

// Out-of-range integers are clamped instead of wrapping: 3000000000 gives 2147483647. A fraction
// such as 2.5 is not an integer in JSON terms and gives 0, as does a string or a missing key.
int32_t IntOf(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return 0;
  const int64_t v = it->get<int64_t>();
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// Two spellings of "no winner" count as a draw: an empty id and the fixed marker text.
bool IsDraw(const std::string& winner) { return winner.empty() || winner == "no_win_user_id"; }

}  // namespace

// --- records ---

void UserResultView::Set(const std::map<std::string, int32_t>& counts) {
  // The sum is made in 64 bits, so adding one to the largest 32-bit count cannot overflow. A
  // stored WAVE_COUNT of 4 is printed as "5", while an absent key prints "-" and not "0".
  auto shown = [&](const char* key, int64_t add) {
    auto it = counts.find(key);
    return it == counts.end() ? std::string("-") : std::to_string(static_cast<int64_t>(it->second) + add);
  };
  Text(lb_waveCount, shown("WAVE_COUNT", 1));
  Text(lb_killCount, shown("KILL_ENEMY_COUNT", 0));
  Text(lb_totalDamage, shown("DAMAGE", 0));
  Text(lb_totalCost, shown("USE_COST", 0));
  Text(lb_summonCount, shown("SUMMON_ORB", 0));
}

// A node that is not an object leaves the earlier values in place, so callers that reuse a record
// must reset it first.
void _USER_RESULT::ReadJson(const json& node) {
  if (!node.is_object()) {
    QV_Log::Error("_USER_RESULT.ReadJson : not an object");
    return;
  }
  auto id = node.find("user_id");
  user_id = id != node.end() && id->is_string() ? id->get<std::string>() : std::string();
  // Absence and a bad value differ here: no key gives -1, which hides the rating line, but a key
  // with a non-integer value gives 0, which shows it.
  new_mmr = node.contains("new_mmr") ? IntOf(node, "new_mmr") : -1;
  reward_tqp_DAMAGE = IntOf(node, "reward_tqp_DAMAGE");
  reward_tqp_KILL_ENEMY_COUNT = IntOf(node, "reward_tqp_KILL_ENEMY_COUNT");
  reward_tqp_WAVE_COUNT = IntOf(node, "reward_tqp_WAVE_COUNT");
  reward_qelt_DAMAGE = IntOf(node, "reward_qelt_DAMAGE");
  reward_qelt_KILL_ENEMY_COUNT = IntOf(node, "reward_qelt_KILL_ENEMY_COUNT");
  reward_qelt_WAVE_COUNT = IntOf(node, "reward_qelt_WAVE_COUNT");
  total_tqp = IntOf(node, "total_tqp");
  total_qelt = IntOf(node, "total_qelt");
}

void _USER_RESULT_VIEW::Set(const _USER_RESULT& r) {
  Text(lb_reward_tqp_DAMAGE, std::to_string(r.reward_tqp_DAMAGE));
  Text(lb_reward_tqp_KILL_ENEMY_COUNT, std::to_string(r.reward_tqp_KILL_ENEMY_COUNT));
  Text(lb_reward_tqp_WAVE_COUNT, std::to_string(r.reward_tqp_WAVE_COUNT));
  Text(lb_reward_qelt_DAMAGE, std::to_string(r.reward_qelt_DAMAGE));
  Text(lb_reward_qelt_KILL_ENEMY_COUNT, std::to_string(r.reward_qelt_KILL_ENEMY_COUNT));
  Text(lb_reward_qelt_WAVE_COUNT, std::to_string(r.reward_qelt_WAVE_COUNT));
  Text(lb_total_tqp, std::to_string(r.total_tqp));
  Text(lb_total_qelt, std::to_string(r.total_qelt));
  // The rating label keeps its old text on this path; only its line is hidden.
  if (r.new_mmr < 0) {
    Show(go_mmr, false);
    return;
  }
  Show(go_mmr, true);
  Text(lb_mmr, std::to_string(r.new_mmr));
}

// --- result panel ---

const QV_CallTable& Panel_PlayResult_SF::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnClick_Check", &Panel_PlayResult_SF::OnClick_Check);
  return t;
}

// Missing pieces do not stop the panel: without a bridge or battle it still opens, and the mode
// and own id fall back to the account's values.
void Panel_PlayResult_SF::OnEndTickPlay_RecvResult() {
  GetGameObject()->SetActive(true);
  // The game of the bridge this panel belongs to.
  Marbix_Link_SFObj_Mono* bridge = Marbix_Link_SFObj_Mono::Owner_Of(this);
  QV_SFW_Inst_Marbix* inst = bridge ? bridge->Inst_Marbix() : nullptr;
  if (!inst) QV_Log::Error("Panel_PlayResult_SF : no battle to show the result of");
  QV_SN_Data_InstInit_Marbix* init = inst ? inst->instInit_Marbix : nullptr;
  const std::shared_ptr<_SF_Marbix_User_Game_Inf> self = init ? init->Get_SF_Marbix_User_Game_Inf_SELF() : nullptr;
  if (self) SpriteOrb_Widget::SetChild_SprOrbList(go_slot_orbs.Get(), self->have_orb);
  if (UIUserProfileInf* p = uiUserProfileInf.Get()) p->Update_UserProfile();

  // A local test has no server rewards to read, so fixed sample numbers fill the labels and the
  // emptied counts print as "-".
  if (QV_SFW_Global::LOCAL_TEST) {
    _USER_RESULT r;
    r.total_qelt = 1000;
    r.reward_qelt_DAMAGE = r.reward_qelt_KILL_ENEMY_COUNT = r.reward_qelt_WAVE_COUNT = 100;
    r.total_tqp = 1000;
    r.new_mmr = 15000;
    r.reward_tqp_DAMAGE = r.reward_tqp_KILL_ENEMY_COUNT = r.reward_tqp_WAVE_COUNT = 100;
    _USER_RESULT_self = r;
    counts.clear();
    resultView.Set(counts);
    _user_result_view.Set(_USER_RESULT_self);
  } else {
    const std::string text = inst && inst->qv_SN_Data_Inst_Tick_End ? inst->qv_SN_Data_Inst_Tick_End->json_text : "";
    const _SF_GAME_MODE mode = init ? init->game_MODE : A::game_mode;
    const std::string& account = A::user_inf_login.id;
    Show_Result(text, mode, self ? self->user_id : account, account);
  }

  // The battle is over: its objects go back to their pools and the relay connection closes.
  if (!inst) return;
  // With a local test's logic present, the clearing is left to its request, and Clear_All is
  // skipped. A local test without logic takes the other branch.
  if (QV_SFW_Global::LOCAL_TEST && inst->logic) inst->logic->Request_Clear_LocalTest();  // cleared once
  else inst->Clear_All();
  inst->Disconnect_Client();
}

void Panel_PlayResult_SF::Show_Result(const std::string& json_text, _SF_GAME_MODE mode, const std::string& self_id,
                                      const std::string& account_id) {
  QV_Log::Info("end_tick : " + json_text);
  QV_Log::Info("self_game_inf : " + self_id);
  self_user_id = self_id;
  // Winner and counts are emptied before reading, so a record that cannot be read does not show
  // those of the battle before. The own id must already be stored, since Read_Result takes it from
  // the member.
  winner.clear();
  counts.clear();
  Read_Result(json_text, mode, account_id);
  resultView.Set(counts);
  _user_result_view.Set(_USER_RESULT_self);
}

// Two ids are in play: the stored own id decides the win or lose mark, and the account id picks
// the player entry for counts and rewards.
void Panel_PlayResult_SF::Read_Result(const std::string& json_text, _SF_GAME_MODE mode, const std::string& account_id) {
  const SF_Marbix_PlayResult r = SF_Marbix_PlayResult::Read(json_text, self_user_id, mode);
  if (!r.read_ok) {
    QV_Log::Error("Panel_PlayResult_SF : the end record cannot be read");
    return;  // the marks keep their scene state
  }
  winner = r.winner;
  if (r.win_lose != SF_Marbix_PlayResult::WIN_LOSE::Hidden) {
    Show(go_Group_WinLose, true);
    Show(go_Draw, r.win_lose == SF_Marbix_PlayResult::WIN_LOSE::Draw);
    Show(go_Win, r.win_lose == SF_Marbix_PlayResult::WIN_LOSE::Win);
    Show(go_Lose, r.win_lose == SF_Marbix_PlayResult::WIN_LOSE::Lose);
  } else {
    Show(go_Group_WinLose, false);
  }
  counts = SF_Marbix_PlayResult::PlayerCounts(json_text, account_id);
  // This must follow the line above, which replaces the whole map. The wave comes from the
  // record's general counts and not from the player's entry; if absent it is stored as 0 and
  // printed as "1".
  counts["WAVE_COUNT"] = r.counts.count("WAVE_COUNT") ? r.counts.at("WAVE_COUNT") : 0;

  // The reward records: the own entry and the first other one.
  const json doc = json::parse(json_text, nullptr, false);
  _USER_RESULT_self = _USER_RESULT();
  _USER_RESULT_other = _USER_RESULT();
  bool own = false, other = false;
  // The parse is told not to throw, so bad text yields a value that is not an object. The loop is
  // then skipped and both records keep their defaults.
  auto players = doc.is_object() ? doc.find("user_players") : doc.end();
  if (doc.is_object() && players != doc.end() && players->is_array()) {
    for (const json& p : *players) {
      if (!p.is_object()) continue;
      auto id = p.find("user_id");
      // The type is checked before the comparison, so an entry with a missing or numeric id counts
      // as another player. For entries own, B, C the own record is read and B becomes the other; C
      // is ignored.
      const bool mine = id != p.end() && id->is_string() && *id == account_id;
      if (mine) {
        _USER_RESULT_self.ReadJson(p);
        own = true;
      } else if (!other) {
        _USER_RESULT_other.ReadJson(p);
        other = true;
      }
    }
  }
  // The fresh record already has zero rewards and a rating of -1, so the labels print 0 and the
  // rating line stays hidden.
  if (!own) {
    _USER_RESULT_self.user_id = account_id;
    QV_Log::Error("Panel_PlayResult_SF : the end record has no entry for the own player " + account_id);
  }
}

// The draw test comes first, so an empty winner is not compared with the own id. Before any record
// has been read the answer is therefore "draw".
std::string Panel_PlayResult_SF::Outcome() const {
  if (IsDraw(winner)) return "draw";
  return winner == self_user_id ? "win" : "lose";
}

void Panel_PlayResult_SF::OnClick_Check() {
  // The reply comes back later, so the callback holds a handle and checks it instead of keeping a
  // bare pointer to the panel.
  auto req = QV_HttpRequest::Make(QV_HttpMethod::GET, A::Url("user/me"),
                                  [h = QV_Handle<Panel_PlayResult_SF>(this)](QV_HttpRequest* r, QV_HttpResponse* resp) {
                                    if (Panel_PlayResult_SF* p = h.Get()) p->OnUpdateUserInfo(r, resp);
                                  });
  A::HttpHeader_Authorization(*req);
  req->Send();
  A::Panel_Waiting(true);
}

void Panel_PlayResult_SF::OnUpdateUserInfo(QV_HttpRequest* request, QV_HttpResponse* response) {
  // The reply's text is touched only after the check has returned 1. On failure the player stays
  // on this panel and can press the button again.
  if (A::Default_Error_HTTP(request, response) != 1) {
    A::Panel_Waiting(false);
    return;
  }
  QV_Log::Info(response->DataAsText);
  // The user record is updated before the scene changes, so the lobby starts from the new values.
  A::user_inf_login.ReadJson(response->DataAsText);
  A::Panel_Waiting(false);
  if (QV_Scene* s = GetScene()) s->LoadScene(LOBBY_SCENE_NAME);
}

// --- field map ---

void Panel_Field_SF::Start() {
  // The order is the map number: index 2 is the ice map.
  mapList = {greenMap, fireMap, iceMap, desertMap};
  Show_Map(A::mapNum);
}

void Panel_Field_SF::Show_Map(int32_t num) {
  // The list is built here as well, so the method also works when called before Start.
  if (mapList.empty()) mapList = {greenMap, fireMap, iceMap, desertMap};
  for (const auto& m : mapList) Show(m, false);
  // The negative test comes before the cast to an unsigned type. With four maps, 3 is the last
  // number accepted and 4 is refused.
  if (num < 0 || static_cast<size_t>(num) >= mapList.size()) {
    QV_Log::Error("Panel_Field_SF : no map " + std::to_string(num));
    return;
  }
  Show(mapList[static_cast<size_t>(num)], true);
}
