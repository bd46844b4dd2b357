#pragma once
// The component that every pooled template carries, and so every copy of it, and the link
// through which the toolkit reaches the engine-object pools. The pools themselves (managers,
// registry, the QVPool facade) live in view/, above the toolkit; the registry installs the link
// when it wakes, so that the toolkit's own users (sound players, Delete_Child) can use them.
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"

class QV_GameObject;
class QV_Transform;
class QVGoPoolMng;

class QVGoPoolObj : public QV_Component {
 public:
  QV_Handle<QVGoPoolMng> m_cPoolMsg;     // the pool manager that made this copy
  int m_nPoolObjType = 0;                 // handed on to the manager
  int m_InstCount = 30;                   // on the template: the pool's initial number of copies
  float addInst_Ratio = 0.3f;             // on the template: growth factor when the pool is empty
  int UID = 0;                            // index of the copy in its pool, in creation order
  bool m_bUse = true;                     // handed out; false for every fresh copy
  QV_Handle<QV_Transform> user_mng_Trans; // on the template: parent for the pool manager's object
  int new_Inst_First_Last = 0;            // not consulted
  QV_CLONE(QVGoPoolObj)

  // A copy was made from `tmpl`.
  virtual void AllocInstQV(QV_GameObject* tmpl) { (void)tmpl; }
  // The copy is handed out.
  virtual void StartInstQV() {}
  // The copy is taken back.
  virtual void EndInstQV() {}

  // The template of the pool that made this copy, or nullptr.
  QV_GameObject* GetTemplateObj() const;
};

// The pool operations the toolkit needs; see QVPool (view/) for what each does.
class QV_PoolLink {
 public:
  virtual ~QV_PoolLink() = default;
  virtual void Init_PoolObj(QV_GameObject* tmpl) = 0;
  virtual QV_GameObject* GetNewInst(QV_GameObject* tmpl) = 0;
  virtual bool ReturnInst(QV_GameObject* obj) = 0;
  virtual bool ReturnInst_Or_Destroy(QV_GameObject* obj) = 0;
  virtual void ReturnInst_All(QV_GameObject* tmpl) = 0;
  virtual QV_GameObject* TemplateOf(const QVGoPoolObj& o) = 0;
  // Whether the template has a pool; a link that cannot tell answers no.
  virtual bool FindMng(const QV_GameObject* tmpl) {
    (void)tmpl;
    return false;
  }

  // The installed link, or nullptr while no pool registry has woken in this process.
  static QV_PoolLink* Get();
  static void Install(QV_PoolLink* link);
};
