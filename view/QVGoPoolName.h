#pragma once
// The pool registry: one pool manager per template, keyed by the template's name. Copies carry
// their template's name, so the name of any pooled object names its pool. The registry of the
// scene object "_QVPoolGlobal" is the global one that QVPool serves.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "view/QVGoPoolMng.h"

class QVGoPoolName : public QV_Component {
 public:
  std::vector<QV_Handle<QV_GameObject>> m_ltGoTemplate;  // templates pooled from the start
  bool startFunc = false;                                // when it starts: QVPool::InitMng
  QV_Handle<QV_GameObject> startFunc_activeObj;          // ... then this object is activated
  QV_CLONE(QVGoPoolName)

  // Run when the application quits; the app installs what must happen then (closing the
  // matchmaking socket and ending its own process at once).
  static std::function<void()> func_appQuit;

  // Once: a pool for every listed template, in list order.
  void InitMngObj();
  // The pool of that template, made with its first copies unless one of that name exists. A pool
  // whose template was destroyed takes this template of the same name. A template without
  // QVGoPoolObj is reported and gets no pool.
  void InitMngObj_Template(QV_GameObject* tmpl);

  bool Find_Mng(const QV_GameObject* tmpl) const;
  QVGoPoolMng* Find_Mng_Obj(std::string_view name) const;
  QVGoPoolMng* Find_Mng_Obj(const QV_GameObject* tmpl) const;
  const std::map<std::string, QV_Handle<QVGoPoolMng>, std::less<>>& GetPoolDic() const { return m_dStrPoolMng; }

  // A copy of the pool of that name, detached to the top of the scene and shown; with
  // `bStartInstFunc` its StartInstQV runs and it gets the message "OnStartInstQV". nullptr (with
  // an error log) when there is no such pool or it gives no copy.
  QV_GameObject* GetNewInst(std::string_view name, bool bStartInstFunc);
  // The same for a template, its pool made on demand; the start hooks always run.
  QV_GameObject* GetNewInst(QV_GameObject* tmpl);

  // Sends "OnEndInstQV" and hides the object; a copy in use goes back to the pool that made it
  // (true). False for an object without QVGoPoolObj, a copy already free, or one that no pool
  // made (left hidden).
  bool ReturnInst(QV_GameObject* obj);
  void ReturnInst_All(const QV_GameObject* tmpl);
  void ReturnInst_All();
  // The copies in use of one pool (logged when there is none), or of every pool.
  void GetInstAll_Use(const QV_GameObject* tmpl, std::vector<QV_GameObject*>& list) const;
  void GetInstAll_Use(std::vector<QV_GameObject*>& list) const;
  QV_GameObject* FindInst_ID(const QV_GameObject* tmpl, int id) const;
  // Destroys the pool of that template, its copies and its entry.
  void Destroy_Mng(const QV_GameObject* tmpl);
  void SendMsgAll(std::string_view func, const QV_CallArg& args, bool all);

  // Re-aligns every pool named in `pools` or in `keep`, in name order, to the copies `keep`
  // holds under its name: a pool that `keep` does not name gets an empty set, so all its copies
  // go back. A name with no pool is logged.
  void ReAlign_Pools(const std::vector<std::string>& pools,
                     const std::map<std::string, QVPool_KeepSet, std::less<>>& keep);

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

 private:
  std::map<std::string, QV_Handle<QVGoPoolMng>, std::less<>> m_dStrPoolMng;
  bool bInit = false;
};
