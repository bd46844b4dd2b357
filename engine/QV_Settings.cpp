/*
 * Holds typed values by key in one in-memory map backed by a JSON file. Getters, setters and
 * deletes reach the map through Loaded(), which reads the file at first use. Changes stay in
 * memory until Save() writes the whole map out; Reload() empties the map and lets the next use
 * read the file again.
 */
#include "engine/QV_Settings.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
  bool loaded = false;
  std::map<std::string, Value, std::less<>> values;
};

Store& store() {
  static Store s;
  return s;
}

std::string FilePath() { return QV_DataFolder::Path() + "/settings.json"; }

// File form: {"key": {"i": 3}} / {"f": 0.5} / {"s": "text"}.
Store& Loaded() {
  Store& s = store();
  if (s.loaded) return s;
  // Set before the file is opened, so a missing or unreadable file is tried once and leaves an
  // empty map, with no new attempt at each lookup.
  s.loaded = true;
  std::ifstream in(FilePath(), std::ios::binary);
  if (!in) return s;
  std::stringstream text;
  text << in.rdbuf();
  try {
    nlohmann::json j = nlohmann::json::parse(text.str());
    if (!j.is_object()) throw std::runtime_error("not an object");
    for (auto& [key, v] : j.items()) {
      // An entry of another shape is skipped by itself; the rest of the file still loads.
      if (!v.is_object() || v.size() != 1) continue;
      if (v.contains("i") && v["i"].is_number_integer()) s.values[key] = v["i"].get<int>();
      else if (v.contains("f") && v["f"].is_number()) s.values[key] = v["f"].get<float>();
      else if (v.contains("s") && v["s"].is_string()) s.values[key] = v["s"].get<std::string>();
    }
  } catch (const std::exception& e) {
    QV_Log::Error("QV_Settings : unreadable settings file : " + FilePath() + " : " + e.what());
  }
  return s;
}

template <class T>
T Get(std::string_view key, T fallback) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  // Kinds are not converted: after SetInt("a", 3), GetFloat("a", 1) finds the key but returns 1.
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : fallback;
}

}  // namespace

void QV_Settings::SetInt(std::string_view key, int value) { Loaded().values[std::string(key)] = value; }
int QV_Settings::GetInt(std::string_view key, int fallback) { return Get<int>(key, fallback); }
void QV_Settings::SetFloat(std::string_view key, float value) { Loaded().values[std::string(key)] = value; }
float QV_Settings::GetFloat(std::string_view key, float fallback) { return Get<float>(key, fallback); }
void QV_Settings::SetString(std::string_view key, std::string value) {
  Loaded().values[std::string(key)] = std::move(value);
}
std::string QV_Settings::GetString(std::string_view key, std::string fallback) {
  return Get<std::string>(key, std::move(fallback));
}
bool QV_Settings::HasKey(std::string_view key) { return Loaded().values.contains(key); }

void QV_Settings::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
}

// Goes through Loaded() because clearing a store not yet marked as read would let the next use
// bring the file's values back.
void QV_Settings::DeleteAll() { Loaded().values.clear(); }

bool QV_Settings::Save() {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, v] : Loaded().values) {
    if (auto* i = std::get_if<int>(&v)) j[key] = {{"i", *i}};
    else if (auto* f = std::get_if<float>(&v)) j[key] = {{"f", *f}};
    else j[key] = {{"s", std::get<std::string>(v)}};
  }
  std::string path = FilePath();
  std::string tmp = path + ".tmp";
  {
    // The stream's block ends before the rename, so the temporary file is closed by then. An error
    // found inside it returns early and leaves the old settings file untouched.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      QV_Log::Error("QV_Settings : cannot write " + tmp);
      return false;
    }
    out << j.dump(1);
    if (!out) {
      QV_Log::Error("QV_Settings : cannot write " + tmp);
      return false;
    }
  }
  std::error_code ec;
  // Takes the place of an existing file; the error_code form reports a failure without throwing.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    QV_Log::Error("QV_Settings : cannot replace " + path + " : " + ec.message());
    return false;
  }
  return true;
}

// Changes not yet saved are lost here.
void QV_Settings::Reload() {
  store().loaded = false;
  store().values.clear();
}
