/*
 * Gathers and shows run-time information: a debug switch, a smoothed frame-time label, a log-file
 * writer, an on-screen log and a line graph. Log messages take two steps: a listener registered in
 * Awake queues them under a mutex, then Update takes the queue and passes the lines through the
 * filters into the text list. The switch gates the log file and the incoming log lines, while the
 * label and the graph work without it. The graph keeps its points in the line renderer, so its
 * queries read them from there.
 */
#include "toolkit/QV_Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/QV_Camera.h"
#include "engine/QV_Clock.h"
#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Physics.h"
#include "engine/QV_Widgets.h"
#include "toolkit/QV_Engine.h"

namespace {
// Returned by reference so that IsOn and SetOn share one value; after a SetOn that comes before
// the first IsOn, the environment is not consulted.
int& DebugState() {
  // -1: not decided yet (the build type and the environment decide on first use).
  static int s = -1;
  return s;
}
}  // namespace

bool QV_DebugTools::IsOn() {
  int& s = DebugState();
  if (s < 0) {
#ifdef NDEBUG
    const char* v = std::getenv("QV_DEBUG_TOOLS");
    s = (v && std::strcmp(v, "1") == 0) ? 1 : 0;
#else
    s = 1;
#endif
  }
  return s == 1;
}

void QV_DebugTools::SetOn(bool on) { DebugState() = on ? 1 : 0; }

// ---- Text list and line

void QV_Widget_TextList::Add(const std::string& text) {
  paragraphs.push_back(text);
  const size_t keep = paragraphHistory > 0 ? static_cast<size_t>(paragraphHistory) : 0;
  // Drops the whole surplus from the front, so a lowered paragraphHistory takes effect at the next
  // Add; 0 or less empties the list, the new text included.
  if (paragraphs.size() > keep) paragraphs.erase(paragraphs.begin(), paragraphs.end() - static_cast<std::ptrdiff_t>(keep));
}

void QV_LineRenderer::SetPositionCount(int n) { positions.resize(n > 0 ? static_cast<size_t>(n) : 0); }

void QV_LineRenderer::SetPosition(int idx, QV_Vec3 p) {
  if (idx < 0 || idx >= positionCount()) {
    QV_Log::Error("QV_LineRenderer.SetPosition : index out of range : " + std::to_string(idx));
    return;
  }
  positions[static_cast<size_t>(idx)] = p;
}

QV_Vec3 QV_LineRenderer::GetPosition(int idx) const {
  if (idx < 0 || idx >= positionCount()) return {};
  return positions[static_cast<size_t>(idx)];
}

// ---- Frame-time overlay

void FPS_Check::Start() {
  if (fFont_Size == 0) fFont_Size = 50;
}

float QV_FrameTime::Smooth(float smoothed) {
  // Moves a tenth of the gap each frame: 0.020 s smoothed and a 0.030 s frame give 0.021.
  return smoothed + (static_cast<float>(QV_Time::UnscaledDeltaTime()) - smoothed) * 0.1f;
}

void FPS_Check::Update() { deltaTime = QV_FrameTime::Smooth(deltaTime); }

const QV_GUILabel& FPS_Check::OnGUI() {
  const int w = QV_Screen::width(), h = QV_Screen::height();
  drawn.x = 0;
  drawn.y = 0;
  drawn.w = w;
  drawn.h = h * 2 / 100;
  // A size of 0 (drawn before the first frame) would divide by zero.
  drawn.fontSize = fFont_Size != 0 ? h * 2 / fFont_Size : 0;
  drawn.color = QV_Color(Red, Green, Blue, 1);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                QV_FrameTime::Fps(deltaTime));
  drawn.text = buf;
  return drawn;
}

// ---- Log file

bool QV_LogFile::LogFile(const std::string& msg, bool new_create) {
  if (noLog || !QV_DebugTools::IsOn()) return false;
  return QV_Engine::FileCreate_WriteLine(str_fileName, msg, new_create);
}

// ---- Log view

QV_Widget_LogView::QV_Widget_LogView(const QV_Widget_LogView& o)
    : QV_Component(o),
      go_ToggleView(o.go_ToggleView),
      scrollBar(o.scrollBar),
      textDrag(o.textDrag),
      textList(o.textList),
      Show_Warning(o.Show_Warning),
      Show_Error(o.Show_Error) {}

const QV_CallTable& QV_Widget_LogView::CallTable() {
  static const QV_CallTable t = QV_CallTable(&QV_Component::CallTable())
                                    .Method("_ToggleView", &QV_Widget_LogView::_ToggleView)
                                    .Method("ResetLog", &QV_Widget_LogView::ResetLog);
  return t;
}

