#pragma once
// The selection registry of a scene: objects registered under names, which actions pick through
// _QV_SelObjName. One per scene; the instance created last serves the static calls and answers
// _QV_SelObjName's name lookup while it lives.
#include <map>
#include <string>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"

struct _Name_Obj {
  std::string Name;
  QV_Handle<QV_GameObject> go;
};

class QVTrgGameObj_SelSys : public QV_Component {
 public:
  static QV_Handle<QVTrgGameObj_SelSys> g_sel;
  std::map<std::string, _Name_Obj> dic_Name_Obj;
  QV_CLONE(QVTrgGameObj_SelSys)

  // Names a derived registry answers itself; none here.
  virtual QV_GameObject* OnFindObj(const std::string& str) {
    (void)str;
    return nullptr;
  }

  // Stores `go` under `str`, replacing an earlier entry of that name; nothing without a registry.
  static void SetObj(const std::string& str, QV_GameObject* go);
  // OnFindObj's answer, else the object stored under `str`, else none (a destroyed one is none).
  static QV_GameObject* FindObj(const std::string& str);

  void Awake() override;
  void OnDestroy() override;
};
