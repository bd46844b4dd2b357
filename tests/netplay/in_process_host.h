#pragma once
// The battle host in the test process: the host role with its workers made but not started (so
// nothing ticks unless a test steps a game), a roster and its login check, and participants that
// log in through the ordinary receive path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_Records.h"
#include "skills/Marbix_Setup.h"
#include "syncframe/QV_SFW_Inst.h"
#include "syncframe/QV_SFW_InstMng.h"
#include "syncframe/QV_SN_Chunk.h"

namespace nt {

template <class Conn>
class InProcessHost : public ::testing::Test {
 protected:
  using G = QV_SFW_Global;

  // Call from SetUp with the roster's JSON text.
  void StartHost(const std::string& roster_json) {
    Marbix_Setup::Host();
    saved_host = G::MAIN_HOST;
    G::MAIN_HOST = true;
    G::qv_SFW_InstMng = std::make_unique<QV_SFW_InstMng>();
    G::qv_SFW_InstMng->Make_Workers();  // not started: nothing ticks
    std::string err;
    ASSERT_TRUE(roster.LoadText(roster_json, &err)) << err;
    login.roster = &roster;
    SF_Marbix_Host_Global::hostLogin = &login;
  }
  void TearDown() override {
    SF_Marbix_Host_Global::hostLogin = nullptr;
    for (auto& t : G::qv_SFW_InstMng->lt_QV_SFW_InstMng_Thread)
      for (QV_SFW_Inst* inst : t->ListInst()) inst->Clear_All();
    G::qv_SFW_InstMng.reset();
    G::MAIN_HOST = saved_host;
  }
  // A connection that sent a login record through the ordinary receive path.
  Conn& Login(const std::string& game, const std::string& user, const std::string& ticket) {
    conns.push_back(std::make_unique<Conn>());
    Conn& c = *conns.back();
    c.OnAlloc();
    c.OnStart();
    QV_SN_Data_Login_Marbix rec;
    rec.GamePlayGUID = game;
    rec.user_id = user;
    rec.token = ticket;
    QV_SN_ChunkSender s;
    s.DataToChunk(rec);
    while (auto ch = s.PopChunk()) c.Recv_Bytes(ch->Bytes().data(), ch->Bytes().size());
    return c;
  }

  SF_Marbix_Roster roster;
  SF_Marbix_HostLogin login;
  std::vector<std::unique_ptr<Conn>> conns;
  bool saved_host = false;
};

}  // namespace nt
