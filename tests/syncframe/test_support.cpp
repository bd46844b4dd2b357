#include "test_support.h"

#include "engine/QV_Log.h"

namespace qv_test {

void TestGlobal::OnLogMsg(bool error, const std::string& str, int32_t) {
  if (error) QV_Log::Error(str);
  else QV_Log::Info(str);
}

void EnsureGlobal() {
  static TestGlobal global;
  global.Init();
}

}  // namespace qv_test
