#pragma once
// The engine's own records: login, instance init, last frame, tick end, host list and the
// instance result. The game extends login, instance init and result with its own fields.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "syncframe/QV_SN_BaseData.h"

class QV_SFW_Inst;
class QV_SN_ConnectBase;
class QV_SN_HostPlayer;

// 10/1, client to host.
class QV_SN_Data_LoginBase : public QV_SN_BaseData {
 public:
  std::string user_id = "test";
  std::string token;  // the test token setting until the login path sets the real one
  std::string GamePlayGUID = "test_GamePlayGUID";
  std::string user_email;
  QV_SN_ConnectBase* par_connect = nullptr;  // where it arrived; not serialised
  QV_Object* deck = nullptr;                 // the user's deck record, for the game's login; not serialised

  QV_SN_Data_LoginBase();
  // The built-in test token comes from the setting QV_LOGIN_TEST_TOKEN (empty when unset).
  static std::string DefaultTestToken();

  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
  // The token is never part of a log line; only whether one is present.
  std::string Str_Inf() const override;
};

// 10/2, host to client: game id, seed, versions, the receiver's host number and all host numbers.
class QV_SN_Data_InstInit : public QV_SN_BaseData {
 public:
  std::string GamePlayGUID;
  int32_t RandomSeed = 0;
  std::string Version_Major;
  std::string Version_Minor;
  int32_t host_self_num = 0;
  std::vector<int32_t> lt_host_num;
  int32_t playUserCount = 1;
  bool userEnterReady = false;
  bool dataReady = false;
  QV_SFW_Inst* par_inst = nullptr;

  QV_SN_Data_InstInit();

  void OnStart() override;
  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
  void OnWriteText(QV_TextWriter& tw) override;
  using QV_SN_BaseData::OnReadText;
  int32_t OnReadText(QV_TextReader& tr) override;

  void OnMake();
  virtual void Make_GamePlayGUID() {}
  void Make_RandomSeed();
  void SetHostNumList(const std::vector<int32_t>& list) { lt_host_num = list; }
  // A copy made by the instance's record hook, with the base fields and the game's own (OnNewInstCopy).
  std::unique_ptr<QV_SN_Data_InstInit> NewInstCopy(QV_SFW_Inst* inst);

  // Host readiness: metadata and entered players. The server start runs once both hold.
  void OnCheck_MetaData_Start() { Complete_MetaData(); }
  void Complete_MetaData();
  void Check_UserEnter(const std::vector<QV_SN_HostPlayer*>& players);
  bool Check_AllReady();
  virtual int32_t OnCheck_MetaData_Last() { return 1; }

  virtual void OnLogin_User(QV_SN_ConnectBase* conn) { (void)conn; }
  virtual void OnLocalTest_Init() {}
  virtual void OnRecv_QV_SN_Data_InstInit_HostPlayer_Init() {}
  virtual void OnFillData() {}
  virtual void OnNewInstCopy(QV_SN_Data_InstInit* copy) { (void)copy; }
  virtual bool OnCheck_Auth(const std::vector<QV_SN_HostPlayer*>& players) {
    (void)players;
    return true;
  }

 protected:
  // The base text lines after the first, for subclasses that append their own.
  int32_t ReadText_Base(QV_TextReader& tr);
};

// 10/7, host to client: the last tick of the battle.
class QV_SN_Data_Inst_Tick_LastFrame : public QV_SN_BaseData {
 public:
  int32_t lastFrame = 0;
  QV_SN_Data_Inst_Tick_LastFrame();
  void OnSerialize(QV_SDF_BinaryWriter& bw) override { bw.Write(lastFrame); }
  void OnDeserialize(QV_SDF_BinaryReader& br) override { lastFrame = br.ReadInt32(); }
};

// 10/8, host to client: the battle's result as JSON text.
class QV_SN_Data_Inst_Tick_End : public QV_SN_BaseData {
 public:
  std::string json_text;
  QV_SN_Data_Inst_Tick_End();
  void OnSerialize(QV_SDF_BinaryWriter& bw) override { bw.Write(json_text); }
  void OnDeserialize(QV_SDF_BinaryReader& br) override { json_text = br.ReadString(); }
};

// The own host number and the list of all (no protocol ids of its own).
class QV_SN_Data_HostPlayers : public QV_SN_BaseData {
 public:
  int32_t host_num_self = 0;
  std::vector<int32_t> lt_host_num;
  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;
};

// The instance's result: the instance init payload, then the result JSON in binary form
// (a 32-bit length, then BSON). Kept by the instance, never sent.
class QV_SN_Data_InstResult : public QV_SN_BaseData {
 public:
  QV_SN_Data_InstInit* instInit = nullptr;
  nlohmann::json json = nlohmann::json::object();

  void OnStart() override { json = nlohmann::json::object(); }
  void OnSerialize(QV_SDF_BinaryWriter& bw) override;
  void OnDeserialize(QV_SDF_BinaryReader& br) override;

 private:
  std::unique_ptr<QV_SN_Data_InstInit> own_init_;  // read into when no init record is bound
};

// Reads a count written before `each`-byte items; fails the reader when it cannot fit.
int32_t QV_ReadCount(QV_SDF_BinaryReader& br, size_t each);
