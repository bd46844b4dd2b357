/*
 * Owns the parts of a battle and drives them through a tick. OnAlloc creates and links them,
 * Load_LogicFrame checks the needed hooks and does the first initialisation, and Start_LogicFrame
 * begins play or, after a refusal, switches it off. Within a tick, OnUpdateInputUser hands inputs
 * to the player stages, OnFrameMoveTick moves the parts, and OnFrameMoveTick_After looks for a KO
 * and carries out a clear that had to wait. Save_Snap, RollBack_Snap and OnDigest walk the same
 * parts in the same order, so a replayed tick can be compared with its first play.
 */
#include "battle/SF_MarbixLogicFrame.h"

#include "battle/Marbix_SkillData.h"
#include "battle/Marbix_TriggerMng.h"
#include "battle/QV_SFW_Global_Marbix.h"
#include "battle/QV_SFW_Inst_Marbix.h"
#include "battle/QV_TagTrigger_Act_Marbix.h"
#include "battle/QV_TagTrigger_Owner_Marbix.h"
#include "battle/SF_Account_MD.h"
#include "battle/SF_Ani_BossIntro.h"
#include "battle/SF_Area_SlotSet.h"
#include "battle/SF_Area_StageGround.h"
#include "battle/SF_Global_MD.h"
#include "battle/SF_MD_InGameStage.h"
#include "battle/SF_Marbix_Records.h"
#include "battle/SF_PlayerStage.h"
#include "battle/SF_Unit_Guard.h"
#include "battle/SF_WaveInfo.h"
#include "data/CSV_Kestrow.h"
#include "syncframe/QV_Digest.h"
#include "syncframe/QV_SFW_Global.h"
#include "syncframe/QV_SN_Connect.h"

using PID = QV_SC_PROTOCOL_ID_Marbix;

// Keeps one serializer and one text buffer for repeated dumps, where json.dump would build both
// anew each time. The serializer writes into text through a reference, so text must be declared
// before ser and the object must not be copied or moved. It relies on nlohmann's detail namespace,
// which is not public interface, so a library update can break it.
struct SF_MarbixLogicFrame::_DIGEST_JSON {
  std::string text;
  nlohmann::detail::serializer<nlohmann::json> ser{
      std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(text), ' ',
      nlohmann::json::error_handler_t::replace};
  // As j.dump(-1, ' ', false, replace).
  const std::string& Dump(const nlohmann::json& j) {
    // The adapter appends, so without this the last document would stay in front of the new one.
    // The returned reference holds its content until the next Dump.
    text.clear();
    ser.dump(j, false, false, 0);
    return text;
  }
};

// The trigger manager is made here and not in OnAlloc, so it exists as soon as the frame does.
SF_MarbixLogicFrame::SF_MarbixLogicFrame() : triggerMng(std::make_unique<Marbix_TriggerMng>()) {
  triggerMng->logic = this;
  activeInst = true;
}

// Defined in this file because destroying digest_json_ needs the full _DIGEST_JSON type, which is
// declared above.
SF_MarbixLogicFrame::~SF_MarbixLogicFrame() = default;

std::unique_ptr<SF_Account_MD> SF_MarbixLogicFrame::OnAlloc_SF_Account_MD() { return std::make_unique<SF_Account_MD>(); }
std::unique_ptr<SF_Global_MD> SF_MarbixLogicFrame::OnAlloc_SF_Global_MD() { return std::make_unique<SF_Global_MD>(); }
std::unique_ptr<SF_MD_InGameStage> SF_MarbixLogicFrame::OnAlloc_SF_MD_InGameStage() {
  return std::make_unique<SF_MD_InGameStage>();
}
std::unique_ptr<SF_WaveInfo> SF_MarbixLogicFrame::OnAlloc_SF_WaveInfo() { return std::make_unique<SF_WaveInfo>(); }
// OnAlloc passes 0 for the first side and 1 for the second, here and in the three factories below.
// These versions make the same type for both sides.
std::unique_ptr<SF_Area_StageGround> SF_MarbixLogicFrame::OnAlloc_SF_Area_StageGround(int32_t) {
  return std::make_unique<SF_Area_StageGround>();
}
std::unique_ptr<SF_Area_SlotSet> SF_MarbixLogicFrame::OnAlloc_SF_Area_SlotSet(int32_t) {
  return std::make_unique<SF_Area_SlotSet>();
}
std::unique_ptr<SF_PlayerStage> SF_MarbixLogicFrame::OnAlloc_SF_PlayerStage(int32_t) {
  return std::make_unique<SF_PlayerStage>();
}
std::unique_ptr<SF_Ani_BossIntro> SF_MarbixLogicFrame::OnAlloc_SF_Ani_BossIntro(int32_t) {
  return std::make_unique<SF_Ani_BossIntro>();
}

