#pragma once
// The tag registry of a battle object: members indexed by name and by integer tag ids, and
// broadcasts to every member that carries a tag. Engine-free, so it can live in the simulation;
// not part of any snapshot.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/QV_CallByName.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SFWU_FloatBase.h"
#include "syncframe/QV_TagRegistry.h"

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

// The registry itself follows the rules it shares with the scripting tag manager.
class SF_QV_TagBaseMng : public QV_TagRegistry<SF_QV_TagBaseMng, SF_QV_TagBaseObj, SF_QV_TagArgs, QV_Object*> {
 public:
  QV_Object* obj_have = nullptr;

  void SetGoSelf(QV_Object* go) { obj_have = go; }

  // A map from rows of (key, value).
  static SF_QV_TagArgs MakeArg(std::initializer_list<std::pair<std::string, SF_QV_TagArgVal>> args);
  static const SF_QV_TagArgVal* GetArgs(const SF_QV_TagArgs* args, const std::string& name);
  // "" when the key is missing; nothing when the value is not a text.
  static std::optional<std::string> GetArgs_STR(const SF_QV_TagArgs* args, const std::string& name);
  static int32_t GetArgs_Int(const SF_QV_TagArgs* args, const std::string& name);
  static std::optional<QV_SFWU_Float_ByInt> GetArgs_Float(const SF_QV_TagArgs* args, const std::string& name);
};
