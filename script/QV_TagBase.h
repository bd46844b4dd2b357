#pragma once
// The tag manager of scene-side owners (single-play units, AI nodes) and its plain members: a
// member is filed under its name and under each tag number it carries; a broadcast to one tag
// hands every member the event and one argument dictionary, into which they write their answers.
// The filing rules are the battle registry's (syncframe/QV_TagRegistry.h); the arguments here
// are engine-side values (floats, texts, objects), not fixed-point numbers.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/QV_CallByName.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_TagRegistry.h"

class QV_TagBaseMng;
class QV_TagBaseObj;

// A value in an argument dictionary, and a handler's answer; monostate is none.
using QV_TagArgVal = std::variant<std::monostate, bool, int32_t, float, std::string, QV_Object*>;
using QV_TagArgs = std::map<std::string, QV_TagArgVal>;
using QV_TagSet = QV_OrderedSet<QV_TagBaseObj*>;

// Reading and writing argument dictionaries, for the managers and both member kinds. A value of
// another kind than asked for logs an error and reads as the neutral value.
struct QV_TagArgOps {
  static const QV_TagArgVal* Get(const QV_TagArgs* args, const std::string& key);
  // A whole number; 0 when absent.
  static int32_t GetInt(const QV_TagArgs* args, const std::string& key);
  // A float (a whole number is widened); 0 when absent.
  static float GetFloat(const QV_TagArgs* args, const std::string& key);
  // A text; the empty text when absent.
  static std::string GetStr(const QV_TagArgs* args, const std::string& key);
  // Stores the value, making the dictionary first when there is none; returns it.
  static QV_TagArgs& Set(std::optional<QV_TagArgs>& args, const std::string& key, QV_TagArgVal obj);
  // Stores into a dictionary a sender handed over; with none there is nobody to read it back.
  static QV_TagArgs* Set(QV_TagArgs* args, const std::string& key, QV_TagArgVal obj);
};

class QV_TagBaseObj : public QV_Object {
 public:
  QV_TagBaseMng* par_mng = nullptr;  // last manager added to; kept after removal
  QV_OrderedSet<int32_t> reg_tag;

  virtual QV_TagArgVal OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
    (void)evt_int, (void)evt_str, (void)args;
    return {};
  }
  virtual bool OnTryAdd_Name(QV_TagSet& hs) {
    (void)hs;
    return true;
  }
  virtual bool OnTryAdd_Tag(QV_TagSet& hs) {
    (void)hs;
    return true;
  }
  virtual void OnPreAdd(QV_Object* arg) { (void)arg; }
  virtual void OnAdd() {}
  virtual void OnRemove() {}
  virtual std::string GetName() { return {}; }
  virtual QV_GameObject* GetSceneObject() { return nullptr; }
  virtual void ClearAll() {}

  void AddTag(int32_t val) { reg_tag.Add(val); }

  static const QV_TagArgVal* GetArg(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::Get(args, str); }
  static int32_t GetArgInt(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::GetInt(args, str); }
  static float GetArgFloat(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::GetFloat(args, str); }
  static std::string GetArgStr(const QV_TagArgs* args, const std::string& str) { return QV_TagArgOps::GetStr(args, str); }
  static QV_TagArgs& SetArg(std::optional<QV_TagArgs>& args, const std::string& str, QV_TagArgVal obj) {
    return QV_TagArgOps::Set(args, str, std::move(obj));
  }
  static QV_TagArgs* SetArg(QV_TagArgs* args, const std::string& str, QV_TagArgVal obj) {
    return QV_TagArgOps::Set(args, str, std::move(obj));
  }
};

class QV_TagBaseObj_Mono;

class QV_TagBaseMng : public QV_TagRegistry<QV_TagBaseMng, QV_TagBaseObj, QV_TagArgs, QV_TagArgVal> {
 public:
  using Registry = QV_TagRegistry<QV_TagBaseMng, QV_TagBaseObj, QV_TagArgs, QV_TagArgVal>;

  QV_Object* obj_have = nullptr;     // the owner, read by members to find it
  QV_Handle<QV_GameObject> go_self;  // the owner's scene object

  QV_TagBaseMng() = default;
  QV_TagBaseMng(const QV_TagBaseMng&) = delete;
  QV_TagBaseMng& operator=(const QV_TagBaseMng&) = delete;
  // Components still attached forget this manager, so none is left pointing at it; plain
  // members keep their par_mng as after a removal.
  ~QV_TagBaseMng();

  // The owner: a scene object, or a component whose scene object becomes `go_self`.
  void SetGoSelf(QV_Object* go);

  using Registry::Add;
  // A scene object is no member: nothing is filed.
  bool Add(QV_GameObject* go, QV_Object* arg) {
    (void)go, (void)arg;
    return false;
  }

  // A dictionary from rows of (key, value); no rows give an empty one.
  static QV_TagArgs MakeArg(std::initializer_list<std::pair<std::string, QV_TagArgVal>> table = {});
  static const QV_TagArgVal* GetArgs(const QV_TagArgs* args, const std::string& name) { return QV_TagArgOps::Get(args, name); }
  // The empty text when the key is absent; none when its value is not a text.
  static std::optional<std::string> GetArgs_STR(const QV_TagArgs* args, const std::string& name);
  static int32_t GetArgs_Int(const QV_TagArgs* args, const std::string& name) { return QV_TagArgOps::GetInt(args, name); }
  static float GetArgs_Float(const QV_TagArgs* args, const std::string& name) { return QV_TagArgOps::GetFloat(args, name); }

 private:
  friend class QV_TagBaseObj_Mono;
  std::vector<QV_TagBaseObj_Mono*> monos_;  // components whose par_mng is this manager
};
