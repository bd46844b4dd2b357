#include "skills/Marbix_Setup.h"

#include <mutex>

#include "battle/SF_LocalTestRunner.h"
#include "battle/SF_Marbix_HostLogin.h"
#include "battle/SF_Marbix_RelayClient.h"
#include "data/CSV_Kestrow.h"
#include "data/QV_CSV_Read.h"
#include "skills/Marbix_Skills.h"
#include "syncframe/QV_SC_BaseObj.h"

void Marbix_Setup::Battle(const std::function<void()>& init_global) {
  // The skills and the document once per process: a test that puts a stand-in in place of a
  // hook keeps it through later set-up calls (and puts the library's back itself).
  static std::once_flag skills, document;
  std::call_once(skills, [] {
    // The pools' hand-out failures go to the engine log of whatever role this is.
    static QV_SC_ErrorReceiver_Log receiver;
    receiver.Init();
    Marbix_Skills::Install();
  });
  if (init_global) init_global();
  std::call_once(document,
                 [] { CSV_Kestrow::LoadText(QV_CSV_Read::OpenCSV_ReadText("-SyncFrameFile/test_csv_inf")); });
}

void Marbix_Setup::Host() { Battle([] { SF_Marbix_Host_Global::Ensure(); }); }

void Marbix_Setup::Client() {
  Battle([] { SF_Marbix_Host_Global::Ensure(); });
  QV_SFW_Global::MAIN_HOST = false;
  QV_SFW_Global::LOCAL_TEST = false;
  SF_Marbix_RelayClient::Init_RelayObj();
}

void Marbix_Setup::LocalTest() { Battle([] { SF_LocalTest_Global::Ensure(); }); }