// Creates every part first and links them afterwards, since the links run in both directions. The
// links are raw pointers into objects this frame owns, so replacing a part later means renewing
// each pointer to it.
void SF_MarbixLogicFrame::OnAlloc() {
  // Gives null when par_inst is null or of another type, which is why later code tests inst_Marbix
  // before using it.
  inst_Marbix = dynamic_cast<QV_SFW_Inst_Marbix*>(par_inst);
  md_csv = QV_SFW_Global_Marbix::md_CSV_SFBase.get();

  account_MD = OnAlloc_SF_Account_MD();
  global_MD = OnAlloc_SF_Global_MD();
  md_InGameStage = OnAlloc_SF_MD_InGameStage();
  waveInfo = OnAlloc_SF_WaveInfo();
  area_StageGround_1 = OnAlloc_SF_Area_StageGround(0);
  area_StageGround_2 = OnAlloc_SF_Area_StageGround(1);
  area_SlotSet_1 = OnAlloc_SF_Area_SlotSet(0);
  area_SlotSet_2 = OnAlloc_SF_Area_SlotSet(1);
  playerStage_1 = OnAlloc_SF_PlayerStage(0);
  playerStage_2 = OnAlloc_SF_PlayerStage(1);
  ani_BossIntro_1 = OnAlloc_SF_Ani_BossIntro(0);
  ani_BossIntro_2 = OnAlloc_SF_Ani_BossIntro(1);

  playerStage_1->debug_str = "playerStage_1";
  playerStage_2->debug_str = "playerStage_2";
  area_StageGround_1->debug_str = "area_StageGround_1";
  area_StageGround_2->debug_str = "area_StageGround_2";

  area_StageGround_1->player = playerStage_1.get();
  area_StageGround_2->player = playerStage_2.get();
  // Both fields start on the same path. The stage master's InitLoad assigns each field its own
  // path before play starts.
  area_StageGround_1->pathUnit = QV_SFW_Global_Marbix::path_enemy_1.get();
  area_StageGround_2->pathUnit = QV_SFW_Global_Marbix::path_enemy_1.get();
  area_StageGround_1->ani_BossIntro = ani_BossIntro_1.get();
  area_StageGround_2->ani_BossIntro = ani_BossIntro_2.get();

  playerStage_1->stageGround = area_StageGround_1.get();
  playerStage_1->slotSet = area_SlotSet_1.get();
  playerStage_2->stageGround = area_StageGround_2.get();
  playerStage_2->slotSet = area_SlotSet_2.get();
  playerStage_1->local_Self = true;

  md_InGameStage->waveInfo = waveInfo.get();
  md_InGameStage->stageGround_Player = area_StageGround_1.get();
  md_InGameStage->stageGround_Other = area_StageGround_2.get();
  md_InGameStage->ani_BossIntro_Player = ani_BossIntro_1.get();
  md_InGameStage->ani_BossIntro_Other = ani_BossIntro_2.get();
  waveInfo->md_InGameStage = md_InGameStage.get();

  // Every part gets its back pointers here, before Load_LogicFrame runs the first OnFirstInit. A
  // newly added part must join this list, or its logic and inst_Marbix stay unset.
  SF_BaseMarbix* all[] = {account_MD.get(),         global_MD.get(),          md_InGameStage.get(),
                          waveInfo.get(),           area_StageGround_1.get(), area_StageGround_2.get(),
                          area_SlotSet_1.get(),     area_SlotSet_2.get(),     playerStage_1.get(),
                          playerStage_2.get(),      ani_BossIntro_1.get(),    ani_BossIntro_2.get()};
  for (SF_BaseMarbix* o : all) {
    o->logic = this;
    o->inst_Marbix = inst_Marbix;
  }

  waveInfo->lt_Area_StageGround = {area_StageGround_1.get(), area_StageGround_2.get()};
  ani_BossIntro_1->stageGround = area_StageGround_1.get();
  ani_BossIntro_2->stageGround = area_StageGround_2.get();
  for (SF_Ani_BossIntro* b : {ani_BossIntro_1.get(), ani_BossIntro_2.get()}) {
    b->mD_InGameStage = md_InGameStage.get();
    b->waveInfo = waveInfo.get();
  }
  playerStage_self = playerStage_1.get();
  playerStage_other = playerStage_2.get();
}

