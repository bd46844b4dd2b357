#pragma once
// A CSV table keyed by its rows' first cell, and its row. Columns map to fields by position:
// a row reads its cells in order; no reader looks at column titles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syncframe/QV_OrderedMap.h"
#include "syncframe/QV_SFWU_FloatBase.h"

class QV_CSV_BasePage;

class QV_CSV_BaseObj {
 public:
  int32_t ID_int = 0;
  std::string ID_str;
  QV_CSV_BasePage* par = nullptr;
  std::vector<std::string> strs;
  int32_t cur_strs_idx = 0;

  virtual ~QV_CSV_BaseObj() = default;
  QV_CSV_BaseObj() = default;
  QV_CSV_BaseObj(const QV_CSV_BaseObj&) = default;
  QV_CSV_BaseObj& operator=(const QV_CSV_BaseObj&) = default;

  // Stores the page and the cells, then reads the key cell. A derived row calls this first and
  // then reads its columns in file order with the Next family.
  virtual void OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs);

  // The next cell; "" and an error line naming the page and row when none is left.
  std::string Next();
  int32_t Next_Int();
  float Next_Float();
  QV_SFWU_Float_ByInt Next_Float_SF();
  bool Check_Next() const;

  // All cells, without the key cell unless inc_id.
  std::vector<std::string> ArrData(bool inc_id) const;
  std::vector<int32_t> ArrData_Int(bool inc_id) const;
  std::vector<float> ArrData_Float(bool inc_id) const;
  // The number of cells (one less without the key cell); idx is not used.
  int32_t GetValCount(int32_t idx, bool inc_id) const;
  // Cell idx counted from the key cell (inc_id) or from the cell after it; "" when out of range.
  std::string GetVal(int32_t idx, bool inc_id) const;
  int32_t GetValInt(int32_t idx, bool inc_id) const;
  float GetValFloat(int32_t idx, bool inc_id) const;
};

class QV_CSV_BasePage {
 public:
  // Both maps list their keys in the order each was first entered; a replaced row keeps the
  // place of the one it replaced. The battle walks the enemy page in this order.
  QV_OrderedMap<int32_t, QV_CSV_BaseObj*> dic_int;
  QV_OrderedMap<std::string, QV_CSV_BaseObj*> dic_str;
  // Every row read, in file order; owns the rows (the maps point into it).
  std::vector<std::unique_ptr<QV_CSV_BaseObj>> lt_obj;
  bool id_int_str = false;  // false: keyed by ID_int; true: by ID_str
  std::string sheet_name;
  int32_t sheet_cur_line = 0;
  int32_t fix_array_count = -1;

  QV_CSV_BasePage() = default;
  virtual ~QV_CSV_BasePage() = default;
  QV_CSV_BasePage(const QV_CSV_BasePage&) = delete;
  QV_CSV_BasePage& operator=(const QV_CSV_BasePage&) = delete;

  // An empty row of the page's row type.
  virtual std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj();
  // Reads the whole current source into the page and closes it. A later row with the same key
  // replaces the earlier one in the map; both stay in the list. Nothing is cleared first.
  virtual void Read();
  // Forgets every row (and a configuration page's values). Rows handed out before are freed.
  virtual void Clear();

  bool LoadCSV_Res(const std::string& _sheet_path, bool _id_int_str, int32_t _fix_array_count);
  bool LoadCSV_Text(std::string str_data, const std::string& _sheet_path, bool _id_int_str, int32_t _fix_array_count);

  // The next record with the page's fixed cell count (for pages that override Read).
  std::vector<std::string> ReadLine();

  const std::vector<std::unique_ptr<QV_CSV_BaseObj>>& GetReadObjList() const { return lt_obj; }
  // The row at list index idx; none (with an error line) outside the list.
  QV_CSV_BaseObj* GetReadObj(int32_t idx) const;
  int32_t GetReadObj_Count() const { return static_cast<int32_t>(lt_obj.size()); }

  // Cells of the row at list index row; "" or an empty list when the row is missing.
  std::string GetRowCol(int32_t row, int32_t col, bool inc_id) const;
  int32_t GetRowColInt(int32_t row, int32_t col, bool inc_id) const;
  float GetRowColFloat(int32_t row, int32_t col, bool inc_id) const;
  std::vector<std::string> GetRowCol_Array(int32_t row, bool inc_id) const;
  std::vector<int32_t> GetRowCol_ArrayInt(int32_t row, bool inc_id) const;
  std::vector<float> GetRowCol_ArrayFloat(int32_t row, bool inc_id) const;

  QV_CSV_BaseObj* Find_Int(int32_t ID, bool noDebug = false) const;
  QV_CSV_BaseObj* Find_Str(const std::string& ID, bool noDebug = false) const;

  // The typed row of a page whose rows are T; none when missing or of another type.
  template <class T>
  T* Find_Int_As(int32_t ID, bool noDebug = false) const {
    return dynamic_cast<T*>(Find_Int(ID, noDebug));
  }
  template <class T>
  T* Find_Str_As(const std::string& ID, bool noDebug = false) const {
    return dynamic_cast<T*>(Find_Str(ID, noDebug));
  }

  // The texts from start_idx to the end (empty when start_idx is at or past the end).
  static std::vector<std::string> Array_Read(const std::vector<std::string>& arr, int32_t start_idx);
  static std::vector<int32_t> Array_Read_Int(const std::vector<std::string>& arr, int32_t start_idx);
  static std::vector<float> Array_Read_Float(const std::vector<std::string>& arr, int32_t start_idx);
};
