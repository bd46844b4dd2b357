/*
 * Ties the battle's game instance to the scene's views and drives it from the engine's callbacks.
 * Start obtains the game, keeps it in inst_ and runs the link methods; Link_Logic has to come
 * before Link_SFObj, which works from the logicFrame_Engine it sets. FixedUpdate then counts steps
 * in update_c and advances the game, while Update passes it render time. OnDestroy takes the links
 * apart again. The configuration, e-mail and element lookups are static and shared by all bridges.
 */
#include "view/Marbix_Link_SFObj_Mono.h"

#include <filesystem>

#include "battle/QV_SDF_File_Engine.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "data/Web_Inventory.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Scene.h"
#include "net/MarbixSF_Account.h"
#include "net/PanelPopup_Login_SF_SockIO.h"
#include "net/RequestMatch_SF.h"
#include "toolkit/QVSound.h"
#include "toolkit/QV_ResPoolSys.h"
#include "ui/QV_PopupSys.h"
#include "ui/UIItemInf.h"
#include "view/QVPool.h"
#include "view/SF_EngineLogic.h"

using G = QV_SFW_Global;

QV_Handle<Marbix_Link_SFObj_Mono> Marbix_Link_SFObj_Mono::g;
std::map<_SF_ORB_PROP_TYPE, _ORB_PROP_RES_INF> Marbix_Link_SFObj_Mono::dic_ORB_PROP_RES_INF;

const QV_CallTable& Marbix_Link_SFObj_Mono::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("Load_Lobby", &Marbix_Link_SFObj_Mono::Load_Lobby)
                                    .Method("_TryReConnect_timer", &Marbix_Link_SFObj_Mono::_TryReConnect_timer);
  return t;
}

// --- engine hooks ---

void Marbix_Link_SFObj_Mono::Awake() {
  // The static entry points and the relay callbacks find the bridge through g when they are
  // called, so the latest bridge to awake is the one they reach.
  g = this;
  QVPool::InitMng();
  QVSound::Init();
  // The relay client reaches the bridge through these: retry later, give up with the error popup,
  // and log in with the account's values.
  QV_SN_Connect_Relay_Client::dlg_Schedule_ReConnect = [](QV_SN_Connect_Relay_Client*) { TryReConnect(); };
  // The waiting display is hidden first when a bridge and its stage view exist; the popup opens in
  // either case.
  QV_SN_Connect_Relay_Client::dlg_Open_PanelPopup_Error = [] {
    if (g && g->view_MD_InGameStage) g->view_MD_InGameStage->Show_Waiting(false);
    Open_PanelPopup_Error();
  };
  QV_SN_Connect_Relay_Client::dlg_LoginInf = [] {
    const auto& u = MarbixSF_Account::user_inf_login;
    // These values are matched to the fields of LoginInf by position, so their order must follow
    // that struct.
    return QV_SN_Connect_Relay_Client::LoginInf{u.id, MarbixSF_Account::accessToken, MarbixSF_Account::GamePlayGUID,
                                                u.email, nullptr};
  };
}

void Marbix_Link_SFObj_Mono::Start() {
  QVSound::ToggleBGM(false, MarbixSF_Account::config_snd_bgm_toggle);
  QVSound::ToggleSoundEff(false, MarbixSF_Account::config_snd_eff_toggle);
  Load_Config_Json();
  if (!SF_Marbix_RelayClient::connect_Relay_Client) {
    // Opened directly: the local test, or network play with the test account.
    SF_Marbix_RelayClient::Init_RelayObj();
    QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
    MarbixSF_Account::user_inf_login.TEST_login_result();
    // Without server_connect, Start ends inside this block with the local game. With it, control
    // falls through to the network path below, using the test login just set.
    if (!server_connect) {
      if (G::g) G::g->Client_Inst_LocalTest();
      // A game of another class gives a null inst_, which is why the later methods test it before
      // use.
      inst_ = G::g ? dynamic_cast<QV_SFW_Inst_Marbix*>(G::inst_Client) : nullptr;
      Link_Views();
      Link_Logic();
      Link_SFObj();
      return;
    }
  }
  QV_SFW_Global_Marbix_Engine::Init_SF_Relay();
  QV_SFW_Inst* inst = G::g ? G::g->Client_Create_Inst() : nullptr;
  inst_ = dynamic_cast<QV_SFW_Inst_Marbix*>(inst);
  QV_SFW_Global_Marbix::inst_Marbix = inst_;
  Link_Views();
  Link_Logic();
  Link_SFObj();
}

