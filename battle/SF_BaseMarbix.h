#pragma once
// Bases of every battle object: a tick-world object with a tag registry and named numbers, and
// the battle object with its links to the game instance, the logic frame and its view, and the
// stage hooks. The instance's live set fills those links into every object it hands out.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/SF_QV_Tag.h"
#include "syncframe/QV_SC_Pool_Inst.h"
#include "syncframe/QV_SF_TickData.h"
#include "syncframe/QV_SFWU_JData.h"

class QV_SFW_Inst;
class QV_SFW_Inst_Marbix;
class SF_MarbixLogicFrame;

// Made on first access: most battle objects, and every snapshot object, never use theirs.
// Reads as always present, as the part made with its object did; peek() never makes it.
template <class T>
class SF_OnUse {
 public:
  SF_OnUse() = default;
  SF_OnUse(const SF_OnUse&) = delete;
  SF_OnUse& operator=(const SF_OnUse&) = delete;
  T* get() const {
    if (!p_) p_ = std::make_unique<T>();
    return p_.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return true; }
  T* peek() const { return p_.get(); }

 private:
  mutable std::unique_ptr<T> p_;
};

// Neither the registry nor the named values are part of a snapshot.
class SF_QV_AIPlayer : public QV_SC_BaseObj {
 public:
  SF_OnUse<SF_QV_TagBaseMng> playerTag;
  SF_OnUse<QV_SFWU_JData> jdata;

  void Clear_Json() {
    if (QV_SFWU_JData* j = jdata.peek()) j->Clear();
  }
  void ValueInt_Set(const std::string& name, int32_t val) { jdata->ValueInt_Set(name, val); }
  int32_t ValueInt_Get(const std::string& name) { return jdata->ValueInt_Get(name); }
  void ValueInt_Add(const std::string& name, int32_t val) { jdata->ValueInt_Add(name, val); }
  void ValueFloat_Set(const std::string& name, const QV_SFWU_FloatBase& val) { jdata->ValueFloat_Set(name, val); }
  // The stored number itself.
  QV_SFWU_FloatBase& ValueFloat_Get(const std::string& name) { return jdata->ValueFloat_Get(name); }
  void ValueFloat_Add(const std::string& name, const QV_SFWU_FloatBase& val) { jdata->ValueFloat_Add(name, val); }
};

class SF_BaseMarbix : public SF_QV_AIPlayer {
 public:
  QV_SFW_Inst_Marbix* inst_Marbix = nullptr;
  SF_MarbixLogicFrame* logic = nullptr;
  QV_Object* client_view = nullptr;  // set by the engine side; never read by the simulation

  virtual void OnFirstInit() {}
  virtual void OnStage_Init() {}
  virtual void OnStage_StartPlay() {}
  virtual void OnStage_EndPlay() {}
  virtual void OnStopPlay() {}
};

class QV_SC_Pool_Inst_Marbix : public QV_SC_Pool_Inst {
 public:
  QV_SFW_Inst_Marbix* inst_Marbix = nullptr;
  SF_MarbixLogicFrame* logic = nullptr;

  void OnInit(QV_SFW_Inst* inst) override;
  void OnPreInst(QV_SC_BaseObj* obj) override;
};

// No field and no behaviour of its own; tick records under 20/1 are plain ones.
class QV_SF_TickData_Marbix : public QV_SF_TickData {};
