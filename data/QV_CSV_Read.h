#pragma once
// The CSV text format: the one open CSV source of the process and its record reader, and the
// cell parsers. The line writer, which writes into the client's data folder, is
// data/client/QV_CSV_Write.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syncframe/QV_SFWU_FloatBase.h"

// The current CSV source. There is one in the whole process; opening another replaces it.
// Main thread only: pages load strictly one after another.
class QV_CSV_Read {
 public:
  // A text being read line by line.
  struct Source {
    std::string text;
    size_t pos = 0;
    // The next physical line (ended by "\r\n", "\n" or "\r"); false at the end of the text.
    bool ReadLine(std::string& line);
  };
  static std::unique_ptr<Source> sr_csv;

  // Opens the app-package text resource; the cell count of its first physical line, or -1
  // (logged) when the resource is missing, or -1 (silently) when it has no line at all.
  static int32_t OpenCSV(const std::string& res_file_name);
  static bool OpenCSV_Text(std::string str_Data);
  // The whole text of the resource; "" (logged) when it is missing.
  static std::string OpenCSV_ReadText(const std::string& res_file_name);
  // The text of a file of the tick engine, read through the engine global's file loader; ""
  // (logged) when no global has set one up.
  static std::string ReadText_SyncFrameFile(const std::string& file_name);
  // The next data record's cells: quoted cells may run over several lines, comment records are
  // skipped, trailing empty cells dropped, short rows padded to fix_array_count (when >= 0).
  // An empty list means the end of the source.
  static std::vector<std::string> Read_Line(int32_t fix_array_count = -1, bool debug_log = false);
  // Splits one record into cells; true when its quotes were balanced.
  static bool ReadStringLine_CSV(std::string_view str_line, std::vector<std::string>& list_str);
  static void CloseCSV();

  // Trimmed, without blanks, commas, double quotes and "%" (and "." when end_point_remove).
  static std::string RemoveString_ForNum(std::string_view str, bool end_point_remove);
  static int32_t CheckStringInChar(std::string_view str, char c);
  // Assign the parsed cell only when it is not empty, so an empty cell keeps the default.
  static void Exist_SetInt(int32_t& ref_int, std::string_view str_csv);
  static void Exist_SetFloat(float& ref_float, std::string_view str_csv);
  static void Exist_SetStr(std::string& ref_str, std::string_view str_csv);
};

// Typed readings of a cell.
class QV_CSV_Common {
 public:
  // 0 for an empty text or one that is not a decimal int32 (sign and surrounding blanks allowed).
  static int32_t TryParseInt(std::string_view str);
  // The decimal float, 0 when it does not parse.
  static float TryParseFloat(std::string_view str);
  // The fixed-point number of the text; 0 when it does not parse.
  static QV_SFWU_Float_ByInt TryParseFloat_SF(std::string_view str);
  static bool Check_TryParseInt(std::string_view str);
  // The strict forms: false, and out unchanged, when the text is not such a number.
  static bool TryParseInt(std::string_view str, int32_t& out);
  static bool TryParseFloat(std::string_view str, float& out);
  static bool TryParseDouble(std::string_view str, double& out);
  static std::vector<int32_t> TryParseInt_List(const std::vector<std::string>& strs);
  // "(" and ")" removed, then split at every comma; an empty text gives an empty list.
  static std::vector<std::string> Read_1Dim_String(std::string_view str);
  // "[" and "]" removed, then split at every comma; an empty text gives an empty list.
  static std::vector<std::string> Read_1Dim_String_1(std::string_view str);
  static std::vector<int32_t> Read_1Dim_String_1_INT(std::string_view str);
  static std::vector<float> Read_1Dim_String_1_Float(std::string_view str);
};
