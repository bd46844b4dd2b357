#pragma once
// The engine's own built-in UI, apart from the widget toolkit (QV_Widgets.h): a text and a
// button with its click listeners. Nothing is drawn; tests read the text and inject clicks.
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

class QV_UIText : public QV_Component {
 public:
  std::string text;
  QV_Color color;
  QV_CLONE(QV_UIText)
};

// A click runs the onClick targets in order (a copy of the list: a listener may change it).
class QV_UIButton : public QV_Component {
 public:
  bool interactable = true;
  std::vector<QV_CallTarget> onClick;
  QV_CLONE(QV_UIButton)

  // An injected click; false (nothing happens) unless the button is active, enabled and
  // interactable.
  bool Click();
};
