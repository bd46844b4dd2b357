/*
 * Moves transforms along authored markers and picks routes between linked waypoints. The path and
 * the leg mover both advance by the scaled frame step: the path keeps a running distance and
 * searches its segments on each call, so Calc_Length must have filled the list first, while the
 * leg mover consumes a working copy of its legs and fires a callback after the last. The waypoint
 * walk keeps no state between calls, and rail events are switched by a progress value passed in.
 */
#include "toolkit/QV_Path.h"

#include <algorithm>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Transform.h"

namespace {

QV_Vec3 WorldPos(const QV_Handle<QV_Transform>& h) {
  const QV_Transform* t = h.Get();
  return t ? t->Position() : QV_Vec3::Zero();
}

QV_Quat WorldRot(const QV_Handle<QV_Transform>& h) {
  const QV_Transform* t = h.Get();
  return t ? t->Rotation() : QV_Quat::Identity();
}

}  // namespace

// ---- QV_TransObj_Path

void QV_TransObj_Path::Calc_Length() {
  list_TR_OBJ.clear();
  QV_Transform* self = GetTransform();
  for (size_t i = 0; self && i < self->ChildCount(); ++i) {
    QV_Transform* c = self->GetChild(i);
    if (c->GetGameObject()->name.find(Name_TR_Obj) != std::string::npos) list_TR_OBJ.push_back({c, 0});
  }
  if (list_TR_OBJ.size() < 2) return;
  float sum = 0;
  for (size_t i = 0; i + 1 < list_TR_OBJ.size(); ++i) {
    const QV_Transform* a = list_TR_OBJ[i].tr.Get();
    const QV_Transform* b = list_TR_OBJ[i + 1].tr.Get();
    list_TR_OBJ[i].len = QV_Vec3::Distance(a->LocalPosition(), b->LocalPosition());
    sum += list_TR_OBJ[i].len;
  }
  list_TR_OBJ.back().len = 0;
  total_length = sum;
}

void QV_TransObj_Path::ShowMark(bool b) {
  for (const _TR_OBJ& p : list_TR_OBJ)
    if (const QV_Transform* t = p.tr.Get())
      for (size_t i = 0; i < t->ChildCount(); ++i) t->GetChild(i)->GetGameObject()->SetActive(b);
}

void QV_TransObj_Path::PlaceOnLast(QV_Transform* tr) const {
  if (!tr || list_TR_OBJ.empty()) return;
  tr->SetPosition(WorldPos(list_TR_OBJ.back().tr));
  tr->SetRotation(WorldRot(list_TR_OBJ.back().tr));
}

bool QV_TransObj_Path::Move_DeltaTime(QV_Transform* tr, float speed) {
  // The distance is kept from the path's start and the segment is searched anew. With lengths 2
  // and 3 and cur_moved at 3.5, the first segment is passed (2 is not above 3.5) and the second
  // gives f = (3.5 - 2) / 3 = 0.5.
  cur_moved += static_cast<float>(QV_Time::DeltaTime()) * speed;
  float before = 0;
  for (size_t i = 0; i + 1 < list_TR_OBJ.size(); ++i) {
    const _TR_OBJ& p = list_TR_OBJ[i];
    if (before + p.len > cur_moved) {
      const _TR_OBJ& q = list_TR_OBJ[i + 1];
      // A segment of no length is only ever entered from behind the path's start.
      const float f = p.len > 0 ? (cur_moved - before) / p.len : 0.0f;
      if (tr) {
        tr->SetPosition(QV_Vec3::Slerp(WorldPos(p.tr), WorldPos(q.tr), f));
        tr->SetRotation(QV_Quat::Slerp(WorldRot(p.tr), WorldRot(q.tr), f));
      }
      return false;
    }
    before += p.len;
  }
  // Marks this path as busy while the next one runs. If A leads to B and B back to A, B finds A
  // marked and leaves the traveller on B's last point; without the mark two finished paths would
  // call each other endlessly. cur_moved stays past the end, so later forward calls on this path
  // go straight on to the next.
  handing_on_ = true;
  QV_TransObj_Path* next = next_path.Get();
  if (next && !next->handing_on_)
    next->Move_DeltaTime(tr, speed);
  else
    PlaceOnLast(tr);
  handing_on_ = false;
  return true;
}

// ---- QV_FindPathSimple_Mono

