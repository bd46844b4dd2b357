/*
 * Writes a tag's text into the label on the same object, for a single object or recursively down a
 * tree.
 */
#include "ui/QV_Widget_Label_Word.h"

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"
#include "engine/QV_Widgets.h"

void QV_Widget_Label_Word::Change_Word_Default() {
  auto* lb = GetGameObject()->GetComponent<QV_Widget_Label>();
  if (!lb) {
    QV_Log::Error("QV_Widget_Label_Word : no label on " + GetGameObject()->name);
    return;
  }
  lb->text = _qv_langtag.Str(true);
}

void QV_Widget_Label_Word::All_Change(QV_GameObject* go) {
  if (!go) return;
  // go itself whatever its state; below it only what is active.
  for (QV_Widget_Label_Word* w : go->GetComponents<QV_Widget_Label_Word>()) w->Change_Word_Default();
  QV_Transform* tr = go->GetTransform();
  for (size_t i = 0; i < tr->ChildCount(); ++i) {
    QV_GameObject* c = tr->GetChild(i)->GetGameObject();
    // An inactive child is skipped with its whole subtree; its words catch up in OnEnable if
    // enable_str is set.
    if (c->IsActiveSelf()) All_Change(c);
  }
}
