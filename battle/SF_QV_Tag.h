#pragma once
// The tag registry of a battle object: members indexed by name and by integer tag ids, and
// broadcasts to every member that carries a tag. Engine-free, so it can live in the simulation;
// not part of any snapshot.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/QV_CallByName.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class SF_QV_TagBaseMng;
class SF_QV_TagBaseObj;

// Arguments of a broadcast: a string key to an integer, a text, a fixed-point number or an object.
using SF_QV_TagArgVal = std::variant<std::monostate, int32_t, std::string, QV_SFWU_Float_ByInt, QV_Object*>;
using SF_QV_TagArgs = std::map<std::string, SF_QV_TagArgVal>;
using SF_QV_TagSet = QV_OrderedSet<SF_QV_TagBaseObj*>;

class SF_QV_TagBaseObj {
 public:
  SF_QV_TagBaseMng* par_mng = nullptr;
  QV_OrderedSet<int32_t> reg_tag;

  virtual ~SF_QV_TagBaseObj() = default;

  virtual QV_Object* OnFunc(int32_t evt_int, const std::string& evt_str, SF_QV_TagArgs* args) {
    (void)evt_int, (void)evt_str, (void)args;
    return nullptr;
  }
  virtual bool OnTryAdd_Name(SF_QV_TagSet& hs) {
    (void)hs;
    return true;
  }
  virtual bool OnTryAdd_Tag(SF_QV_TagSet& hs) {
    (void)hs;
    return true;
  }
  virtual void OnPreAdd(QV_Object* arg) { (void)arg; }
  virtual void OnAdd() {}
  virtual void OnRemove() {}
  virtual std::string GetName() { return {}; }
  virtual void ClearAll() {}

  void AddTag(int32_t val) { reg_tag.Add(val); }

  static const SF_QV_TagArgVal* GetArg(const SF_QV_TagArgs* args, const std::string& str);
  static int32_t GetArgInt(const SF_QV_TagArgs* args, const std::string& str);
  // The stored number, or a fresh zero when the key is missing.
  static QV_SFWU_Float_ByInt GetArgFloat(const SF_QV_TagArgs* args, const std::string& str);
  static std::string GetArgStr(const SF_QV_TagArgs* args, const std::string& str);
  // Sets the entry, making the map when there is none; returns the map.
  static SF_QV_TagArgs& SetArg(std::optional<SF_QV_TagArgs>& args, const std::string& str, SF_QV_TagArgVal obj);
};

class SF_QV_TagBaseMng {
 public:
  using DlgFunc_TagMng_Event = std::function<void(SF_QV_TagBaseObj* obj, bool enter_remove)>;

  QV_Object* obj_have = nullptr;
  QV_OrderedMap<std::string, SF_QV_TagSet> dic_name_hs_obj;
  QV_OrderedMap<int32_t, SF_QV_TagSet> dic_tag_hs_obj;
  DlgFunc_TagMng_Event dlgFunc_TagMng_Event_Change;

  bool Add(SF_QV_TagBaseObj* obj, QV_Object* arg);
  bool AddTagID(int32_t id, SF_QV_TagBaseObj* obj);
  void Remove(SF_QV_TagBaseObj* obj);
  void RemoveTagID(int32_t id, SF_QV_TagBaseObj* obj);
  void ClearAll();

  SF_QV_TagSet* Find_Name(const std::string& name);
  int32_t Find_Name_Count(const std::string& name);
  SF_QV_TagSet* Find_Tag(int32_t tag);
  QV_OrderedMap<std::string, SF_QV_TagSet>& TagAll_Name() { return dic_name_hs_obj; }

  // Calls every member of the tag in joining order; the last non-null result.
  QV_Object* FuncCall(int32_t tag, int32_t evt_int, const std::string& evt_str, SF_QV_TagArgs* args);
  // The same with a map that is always there, returned so that handlers can answer into it.
  SF_QV_TagArgs FuncCall_ArgsReturn(int32_t tag, int32_t evt_int, const std::string& evt_str,
                                    SF_QV_TagArgs args = {});

  void SetFunc_Event_Change(DlgFunc_TagMng_Event f) { dlgFunc_TagMng_Event_Change = std::move(f); }
  void SetGoSelf(QV_Object* go) { obj_have = go; }

  // A map from rows of (key, value).
  static SF_QV_TagArgs MakeArg(std::initializer_list<std::pair<std::string, SF_QV_TagArgVal>> args);
  static const SF_QV_TagArgVal* GetArgs(const SF_QV_TagArgs* args, const std::string& name);
  // "" when the key is missing; nothing when the value is not a text.
  static std::optional<std::string> GetArgs_STR(const SF_QV_TagArgs* args, const std::string& name);
  static int32_t GetArgs_Int(const SF_QV_TagArgs* args, const std::string& name);
  static std::optional<QV_SFWU_Float_ByInt> GetArgs_Float(const SF_QV_TagArgs* args, const std::string& name);
};