// Returns the missing pieces as one comma-separated text, and an empty text means the battle can
// load. With just the factory and the tables absent it reads: the skill library's class factory,
// skill tables loaded with the skill library.
std::string SF_MarbixLogicFrame::Missing_BattleHooks() {
  std::string missing;
  auto add = [&](const char* what) { missing += (missing.empty() ? "" : ", ") + std::string(what); };
  if (!QV_SC_ClassFactory_Marbix::dlg_NewInst_Skill) add("the skill library's class factory");
  if (!Marbix_SkillData_Link::Load || !Marbix_SkillData_Link::Find_Skill_Define || !Marbix_SkillDefine_Link::Get_Unit_Acts)
    add("the skill-table links");
  if (!Marbix_SkillData::Loaded_With_Skills()) add("skill tables loaded with the skill library");
  return missing;
}

// Marks the frame as refused and logs the reason. The flag is what Start_LogicFrame reads later,
// so a refusal in any role keeps the instance from playing.
void SF_MarbixLogicFrame::Refuse(const std::string& missing) {
  refused = true;
  const std::string game =
      par_inst && par_inst->qv_SN_Data_InstInit ? par_inst->qv_SN_Data_InstInit->GamePlayGUID : std::string();
  QV_SFW_Global::LogMsg(true, "Load_LogicFrame : game " + game + " refused to start, missing " + missing +
                                  " (set the role up with Marbix_Setup)");
  // Roles other than the host stop here, as ending the game for its participants is the host's
  // task.
  if (!QV_SFW_Global::MAIN_HOST || !par_inst) return;
  // The host ends the game instead of playing it, and lets its participants go at once.
  for (QV_SN_HostPlayer* p : par_inst->qv_SN_HostPlayerMng->ListHostPlayer())
    if (p->connect) p->connect->TryDisconnect();
  par_inst->Set_EndInstReturn(true);
}

void SF_MarbixLogicFrame::Load_LogicFrame() {
  clear_pending = false;
  clear_done = false;
  // Drops the result kept by an earlier game, so that a rollback in this one cannot bring it back.
  snap_extra = _SNAP_EXTRA();
  refused = false;
  // The check comes before the first load, so a refused frame has no half-loaded parts.
  if (const std::string missing = Missing_BattleHooks(); !missing.empty()) {
    Refuse(missing);
    return;
  }
  global_MD->CSV_Load();
  account_MD->StepStart_PreInit();
  area_SlotSet_1->OnFirstInit();
  area_SlotSet_2->OnFirstInit();
  playerStage_1->OnFirstInit();
  playerStage_2->OnFirstInit();
  ani_BossIntro_1->OnFirstInit();
  ani_BossIntro_2->OnFirstInit();
}

// The base start runs first, so that on a refusal the two play flags are switched off last and
// stay off whatever the base set.
void SF_MarbixLogicFrame::Start_LogicFrame() {
  QV_SF_LogicBase::Start_LogicFrame();
  if (refused) {
    // Nothing was loaded: the instance does not play.
    if (par_inst) par_inst->tickPlay = par_inst->tickPlay_Server = false;
    return;
  }
  // InitLoad settles the mode, the paths and which fields play; Start_Play then readies those
  // fields, so the order matters.
  md_InGameStage->InitLoad();
  md_InGameStage->Start_Play();
}

