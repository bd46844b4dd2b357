/*
 * Fills a grid with slot items and supplies the comparisons that order them. FillGrid reuses or
 * clones slots, sets each one up with its record, installs the comparison and repositions the
 * grid. The comparisons find the slot under each transform, show or hide it by the static filters,
 * and then order the pair by the static sort type and direction. Those settings are shared by all
 * lists, so a change affects whichever grid sorts next. Derived slots supply the compared records
 * through the GetSort_ methods.
 */
#include "ui/QV_Widget_BaseUISlot.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/QV_GameObject.h"
#include "engine/QV_Log.h"
#include "engine/QV_Scene.h"
#include "engine/QV_Transform.h"
#include "toolkit/QV_Engine.h"
#include "toolkit/QV_Widget.h"

namespace {

using E = _SF_ORB_PROP_TYPE;

// The element's name in lower case, the text the element orders compare.
std::string LowerName(E e) {
  // The cast to unsigned char in the loop below is needed because std::tolower is undefined for
  // negative char values other than EOF.
  std::string s(SF_EnumName(e));
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reduces a value to -1, 0 or 1, since std::string::compare promises just the sign of its result.
int Sign(int v) { return (v > 0) - (v < 0); }

// t2's text against t1's: reverse text order.
int TextReverse(const std::string& s1, const std::string& s2) { return Sign(s2.compare(s1)); }

}  // namespace

void QV_Widget_BaseUISlot::OnInit_UISlot(const UISlot_Record&, int32_t index, QV_GameObject* recv,
                                         const std::string& func, const QV_CallArg&) {
  if (QV_Widget_EventTrigger* trigger = qv_eventTrigger.Get())
    trigger->AddFunc(recv, func, QV_Widget_EventTrigger::_BTActType::Click, false, index);
}

void QV_Widget_BaseUISlot::FillGrid(QV_Widget_Grid* grid, const std::vector<UISlot_Record>& records,
                                    QV_GameObject* recv, const std::string& func, QV_Widget_ScrollView* scrv,
                                    const UISlot_ItemFunc& func_item, const QV_CallArg& arg,
                                    QV_Widget_Grid::Comparison sort) {
  if (!grid) {
    QV_Log::Error("QV_Widget_BaseUISlot : ListGrid_UISlot : no grid");
    return;
  }
  QV_GameObject* go_grid = grid->GetGameObject();
  // Inactive slots are collected too, so those hidden by an earlier fill or by a filter are reused
  // and not cloned again.
  std::vector<QV_Widget_BaseUISlot*> slots = go_grid->GetComponentsInChildren<QV_Widget_BaseUISlot>(true);
  if (slots.size() < records.size()) {
    if (slots.empty()) {
      QV_Log::Error("QV_Widget_BaseUISlot : ListGrid_UISlot : no slot to clone under " + go_grid->name);
    } else {
      QV_GameObject* first = slots.front()->GetGameObject();
      const QV_Vec3 scale = first->GetTransform()->LocalScale();
      // With 2 slots and 5 records this makes three copies, for indexes 2 to 4.
      for (size_t i = slots.size(); i < records.size(); ++i) {
        QV_GameObject* copy = go_grid->GetScene()->Instantiate(first, grid->GetTransform());
        if (!copy) break;
        QV_Engine::SetEqTrans(copy->GetTransform(), nullptr, grid->GetTransform());
        // The first slot's scale is put back after SetEqTrans, so that copies match it whatever
        // that call leaves behind.
        copy->GetTransform()->SetLocalScale(scale);
      }
      // Collected again so that the copies are set up by the loop below. If cloning stopped early,
      // the records beyond the last slot are not shown.
      slots = go_grid->GetComponentsInChildren<QV_Widget_BaseUISlot>(true);
    }
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    QV_GameObject* go = slots[i]->GetGameObject();
    if (i >= records.size()) {
      go->SetActive(false);
      continue;
    }
    // Activation comes before the filters: a slot hidden by a former filter is shown again here,
    // and the comparison may hide it once more during sorting.
    go->SetActive(true);
    slots[i]->OnInit_UISlot(records[i], static_cast<int32_t>(i), recv, func, arg);
    if (func_item) func_item(records[i], go, static_cast<int32_t>(i));
    QV_Widget::AddComp_DragScrollView(go, scrv);
  }
  // The comparison has to be installed before Reposition, which would otherwise lay the slots out
  // by the grid's previous order.
  if (sort) {
    grid->sorting = QV_Widget_Grid::Sorting::Custom;
    grid->onCustomSort = std::move(sort);
  }
  grid->Reposition();
}

int QV_Widget_BaseUISlot::SortingReverse::CompareTo(int32_t other) const {
  // The difference in 64 bits, held to the int range: its sign is always right.
  const int64_t d = static_cast<int64_t>(target) - other;
  // For a target of 2147483647 and an other of -1 the difference is 2147483648, which is held to
  // 2147483647; plain int subtraction would overflow.
  return static_cast<int>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

int QV_Widget_BaseUISlot::Ascending(int32_t v1, int32_t v2) {
  sorting = SortingReverse{v1};
  return sorting.CompareTo(v2);
}

// For v1 = 3 and v2 = 5, direction 0 returns 1, so the 5 goes first; direction 2 returns 3 - 5 =
// -2, so the 3 goes first.
int QV_Widget_BaseUISlot::NumberOrder(int32_t v1, int32_t v2, int32_t direction) {
  if (direction == 0 || direction == 1) return (v2 > v1) - (v2 < v1);
  return Ascending(v1, v2);
}

int QV_Widget_BaseUISlot::TextNumberOrder(int32_t v1, int32_t v2, int32_t direction) {
  if (direction == 0 || direction == 1) return TextReverse(std::to_string(v1), std::to_string(v2));
  return Ascending(v1, v2);
}

namespace {

// The search includes inactive slots because a comparison may itself have hidden this one earlier
// in the same sort.
QV_Widget_BaseUISlot* FindSlot(QV_Transform* t) {
  return t ? t->GetGameObject()->GetComponentInChildren<QV_Widget_BaseUISlot>(true) : nullptr;
}

void Show(QV_Widget_BaseUISlot* s, bool shown) { s->GetGameObject()->SetActive(shown); }

void LogMissing(std::string_view op, std::string_view what) {
  QV_Log::Error("QV_Widget_BaseUISlot : " + std::string(op) + " : " + std::string(what));
}

bool ElementShown(E e, E filter) { return filter == E::MAX || e == filter; }

}  // namespace

// On success v1 and v2 are non-null pointers owned by the slots' side; on false the callers return
// 0 without reading them.
bool QV_Widget_BaseUISlot::OrbViews(const char* op, QV_Transform* t1, QV_Transform* t2,
                                    const std::function<bool(const Item_have_orb_tbl&)>& shown,
                                    const Item_have_orb_tbl*& v1, const Item_have_orb_tbl*& v2) {
  QV_Widget_BaseUISlot* s[2] = {FindSlot(t1), FindSlot(t2)};
  if (!s[0] || !s[1]) {
    LogMissing(op, "no slot");
    return false;
  }
  // Each slot is filtered on its own before the views are checked, so visibility is updated even
  // when the pair then compares as equal for lack of a view orb.
  for (QV_Widget_BaseUISlot* slot : s) {
    if (const Item_have_orb_tbl* o = slot->GetSort_OrbInf())
      Show(slot, shown(*o));
    else
      LogMissing(op, "slot without an orb");
  }
  v1 = s[0]->GetSort_OrbViewInf();
  v2 = s[1]->GetSort_OrbViewInf();
  if (!v1 || !v2) {
    LogMissing(op, "view without an orb");
    return false;
  }
  return true;
}

int QV_Widget_BaseUISlot::GetOrbSortWithElement(QV_Transform* t1, QV_Transform* t2) {
  const Item_have_orb_tbl *v1 = nullptr, *v2 = nullptr;
  if (!OrbViews("GetOrbSortWithElement", t1, t2,
                [](const Item_have_orb_tbl& o) { return ElementShown(o.element, orbElement); }, v1, v2))
    return 0;
  return TextReverse(LowerName(v1->element), LowerName(v2->element));
}

// The element and grade filters must both pass for a slot to show. With orbGrade 5, a grade 4 orb
// is hidden whatever its element; with 7 the grade is not looked at.
int QV_Widget_BaseUISlot::GetOrbSortWithGrade(QV_Transform* t1, QV_Transform* t2) {
  const Item_have_orb_tbl *v1 = nullptr, *v2 = nullptr;
  if (!OrbViews("GetOrbSortWithGrade", t1, t2,
                [](const Item_have_orb_tbl& o) {
                  return ElementShown(o.element, orbElement) && (orbGrade == 7 || o.grade == orbGrade);
                },
                v1, v2))
    return 0;
  switch (orbSortType) {
    case OrbSortType::Level: return NumberOrder(v1->level, v2->level, orbLevel);
    case OrbSortType::Potential: return NumberOrder(v1->potential, v2->potential, orbPotential);
    // Sort types other than Level and Potential order by grade with a fixed direction of 0, so the
    // higher grade goes first and no direction setting applies.
    default: return NumberOrder(v1->grade, v2->grade, 0);
  }
}

int QV_Widget_BaseUISlot::GetMarbixSortWithElement(QV_Transform* t1, QV_Transform* t2) {
  static constexpr std::string_view op = "GetMarbixSortWithElement";
  QV_Widget_BaseUISlot* s[2] = {FindSlot(t1), FindSlot(t2)};
  if (!s[0] || !s[1]) {
    LogMissing(op, "no slot");
    return 0;
  }
  // Both dragons are fetched up front so that a slot with one is still filtered when the other
  // slot has none.
  const Item_have_dragon_tbl* d[2] = {s[0]->GetSort_DragonInf(), s[1]->GetSort_DragonInf()};
  for (int i = 0; i < 2; ++i)
    if (d[i]) Show(s[i], ElementShown(d[i]->element, marbixElement));
  if (!d[0] || !d[1]) {
    LogMissing(op, "slot without a dragon");
    return 0;
  }
  // None and Element both reach the default branch, which orders by element name in reverse text
  // order.
  switch (marbixSortType) {
    case MarbixSortType::Level: return TextNumberOrder(d[0]->level, d[1]->level, marbixLevel);
    case MarbixSortType::Rarity: return TextNumberOrder(d[0]->rarity, d[1]->rarity, marbixRarity);
    case MarbixSortType::Growth: return TextNumberOrder(d[0]->growth, d[1]->growth, marbixGrowth);
    default: return TextReverse(LowerName(d[0]->element), LowerName(d[1]->element));
  }
}
