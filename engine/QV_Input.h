#pragma once
// Injected input: tests and runners queue touches and keys; the main loop applies them at the
// start of the next frame, and components read them during that frame. A touch that began or
// ended is seen in that phase for one frame; each touch and each key takes at most one event per
// frame (in the order queued), so a begin and an end queued together show on two consecutive
// frames. The first touch
// also stands for the pointer (mouse button 0).
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/QV_Math.h"

enum class QV_TouchPhase { Began, Moved, Stationary, Ended };

struct QV_Touch {
  int fingerId = 0;
  QV_Vec2 position;
  QV_Vec2 deltaPosition;  // movement since the last frame
  QV_TouchPhase phase = QV_TouchPhase::Began;
};

class QV_Input {
 public:
  // The input of the current main loop (an idle one when there is none).
  static QV_Input& Get();

  void TouchBegin(int finger, QV_Vec2 pos);
  void TouchMove(int finger, QV_Vec2 pos);
  void TouchEnd(int finger, QV_Vec2 pos);
  // A whole drag: begin at `from`, `moves` moves evenly to `to`, end at `to` (one per frame).
  void Drag(int finger, QV_Vec2 from, QV_Vec2 to, int moves = 1);
  void KeyDown(std::string key);
  void KeyUp(std::string key);

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at that index (a default touch when out of range).
  QV_Touch GetTouch(int index) const;
  bool GetKey(std::string_view key) const { return held_.contains(std::string(key)); }
  bool GetKeyDown(std::string_view key) const { return down_.contains(std::string(key)); }
  bool GetKeyUp(std::string_view key) const { return up_.contains(std::string(key)); }
  // Pointer: the first touch (button 0 only).
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  QV_Vec2 MousePosition() const { return pointer_; }
  // Events queued and not yet applied.
  size_t PendingCount() const { return queue_.size(); }

  // Applies the queued events for a new frame (the main loop calls it).
  void BeginFrame();

 private:
  enum class Kind { Begin, Move, End, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    int finger;
    QV_Vec2 pos;
    std::string key;
  };
  QV_Touch* FindTouch(int finger);

  std::deque<Event> queue_;
  std::vector<QV_Touch> touches_;
  std::set<std::string> held_, down_, up_;
  QV_Vec2 pointer_;
};
