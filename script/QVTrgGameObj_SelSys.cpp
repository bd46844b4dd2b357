/*
 * Keeps the current registry in the static handle g_sel, through which SetObj and FindObj reach
 * its map.
 */
#include "script/QVTrgGameObj_SelSys.h"

#include "script/QVTrgAction_Mono.h"
#include "script/QVTrgPlayer_Mono.h"

QV_Handle<QVTrgGameObj_SelSys> QVTrgGameObj_SelSys::g_sel;

void QVTrgGameObj_SelSys::Awake() {
  g_sel = this;
  // Captures no instance, so it stays callable after this registry is gone and then answers null.
  _QV_SelObjName::FindObj = [](const std::string& str) { return QVTrgGameObj_SelSys::FindObj(str); };
}

void QVTrgGameObj_SelSys::OnDestroy() {
  // A newer registry may hold g_sel by now; an older one must not clear it.
  if (g_sel.Get() == this) g_sel = nullptr;
}

void QVTrgGameObj_SelSys::SetObj(const std::string& str, QV_GameObject* go) {
  if (QVTrgGameObj_SelSys* s = g_sel.Get()) s->dic_Name_Obj[str] = _Name_Obj{str, go};
}

QV_GameObject* QVTrgGameObj_SelSys::FindObj(const std::string& str) {
  QVTrgGameObj_SelSys* s = g_sel.Get();
  if (!s) return nullptr;
  if (QV_GameObject* go = s->OnFindObj(str)) return go;
  auto it = s->dic_Name_Obj.find(str);
  return it != s->dic_Name_Obj.end() ? it->second.go.Get() : nullptr;
}