void Marbix_Link_SFObj_Mono::FixedUpdate() {
  // The count is read before it is raised, so c == 5 is the sixth step. The test is for equality,
  // so the start below is reached on that one step and not repeated.
  const int c = update_c;
  QV_SFW_Inst_Marbix* inst = inst_;
  if (!G::LOCAL_TEST) {
    if (c == 5 && SF_Marbix_RelayClient::connect_Relay_Client && G::g)
      G::g->Client_Start_ConnectBase(SF_Marbix_RelayClient::connect_Relay_Client, MarbixSF_Account::relay_server_addr);
    update_c = c + 1;
    // The relay is pumped before time is fed, so what it delivers in this step is already there
    // when the tick loop advances.
    SF_Marbix_RelayClient::Update();
    Update_FrameSF();
    return;
  }
  if (c == 5 && G::g) {
    G::RecordMode_Close();
    // Replay is switched off first and becomes 2 only when the record file is found; this is
    // settled before Client_Start_LocalTest runs.
    G::PLAY_RECORD_MODE = 0;
    G::OnRecordMode_SetFileName(record_file_name);
    const std::string path = G::RecordMode_FilePath();
    // With an error code passed in, a path that can't be examined counts as no file instead of
    // throwing.
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
      G::PLAY_RECORD_MODE = 2;
    } else if (!record_missing_) {
      // Without its record the replay would start from an empty start record: play on instead.
      record_missing_ = true;
      QV_Log::Error("Local test : no play record, playing without replay : " + record_file_name);
    }
    G::g->Client_Start_LocalTest();
    // Both sides of the local test play with the same account's deck, filled in before the logic
    // frame starts.
    User_DataBy_Account(0, MarbixSF_Account::user_inf_login);
    User_DataBy_Account(1, MarbixSF_Account::user_inf_login);
    if (inst) inst->Start_LogicFrame();
  }
  // On the starting step update_c is still 5, so no time is fed; it then becomes 6 and the next
  // step is the first to advance the game.
  if (update_c >= 6) Update_FrameSF();
  update_c += 1;
}

void Marbix_Link_SFObj_Mono::Update() {
  QV_SFW_Inst_Marbix* inst = inst_;
  QV_MainLoop* loop = QV_MainLoop::Current();
  if (!inst || !loop) return;
  // The cast drops the fraction: a frame of 0.0167 seconds passes 16 milliseconds.
  inst->UpdateFrameTime_Render(static_cast<int32_t>(loop->DeltaTime() * 1000.0));
}

void Marbix_Link_SFObj_Mono::OnApplicationQuit() {
  QV_SFW_Inst_Marbix* inst = inst_;
  if (inst && inst->qv_SN_HostPlayer) inst->qv_SN_HostPlayer->TryDisconnect();
}

void Marbix_Link_SFObj_Mono::OnDestroy() {
  // The game outlives its scene (a pool or the engine global keeps it): no view that is still
  // there keeps a way into it, and no global goes on naming it as the battle being shown.
  auto unlink = [](auto* v) {
    if (!v) return;
    v->par = nullptr;
    v->par_obj = nullptr;
    v->marbix_Link_SFObj_Mono = QV_Handle<Marbix_Link_SFObj_Mono>();
  };
  unlink(view_logicFrame_Engine.Get());
  unlink(view_Global_MD.Get());
  unlink(view_MD_InGameStage.Get());
  unlink(view_waveInfo.Get());
  for (_PLAYER_VIEW_GROUP& grp : lt_PLAYER_VIEW_GROUP) {
    unlink(grp.view_stageGround.Get());
    unlink(grp.view_playerStage.Get());
    unlink(grp.view_slotSet.Get());
    unlink(grp.view_ani_bossIntro.Get());
    unlink(grp.view_path.Get());
  }
  // Cleared only while it still names this bridge's game: a bridge of a newly loaded scene may
  // have stored its own there already, and that one must stay.
  if (QV_SFW_Global_Marbix::inst_Marbix == inst_) QV_SFW_Global_Marbix::inst_Marbix = nullptr;
  inst_ = nullptr;
  logicFrame_Engine = nullptr;
}

Marbix_Link_SFObj_Mono* Marbix_Link_SFObj_Mono::Owner_Of(const QV_Component* c) {
  // The search begins at the component's own object and climbs, so the nearest bridge wins; a null
  // component gives nullptr.
  for (QV_Transform* t = c ? c->GetTransform() : nullptr; t; t = t->Parent())
    if (auto* b = t->GetGameObject()->GetComponent<Marbix_Link_SFObj_Mono>()) return b;
  return nullptr;
}

