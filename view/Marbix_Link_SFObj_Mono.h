#pragma once
// The battle bridge: the one component of the battle scene through which the engine's clock
// reaches the tick world. Before the first frame it reads the client configuration, makes sure
// the relay client and the game global exist, creates the client instance (or runs the local
// test when the scene was opened directly) and links the logic objects to the scene's views.
// Each fixed step pumps the relay and feeds the step's time to the tick loop (the relay
// connection starts on the sixth); each frame feeds the frame's time to the views. It owns the
// delayed reconnect, the error popup and the disconnect on quit, and the small lookups the views
// and screens use (hit effects by element, dragon pictures, the matched room's e-mails).
// The game it made or took is its own: every view it links asks it for that game, so a battle
// scene loaded again sees only its new game, and a bridge that goes takes its game's links along.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/SF_CSV_Enums.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Routine.h"
#include "net/MarbixSF_Account.h"
#include "view/SF_EngineViews.h"

class Item_have_dragon_tbl;
class QV_SFW_Inst_Marbix;
class SF_MarbixLogicFrame_Engine;

// One player side's views, placed in the scene.
struct _PLAYER_VIEW_GROUP {
  QV_Handle<SF_Area_StageGround_EngineView> view_stageGround;
  QV_Handle<SF_PlayerStage_EngineView> view_playerStage;
  QV_Handle<SF_Area_SlotSet_EngineView> view_slotSet;
  QV_Handle<SF_Ani_BossIntro_EngineView> view_ani_bossIntro;
  QV_Handle<SF_QV_PathUnit_EngineView> view_path;
};

struct _ORB_PROP_RES_INF {
  QV_Handle<QV_GameObject> prf_hit_eff;  // the element's hit effect template, or none
};

struct _Config_Json_File {
  static inline bool loaded = false;
  static inline std::string http_addr_front;
  static inline std::string http_addr_match;
  static inline std::string socket_addr;
  // The title's addresses: the version file, the game's web site (ending with its separator)
  // and the base of the game table files. Each may be relative to http_addr_front.
  static inline std::string http_addr_version;
  static inline std::string http_addr_web;
  static inline std::string http_addr_csv;

  // `addr` itself when it names its scheme ("http://..."), else http_addr_front followed by it,
  // so one front address moves the relative ones with it.
  static std::string Url(const std::string& addr) {
    return addr.find("://") != std::string::npos ? addr : http_addr_front + addr;
  }
};

class Marbix_Link_SFObj_Mono : public QV_Component {
 public:
  QV_CALL_TABLE()
  static QV_Handle<Marbix_Link_SFObj_Mono> g;

  bool server_connect = false;  // without a relay object: true plays over the network
  SF_MarbixLogicFrame_Engine* logicFrame_Engine = nullptr;
  QV_Handle<SF_MarbixLogicFrame_EngineView> view_logicFrame_Engine;
  QV_Handle<SF_Global_MD_EngineView> view_Global_MD;
  QV_Handle<SF_MD_InGameStage_EngineView> view_MD_InGameStage;
  QV_Handle<SF_WaveInfo_EngineView> view_waveInfo;
  std::array<_PLAYER_VIEW_GROUP, 2> lt_PLAYER_VIEW_GROUP;  // 0 the local player's side
  static std::map<_SF_ORB_PROP_TYPE, _ORB_PROP_RES_INF> dic_ORB_PROP_RES_INF;
  static inline nlohmann::json j_dragon_res_img_default, j_dragon_res_img, j_dragon_res_spine_default,
      j_dragon_res_spine;
  static inline std::string gameRoom_email_self, gameRoom_email_other;
  int update_c = 0;  // fixed steps seen
  std::string server_ip;  // not consulted
  int server_port = 0;    // not consulted
  // The play record the local test replays, in the data folder. When it is missing the local
  // test plays on without replay (reported once).
  std::string record_file_name =
      "MARBIX_RECORD_PLAY_2022-09-30_638001621100536441_de0d001c-6b6e-44c3-9d8c-bcf5031daf79.txt";
  QV_CLONE(Marbix_Link_SFObj_Mono)

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // The game this bridge made (network play) or took (local test); nullptr before Start.
  QV_SFW_Inst_Marbix* Inst_Marbix() const { return inst_; }
  // The bridge of the object or one of its parents, as the scene's own pieces find theirs.
  static Marbix_Link_SFObj_Mono* Owner_Of(const QV_Component* c);

  static void Load_Config_Json();
  // The entry of the element named (letter case ignored), inserted when missing; nullptr for a
  // name that is no element.
  static _ORB_PROP_RES_INF* Find_ORB_PROP_RES_INF(const std::string& name);
  static _ORB_PROP_RES_INF* Find_ORB_PROP_RES_INF(_SF_ORB_PROP_TYPE prop, bool insert_new);
  static std::string Find_DragonImg(const Item_have_dragon_tbl& dragon);
  static QV_GameObject* Find_DragonSpine_Inst(const Item_have_dragon_tbl& dragon);
  // The matched room's e-mails sorted into own and other. The reply must be an object with the
  // game id as text and the e-mail list as an array; otherwise it is refused (error log, false)
  // and nothing changes.
  static bool Set_EmailByGameRoom(const nlohmann::json& reply);
  static void TryReConnect();
  static void Open_PanelPopup_Error();

  void _TryReConnect_timer();
  QV_Routine CO_TryReConnect_timer();
  void Load_Lobby();
  // Every scene view this bridge holds gets it as its bridge.
  void Link_Views();
  void Link_Logic();
  void Link_SFObj();
  void Load_LogicFrame();
  void User_DataBy_Account(int32_t host_num, const MarbixSF_Account::User_inf_login& user);
  void Update_FrameSF();

  // Tests: a missing record file was reported.
  bool Record_Missing() const { return record_missing_; }

 private:
  bool record_missing_ = false;
  QV_SFW_Inst_Marbix* inst_ = nullptr;
};
