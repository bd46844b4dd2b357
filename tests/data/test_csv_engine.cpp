// The CSV text format, the cell parsers, keyed pages, the line writer and the header reader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/CSVReader.h"
#include "data/QV_CSV_BasePage.h"
#include "data/QV_CSV_Read.h"
#include "data/client/QV_CSV_Write.h"
#include "data_test_support.h"
#include "engine/QV_Log.h"
#include "engine/QV_Resources.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The reader keeps the open text as static state, so one text is read at a time: open, pull
// records to the end, close. An empty vector marks the end; an empty line cannot be mistaken for
// it, because it comes back as one empty cell.
Rows ReadAll(const std::string& text, int32_t fix = -1) {
  QV_CSV_Read::OpenCSV_Text(text);
  Rows rows;
  for (;;) {
    auto cells = QV_CSV_Read::Read_Line(fix);
    if (cells.empty()) break;
    rows.push_back(cells);
  }
  QV_CSV_Read::CloseCSV();
  return rows;
}

// fix is the smallest cell count a record may come back with, and -1 turns padding off. With 4 the
// record 5 gains three empty cells; with 2 the record 1,2,3 keeps its three.
struct RecordCase {
  const char* name;
  std::string text;
  int32_t fix;
  Rows rows;
};

TEST(CsvRecords, SplitJoinCommentTrimAndPad) {
  // Breaks in a joined cell need not match those in the text: an empty line inside a quote turns
  // two line feeds into three, and a quoted CRLF becomes a single line feed. An open quote also
  // swallows the lines after it, so in the last case b is lost with the record.
  const RecordCase cases[] = {
      {"quoted comma", "a,\"b,c\",d", -1, {{"a", "b,c", "d"}}},
      {"doubled quotes add nothing", "\"x\"\"y\"", -1, {{"xy"}}},
      {"quotes inside a cell", "ab\"c,d\"e,f", -1, {{"abc,de", "f"}}},
      {"quoted cell over two lines", "\"l1\nl2\",z", -1, {{"l1\nl2", "z"}}},
      {"empty line inside a quote is two breaks", "\"l1\n\nl2\"", -1, {{"l1\n\n\nl2"}}},
      {"crlf inside a quote joins with one break", "\"a\r\nb\"", -1, {{"a\nb"}}},
      {"backquote first or second is a comment", "`title,x\na`b\nreal", -1, {{"real"}}},
      {"a lone backquote is data", "`", -1, {{"`"}}},
      {"trailing empty cells dropped", "5,,,", -1, {{"5"}}},
      {"all empty keeps one cell", ",,", -1, {{""}}},
      {"an empty line is a row", "a\n\nb", -1, {{"a"}, {""}, {"b"}}},
      {"short row padded to the fixed count", "5", 4, {{"5", "", "", ""}}},
      {"a long row is never cut", "1,2,3", 2, {{"1", "2", "3"}}},
      {"cr and crlf line ends", "a\rb\r\nc", -1, {{"a"}, {"b"}, {"c"}}},
      {"a quote left open at the end drops the record", "a\n\"open\nb", -1, {{"a"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text, c.fix), c.rows) << c.name;
}

TEST(CsvRecords, SplitterReportsBalance) {
  std::vector<std::string> cells;
  EXPECT_TRUE(QV_CSV_Read::ReadStringLine_CSV("a,\"b\"", cells));
  // False means the text ended inside a quote. The cells are filled all the same, so the return
  // value has to be checked before they are taken as a finished record.
  EXPECT_FALSE(QV_CSV_Read::ReadStringLine_CSV("a,\"b", cells));
  EXPECT_EQ(cells, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(QV_CSV_Read::ReadStringLine_CSV("", cells));
  EXPECT_EQ(cells, (std::vector<std::string>{""}));
}

TEST(CsvCells, NumbersAndLists) {
  // Apart from spaces around it, the whole cell must be one int32 number: 12x gives 0, not 12, and
  // 2147483648, one above the largest int32, gives 0 instead of wrapping.
  struct IntCase {
    const char* text;
    int32_t value;
  } ints[] = {{"", 0}, {"12", 12}, {" -7 ", -7}, {"+3", 3}, {"1.5", 0}, {"abc", 0},
              {"2147483647", 2147483647}, {"2147483648", 0}, {"+-1", 0}, {"12x", 0}};
  for (const auto& c : ints) EXPECT_EQ(QV_CSV_Common::TryParseInt(c.text), c.value) << "'" << c.text << "'";
  EXPECT_TRUE(QV_CSV_Common::Check_TryParseInt(" 42"));
  EXPECT_FALSE(QV_CSV_Common::Check_TryParseInt("4 2"));

  EXPECT_FLOAT_EQ(QV_CSV_Common::TryParseFloat("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(QV_CSV_Common::TryParseFloat("-2"), -2.0f);
  EXPECT_FLOAT_EQ(QV_CSV_Common::TryParseFloat("abc"), 0.0f);
  EXPECT_FLOAT_EQ(QV_CSV_Common::TryParseFloat("inf"), 0.0f);

  // GetSrcVal exposes a fixed-point integer in thousandths, so 12.5 is held as 12500 and -0.5 as
  // -500.
  EXPECT_EQ(QV_CSV_Common::TryParseFloat_SF("12.5").GetSrcVal(), 12500);
  EXPECT_EQ(QV_CSV_Common::TryParseFloat_SF("-0.5").GetSrcVal(), -500);
  EXPECT_EQ(QV_CSV_Common::TryParseFloat_SF("x1").GetSrcVal(), 0);
  EXPECT_EQ(QV_CSV_Common::TryParseFloat_SF("").GetSrcVal(), 0);

  // Brackets are dropped and the groups run together into one flat list. In the integer form
  // below, the unreadable x and the empty item both become 0 and keep their places, so later
  // positions do not shift.
  EXPECT_EQ(QV_CSV_Common::Read_1Dim_String("(1,2),(3)"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(QV_CSV_Common::Read_1Dim_String("").empty());
  EXPECT_EQ(QV_CSV_Common::Read_1Dim_String_1_INT("[1,x,,3]"), (std::vector<int32_t>{1, 0, 0, 3}));
  EXPECT_EQ(QV_CSV_Read::RemoveString_ForNum(" 1,234.5% ", false), "1234.5");
  // With true the decimal point is removed as well, so 1,234.5 comes out as 12345, ten times the
  // value.
  EXPECT_EQ(QV_CSV_Read::RemoveString_ForNum("\"1,234.5\"", true), "12345");

  // Starting from 9 separates two cases: an empty cell leaves the variable's default alone, while
  // unreadable text overwrites it with 0.
  int32_t v = 9;
  QV_CSV_Read::Exist_SetInt(v, "");
  EXPECT_EQ(v, 9);
  QV_CSV_Read::Exist_SetInt(v, "oops");
  EXPECT_EQ(v, 0);
}

TEST(CsvPage, KeysListsAndLookups) {
  QV_CSV_BasePage page;
  QV_LogCapture log;
  ASSERT_TRUE(page.LoadCSV_Text("7,first,1\n3,x\n\n7,second,2\n", "sheet", false, -1));
  ASSERT_EQ(page.GetReadObj_Count(), 4);
  // The repeated key replaces the row in the map, in the first row's place; both stay listed.
  EXPECT_EQ(page.dic_int.Keys(), (std::vector<int32_t>{7, 3, 0}));
  EXPECT_EQ(page.Find_Int(7)->GetVal(0, false), "second");
  EXPECT_EQ(page.GetReadObj(0)->GetVal(0, false), "first");
  // The empty line is a row keyed 0.
  ASSERT_NE(page.Find_Int(0), nullptr);
  EXPECT_EQ(page.Find_Int(0)->strs, (std::vector<std::string>{""}));

  const QV_CSV_BaseObj* row = page.Find_Int(7);
  // The flag says whether the key counts as cell 0. In the row 7,second,2 index 0 is 7 with true
  // and second with false. A cell index outside the row gives an empty string and no error line,
  // as the zero count below confirms; a missing row does log one.
  EXPECT_EQ(row->GetVal(0, true), "7");
  EXPECT_EQ(row->GetVal(5, true), "");
  EXPECT_EQ(row->GetVal(-1, false), "");
  EXPECT_EQ(row->GetValInt(1, false), 2);
  EXPECT_EQ(row->GetValCount(0, false), 2);
  EXPECT_EQ(row->ArrData_Int(true), (std::vector<int32_t>{7, 0, 2}));
  EXPECT_EQ(page.GetRowCol(1, 0, false), "x");
  // Row numbers follow the list, not the map, so row 0 is still 7,first,1: first reads as 0,
  // followed by 1.
  EXPECT_EQ(page.GetRowCol_ArrayInt(0, false), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);

  // Look-ups that miss give the neutral value with an error line.
  EXPECT_EQ(page.GetReadObj(4), nullptr);
  EXPECT_EQ(page.GetReadObj(-1), nullptr);
  EXPECT_EQ(page.GetRowCol(9, 0, false), "");
  EXPECT_TRUE(page.GetRowCol_Array(9, true).empty());
  EXPECT_EQ(page.Find_Int(5), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "주의!!!! 못찾음 : sheet : 5"));
  log.Clear();
  EXPECT_EQ(page.Find_Int(5, true), nullptr);
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);

  EXPECT_EQ(QV_CSV_BasePage::Array_Read({"a", "b", "c"}, 1), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(QV_CSV_BasePage::Array_Read({"a"}, 5).empty());
  EXPECT_EQ(QV_CSV_BasePage::Array_Read_Int({"1", "2"}, -3), (std::vector<int32_t>{1, 2}));
}

TEST(CsvPage, StringKeysAndShortRows) {
  class Row : public QV_CSV_BaseObj {
   public:
    std::string a, b;
    // Next hands out the cells in order, starting after the key, so the order of these calls
    // decides which column fills a and which fills b.
    void OnRead(QV_CSV_BasePage* p, const std::vector<std::string>& s) override {
      QV_CSV_BaseObj::OnRead(p, s);
      a = Next();
      b = Next();
    }
  };
  class Page : public QV_CSV_BasePage {
   public:
    std::unique_ptr<QV_CSV_BaseObj> OnAlloc_Obj() override { return std::make_unique<Row>(); }
  };
  Page page;
  QV_LogCapture log;
  page.LoadCSV_Text("`key,a,b\nk1,1,2\nk2,only\n", "strs", true, -1);
  ASSERT_EQ(page.GetReadObj_Count(), 2);
  auto* k2 = page.Find_Str_As<Row>("k2");
  ASSERT_NE(k2, nullptr);
  EXPECT_EQ(k2->a, "only");
  EXPECT_EQ(k2->b, "");
  // The missing cell names the page and the data row (comments are not counted).
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! CSV strs : 1"));
  log.Clear();
  EXPECT_EQ(page.Find_Str(""), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "주의!!!! string.IsNullOrEmpty(ID) : strs : "));
  EXPECT_EQ(page.Find_Str("k9", true), nullptr);

  // A fixed count pads the short row, so nothing is missing.
  Page padded;
  log.Clear();
  padded.LoadCSV_Text("k2,only\n", "padded", true, 3);
  EXPECT_EQ(padded.Find_Str_As<Row>("k2")->b, "");
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 0u);
}

TEST(CsvResources, OpenByName) {
  qv_data_test::ScratchAssets assets;
  assets.Write("tables/three.csv", "a,\"b,c\",d\nx\n");
  assets.Write("tables/empty.csv", "");
  QV_LogCapture log;
  // The 3 matches the cells of the first record, not the two records in the file. Opening does not
  // use that record up: Read_Line still returns it.
  EXPECT_EQ(QV_CSV_Read::OpenCSV("tables/three"), 3);
  EXPECT_EQ(QV_CSV_Read::Read_Line(), (std::vector<std::string>{"a", "b,c", "d"}));
  QV_CSV_Read::CloseCSV();
  EXPECT_EQ(QV_CSV_Read::OpenCSV("tables/empty"), -1);
  EXPECT_FALSE(log.Contains("OpenCSV Error"));

  QV_CSV_BasePage page;
  EXPECT_FALSE(page.LoadCSV_Res("tables/none", false, -1));
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "OpenCSV Error : text_as == null : tables/none"));
  EXPECT_EQ(page.GetReadObj_Count(), 0);
  EXPECT_EQ(QV_CSV_Read::OpenCSV_ReadText("tables/none"), "");
  EXPECT_TRUE(page.LoadCSV_Res("tables/three", false, -1));
  EXPECT_EQ(page.GetReadObj_Count(), 2);
}

TEST(CsvWrite, WrittenLinesReadBack) {
  qv_data_test::ScratchAssets scratch;
  QV_DataFolder::SetPath((scratch.path() / "data").string());
  QV_LogCapture log;
  ASSERT_TRUE(QV_CSV_Write::CreateCSV("out.csv"));
  // Add_Column gathers cells in a shared pending line; WriteLine ends it and starts the next,
  // which is why the last record holds just 8.
  QV_CSV_Write::Add_Column(7);
  QV_CSV_Write::Add_Column("a,b");
  QV_CSV_Write::Add_Column(1.5f);
  QV_CSV_Write::Add_Column(std::string("multi\nline"));
  EXPECT_TRUE(QV_CSV_Write::WriteLine());
  QV_CSV_Write::Add_Column("say \"hi\"");
  QV_CSV_Write::Add_Column(-3);
  EXPECT_TRUE(QV_CSV_Write::WriteLine());
  QV_CSV_Write::Add_Column(8);
  EXPECT_TRUE(QV_CSV_Write::WriteLine());
  QV_CSV_Write::CloseCSV();
  // A double quote cannot be written; it is dropped so that later rows stay intact.
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "double quote"));

  std::ifstream in(scratch.path() / "data" / "out.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(ReadAll(text.str()),
            (Rows{{"7", "a,b", "1.5", "multi\nline"}, {"say hi", "-3"}, {"8"}}));

  log.Clear();
  // With no file open the write fails and the pending line is emptied too, so this 1 cannot turn
  // up in the first record of a later file.
  QV_CSV_Write::Add_Column(1);
  EXPECT_FALSE(QV_CSV_Write::WriteLine());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "no file is open"));
  EXPECT_TRUE(QV_CSV_Write::strLine.empty());
}