void Marbix_Link_SFObj_Mono::Update_FrameSF() {
  QV_SFW_Inst_Marbix* inst = inst_;
  QV_MainLoop* loop = QV_MainLoop::Current();
  if (!inst || !loop) return;
  inst->UpdateFrameTime(static_cast<int32_t>(loop->FixedDeltaTime() * 1000.0));
}

// --- configuration ---

void Marbix_Link_SFObj_Mono::Load_Config_Json() {
  // The results are static, so one reading serves every later battle scene. The flag is also set
  // when the text is no JSON object, which means a bad file is reported once and not read again.
  if (_Config_Json_File::loaded) return;
  QV_SDF_File_Engine file;
  const std::string text = file.LoadTextFile("client_config", nullptr);
  QV_Log::Info(text);
  // The last argument turns parse exceptions off; malformed text yields a discarded value, which
  // fails the is_object test below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    QV_Log::Error("Load_Config_Json : client_config is not a JSON object");
    _Config_Json_File::loaded = true;
    return;
  }
  // A key that is missing or not text gives an empty string rather than an exception.
  auto text_of = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  _Config_Json_File::http_addr_front = text_of("http_addr_front");
  MarbixSF_Account::http_addr_front = _Config_Json_File::http_addr_front;
  _Config_Json_File::http_addr_match = text_of("http_addr_match");
  RequestMatch_SF_SockIO::http_addr_match = _Config_Json_File::http_addr_match;
  _Config_Json_File::socket_addr = text_of("socket_addr");
  // The matchmaking socket sits below this folder: its address, and the room e-mails it sorts here.
  PanelPopup_Login_SF_SockIO::socket_addr = _Config_Json_File::socket_addr;
  PanelPopup_Login_SF_SockIO::func_Set_EmailByGameRoom = [](const nlohmann::json& room) { Set_EmailByGameRoom(room); };
  _Config_Json_File::http_addr_version = text_of("http_addr_version");
  _Config_Json_File::http_addr_web = text_of("http_addr_web");
  _Config_Json_File::http_addr_csv = text_of("http_addr_csv");
  if (auto it = j.find("orb_hit_eff_prefab"); it != j.end() && it->is_object()) {
    for (const auto& [name, value] : it->items()) {
      // The lookup inserts the element when it is new, so null here means the name is no element;
      // that entry is skipped and the rest are still read.
      _ORB_PROP_RES_INF* inf = Find_ORB_PROP_RES_INF(name);
      if (!inf) {
        QV_Log::Error("Load_Config_Json : orb_hit_eff_prefab : no element " + name);
        continue;
      }
      const std::string res = value.is_string() ? value.get<std::string>() : std::string();
      inf->prf_hit_eff = QV_ResPoolSys::GetResObj_PathName("HitEff/" + res, false).GetGameObject();
    }
  }
  // The two defaults are accepted as any JSON type, the two tables only as objects. Whatever is
  // absent or refused keeps its former value.
  if (auto it = j.find("dragon_res_img_default"); it != j.end()) j_dragon_res_img_default = *it;
  if (auto it = j.find("dragon_res_img"); it != j.end() && it->is_object()) j_dragon_res_img = *it;
  if (auto it = j.find("dragon_res_spine_default"); it != j.end()) j_dragon_res_spine_default = *it;
  if (auto it = j.find("dragon_res_spine"); it != j.end() && it->is_object()) j_dragon_res_spine = *it;
  _Config_Json_File::loaded = true;
}

_ORB_PROP_RES_INF* Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF(const std::string& name) {
  _SF_ORB_PROP_TYPE prop = _SF_ORB_PROP_TYPE::None;
  if (!SF_TryParseEnum(name, prop, true)) return nullptr;
  return Find_ORB_PROP_RES_INF(prop, true);
}

_ORB_PROP_RES_INF* Marbix_Link_SFObj_Mono::Find_ORB_PROP_RES_INF(_SF_ORB_PROP_TYPE prop, bool insert_new) {
  auto it = dic_ORB_PROP_RES_INF.find(prop);
  if (it != dic_ORB_PROP_RES_INF.end()) return &it->second;
  if (!insert_new) return nullptr;
  // Pointers into a std::map stay valid when other entries are added, so callers may hold the
  // result across later insertions.
  return &dic_ORB_PROP_RES_INF[prop];
}

namespace {
std::string ElementName(_SF_ORB_PROP_TYPE e) {
  const auto& names = SF_EnumNames<_SF_ORB_PROP_TYPE>::names;
  const auto i = static_cast<size_t>(e);
  // A value beyond the name table becomes its number as text; a negative one turns into a huge
  // index and ends up there too.
  return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<int>(e));
}
}  // namespace

