/*
 * Keeps the play state of the media components without any per-frame update: a timed start stores
 * the clock, and whether something still plays is worked out when asked. Requests pass through
 * Note, which writes to the component's own list and to the shared log, while starts made by
 * OnEnable are not noted. QV_Animation goes furthest, since its readers first call Advance to move
 * through ended clips and the queue.
 */
#include "engine/QV_Media.h"

#include <algorithm>
#include <cmath>

#include "engine/QV_GameObject.h"
#include "engine/QV_MainLoop.h"

namespace {

std::vector<QV_MediaEvent>& events() {
  // A static inside the function is built on first use, so logging works whatever order the
  // program's other statics are set up in.
  static std::vector<QV_MediaEvent> e;
  return e;
}

// Still running at `elapsed` seconds into something `length` long (the moment it starts counts).
bool Running(double elapsed, double length) { return elapsed <= 0 || elapsed < length; }

bool EndsByItself(QV_WrapMode m) { return m == QV_WrapMode::Default || m == QV_WrapMode::Once; }

}  // namespace

void QV_MediaLog::Record(const QV_Component& c, std::string kind, std::string action, std::string name) {
  QV_GameObject* o = c.GetGameObject();
  events().push_back({o ? o->name : std::string(), std::move(kind), std::move(action), std::move(name)});
}

const std::vector<QV_MediaEvent>& QV_MediaLog::Events() { return events(); }

size_t QV_MediaLog::Count(std::string_view kind, std::string_view action, std::string_view name) {
  return static_cast<size_t>(std::count_if(events().begin(), events().end(), [&](const QV_MediaEvent& e) {
    return e.kind == kind && e.action == action && (name.empty() || e.name == name);
  }));
}

void QV_MediaLog::Clear() { events().clear(); }

void QV_MediaComponent::Note(const char* kind, std::string action, std::string name) {
  // Must come before Record, which receives action and name by move.
  asked_.push_back(name.empty() ? action : action + " " + name);
  QV_MediaLog::Record(*this, kind, std::move(action), std::move(name));
}

void QV_AudioSource::Play() {
  Note("sound", "Play", clip.name);
  // The request is noted even without a clip, but nothing starts and the play count stays.
  if (!clip.IsSet()) return;
  playing_ = true;
  started_ = QV_Time::UnscaledTime();
  ++play_count_;
}

void QV_AudioSource::Stop() {
  Note("sound", "Stop", clip.name);
  playing_ = false;
}

bool QV_AudioSource::IsPlaying() const {
  // playing_ stays true after the clip runs out; the clock decides. A clip of 2 seconds started at
  // 10 plays at 11.9 and no longer at 12.
  return playing_ && (loop || Running(QV_Time::UnscaledTime() - started_, clip.length));
}

void QV_AudioSource::OnEnable() {
  // Counts as a play but leaves no entry in the log or in Asked().
  if (playOnAwake && clip.IsSet()) {
    playing_ = true;
    started_ = QV_Time::UnscaledTime();
    ++play_count_;
  }
}

void QV_AudioSource::OnDisable() { playing_ = false; }

void QV_ParticleSystem::Play() {
  Note("particles", "Play");
  playing_ = true;
}

void QV_ParticleSystem::Stop() {
  Note("particles", "Stop");
  playing_ = false;
}

void QV_ParticleSystem::OnEnable() {
  if (playOnAwake) playing_ = true;
}

