/*
 * Queues injected touches and keys and turns them into per-frame state that components poll. The
 * touch and key calls append to the queue; BeginFrame() ages last frame's state, then applies at
 * most one queued event per finger and per key. The mouse queries read the front entry of the
 * touch list.
 */
#include "engine/QV_Input.h"

#include <algorithm>

#include "engine/QV_MainLoop.h"

QV_Input& QV_Input::Get() {
  if (QV_MainLoop* loop = QV_MainLoop::Current()) return loop->Input();
  static QV_Input idle;
  return idle;
}

void QV_Input::TouchBegin(int finger, QV_Vec2 pos) { queue_.push_back({Kind::Begin, finger, pos, {}}); }
void QV_Input::TouchMove(int finger, QV_Vec2 pos) { queue_.push_back({Kind::Move, finger, pos, {}}); }
void QV_Input::TouchEnd(int finger, QV_Vec2 pos) { queue_.push_back({Kind::End, finger, pos, {}}); }

void QV_Input::Drag(int finger, QV_Vec2 from, QV_Vec2 to, int moves) {
  TouchBegin(finger, from);
  // From 0 to 10 with two moves, the positions are 5 and 10. With moves at 0 the loop is skipped,
  // so nothing is divided by zero.
  for (int i = 1; i <= moves; ++i) TouchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
  TouchEnd(finger, to);
}

void QV_Input::KeyDown(std::string key) { queue_.push_back({Kind::KeyDown, 0, {}, std::move(key)}); }
void QV_Input::KeyUp(std::string key) { queue_.push_back({Kind::KeyUp, 0, {}, std::move(key)}); }

QV_Touch QV_Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

bool QV_Input::GetMouseButton(int button) const {
  return button == 0 && !touches_.empty() && touches_.front().phase != QV_TouchPhase::Ended;
}

bool QV_Input::GetMouseButtonDown(int button) const {
  return button == 0 && !touches_.empty() && touches_.front().phase == QV_TouchPhase::Began;
}

bool QV_Input::GetMouseButtonUp(int button) const {
  return button == 0 && !touches_.empty() && touches_.front().phase == QV_TouchPhase::Ended;
}

QV_Touch* QV_Input::FindTouch(int finger) {
  for (QV_Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void QV_Input::BeginFrame() {
  // Ended touches stayed for one frame so that readers could see the phase; they go before new
  // events apply.
  std::erase_if(touches_, [](const QV_Touch& t) { return t.phase == QV_TouchPhase::Ended; });
  for (QV_Touch& t : touches_) {
    t.phase = QV_TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  down_.clear();
  up_.clear();
  // One event per touch and per key each frame; later events of a busy touch or key wait, in
  // their order, for the next frames.
  std::set<int> fingers;
  std::set<std::string> keys;
  for (auto it = queue_.begin(); it != queue_.end();) {
    const Event& e = *it;
    bool is_key = e.kind == Kind::KeyDown || e.kind == Kind::KeyUp;
    // insert() reports false when this finger or key already had an event this frame.
    bool busy = is_key ? !keys.insert(e.key).second : !fingers.insert(e.finger).second;
    if (busy) {
      ++it;
      continue;
    }
    QV_Touch* t = is_key ? nullptr : FindTouch(e.finger);
    switch (e.kind) {
      case Kind::Begin:
        // A begin for a finger that is already down restarts its entry in place.
        if (!t) {
          touches_.push_back({});
          t = &touches_.back();
        }
        *t = {e.finger, e.pos, {}, QV_TouchPhase::Began};
        break;
      case Kind::Move:
      case Kind::End:
        // A move or end without a matching begin is consumed without effect.
        if (t) {
          t->deltaPosition = e.pos - t->position;
          t->position = e.pos;
          t->phase = e.kind == Kind::Move ? QV_TouchPhase::Moved : QV_TouchPhase::Ended;
        }
        break;
      case Kind::KeyDown:
        // A repeated key down while the key is held does not count as a new press.
        if (held_.insert(e.key).second) down_.insert(e.key);
        break;
      case Kind::KeyUp:
        if (held_.erase(e.key)) up_.insert(e.key);
        break;
    }
    it = queue_.erase(it);
  }
  // With no touches left the pointer keeps its last position.
  if (!touches_.empty()) pointer_ = touches_.front().position;
}