std::string Marbix_Link_SFObj_Mono::Find_DragonImg(const Item_have_dragon_tbl& dragon) {
  // One rule for the picture name: the information view's, which sits below this folder.
  return UIEmblemInf::Find_DragonImg(dragon);
}

QV_GameObject* Marbix_Link_SFObj_Mono::Find_DragonSpine_Inst(const Item_have_dragon_tbl& dragon) {
  // Resource names count rarity from one: rarity 0 ends in "_1" and rarity 2 in "_3".
  const std::string name = "dragon_" + ElementName(dragon.element) + "_" + std::to_string(dragon.rarity + 1);
  QV_Log::Info("Find_DragonSpine_Inst : " + name);
  return QV_ResPoolSys::Inst_Obj("Dragon/" + name, false);
}

bool Marbix_Link_SFObj_Mono::Set_EmailByGameRoom(const nlohmann::json& reply) {
  if (!reply.is_object()) {
    QV_Log::Error("Set_EmailByGameRoom : the match reply is not an object");
    return false;
  }
  auto guid = reply.find("GamePlayGuid");
  if (guid == reply.end() || !guid->is_string()) {
    QV_Log::Error("Set_EmailByGameRoom : the match reply has no game id");
    return false;
  }
  auto list = reply.find("enter_user_email_list");
  if (list == reply.end() || !list->is_array()) {
    QV_Log::Error("Set_EmailByGameRoom : enter_user_email_list is not an array");
    return false;
  }
  // All checks on the reply are finished before anything is written. From here each entry equal to
  // the account's own e-mail goes to self and others go to other, where the last one stays if
  // there are several; entries that aren't text are passed over.
  const std::string& self = MarbixSF_Account::user_inf_login.email;
  for (const auto& e : *list) {
    if (!e.is_string()) continue;
    const std::string s = e.get<std::string>();
    if (s == self) gameRoom_email_self = s;
    else gameRoom_email_other = s;
  }
  return true;
}

// --- reconnect, popups, lobby ---

void Marbix_Link_SFObj_Mono::TryReConnect() {
  // The delay runs as a routine on a component, so a retry needs a living bridge.
  if (Marbix_Link_SFObj_Mono* b = g.Get()) b->_TryReConnect_timer();
  else QV_Log::Error("TryReConnect : no battle bridge");
}

void Marbix_Link_SFObj_Mono::Open_PanelPopup_Error() { QV_PopupSys::OpenPopup("PanelPopup_Error"); }

void Marbix_Link_SFObj_Mono::_TryReConnect_timer() { StartRoutine(CO_TryReConnect_timer(), "CO_TryReConnect_timer"); }

QV_Routine Marbix_Link_SFObj_Mono::CO_TryReConnect_timer() {
  co_await QV_Wait::Seconds(2);
  // The game is looked up after the wait, because it may have been replaced or dropped during
  // those two seconds. A connection that is not the relay client casts to null and is left alone.
  QV_SFW_Inst_Marbix* inst = inst_;
  QV_SN_ConnectBase* c = inst && inst->qv_SN_HostPlayer ? inst->qv_SN_HostPlayer->connect : nullptr;
  if (auto* relay = dynamic_cast<QV_SN_Connect_Relay_Client*>(c)) relay->TryReConnect();
}

void Marbix_Link_SFObj_Mono::Load_Lobby() {
  // With this flag set the player doesn't return to the lobby: the flag is cleared, the
  // matchmaking socket closed and the application told to quit.
  if (MarbixSF_Account::isDuplicated) {
    MarbixSF_Account::isDuplicated = false;
    PanelPopup_Login_SF_SockIO::Instance()->CloseSocket();
    if (QV_MainLoop* loop = QV_MainLoop::Current()) loop->Quit();
    return;
  }
  if (QV_Scene* s = GetScene()) s->LoadScene("Lobby");
}

// --- linking ---

void Marbix_Link_SFObj_Mono::Link_Views() {
  // This list of views matches the one in OnDestroy; a view added here must be added there as
  // well, or it keeps its link after the bridge is gone.
  auto link = [this](QV_SF_BaseEngineView* v) {
    if (v) v->marbix_Link_SFObj_Mono = this;
  };
  link(view_logicFrame_Engine.Get());
  link(view_Global_MD.Get());
  link(view_MD_InGameStage.Get());
  link(view_waveInfo.Get());
  for (_PLAYER_VIEW_GROUP& grp : lt_PLAYER_VIEW_GROUP) {
    link(grp.view_stageGround.Get());
    link(grp.view_playerStage.Get());
    link(grp.view_slotSet.Get());
    link(grp.view_ani_bossIntro.Get());
    link(grp.view_path.Get());
  }
}