QV_AnimState* QV_Animation::FindState(std::string_view name) {
  for (QV_AnimState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

bool QV_Animation::StartState(std::string_view name, const char* action) {
  Note("animation", action, std::string(name));
  // An unknown name is noted but leaves the current state and the queue as they were.
  if (!FindState(name)) return false;
  current_ = name;
  started_ = QV_Time::Time();
  queue_.clear();
  return true;
}

bool QV_Animation::Queue(std::string_view name, const char* action) {
  Note("animation", action, std::string(name));
  if (!FindState(name)) return false;
  // IsPlaying() first advances past ended clips, so a queued state starts at once when nothing is
  // left running.
  if (!IsPlaying()) {
    current_ = name;
    started_ = QV_Time::Time();
  } else {
    queue_.emplace_back(name);
  }
  return true;
}

bool QV_Animation::Play(std::string_view name) { return StartState(name, "Play"); }
bool QV_Animation::CrossFade(std::string_view name) { return StartState(name, "CrossFade"); }
bool QV_Animation::PlayQueued(std::string_view name) { return Queue(name, "PlayQueued"); }
bool QV_Animation::CrossFadeQueued(std::string_view name) { return Queue(name, "CrossFadeQueued"); }

void QV_Animation::Stop() {
  Note("animation", "Stop");
  current_.clear();
  queue_.clear();
}

void QV_Animation::Advance() const {
  double now = QV_Time::Time();
  while (!current_.empty()) {
    auto it = std::find_if(states.begin(), states.end(), [&](const QV_AnimState& s) { return s.name == current_; });
    // These cases never end by themselves, so the current state stays and queued ones wait. Speed
    // 0 must be caught before the division below.
    if (it == states.end() || it->speed == 0 || !EndsByItself(it->clip.wrapMode)) return;
    // Speed may be negative: 3 seconds at speed -1.5 last 2 seconds.
    double length = it->length() / std::fabs(it->speed);
    if (Running(now - started_, length)) return;
    if (queue_.empty()) {
      current_.clear();
      return;
    }
    current_ = queue_.front();
    queue_.erase(queue_.begin());
    // Starting from the previous end rather than from now keeps late questions right: with A of 1
    // second and B of 2 started at 10, asking at 12.5 finds B begun at 11 and still running.
    started_ += length;
  }
}

bool QV_Animation::IsPlaying() const {
  Advance();
  return !current_.empty();
}

bool QV_Animation::IsPlaying(std::string_view name) const {
  Advance();
  return !current_.empty() && current_ == name;
}

std::string QV_Animation::Current() const {
  Advance();
  return current_;
}

void QV_Animation::OnEnable() {
  if (playAutomatically && !states.empty()) {
    current_ = states.front().name;
    started_ = QV_Time::Time();
  }
}

void QV_Animator::Play(std::string_view state, int layer) {
  Note("animator", "Play", std::string(state));
  if (layer < 0) return;
  // The list grows on demand, so playing on layer 2 first leaves layers 0 and 1 with empty states.
  if (current_.size() <= static_cast<size_t>(layer)) current_.resize(static_cast<size_t>(layer) + 1);
  current_[static_cast<size_t>(layer)] = state;
}

const std::string& QV_Animator::CurrentState(int layer) const {
  // Gives the returned reference something lasting to refer to when the layer has no entry.
  static const std::string none;
  return layer >= 0 && static_cast<size_t>(layer) < current_.size() ? current_[static_cast<size_t>(layer)] : none;
}

void QV_Animator::SetFloat(std::string_view param, float v) {
  Note("animator", "SetFloat", std::string(param));
  for (auto& [k, val] : floats_)
    if (k == param) {
      val = v;
      return;
    }
  floats_.emplace_back(std::string(param), v);
}

float QV_Animator::GetFloat(std::string_view param) const {
  for (const auto& [k, val] : floats_)
    if (k == param) return val;
  return 0;
}

int QV_Animator::GetLayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

void QV_Animator::SetLayerWeight(int layer, float w) {
  if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return;
  Note("animator", "SetLayerWeight", layers[static_cast<size_t>(layer)]);
  if (weights_.size() < layers.size()) {
    size_t old = weights_.size();
    weights_.resize(layers.size());
    // The defaults match what GetLayerWeight reports before any weight is set: with three layers,
    // a first SetLayerWeight(2, 0.5) leaves 1, 0, 0.5.
    for (size_t i = old; i < weights_.size(); ++i) weights_[i] = i == 0 ? 1.0f : 0.0f;
  }
  weights_[static_cast<size_t>(layer)] = w;
}

float QV_Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return 0;
  if (static_cast<size_t>(layer) < weights_.size()) return weights_[static_cast<size_t>(layer)];
  return layer == 0 ? 1.0f : 0.0f;
}

void QV_Timeline::Play() {
  Note("timeline", "Play");
  playing_ = true;
  started_ = QV_Time::Time();
}

void QV_Timeline::Stop() {
  Note("timeline", "Stop");
  playing_ = false;
}

bool QV_Timeline::IsPlaying() const { return playing_ && Running(QV_Time::Time() - started_, duration); }

// Runs on past duration, because reaching the end does not clear playing_.
double QV_Timeline::PlayedTime() const { return playing_ ? QV_Time::Time() - started_ : 0; }

void QV_Timeline::OnEnable() {
  if (playOnAwake) {
    playing_ = true;
    started_ = QV_Time::Time();
  }
}
