#pragma once
// Base of the slot items of the orb and dragon lists: the slot's click receiver list, the
// app-wide filter and order settings of both lists, and the comparisons the list grid sorts its
// slots by. Each comparison also shows or hides the two slots it compares by the filters.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/SF_CSV_Enums.h"
#include "data/Web_Inventory.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
#include "engine/QV_WidgetLists.h"
#include "ui/QV_Widget_EventTrigger.h"

enum class OrbSortType : int32_t { None = 0, Grade, Level, Element, Potential };
enum class MarbixSortType : int32_t { None = 0, Level, Element, Growth, Rarity };

// The record a list slot shows: an owned orb, an owned dragon, or something else (none).
using UISlot_Record =
    std::variant<std::monostate, std::shared_ptr<Item_have_orb_tbl>, std::shared_ptr<Item_have_dragon_tbl>>;

class QV_Widget_BaseUISlot : public QV_Component {
 public:
  // Direction fields: 0 or 1 put high values first, any other value low values first.
  static inline OrbSortType orbSortType = OrbSortType::None;
  static inline MarbixSortType marbixSortType = MarbixSortType::None;
  static inline _SF_ORB_PROP_TYPE orbElement = _SF_ORB_PROP_TYPE::MAX;  // MAX: every element
  static inline int32_t orbGrade = 0;                                    // 7: every grade
  static inline _SF_ORB_PROP_TYPE marbixElement = _SF_ORB_PROP_TYPE::MAX;
  static inline int32_t marbixGrowth = 0;
  static inline int32_t orbLevel = 0;
  static inline int32_t orbPotential = 0;
  static inline int32_t marbixLevel = 0;
  static inline int32_t marbixRarity = 0;

  QV_Handle<QV_Widget_EventTrigger> qv_eventTrigger;

  // Run for each filled slot with its record, its object and its index.
  using UISlot_ItemFunc = std::function<void(const UISlot_Record&, QV_GameObject*, int32_t)>;

  // Fills the grid's slots with the records: missing slots are cloned from the first one, slot i
  // is shown and set up with record i (OnInit_UISlot(record, i, recv, func, arg), then func_item),
  // and drags on it scroll scrv; the slots left over are hidden. The grid then sorts by the
  // orb comparisons (element order when orbSortType is Element, else grade) for orbs and the
  // dragon comparison for dragons, which also apply the filters, and is repositioned at once.
  template <class R>
  static void ListGrid_UISlot(QV_Widget_Grid* grid, const std::vector<std::shared_ptr<R>>& list, QV_GameObject* recv,
                              const std::string& func, QV_Widget_ScrollView* scrv,
                              const UISlot_ItemFunc& func_item = {}, const QV_CallArg& arg = {}) {
    std::vector<UISlot_Record> records(list.begin(), list.end());
    QV_Widget_Grid::Comparison sort;
    if constexpr (std::is_same_v<R, Item_have_orb_tbl>)
      sort = orbSortType == OrbSortType::Element ? &GetOrbSortWithElement : &GetOrbSortWithGrade;
    else if constexpr (std::is_same_v<R, Item_have_dragon_tbl>)
      sort = &GetMarbixSortWithElement;
    FillGrid(grid, records, recv, func, scrv, func_item, arg, std::move(sort));
  }

  // The list fill's set-up of slot `index`: the slot's trigger gets a click call of (recv, func)
  // with the index as argument. Slots extend it with their record.
  virtual void OnInit_UISlot(const UISlot_Record& record, int32_t index, QV_GameObject* recv,
                             const std::string& func, const QV_CallArg& arg);

  // Grid comparisons of two slot transforms (negative: t1 first); each uses the slot on or under
  // its transform. A transform without a slot, or a slot without the record the comparison
  // needs, is logged, left as it is and compares equal.
  static int GetOrbSortWithElement(QV_Transform* t1, QV_Transform* t2);
  static int GetOrbSortWithGrade(QV_Transform* t1, QV_Transform* t2);
  static int GetMarbixSortWithElement(QV_Transform* t1, QV_Transform* t2);

 protected:
  // What the comparisons read. The orb filter reads the slot's own orb, the orb order the orb its
  // information view shows; the dragon comparison reads the slot's dragon. None by default.
  virtual const Item_have_orb_tbl* GetSort_OrbInf() const { return nullptr; }
  virtual const Item_have_orb_tbl* GetSort_OrbViewInf() const { return nullptr; }
  virtual const Item_have_dragon_tbl* GetSort_DragonInf() const { return nullptr; }

 private:
  // Ascending order of one value: target - other.
  struct SortingReverse {
    int32_t target;
    int CompareTo(int32_t other) const;
  };
  static inline SortingReverse sorting;  // the last ascending comparison

  static int Ascending(int32_t v1, int32_t v2);
  // The orb comparisons' common part: shows or hides both slots by `shown` of their own orbs,
  // then the orbs their views show. False, with an error line naming `op`, when a slot or a
  // view's orb is missing.
  static bool OrbViews(const char* op, QV_Transform* t1, QV_Transform* t2,
                       const std::function<bool(const Item_have_orb_tbl&)>& shown, const Item_have_orb_tbl*& v1,
                       const Item_have_orb_tbl*& v2);
  static int NumberOrder(int32_t v1, int32_t v2, int32_t direction);
  static int TextNumberOrder(int32_t v1, int32_t v2, int32_t direction);
  // The list fill; without a comparison the grid keeps its own order.
  static void FillGrid(QV_Widget_Grid* grid, const std::vector<UISlot_Record>& records, QV_GameObject* recv,
                       const std::string& func, QV_Widget_ScrollView* scrv, const UISlot_ItemFunc& func_item,
                       const QV_CallArg& arg, QV_Widget_Grid::Comparison sort);
};
