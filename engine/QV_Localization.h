#pragma once
// Localised texts: the term source (a lookup that the data layer installs, with the languages it
// knows), the current language, and QV_Widget_Localize, which shows its label's term in the
// current language. A change of language relocalises every live localised label at once.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Component.h"

class QV_Localization {
 public:
  // The text of a term in a language, or none when the source has no such text.
  using Lookup = std::function<std::optional<std::string>(std::string_view term, std::string_view language)>;

  // Installs the source and relocalises the live labels. The current language stays when the
  // source knows it, else it becomes the source's first language.
  static void SetSource(std::vector<std::string> languages, Lookup lookup);
  // No source, no languages, no current language.
  static void ClearSource();

  static const std::vector<std::string>& Languages();
  static bool HasLanguage(std::string_view language);
  static const std::string& CurrentLanguage();
  // False (nothing changes) for a language the source does not know. A change relocalises the
  // live labels.
  static bool SetCurrentLanguage(std::string_view language);

  // The term in the current language, or none.
  static std::optional<std::string> Translate(std::string_view term);
  // Every live localised label shows its term again.
  static void Relocalize();
};

// Sets the text of the label on its object to the translation of `key` when it is enabled and
// whenever the language changes. A key without translation leaves the text as it is.
class QV_Widget_Localize : public QV_Component {
 public:
  std::string key;
  QV_CLONE(QV_Widget_Localize)

  // `key` := term, shown at once when live.
  void SetKey(std::string term);
  // Shows the key's translation now.
  void OnLocalize();

  void OnEnable() override;
  void OnDisable() override;
};
