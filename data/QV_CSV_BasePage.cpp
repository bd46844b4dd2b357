/*
 * Turns CSV text into row objects and gives access to them by position and by key. A load stores
 * the sheet settings, opens the text in QV_CSV_Read and calls Read, which makes one row per line
 * and lets it take its cells through a cursor. lt_obj owns the rows, while the two key maps hold
 * plain pointers to them. The reader is used without a handle, so one page is read to its end and
 * closed before the next is opened.
 */
#include "data/QV_CSV_BasePage.h"

#include "data/QV_CSV_Read.h"
#include "engine/QV_Log.h"

void QV_CSV_BaseObj::OnRead(QV_CSV_BasePage* _par, const std::vector<std::string>& _strs) {
  // par comes first because Next names its sheet in the error line. The key takes the first cell,
  // which leaves the cursor on the second for whatever reads on.
  par = _par;
  strs = _strs;
  cur_strs_idx = 0;
  if (par && par->id_int_str) ID_str = Next();
  else ID_int = QV_CSV_Common::TryParseInt(Next());
}

std::string QV_CSV_BaseObj::Next() {
  // A row that is too short logs one line for each missing cell and yields empty text, and the
  // cursor stays at the end.
  if (!Check_Next()) {
    QV_Log::Error("Error!!! CSV " + (par ? par->sheet_name : std::string()) + " : " +
                  std::to_string(par ? par->sheet_cur_line : 0));
    return {};
  }
  return strs[static_cast<size_t>(cur_strs_idx++)];
}

int32_t QV_CSV_BaseObj::Next_Int() { return QV_CSV_Common::TryParseInt(Next()); }
float QV_CSV_BaseObj::Next_Float() { return QV_CSV_Common::TryParseFloat(Next()); }
QV_SFWU_Float_ByInt QV_CSV_BaseObj::Next_Float_SF() { return QV_CSV_Common::TryParseFloat_SF(Next()); }

bool QV_CSV_BaseObj::Check_Next() const {
  return cur_strs_idx >= 0 && static_cast<size_t>(cur_strs_idx) < strs.size();
}

std::vector<std::string> QV_CSV_BaseObj::ArrData(bool inc_id) const {
  // The empty check also protects the begin() + 1 below, which needs at least one cell.
  if (inc_id || strs.empty()) return strs;
  return std::vector<std::string>(strs.begin() + 1, strs.end());
}

std::vector<int32_t> QV_CSV_BaseObj::ArrData_Int(bool inc_id) const {
  return QV_CSV_Common::TryParseInt_List(ArrData(inc_id));
}

std::vector<float> QV_CSV_BaseObj::ArrData_Float(bool inc_id) const {
  std::vector<float> out;
  for (const auto& s : ArrData(inc_id)) out.push_back(QV_CSV_Common::TryParseFloat(s));
  return out;
}

int32_t QV_CSV_BaseObj::GetValCount(int32_t idx, bool inc_id) const {
  (void)idx;
  const auto n = static_cast<int32_t>(strs.size());
  if (inc_id) return n;
  return n > 0 ? n - 1 : 0;
}

std::string QV_CSV_BaseObj::GetVal(int32_t idx, bool inc_id) const {
  // Without inc_id the count starts after the key: in the row 7,a,b index 0 is "a", with inc_id it
  // is "7". The 64-bit sum keeps the largest idx from overflowing.
  const int64_t i = static_cast<int64_t>(idx) + (inc_id ? 0 : 1);
  if (idx < 0 || i >= static_cast<int64_t>(strs.size())) return {};
  return strs[static_cast<size_t>(i)];
}

int32_t QV_CSV_BaseObj::GetValInt(int32_t idx, bool inc_id) const {
  return QV_CSV_Common::TryParseInt(GetVal(idx, inc_id));
}

float QV_CSV_BaseObj::GetValFloat(int32_t idx, bool inc_id) const {
  return QV_CSV_Common::TryParseFloat(GetVal(idx, inc_id));
}

std::unique_ptr<QV_CSV_BaseObj> QV_CSV_BasePage::OnAlloc_Obj() { return std::make_unique<QV_CSV_BaseObj>(); }

void QV_CSV_BasePage::Read() {
  for (int32_t i = 0;; ++i) {
    // Kept on the page so that Next can report the row, counted from 0, in which a cell was
    // missing.
    sheet_cur_line = i;
    std::vector<std::string> cells = QV_CSV_Read::Read_Line(fix_array_count);
    // A line without cells ends the table.
    if (cells.empty()) break;
    std::unique_ptr<QV_CSV_BaseObj> row = OnAlloc_Obj();
    // The key is known only after OnRead, so the row is filed afterwards. Moving it into lt_obj
    // leaves the object at the same address, so the map's pointer stays good.
    row->OnRead(this, cells);
    if (id_int_str) dic_str.Set(row->ID_str, row.get());
    else dic_int.Set(row->ID_int, row.get());
    lt_obj.push_back(std::move(row));
  }
  QV_CSV_Read::CloseCSV();
}

void QV_CSV_BasePage::Clear() {
  // The maps go first, so no entry is left pointing at a freed row. The sheet settings stay.
  dic_int.Clear();
  dic_str.Clear();
  lt_obj.clear();
  sheet_cur_line = 0;
}

