/*
 * Holds one shared state with the term lookup, the current language and the enabled localised
 * labels, and pushes translations into label texts. Labels add themselves in OnEnable() and leave
 * in OnDisable(); installing a source or changing the language runs Relocalize(), which calls
 * OnLocalize() on each one still alive.
 */
#include "engine/QV_Localization.h"

#include <algorithm>

#include "engine/QV_GameObject.h"
#include "engine/QV_Handle.h"
#include "engine/QV_Widgets.h"

namespace {

struct State {
  std::vector<std::string> languages;
  QV_Localization::Lookup lookup;
  std::string current;
  std::vector<QV_Handle<QV_Widget_Localize>> live;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void QV_Localization::SetSource(std::vector<std::string> languages, Lookup lookup) {
  State& s = S();
  s.languages = std::move(languages);
  s.lookup = std::move(lookup);
  // An empty language list leaves the current language empty.
  if (!HasLanguage(s.current)) s.current = s.languages.empty() ? std::string() : s.languages.front();
  Relocalize();
}

// Labels keep the text they show, as nothing is relocalised here.
void QV_Localization::ClearSource() {
  State& s = S();
  s.languages.clear();
  s.lookup = nullptr;
  s.current.clear();
}

const std::vector<std::string>& QV_Localization::Languages() { return S().languages; }

bool QV_Localization::HasLanguage(std::string_view language) {
  const auto& l = S().languages;
  return std::find(l.begin(), l.end(), language) != l.end();
}

const std::string& QV_Localization::CurrentLanguage() { return S().current; }

bool QV_Localization::SetCurrentLanguage(std::string_view language) {
  if (!HasLanguage(language)) return false;
  // Choosing the current language again succeeds without touching the labels.
  if (S().current == language) return true;
  S().current = std::string(language);
  Relocalize();
  return true;
}

std::optional<std::string> QV_Localization::Translate(std::string_view term) {
  const State& s = S();
  if (!s.lookup || term.empty()) return std::nullopt;
  return s.lookup(term, s.current);
}

void QV_Localization::Relocalize() {
  // A copy: relocalising may enable or disable labels.
  std::vector<QV_Handle<QV_Widget_Localize>> live = S().live;
  // Get() is checked at each turn, so a label destroyed by an earlier one is skipped.
  for (const auto& h : live)
    if (QV_Widget_Localize* l = h.Get()) l->OnLocalize();
}

void QV_Widget_Localize::SetKey(std::string term) {
  key = std::move(term);
  // A disabled widget picks up the new key in OnEnable().
  if (IsActiveAndEnabled()) OnLocalize();
}

void QV_Widget_Localize::OnLocalize() {
  QV_Widget_Label* lb = GetComponent<QV_Widget_Label>();
  if (!lb) return;
  if (std::optional<std::string> t = QV_Localization::Translate(key)) lb->text = std::move(*t);
}

void QV_Widget_Localize::OnEnable() {
  auto& live = S().live;
  // Prunes handles whose widget was destroyed, so the list does not collect dead entries.
  std::erase_if(live, [](const QV_Handle<QV_Widget_Localize>& h) { return !h; });
  live.emplace_back(this);
  OnLocalize();
}

void QV_Widget_Localize::OnDisable() {
  std::erase_if(S().live, [this](const QV_Handle<QV_Widget_Localize>& h) { return !h || h.Get() == this; });
}