TEST(CsvHeaderReader, NamedColumns) {
  qv_data_test::ScratchAssets assets;
  assets.Write("h/only_header.csv", "id,name\n");
  // Four data lines give three rows, because the one with an empty first cell is skipped. The line
  // feed and carriage return pair counts as one break.
  assets.Write("h/rows.csv",
               "id,name,rate,note\n"
               "\"12\",Bob,0.5,\"x,y\"\n"
               ",skipped,1,2\n"
               "3,C\\\\at\n\r"
               "4,four,2,extra,dropped");
  EXPECT_TRUE(CSVReader::Read("h/only_header").empty());
  EXPECT_TRUE(CSVReader::Read("h/missing").empty());
  auto rows = CSVReader::Read("h/rows");
  ASSERT_EQ(rows.size(), 3u);
  // std::get throws if the variant holds another type, so these lines also check the type chosen
  // for the cell: the quoted 12 becomes an int32, 0.5 a float.
  EXPECT_EQ(std::get<int32_t>(rows[0].at("id")), 12);
  EXPECT_EQ(std::get<std::string>(rows[0].at("name")), "Bob");
  EXPECT_FLOAT_EQ(std::get<float>(rows[0].at("rate")), 0.5f);
  EXPECT_EQ(std::get<std::string>(rows[0].at("note")), "x,y");
  EXPECT_EQ(std::get<std::string>(rows[1].at("name")), "Cat");  // backslashes removed
  // A short row has no entry at all for its missing columns, so calling at() for one of them would
  // throw.
  EXPECT_EQ(rows[1].count("rate"), 0u);
  EXPECT_EQ(rows[2].size(), 4u);  // cells past the header are dropped
}

}  // namespace
