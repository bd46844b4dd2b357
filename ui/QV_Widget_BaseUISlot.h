#pragma once
// Base of the slot items of the orb and dragon lists: the slot's click receiver list, the
// app-wide filter and order settings of both lists, and the comparisons the list grid sorts its
// slots by. Each comparison also shows or hides the two slots it compares by the filters.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "data/SF_CSV_Enums.h"
#include "data/Web_Inventory.h"
#include "engine/QV_Component.h"
#include "engine/QV_Handle.h"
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
  static int NumberOrder(int32_t v1, int32_t v2, int32_t direction);
  static int TextNumberOrder(int32_t v1, int32_t v2, int32_t direction);
};
