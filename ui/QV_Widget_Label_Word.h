#pragma once
// A label that shows a language-table text by its tag, refreshed whenever it is enabled (with
// enable_str) or when its screen asks after a change of language (All_Change).
#include "data/QV_Language.h"
#include "engine/QV_Component.h"

class QV_GameObject;

class QV_Widget_Label_Word : public QV_Component {
 public:
  _QV_LANG_TAG_ID _qv_langtag;
  bool enable_str = true;
  QV_CLONE(QV_Widget_Label_Word)

  void OnEnable() override {
    if (enable_str) Change_Word_Default();
  }
  // The label on this object shows the tag's text in the current language: "" (logged) for a
  // missing tag. Without a label nothing changes (logged).
  void Change_Word_Default();
  // Change_Word_Default on every word label of go and its active descendants.
  static void All_Change(QV_GameObject* go);
};