void SF_MarbixLogicFrame::OnUpdateInputUser(int32_t tick, int32_t ms) {
  (void)tick, (void)ms;
  // From here until OnFrameMoveTick_After a requested clear is only noted, because the objects are
  // still in use.
  in_tick = true;
  if (!par_inst) return;
  // The list goes into a member buffer that is used again each tick.
  par_inst->qv_SN_HostPlayerMng->ListHostPlayer(players_buf_);
  for (QV_SN_HostPlayer* p : players_buf_) {
    SF_PlayerStage* stage = Find_Player(p->host_num);
    // At most one input a tick per participant: the first of its group.
    QV_SF_UserIOBaseData* in = p->Pop();
    if (!in) continue;
    // The text is built inside the test, so a tick without debug logging does not pay for the
    // string work.
    if (QV_SFW_Global::DEBUG_LOG)
      QV_SFW_Global::LogMsg(false, std::to_string(par_inst->Tick) + " : OnUpdateInputUser : " +
                                       std::to_string(p->host_num) + "      :  playerStage " +
                                       (stage ? stage->debug_str : std::string()) + "    : baseData : " + in->Str_Inf());
    // Pop has already taken the input, so one from a participant without a stage is discarded and
    // does not wait for a later tick.
    if (!stage) continue;
    switch (in->recv_header_sub) {
      case PID::Tick_Sub_SummonOrb: stage->Recv_SF_UserInput_SummonOrb(*in); break;
      case PID::Tick_Sub_OrbDragStart: stage->Recv_SF_UserInput_OrbDragStart(*in); break;
      case PID::Tick_Sub_OrbDragEnd: stage->Recv_SF_UserInput_OrbDragEnd(*in); break;
      case PID::Tick_Sub_GiveUp: stage->Recv_SF_UserInput_GiveUp(*in); break;
      case PID::Tick_Sub_EqSlotUpgrade: stage->Recv_SF_UserInput_EqSlotUpgrade(*in); break;
      // An unknown sub header is ignored, yet it still uses up the participant's one input for
      // this tick.
      default: break;
    }
  }
}

// The fixed order is part of the game's rules: waves, then intros, then the first and second
// player. Changing it changes what a part sees of the others within a tick, so the same inputs
// could give different digests.
void SF_MarbixLogicFrame::OnFrameMoveTick(int32_t tick, int32_t ms) {
  in_tick = true;
  waveInfo->OnFrameMoveTick(tick, ms);
  ani_BossIntro_1->OnFrameMoveTick(tick, ms);
  ani_BossIntro_2->OnFrameMoveTick(tick, ms);
  playerStage_1->OnFrameMoveTick(tick, ms);
  playerStage_2->OnFrameMoveTick(tick, ms);
}

void SF_MarbixLogicFrame::OnFrameMoveTick_After(int32_t tick, int32_t ms) {
  (void)tick, (void)ms;
  if (inst_Marbix) {
    // The guards are checked after all parts have moved, so they work on the tick's final state,
    // and before the KO test, which can stop play.
    inst_Marbix->qV_SC_Pool_Inst->GetInstActive_All_CurPoll(QV_SC_CLASSID_Marbix::SF_Unit_Guard, guards_buf_);
    for (QV_SC_BaseObj* o : guards_buf_)
      if (auto* g = dynamic_cast<SF_Unit_Guard*>(o); g && g->activeInst) g->Check_EnemyKO_TargetRemove();
  }
  // The first player is tested first and the second just when the first still has lives, so there
  // is at most one KO call a tick. If both reach 0 together in VS, that call compares the lives
  // and reports a draw.
  if (playerStage_1->life_cur <= 0) {
    md_InGameStage->OnKO_Player();
  } else {
    // Without init data the match counts as single play, where the second stage's lives do not end
    // it.
    const bool single = inst_Marbix && inst_Marbix->instInit_Marbix
                            ? inst_Marbix->instInit_Marbix->game_MODE == _SF_GAME_MODE::Single
                            : true;
    if (!single && playerStage_2->life_cur <= 0) md_InGameStage->OnKO_Player();
  }
  // The flag drops before the clear, and the clear comes last, because the KO handling above may
  // have asked for it and still needs the objects.
  in_tick = false;
  if (clear_pending) Clear_Now();
}

