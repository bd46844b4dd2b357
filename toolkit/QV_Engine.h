#pragma once
// Static helpers over the engine: files in the app's writable data folder and plain random picks
// from the engine's shared unseeded source.
#include <string>
#include <vector>

#include "engine/QV_Random.h"

class QV_Engine {
 public:
  // The data folder (created when missing) joined with "/" and filename; logs the path.
  // asset_folder is accepted and not used.
  static std::string GetAppPathFile(const std::string& filename, bool asset_folder = false);

  // Writes text as one line into the data-folder file: created anew with new_create, else
  // appended. False (with an error line) when the file cannot be opened or written.
  static bool FileCreate_WriteLine(const std::string& filename, const std::string& text, bool new_create);

  // A uniformly chosen element; T's default for an empty array.
  template <class T>
  static T GetArray_Random(const std::vector<T>& arr) {
    if (arr.empty()) return T{};
    return arr[Index(arr.size())];
  }

  // Removes a uniformly chosen element and returns it; T's default for an empty list.
  template <class T>
  static T GetRandom_Pop(std::vector<T>& lt) {
    if (lt.empty()) return T{};
    const size_t i = Index(lt.size());
    T v = std::move(lt[i]);
    lt.erase(lt.begin() + static_cast<std::ptrdiff_t>(i));
    return v;
  }

 private:
  // An index in [0, n) from the shared source; n must be above 0.
  static size_t Index(size_t n);
};
