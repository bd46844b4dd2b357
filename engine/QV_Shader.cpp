/*
 * Keeps a process-wide set of shader names behind one mutex, so lookups and registrations may come
 * from different threads.
 */
#include "engine/QV_Shader.h"

#include <mutex>
#include <set>

namespace {
std::mutex& Mtx() {
  static std::mutex m;
  return m;
}
std::set<std::string, std::less<>>& Known() {
  // The package's shaders, the game's custom colour shaders among them.
  static std::set<std::string, std::less<>> s{"Standard", "Unlit/Texture", "Unlit/Transparent", "Unlit/Color",
                                              "Custom/QVColAddmul_MoDf", "Custom/QV2XColorMulty"};
  return s;
}
}  // namespace

std::string QV_Shader::Find(std::string_view name) {
  std::lock_guard<std::mutex> lk(Mtx());
  auto it = Known().find(name);
  // Returns a copy, which stays valid after the lock is released.
  return it == Known().end() ? std::string() : *it;
}

void QV_Shader::Register(std::string name) {
  // An empty name would look like Find's answer for a miss.
  if (name.empty()) return;
  std::lock_guard<std::mutex> lk(Mtx());
  Known().insert(std::move(name));
}
