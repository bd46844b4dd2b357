/*
 * The counter leaves its timing to a curve timer and prints the value that comes back each frame.
 * The typewriter runs on repeating invokes: Play starts Invoke_Typing, which cancels itself when
 * the text is out and hands over to Invoke_twinkle_cursor. Both write the same label, so a new
 * Play or a disable cancels whatever is running.
 */
#include "ui/QV_Widget_Label_Ani.h"

#include <cmath>

#include "engine/QV_Log.h"

namespace {

int TruncInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

// UTF-8 continuation bytes have the form 10xxxxxx; a byte that fails this test starts a character.
bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if (!IsCont(c)) ++n;
  return n;
}

// The first k characters of s.
std::string FirstChars(const std::string& s, size_t k) {
  size_t i = 0;
  for (size_t seen = 0; i < s.size(); ++i) {
    // Stops on the first byte of the character after the k-th, so a cut never splits one. For a
    // two-byte letter followed by "1" and k = 1 it stops at i = 2. With k at or above the length
    // the whole string comes back.
    if (!IsCont(static_cast<unsigned char>(s[i])) && seen++ == k) break;
  }
  return s.substr(0, i);
}

bool Positive(float s) { return std::isfinite(s) && s > 0; }

std::string ObjName(const QV_Component* c) { return c->GetGameObject() ? c->GetGameObject()->name : std::string(); }

}  // namespace

// ---- QV_Widget_Label_Counter

const QV_CallTable& QV_Widget_Label_Counter::CallTable() {
  // Start_Ani gives the timer this same name, so the two strings must stay equal.
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable()).Method("OnEnd", &QV_Widget_Label_Counter::OnEnd);
  return t;
}

void QV_Widget_Label_Counter::Start_Ani(int start_val, int end_val) {
  cvtime.func.Set(GetGameObject(), "OnEnd");
  cvtime.StartTime();
  cvtime.val_start = cvtime.val_cur = static_cast<float>(start_val);
  cvtime.val_target = static_cast<float>(end_val);
  Show(cvtime.val_start);
  // Nothing to wait for: the count is over now, not a frame later.
  if (!Positive(cvtime.time) && !(cvtime.delay > 0)) {
    cvtime.End_Stop();
    Show(cvtime.val_cur);
  }
}

void QV_Widget_Label_Counter::End_Stop() { cvtime.End_Stop(); }

void QV_Widget_Label_Counter::OnEnd() {
  if (QV_GameObject* o = go_EndActive.Get()) o->SetActive(true);
}

void QV_Widget_Label_Counter::Update() { Show(cvtime.Update()); }

void QV_Widget_Label_Counter::Show(float v) {
  if (QV_Widget_Label* lb = label.Get()) lb->text = str_front + std::to_string(TruncInt(v));
}

// ---- QV_Widget_Label_TypeWriter

const QV_CallTable& QV_Widget_Label_TypeWriter::CallTable() {
  static const QV_CallTable t =
      QV_CallTable(&QV_Component::CallTable())
          .Method("Invoke_Typing", &QV_Widget_Label_TypeWriter::Invoke_Typing)
          .Method("Invoke_twinkle_cursor", &QV_Widget_Label_TypeWriter::Invoke_twinkle_cursor);
  return t;
}

QV_Widget_Label* QV_Widget_Label_TypeWriter::Label() {
  QV_Widget_Label* lb = label.Get();
  if (!lb) QV_Log::Error("QV_Widget_Label_TypeWriter : label == null : " + ObjName(this));
  return lb;
}

void QV_Widget_Label_TypeWriter::Play(const std::string& text) {
  // Without this, the repeating calls of an earlier Play would go on writing the label beside the
  // new ones.
  CancelInvoke();
  if (!text.empty()) text_full = text;
  QV_Widget_Label* lb = Label();
  if (!lb) return;
  if (text_full.empty() || !Positive(typing_timing)) {
    lb->text = text_full + mark;
    StartTwinkle();
    return;
  }
  lb->text = mark;
  InvokeRepeating("Invoke_Typing", wait_first, typing_timing);
}

void QV_Widget_Label_TypeWriter::Invoke_Typing() {
  QV_Widget_Label* lb = Label();
  if (!lb) {
    CancelInvoke();
    return;
  }
  // The place in the text is not stored but read back from the label, mark included, so nothing
  // else may write the label while typing runs.
  const size_t n = CodePoints(lb->text);
  if (n < CodePoints(text_full)) {
    lb->text = FirstChars(text_full, n + 1) + mark;
    return;
  }
  CancelInvoke("Invoke_Typing");
  StartTwinkle();
}

void QV_Widget_Label_TypeWriter::StartTwinkle() {
  // The first blink is drawn at once; the repeat follows one interval later.
  Invoke_twinkle_cursor();
  if (Positive(twinkle_cursor)) InvokeRepeating("Invoke_twinkle_cursor", twinkle_cursor, twinkle_cursor);
}

void QV_Widget_Label_TypeWriter::Invoke_twinkle_cursor() {
  QV_Widget_Label* lb = Label();
  if (!lb) {
    CancelInvoke();
    return;
  }
  // Comparing with 0 also holds for the negative counts after the wrap, where an odd one gives -1.
  lb->text = typing_c % 2 == 0 ? text_full + mark : text_full;
  typing_c = static_cast<int>(static_cast<unsigned>(typing_c) + 1u);  // wraps, never overflows
}

// Enabling the component again does not resume the typing; that takes a new Play.
void QV_Widget_Label_TypeWriter::OnDisable() { CancelInvoke(); }
