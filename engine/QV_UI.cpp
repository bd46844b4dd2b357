/*
 * Delivers an injected click to the button's listeners, or refuses it.
 */
#include "engine/QV_UI.h"

bool QV_UIButton::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  std::vector<QV_CallTarget> targets = onClick;
  for (const QV_CallTarget& t : targets) t.Call();
  return true;
}