// Inside a tick the request waits for OnFrameMoveTick_After; outside one it is carried out at
// once. On a KO, GameEnd_Result calls this while in_tick is true, so the clear follows when the
// tick ends. After the first clear further requests do nothing until Load_LogicFrame resets the
// flags.
void SF_MarbixLogicFrame::Request_Clear_LocalTest() {
  if (clear_done) return;
  clear_pending = true;
  if (!in_tick) Clear_Now();
}

void SF_MarbixLogicFrame::Clear_Now() {
  clear_pending = false;
  if (clear_done) return;
  // Set before Clear_All, so that a request made during the clearing returns at once and does not
  // start another.
  clear_done = true;
  if (inst_Marbix) inst_Marbix->Clear_All();
}

// Saves the parts and then a copy of the result documents. account_MD and global_MD are not in the
// list, so state that changes during play and must roll back does not belong in them.
bool SF_MarbixLogicFrame::Save_Snap() {
  SF_BaseMarbix* order[] = {waveInfo.get(),      area_StageGround_1.get(), area_StageGround_2.get(),
                            area_SlotSet_1.get(), area_SlotSet_2.get(),     playerStage_1.get(),
                            playerStage_2.get(),  ani_BossIntro_1.get(),    ani_BossIntro_2.get(),
                            md_InGameStage.get()};
  for (SF_BaseMarbix* o : order) o->Save_Snap();
  // Reset first, so that a snapshot taken without a result does not keep the copy of an earlier
  // one.
  snap_extra.has = false;
  if (inst_Marbix && inst_Marbix->instResult_Marbix) {
    snap_extra.has = true;
    snap_extra.result = inst_Marbix->instResult_Marbix->json;
    snap_extra.player_1 = inst_Marbix->instResult_Marbix->j_player_1;
    snap_extra.player_2 = inst_Marbix->instResult_Marbix->j_player_2;
    // The play time belongs to the instance but ends up in the result as PLAY_TIME, so it has to
    // go back together with the documents.
    snap_extra.elapseTimeMS_total = inst_Marbix->elapseTimeMS_total;
  }
  return true;
}

bool SF_MarbixLogicFrame::RollBack_Snap() {
  // Must name the same parts as Save_Snap. A part listed in one and not in the other would keep
  // its later state or return to an outdated one.
  SF_BaseMarbix* order[] = {waveInfo.get(),      area_StageGround_1.get(), area_StageGround_2.get(),
                            area_SlotSet_1.get(), area_SlotSet_2.get(),     playerStage_1.get(),
                            playerStage_2.get(),  ani_BossIntro_1.get(),    ani_BossIntro_2.get(),
                            md_InGameStage.get()};
  for (SF_BaseMarbix* o : order) o->RollBack_Snap();
  // When the snapshot holds no result, the current documents and play time are left as they are.
  if (snap_extra.has && inst_Marbix && inst_Marbix->instResult_Marbix) {
    inst_Marbix->instResult_Marbix->json = snap_extra.result;
    inst_Marbix->instResult_Marbix->j_player_1 = snap_extra.player_1;
    inst_Marbix->instResult_Marbix->j_player_2 = snap_extra.player_2;
    inst_Marbix->elapseTimeMS_total = snap_extra.elapseTimeMS_total;
  }
  return true;
}

// ---- queries

SF_PlayerStage* SF_MarbixLogicFrame::Find_Player(int32_t host_num) const {
  // A stage has no hostPlayer until one is bound to it, so the pointer is tested first. With no
  // match the caller gets null and must handle it.
  if (playerStage_1->hostPlayer && playerStage_1->hostPlayer->host_num == host_num) return playerStage_1.get();
  if (playerStage_2->hostPlayer && playerStage_2->hostPlayer->host_num == host_num) return playerStage_2.get();
  return nullptr;
}

_SF_GAME_MODE SF_MarbixLogicFrame::Get_SF_GAME_MODE() const { return md_InGameStage->game_mode; }

// Null or a stage of another frame gives null, not a default side.
SF_PlayerStage* SF_MarbixLogicFrame::Get_PlayerStage_Other(SF_PlayerStage* p) const {
  if (p == playerStage_1.get()) return playerStage_2.get();
  if (p == playerStage_2.get()) return playerStage_1.get();
  return nullptr;
}

