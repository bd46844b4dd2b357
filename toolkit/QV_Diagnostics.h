#pragma once
// Developer aids: the frame-time overlay, the log-file line writer, the on-screen view of the
// engine log, a simple line graph, and the two small widgets they draw on (a text list and a
// line of points). The log file and the log view are debug tools: they stay silent unless
// QV_DebugTools is on (a debug build, the environment's QV_DEBUG_TOOLS=1, or SetOn).
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/QV_Component.h"
#include "engine/QV_Math.h"

class QV_Collider;
class QV_GameObject;
class QV_Widget_Slider;

// The switch of the debug-only tools. Main thread only.
class QV_DebugTools {
 public:
  static bool IsOn();
  static void SetOn(bool on);
};

// Lines of text shown by a label-like list; the newest last, at most `paragraphHistory` kept.
class QV_Widget_TextList : public QV_Component {
 public:
  int paragraphHistory = 100;
  std::vector<std::string> paragraphs;
  QV_CLONE(QV_Widget_TextList)

  void Add(const std::string& text);
  void Clear() { paragraphs.clear(); }
};

// The points of a drawn line, in order.
class QV_LineRenderer : public QV_Component {
 public:
  std::vector<QV_Vec3> positions;
  QV_CLONE(QV_LineRenderer)

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with zero points or cuts to n (negative counts as 0).
  void SetPositionCount(int n);
  void SetPosition(int idx, QV_Vec3 p);
  // The zero vector past the end.
  QV_Vec3 GetPosition(int idx) const;
};

// What an immediate-mode GUI label was asked to draw.
struct QV_GUILabel {
  enum class Anchor { UpperLeft, UpperCenter };
  int x = 0, y = 0, w = 0, h = 0;
  int fontSize = 0;
  QV_Color color;
  Anchor alignment = Anchor::UpperLeft;
  std::string text;
};

// The measure the frame-time overlays share: the unscaled frame time smoothed over about ten
// frames, and the rate it stands for.
struct QV_FrameTime {
  // The smoothed time after this frame.
  static float Smooth(float smoothed);
  // Frames a second; 0 before anything was measured rather than an infinite rate.
  static double Fps(float smoothed) { return smoothed > 0 ? 1.0 / smoothed : 0.0; }
};

// The frame-time overlay: smooths the unscaled frame time every frame and draws it on the GUI
// pass as "ms (fps)" at the screen's top left.
class FPS_Check : public QV_Component {
 public:
  int fFont_Size = 0;  // 0 becomes 50 when the component first runs
  float Red = 0, Green = 0, Blue = 0;
  float deltaTime = 0;
  QV_CLONE(FPS_Check)

  void Start() override;
  void Update() override;
  // The GUI pass: what it draws (also kept in `drawn`).
  const QV_GUILabel& OnGUI();
  QV_GUILabel drawn;
};

// Lines into a file of the data folder.
class QV_LogFile {
 public:
  static inline bool noLog = false;
  static inline std::string str_fileName = "qv_log.txt";

  // Writes msg as a line (a new file with new_create, else appended); false when nothing was
  // written (noLog, the debug tools off, or a file error).
  static bool LogFile(const std::string& msg, bool new_create);
};

// The engine log on screen. Lines heard from any thread wait for this view's next frame, so the
// text list is touched only on the main thread.
class QV_Widget_LogView : public QV_Component {
 public:
  // The kinds of log message, as the engine's log subscription names them.
  enum class LogType { Error, Assert, Warning, Log, Exception };

  static inline QV_Widget_LogView* g = nullptr;
  QV_Handle<QV_GameObject> go_ToggleView;
  QV_Handle<QV_Widget_Slider> scrollBar;
  QV_Handle<QV_Collider> textDrag;
  QV_Handle<QV_Widget_TextList> textList;
  bool Show_Warning = false;
  bool Show_Error = false;

  QV_Widget_LogView() = default;
  QV_Widget_LogView(const QV_Widget_LogView& o);
  ~QV_Widget_LogView() override { Unsubscribe(); }
  QV_CALL_TABLE()
  QV_CLONE(QV_Widget_LogView)

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnLogMessage(const std::string& text, const std::string& stackTrace, LogType type);
  void _ToggleView();
  static void ToggleView();
  void ResetLog() {}

 private:
  void Unsubscribe();
  int listener_ = 0;
  std::mutex mtx_;
  std::deque<std::pair<std::string, LogType>> heard_;
};

// A line graph of (x, y) points.
class QV_Graph_Simple : public QV_Component {
 public:
  float width_unit = 1;  // stored only
  int line_c = 0;        // stored only
  QV_Handle<QV_LineRenderer> lineRenderer;
  std::vector<float> lt_val;  // stored only
  QV_CLONE(QV_Graph_Simple)

  // One point at the origin.
  void Init();
  // (x, y, 0) as the last point.
  void AddVal(float x, float y);
  int GetPosCount() const;
  // The zero vector past the end.
  QV_Vec3 GetPos(int idx) const;
  // The zero vector when empty.
  QV_Vec3 GetLastPos() const;
  // The last two points; false with fewer than two.
  bool GetLastLine(QV_Vec3& first, QV_Vec3& second) const;
};
