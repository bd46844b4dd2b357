#include "script/QV_TagBaseObj_Mono.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Transform.h"

// ---- adapter: every call goes on to the component

QV_TagArgVal QV_TagBaseObj_mono_call::OnFunc(int32_t evt_int, const std::string& evt_str, QV_TagArgs* args) {
  return mono ? mono->OnFunc(evt_int, evt_str, args) : QV_TagArgVal{};
}
bool QV_TagBaseObj_mono_call::OnTryAdd_Tag(QV_TagSet& hs) { return mono ? mono->OnTryAdd(hs) : true; }
void QV_TagBaseObj_mono_call::OnPreAdd(QV_Object* arg) {
  if (mono) mono->OnPreAdd(arg);
}
void QV_TagBaseObj_mono_call::OnAdd() {
  if (mono) mono->OnAdd();
}
void QV_TagBaseObj_mono_call::OnRemove() {
  if (mono) mono->OnRemove();
}
std::string QV_TagBaseObj_mono_call::GetName() { return mono ? mono->GetName() : std::string(); }
void QV_TagBaseObj_mono_call::ClearAll() {
  if (mono) mono->ClearAll();
}

// ---- component

QV_TagBaseObj_Mono::QV_TagBaseObj_Mono() { tag_obj.mono = this; }

QV_TagBaseObj_Mono::QV_TagBaseObj_Mono(const QV_TagBaseObj_Mono& o) : QV_Component(o) {
  tag_obj.reg_tag = o.tag_obj.reg_tag;
  tag_obj.mono = this;
}

QV_TagBaseObj_Mono::~QV_TagBaseObj_Mono() {
  // Still filed only when destroyed without having woken: unfile quietly, the overrides are
  // gone by now.
  if (!par_mng) return;
  for (auto& [name, hs] : par_mng->dic_name_hs_obj) hs.Remove(&tag_obj);
  for (auto& [tag, hs] : par_mng->dic_tag_hs_obj) hs.Remove(&tag_obj);
  Detach();
}

void QV_TagBaseObj_Mono::Awake() {
  tag_obj.mono = this;
  OnAwake_TagObj();
}

void QV_TagBaseObj_Mono::OnDestroy() {
  if (par_mng) Remove();
}

std::string QV_TagBaseObj_Mono::GetName() {
  const char* raw = typeid(*this).name();
  int status = 0;
  char* d = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : raw;
  std::free(d);
  // The bare class name, without its namespaces.
  const size_t cut = out.rfind("::");
  return cut == std::string::npos ? out : out.substr(cut + 2);
}

void QV_TagBaseObj_Mono::Attach(QV_TagBaseMng* mng) {
  par_mng = mng;
  mng->monos_.push_back(this);
}

void QV_TagBaseObj_Mono::Detach() {
  if (!par_mng) return;
  auto& v = par_mng->monos_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  par_mng = nullptr;
}

bool QV_TagBaseObj_Mono::Add(QV_TagBaseMng* mng, QV_Object* arg) {
  if (!mng) {
    QV_Log::Error("QV_TagBaseObj_Mono.Add : no manager : " + GetName());
    return false;
  }
  if (par_mng && par_mng != mng) Remove();
  if (par_mng == mng) {
    QV_TagSet* filed = mng->Find_Name(tag_obj.GetName());
    if (filed && filed->Contains(&tag_obj)) return false;  // added already: no hook runs again
  }
  // Set before filing: OnPreAdd and OnAdd look for their owner through the manager.
  const bool was_here = par_mng == mng;
  if (!was_here) Attach(mng);
  go_self_ref = mng->go_self;
  const bool tagged = mng->Add(&tag_obj, arg);
  QV_TagSet* hs = mng->Find_Name(tag_obj.GetName());
  if (!hs || !hs->Contains(&tag_obj)) {  // refused by name, nothing filed
    if (!was_here) {
      Detach();
      go_self_ref = nullptr;
    }
    return false;
  }
  QV_GameObject* owner = mng->go_self.Get();
  QV_GameObject* self = GetGameObject();
  if (owner && self && owner != self && self->GetTransform()->Parent() != owner->GetTransform())
    self->GetTransform()->SetParent(owner->GetTransform(), false);
  OnAddSceneObj();
  return tagged;
}

void QV_TagBaseObj_Mono::Remove() {
  // The manager stays set while its hooks run: they may look for the owner through it.
  if (par_mng) {
    par_mng->Remove(&tag_obj);
    Detach();
  }
  OnRemove_Mono();
}

void QV_TagBaseObj_Mono::Wait_Remove(float seconds) { StartRoutine(CO_Wait_Remove(seconds), "CO_Wait_Remove"); }

QV_Routine QV_TagBaseObj_Mono::CO_Wait_Remove(float seconds) {
  co_await QV_Wait::Seconds(seconds);
  Remove();
}

QV_TagArgs* QV_TagBaseObj_Mono::AddArgInt(QV_TagArgs* args, const std::string& str, int32_t val) {
  // Wraps like the integer arithmetic everywhere else instead of overflowing.
  const uint32_t sum = static_cast<uint32_t>(GetArgInt(args, str)) + static_cast<uint32_t>(val);
  return SetArg(args, str, static_cast<int32_t>(sum));
}

QV_TagArgs* QV_TagBaseObj_Mono::AddArgFloat(QV_TagArgs* args, const std::string& str, float val) {
  return SetArg(args, str, GetArgFloat(args, str) + val);
}