SF_PlayerStage* SF_MarbixLogicFrame::Find_User(QV_SN_ConnectBase* connectBase) const {
  for (SF_PlayerStage* p : {playerStage_1.get(), playerStage_2.get()})
    if (p->hostPlayer && p->hostPlayer->connect == connectBase) return p;
  QV_SFW_Global::LogMsg(false, "Warning!!! Find_User Not Found");
  return nullptr;
}

void SF_MarbixLogicFrame::Set_GiveUp(QV_SN_ConnectBase* connectBase) {
  // A connection that belongs to no stage is ignored, apart from the warning that Find_User logs.
  if (SF_PlayerStage* p = Find_User(connectBase)) p->Set_GiveUp();
}

// Matches by address: the owner must be the very object a stage holds, not an equal one.
SF_PlayerStage* SF_MarbixLogicFrame::Find_Trigger_Owner_Player(QV_TagTrigger_Owner* owner) const {
  for (SF_PlayerStage* p : {playerStage_1.get(), playerStage_2.get()})
    if (static_cast<QV_TagTrigger_Owner*>(p->trigger_owner.get()) == owner) return p;
  return nullptr;
}

// Covers just the two player stages. The other parts keep their state here.
void SF_MarbixLogicFrame::Clear_All() {
  playerStage_1->Clear_All();
  playerStage_2->Clear_All();
}

// Turns a pointer into a number that is the same in every run, as addresses differ between
// processes. The tag is the position in the list plus one: playerStage_1 gives 9 and playerStage_2
// gives 10. Null and foreign objects give 0. Reordering the list changes the tags and with them
// the digests.
int32_t SF_MarbixLogicFrame::DigestTag(const SF_BaseMarbix* o) const {
  if (!o) return 0;
  const SF_BaseMarbix* all[] = {account_MD.get(),     global_MD.get(),          md_InGameStage.get(),
                                waveInfo.get(),       area_StageGround_1.get(), area_StageGround_2.get(),
                                area_SlotSet_1.get(), area_SlotSet_2.get(),     playerStage_1.get(),
                                playerStage_2.get(),  ani_BossIntro_1.get(),    ani_BossIntro_2.get()};
  for (size_t i = 0; i < std::size(all); ++i)
    if (all[i] == o) return static_cast<int32_t>(i) + 1;
  return 0;
}

void SF_MarbixLogicFrame::OnDigest(QV_Digest& d) {
  QV_SF_LogicBase::OnDigest(d);
  // The digest depends on the order in which values are fed, so runs to be compared must walk this
  // list alike. It matches the snapshot list: what is rolled back is also compared.
  SF_BaseMarbix* order[] = {waveInfo.get(),      area_StageGround_1.get(), area_StageGround_2.get(),
                            area_SlotSet_1.get(), area_SlotSet_2.get(),     playerStage_1.get(),
                            playerStage_2.get(),  ani_BossIntro_1.get(),    ani_BossIntro_2.get(),
                            md_InGameStage.get()};
  for (SF_BaseMarbix* o : order) o->OnDigest(d);
  // Each participant's own stage is another one: only a participant's own runs compare it.
  if (!d.Shared()) d.I32(DigestTag(playerStage_self));
  // The clear flags count as state, so runs that differ just in whether a clear is waiting or done
  // are told apart.
  d.Bool(clear_pending);
  d.Bool(clear_done);
  if (inst_Marbix) {
    d.I32(inst_Marbix->elapseTimeMS_total);
    if (const QV_SN_Data_InstResult_Marbix* r = inst_Marbix->instResult_Marbix) {
      // Made on the first digest that has a result, so a battle that takes no digests does not
      // create it. Its one buffer serves all three documents, so each text must be fed to the
      // digest before the next Dump overwrites it.
      if (!digest_json_) digest_json_ = std::make_unique<_DIGEST_JSON>();
      d.Str(digest_json_->Dump(r->json));
      d.Str(digest_json_->Dump(r->j_player_1));
      d.Str(digest_json_->Dump(r->j_player_2));
    }
  }
}
