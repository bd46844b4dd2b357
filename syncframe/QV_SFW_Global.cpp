#include "syncframe/QV_SFW_Global.h"

#include "syncframe/QV_SC_Pool.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SDF_Stream.h"
#include "syncframe/QV_SFWU_FloatBase.h"

QV_SFW_Global* QV_SFW_Global::g = nullptr;
std::unique_ptr<QV_SC_Pool> QV_SFW_Global::pool_base;
std::unique_ptr<QV_SC_Pool> QV_SFW_Global::pool_net;
std::unique_ptr<QV_SDF_File> QV_SFW_Global::qv_SDF_File;

QV_SFW_Global::~QV_SFW_Global() = default;

std::unique_ptr<QV_SC_ClassFactory> QV_SFW_Global::OnAlloc_ClassFactory_Base() {
  return std::make_unique<QV_SC_ClassFactory>();
}
std::unique_ptr<QV_SC_ClassFactory> QV_SFW_Global::OnAlloc_ClassFactory_Network() {
  return std::make_unique<QV_SC_ClassFactory>();
}
std::unique_ptr<QV_SDF_File> QV_SFW_Global::OnAlloc_QV_SDF_File() { return std::make_unique<QV_SDF_File>(); }
std::unique_ptr<QV_SC_Pool_Inst> QV_SFW_Global::OnAlloc_QV_SC_Pool_Inst() {
  return std::make_unique<QV_SC_Pool_Inst>();
}
std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::_OnDefault_FloatBase() {
  return std::make_unique<QV_SFWU_Float_ByInt>();
}
std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::_OnDefault_FloatBase(int32_t val) {
  return std::make_unique<QV_SFWU_Float_ByInt>(val);
}

void QV_SFW_Global::LogMsg(bool error, const std::string& str, int32_t code) {
  if (g) g->OnLogMsg(error, str, code);
}

std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::OnDefault_FloatBase() {
  return g ? g->_OnDefault_FloatBase() : std::make_unique<QV_SFWU_Float_ByInt>();
}
std::unique_ptr<QV_SFWU_FloatBase> QV_SFW_Global::OnDefault_FloatBase(int32_t val) {
  return g ? g->_OnDefault_FloatBase(val) : std::make_unique<QV_SFWU_Float_ByInt>(val);
}

void QV_SFW_Global::Init() {
  if (g) return;
  g = this;
  (void)QV_SFWU_FloatBase::One();
  pool_base = std::make_unique<QV_SC_Pool>(OnAlloc_ClassFactory_Base());
  pool_net = std::make_unique<QV_SC_Pool>(OnAlloc_ClassFactory_Network());
  qv_SDF_File = OnAlloc_QV_SDF_File();
  ONE_TICK_MS = TICK_PER_SEC != 0 ? 1000 / TICK_PER_SEC : 0;
  OnLoad();
}