bool QV_CSV_BasePage::LoadCSV_Res(const std::string& _sheet_path, bool _id_int_str, int32_t _fix_array_count) {
  sheet_name = _sheet_path;
  id_int_str = _id_int_str;
  fix_array_count = _fix_array_count;
  if (QV_CSV_Read::OpenCSV(_sheet_path) < 0) return false;
  Read();
  return true;
}

bool QV_CSV_BasePage::LoadCSV_Text(std::string str_data, const std::string& _sheet_path, bool _id_int_str,
                                   int32_t _fix_array_count) {
  // Read depends on these settings for the key kind and the cell count, so they are set before it.
  // They stay changed even when the text does not open.
  sheet_name = _sheet_path;
  id_int_str = _id_int_str;
  fix_array_count = _fix_array_count;
  if (!QV_CSV_Read::OpenCSV_Text(std::move(str_data))) return false;
  Read();
  return true;
}

std::vector<std::string> QV_CSV_BasePage::ReadLine() { return QV_CSV_Read::Read_Line(fix_array_count); }

// idx is the position in load order, not the ID: if the first row has ID 101, it is found at 0.
QV_CSV_BaseObj* QV_CSV_BasePage::GetReadObj(int32_t idx) const {
  if (idx < 0 || static_cast<size_t>(idx) >= lt_obj.size()) {
    QV_Log::Error("GetReadObj : no row " + std::to_string(idx) + " : " + sheet_name);
    return nullptr;
  }
  return lt_obj[static_cast<size_t>(idx)].get();
}

// A bad row logs an error through GetReadObj, a bad column does not; both give empty text.
std::string QV_CSV_BasePage::GetRowCol(int32_t row, int32_t col, bool inc_id) const {
  const QV_CSV_BaseObj* o = GetReadObj(row);
  return o ? o->GetVal(col, inc_id) : std::string();
}

int32_t QV_CSV_BasePage::GetRowColInt(int32_t row, int32_t col, bool inc_id) const {
  return QV_CSV_Common::TryParseInt(GetRowCol(row, col, inc_id));
}

float QV_CSV_BasePage::GetRowColFloat(int32_t row, int32_t col, bool inc_id) const {
  return QV_CSV_Common::TryParseFloat(GetRowCol(row, col, inc_id));
}

std::vector<std::string> QV_CSV_BasePage::GetRowCol_Array(int32_t row, bool inc_id) const {
  const QV_CSV_BaseObj* o = GetReadObj(row);
  return o ? o->ArrData(inc_id) : std::vector<std::string>();
}

std::vector<int32_t> QV_CSV_BasePage::GetRowCol_ArrayInt(int32_t row, bool inc_id) const {
  const QV_CSV_BaseObj* o = GetReadObj(row);
  return o ? o->ArrData_Int(inc_id) : std::vector<int32_t>();
}

std::vector<float> QV_CSV_BasePage::GetRowCol_ArrayFloat(int32_t row, bool inc_id) const {
  const QV_CSV_BaseObj* o = GetReadObj(row);
  return o ? o->ArrData_Float(inc_id) : std::vector<float>();
}

QV_CSV_BaseObj* QV_CSV_BasePage::Find_Int(int32_t ID, bool noDebug) const {
  // Find gives a pointer to the stored row pointer, hence the extra dereference.
  if (QV_CSV_BaseObj* const* o = dic_int.Find(ID)) return *o;
  if (!noDebug) QV_Log::Error("주의!!!! 못찾음 : " + sheet_name + " : " + std::to_string(ID));
  return nullptr;
}

QV_CSV_BaseObj* QV_CSV_BasePage::Find_Str(const std::string& ID, bool noDebug) const {
  // An empty key is refused before the map is asked, so a row filed under one cannot be reached
  // this way.
  if (ID.empty()) {
    if (!noDebug) QV_Log::Error("주의!!!! string.IsNullOrEmpty(ID) : " + sheet_name + " : ");
    return nullptr;
  }
  if (QV_CSV_BaseObj* const* o = dic_str.Find(ID)) return *o;
  if (!noDebug) QV_Log::Error("주의!!!! 못찾음 : " + sheet_name + " : " + ID);
  return nullptr;
}

// A negative start counts as 0, and one at or past the end gives an empty list: of four cells,
// start 1 returns three and start 4 none.
std::vector<std::string> QV_CSV_BasePage::Array_Read(const std::vector<std::string>& arr, int32_t start_idx) {
  const size_t start = start_idx < 0 ? 0 : static_cast<size_t>(start_idx);
  if (start >= arr.size()) return {};
  return std::vector<std::string>(arr.begin() + static_cast<std::ptrdiff_t>(start), arr.end());
}

std::vector<int32_t> QV_CSV_BasePage::Array_Read_Int(const std::vector<std::string>& arr, int32_t start_idx) {
  return QV_CSV_Common::TryParseInt_List(Array_Read(arr, start_idx));
}

std::vector<float> QV_CSV_BasePage::Array_Read_Float(const std::vector<std::string>& arr, int32_t start_idx) {
  std::vector<float> out;
  for (const auto& s : Array_Read(arr, start_idx)) out.push_back(QV_CSV_Common::TryParseFloat(s));
  return out;
}