void QV_Widget_LogView::Awake() {
  g = this;
  if (!QV_DebugTools::IsOn()) return;
  // The subscription is decided once: tools turned on after Awake do not subscribe this view. The
  // listener captures this, so it has to be removed before the object goes, which both OnDestroy
  // and the destructor do through Unsubscribe.
  listener_ = QV_Log::AddListener([this](QV_LogLevel level, const std::string& text) {
    const LogType type = level == QV_LogLevel::Error ? LogType::Error
                         : level == QV_LogLevel::Warning ? LogType::Warning
                                                         : LogType::Log;
    std::lock_guard<std::mutex> lock(mtx_);
    heard_.emplace_back(text, type);
  });
}

void QV_Widget_LogView::Update() {
  std::deque<std::pair<std::string, LogType>> lines;
  {
    std::lock_guard<std::mutex> lock(mtx_);
    // Swapping keeps the lock short and lets the lines be handled without it; a message logged
    // during that handling may reach the listener, which could not take mtx_ again on the same
    // thread.
    lines.swap(heard_);
  }
  for (const auto& [text, type] : lines) OnLogMessage(text, {}, type);
}

void QV_Widget_LogView::Unsubscribe() {
  if (listener_ != 0) QV_Log::RemoveListener(listener_);
  // Zero means no listener, so a second call from the destructor removes nothing. g is cleared
  // just when it still names this view, since a later one may have replaced it in Awake.
  listener_ = 0;
  if (g == this) g = nullptr;
}

void QV_Widget_LogView::OnDestroy() { Unsubscribe(); }

void QV_Widget_LogView::OnLogMessage(const std::string& text, const std::string& stackTrace, LogType type) {
  (void)stackTrace;
  if (!QV_DebugTools::IsOn()) return;
  if (type == LogType::Warning && !Show_Warning) return;
  if (type == LogType::Error && !Show_Error) return;
  QV_Widget_TextList* list = textList.Get();
  if (!list) return;
  const QV_DateTime now = QV_Clock::Get().LocalNow();
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", now.Hour, now.Minute, now.Second);
  std::string line = std::string("[") + stamp + "] ";
  if (type == LogType::Error) line += "[ff0000]" + text + "[-]";
  else if (type == LogType::Warning) line += "[ffff00]" + text + "[-]";
  else line += text;
  list->Add(line + "\n");
}

void QV_Widget_LogView::_ToggleView() {
  QV_GameObject* view = go_ToggleView.Get();
  if (!view) {
    QV_Log::Error("QV_Widget_LogView._ToggleView : no go_ToggleView");
    return;
  }
  // Scroll bar and drag collider take the view's new state instead of flipping their own, so a
  // mismatch between them ends at the next toggle.
  const bool b = !view->IsActiveSelf();
  view->SetActive(b);
  if (QV_Widget_Slider* bar = scrollBar.Get()) {
    bar->GetGameObject()->SetActive(b);
    bar->SetValue(1);
  }
  if (QV_Collider* drag = textDrag.Get()) drag->SetEnabled(b);
}

void QV_Widget_LogView::ToggleView() {
  if (g) g->_ToggleView();
}

// ---- Line graph

void QV_Graph_Simple::Init() {
  QV_LineRenderer* lr = lineRenderer.Get();
  if (!lr) {
    QV_Log::Error("QV_Graph_Simple.Init : no lineRenderer");
    return;
  }
  lr->SetPositionCount(1);
  // Cutting to one point keeps an old first point, so it is reset here.
  lr->SetPosition(0, QV_Vec3());
}

void QV_Graph_Simple::AddVal(float x, float y) {
  QV_LineRenderer* lr = lineRenderer.Get();
  if (!lr) {
    QV_Log::Error("QV_Graph_Simple.AddVal : no lineRenderer");
    return;
  }
  lr->positions.push_back(QV_Vec3(x, y, 0));
}

int QV_Graph_Simple::GetPosCount() const {
  const QV_LineRenderer* lr = lineRenderer.Get();
  return lr ? lr->positionCount() : 0;
}

QV_Vec3 QV_Graph_Simple::GetPos(int idx) const {
  const QV_LineRenderer* lr = lineRenderer.Get();
  return lr ? lr->GetPosition(idx) : QV_Vec3();
}

// An empty graph asks for index -1, which GetPosition answers with the zero vector.
QV_Vec3 QV_Graph_Simple::GetLastPos() const { return GetPos(GetPosCount() - 1); }

bool QV_Graph_Simple::GetLastLine(QV_Vec3& first, QV_Vec3& second) const {
  const int n = GetPosCount();
  if (n < 2) return false;
  first = GetPos(n - 2);
  second = GetPos(n - 1);
  return true;
}