std::vector<QV_FindPathSimple_Mono*> QV_FindPathSimple_Mono::FindPath(QV_FindPathSimple_Mono* end, int max_depth) {
  std::vector<QV_FindPathSimple_Mono*> out;
  if (!end) return out;
  const QV_Vec3 goal = end->GetTransform()->Position();
  QV_FindPathSimple_Mono* cur = this;
  for (int depth = 0;; ++depth) {
    // Visited waypoints are not remembered, so the greedy choice can swing between two neighbours
    // forever; this limit ends that. It is tested before the waypoint is added: with max_depth 3
    // the list holds at most three, and an end that would be the fourth is not reached.
    if (depth >= max_depth) {
      QV_Log::Error("Error !!!! QV_FindPathSimple_Mono MaxDepth!!!!!");
      return out;
    }
    out.push_back(cur);
    if (cur == end) return out;
    QV_FindPathSimple_Mono* best = nullptr;
    float best_d = 0;
    for (const auto& h : cur->lt_Neighb) {
      QV_FindPathSimple_Mono* n = h.Get();
      if (!n) continue;
      // Squared distances order the neighbours just as real ones do and save the square root.
      const float d = (n->GetTransform()->Position() - goal).SqrMagnitude();
      if (!best || d < best_d) {
        best = n;
        best_d = d;
      }
    }
    if (!best) return out;
    cur = best;
  }
}

// ---- QV_RailEventObj

void QV_RailEventObj::Ready() {
  GetGameObject()->SetActive(false);
  play = false;
  OnReady();
}

bool QV_RailEventObj::Check_Active(float cur_prog) {
  // Written as a negated comparison so that a NaN progress does not switch the event on. Once play
  // is set, further calls answer false until Ready or End clears it.
  if (play || !(cur_prog >= active_progress)) return false;
  play = true;
  GetGameObject()->SetActive(true);
  OnPlay_Start();
  return true;
}

void QV_RailEventObj::End() {
  GetGameObject()->SetActive(false);
  play = false;
  OnEnd();
}

// ---- QV_AniMove_MultyObj

bool QV_AniMove_MultyObj::NextLeg() {
  if (list_TransTime_play.empty()) return false;
  cur_TransTime = list_TransTime_play.front();
  list_TransTime_play.erase(list_TransTime_play.begin());
  return true;
}

void QV_AniMove_MultyObj::StartTrans(QV_Transform* tr) {
  // The legs are taken out of a copy, so list_TransTime stays whole for the next start.
  list_TransTime_play = list_TransTime;
  // Without a given start the first entry serves only as the starting place and its time is not
  // used: three entries give two legs.
  if (!tr && !list_TransTime_play.empty()) {
    tr = list_TransTime_play.front().tr.Get();
    list_TransTime_play.erase(list_TransTime_play.begin());
  }
  QV_Transform* p = tr_Player.Get();
  if (!tr || !p) {
    QV_Log::Error("Error!!! QV_AniMove_MultyObj : StartTrans : no start marker or tr_Player");
    return;
  }
  p->SetPosition(tr->Position());
  play = true;
  // Read after the placement, because the legs blend in local space from where the player now
  // stands.
  pos_before = p->LocalPosition();
  has_leg_ = NextLeg();
  time_cur = 0;
}

void QV_AniMove_MultyObj::Update() {
  if (!play) return;
  QV_Transform* p = tr_Player.Get();
  if (!p) return;
  if (has_leg_) {
    time_cur += static_cast<float>(QV_Time::DeltaTime());
    const float leg = cur_TransTime.time;
    const float a = curve.Evaluate(leg > 0 ? std::min(time_cur / leg, 1.0f) : 1.0f);
    const QV_Transform* m = cur_TransTime.tr.Get();
    // A marker that no longer exists makes the player wait at the leg's start for the leg's time.
    const QV_Vec3 to = m ? m->LocalPosition() : pos_before;
    p->SetLocalPosition(pos_before + (to - pos_before) * std::clamp(a, 0.0f, 1.0f));
    if (time_cur < leg) return;
    if (!list_TransTime_play.empty()) {
      // Starts from the place actually reached, so a curve that does not end at 1 causes no jump
      // between legs.
      pos_before = p->LocalPosition();
      NextLeg();
      time_cur = 0;
      return;
    }
  }
  // Stopped before the callback, so that it may start the mover again.
  play = false;
  has_leg_ = false;
  endFunc.Func();
}