void Marbix_Link_SFObj_Mono::Link_Logic() {
  QV_SFW_Inst_Marbix* inst = inst_;
  // Logic of another class, or no game at all, leaves this null, and Link_SFObj and
  // Load_LogicFrame then do nothing.
  logicFrame_Engine = inst ? dynamic_cast<SF_MarbixLogicFrame_Engine*>(inst->logic) : nullptr;
  if (logicFrame_Engine) {
    logicFrame_Engine->view = view_logicFrame_Engine;
    if (view_logicFrame_Engine) view_logicFrame_Engine->par = logicFrame_Engine;
  }
  if (auto* e = dynamic_cast<QV_SFW_Inst_Marbix_Engine*>(inst)) e->sf_MD_InGameStage_EngineView = view_MD_InGameStage;
}

void Marbix_Link_SFObj_Mono::Link_SFObj() {
  SF_MarbixLogicFrame_Engine* lf = logicFrame_Engine;
  if (!lf) return;
  // Each part is joined in both directions, the logic object to its view and the view back through
  // par, and only if the part is of the engine class that has a view.
  if (auto* gm = dynamic_cast<SF_Global_MD_Engine*>(lf->global_MD.get())) {
    gm->view = view_Global_MD;
    if (view_Global_MD) view_Global_MD->par = gm;
  }
  if (auto* st = dynamic_cast<SF_MD_InGameStage_Engine*>(lf->md_InGameStage.get())) {
    st->view = view_MD_InGameStage;
    if (view_MD_InGameStage) view_MD_InGameStage->par = st;
  }
  if (auto* w = dynamic_cast<SF_WaveInfo_Engine*>(lf->waveInfo.get())) {
    w->view = view_waveInfo;
    if (view_waveInfo) view_waveInfo->par = w;
  }
  // The sides are first seated by stage number; Load_LogicFrame seats them again by player.
  if (auto* p = dynamic_cast<SF_PlayerStage_Engine*>(lf->playerStage_1.get())) p->Link_EngineView(lt_PLAYER_VIEW_GROUP[0]);
  if (auto* p = dynamic_cast<SF_PlayerStage_Engine*>(lf->playerStage_2.get())) p->Link_EngineView(lt_PLAYER_VIEW_GROUP[1]);
}

void Marbix_Link_SFObj_Mono::Load_LogicFrame() {
  QV_SFW_Inst_Marbix* inst = inst_;
  SF_MarbixLogicFrame_Engine* lf = logicFrame_Engine;
  if (!inst || !lf) return;
  auto* init = dynamic_cast<QV_SN_Data_InstInit_Marbix*>(inst->qv_SN_Data_InstInit.get());
  // In a single game the seating by stage number stands. Otherwise group 0 goes to the player
  // found with true and group 1 to the one found with false, so if the former holds playerStage_2
  // the two groups change places.
  if (!init || init->game_MODE == _SF_GAME_MODE::Single) return;
  if (auto* p = dynamic_cast<SF_PlayerStage_Engine*>(lf->Find_Player_Self(true))) p->Link_EngineView(lt_PLAYER_VIEW_GROUP[0]);
  if (auto* p = dynamic_cast<SF_PlayerStage_Engine*>(lf->Find_Player_Self(false))) p->Link_EngineView(lt_PLAYER_VIEW_GROUP[1]);
}

void Marbix_Link_SFObj_Mono::User_DataBy_Account(int32_t host_num, const MarbixSF_Account::User_inf_login& user) {
  QV_SFW_Inst_Marbix* inst = inst_;
  auto* init = inst ? dynamic_cast<QV_SN_Data_InstInit_Marbix*>(inst->qv_SN_Data_InstInit.get()) : nullptr;
  if (!init) return;
  std::shared_ptr<_SF_Marbix_User_Game_Inf> inf = init->Get_Game_Inf(host_num);
  // A host that already has a dragon with an id counts as filled and keeps its data.
  if (!inf || (inf->Item_have_dragon_tbl && !inf->Item_have_dragon_tbl->id.empty())) return;
  user_deck_tbl* deck = user.Find_Deck_Cur();
  if (!deck) return;
  // Emptied before filling: a deck without a dragon doesn't mark the host as filled, so a second
  // call gets this far again and would otherwise double the orbs.
  inf->have_orb.clear();
  // A deck slot the user record left empty is not a deck orb.
  for (const auto& orb : deck->beadsHaveID_arr)
    if (orb) inf->have_orb.push_back(orb);
  if (deck->dragon_slot) inf->Item_have_dragon_tbl = deck->dragon_slot;
}
