// Engine helpers: children lookups, text to numbers and lists, data-folder files, random picks,
// random batches and templates by path.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/QV_Log.h"
#include "engine/QV_MainLoop.h"
#include "engine/QV_Resources.h"
#include "toolkit/QV_Engine.h"

namespace fs = std::filesystem;

namespace {

using Groups = std::vector<std::vector<std::string>>;

// With the flag true the dots go too, so the quoted 1,234.5 becomes 12345. With it false the dots
// stay, so a.b.c comes back whole: the result is stripped text and not proof of a number.
TEST(NumberText, RemoveStringForNum) {
  struct Case {
    const char* in;
    bool point;
    const char* out;
  };
  const Case cases[] = {
      {"  1,234.5% ", false, "1234.5"}, {"\"1,234.5\"", true, "12345"}, {"\t- 3 \n", false, "-3"},
      {"", false, ""},                  {"a.b.c", true, "abc"},          {"a.b.c", false, "a.b.c"},
  };
  for (const auto& c : cases) EXPECT_EQ(QV_Engine::RemoveString_ForNum(c.in, c.point), c.out) << c.in;
}

TEST(NumberText, TryParseIntIsTolerantAndLogsWhatItRefuses) {
  struct Case {
    const char* in;
    int32_t value;
    bool ok;
  };
  // The rows around the 32-bit limits sit one apart: 2147483647 is taken and 2147483648 refused,
  // and the same holds on the negative side. Outer blanks and one sign are allowed, but an inner
  // blank, as in "4 2", is not.
  const Case cases[] = {
      {"42", 42, true},
      {"  -17\t", -17, true},
      {"+5", 5, true},
      {"2147483647", 2147483647, true},
      {"-2147483648", std::numeric_limits<int32_t>::min(), true},
      {"2147483648", 0, false},
      {"-2147483649", 0, false},
      {"99999999999999999999999", 0, false},
      {"4 2", 0, false},
      {"1.5", 0, false},
      {"+-1", 0, false},
      {"abc", 0, false},
      {" ", 0, false},
      {"0x10", 0, false},
  };
  for (const auto& c : cases) {
    QV_LogCapture log;
    // A refused text gives the value 0, the same as a real "0", so a caller that must tell them
    // apart needs Check_TryParseInt.
    EXPECT_EQ(QV_Engine::TryParseInt(c.in), c.value) << c.in;
    EXPECT_EQ(QV_Engine::Check_TryParseInt(c.in), c.ok) << c.in;
    // Both calls above run under one capture, so this ties the log line to the refusal without
    // telling which call wrote it.
    EXPECT_EQ(log.Contains(" TryParseInt [" + std::string(c.in) + "] "), !c.ok) << c.in;
  }
  QV_LogCapture log;
  // The comma operator runs the parse first, drops its value and then looks at the log. The inner
  // parentheses are needed, or the macro would see two arguments.
  EXPECT_TRUE((QV_Engine::TryParseInt("2147483648"), log.Contains("too large or too small for an Int32")));
  EXPECT_TRUE((QV_Engine::TryParseInt("x"), log.Contains("Input string was not in a correct format")));
  // Empty text is 0 without a line.
  log.Clear();
  EXPECT_EQ(QV_Engine::TryParseInt(""), 0);
  // Empty text is still not a number here; it differs from the refused rows just by being silent.
  EXPECT_FALSE(QV_Engine::Check_TryParseInt(""));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(NumberText, TryParseFloat) {
  struct Case {
    const char* in;
    float value;
  };
  // Commas are accepted as grouping before the point, so "1,234.5" is 1234.5, but not at the start
  // (",5") or after the point ("1.2,3"). "1e39" is above the largest float, about 3.4e38, and
  // gives 0 like other bad text.
  const Case cases[] = {
      {"1.5", 1.5f},   {" -2.25 ", -2.25f}, {"+3", 3.0f},    {".5", 0.5f},     {"5.", 5.0f},
      {"1e3", 1000.f}, {"1,234.5", 1234.5f}, {",5", 0.0f},    {"1.2,3", 0.0f},  {"", 0.0f},
      {"abc", 0.0f},   {"inf", 0.0f},       {"-nan", 0.0f},  {"1e39", 0.0f},   {"+-1", 0.0f},
      {"1 2", 0.0f},   {"0x10", 0.0f},      {"1e", 0.0f},
  };
  // Exact comparison works because the expected values, such as -2.25 and 1234.5, have exact float
  // forms. Inputs with rounding, like 0.1, would need more care.
  for (const auto& c : cases) EXPECT_EQ(QV_Engine::TryParseFloat(c.in), c.value) << c.in;
}

TEST(BracketLists, TwoDimensionGrammar) {
  struct Case {
    const char* in;
    // nullopt means that the leading count could not be read or was negative. An empty list means
    // that the text was accepted but gave no groups.
    std::optional<Groups> out;
    const char* log;  // the line expected, or nullptr for none at all
  };
  // The number in front is an upper limit on the groups read: "1(1)(2)" stops after one, while
  // "2(1,2)" asks for two and accepts one. What is left after the last group matters only while
  // groups are still wanted, so a trailing blank brings the log line in the third row.
  const Case cases[] = {
      {"2(1,2)(3)", Groups{{"1", "2"}, {"3"}}, nullptr},
      {"2(1,2)", Groups{{"1", "2"}}, nullptr},  // the text ends: no more groups, no line
      {"2(1,2) ", Groups{{"1", "2"}}, "return!! Read_2Dim_String : find_s < 0 || find_e < 0 "},
      {"3(a,,b)(c)x", Groups{{"a", "", "b"}, {"c"}}, "return!! Read_2Dim_String : find_s < 0 || find_e < 0 "},
      {"1(1)(2)", Groups{{"1"}}, nullptr},
      {"0(1)", Groups{}, nullptr},
      {"", Groups{}, nullptr},
      {"x(1)", std::nullopt, "return!! Read_2Dim_String : int.TryParse(str_count_1, out count_1) == false "},
      {"-1(1)", std::nullopt, "return!! Read_2Dim_String : int.TryParse(str_count_1, out count_1) == false "},
  };
  for (const auto& c : cases) {
    QV_LogCapture log;
    EXPECT_EQ(QV_Engine::Read_2Dim_String(c.in), c.out) << c.in;
    // A row without a log text demands complete silence, so an extra line of whatever level fails
    // it too.
    if (c.log)
      EXPECT_TRUE(log.Contains(QV_LogLevel::Info, c.log)) << c.in;
    else
      EXPECT_TRUE(log.Lines().empty()) << c.in;
  }
}

TEST(BracketLists, EmptyOrReversedBracketsStopWithTheirPositions) {
  struct Case {
    const char* in;
    Groups out;
    const char* find_s;
    const char* find_e;
  };
  // Positions count from 0 over the whole text. In "2(1)()" the second pair opens at 4 and closes
  // at 5, leaving 5 - 4 - 1 = 0 characters between. In "1)(" the closing bracket at 1 comes before
  // the opening one at 2. Groups read before the stop are kept.
  const Case cases[] = {
      {"2(1)()", {{"1"}}, "find_s : 4", "find_e : 5"},
      {"1)(", {}, "find_s : 2", "find_e : 1"},
  };
  for (const auto& c : cases) {
    QV_LogCapture log;
    EXPECT_EQ(QV_Engine::Read_2Dim_String(c.in), c.out) << c.in;
    const auto lines = log.Lines();
    // ASSERT ends the test here, because the next lines index into the captured list and would run
    // past its end if fewer lines came.
    ASSERT_EQ(lines.size(), 3u) << c.in;
    EXPECT_EQ(lines[0].text, "return!! Read_2Dim_String : read_len < 1 ");
    EXPECT_EQ(lines[1].text, c.find_s);
    EXPECT_EQ(lines[2].text, c.find_e);
  }
}

TEST(BracketLists, OneDimension) {
  EXPECT_EQ(QV_Engine::Read_1Dim_String(""), std::vector<std::string>{});
  // The text without brackets is "1,,2,3", and the empty piece between two commas keeps its place,
  // so four strings come back.
  EXPECT_EQ(QV_Engine::Read_1Dim_String("(1,,2),(3)"), (std::vector<std::string>{"1", "", "2", "3"}));
  // Brackets are only removed: groups without a comma between them run together.
  EXPECT_EQ(QV_Engine::Read_1Dim_String("(1)(2)"), std::vector<std::string>{"12"});
  // Only raw empty text gives an empty list. "()" has something in it, so what is left after the
  // brackets go counts as one empty piece.
  EXPECT_EQ(QV_Engine::Read_1Dim_String("()"), std::vector<std::string>{""});
}

TEST(Lists, RangeFindAndAddOrSet) {
  // The steps run from large to small, and the result is the index of the first step not above the
  // value. For 60, step 100 is too large and 50 fits, so the answer is 1; an exact match such as
  // 100 counts as fitting.
  const std::vector<int> steps{100, 50, 10};
  EXPECT_EQ(QV_Engine::Find_RangeList_INT_S_TO_L(steps, 100), 0);
  EXPECT_EQ(QV_Engine::Find_RangeList_INT_S_TO_L(steps, 60), 1);
  // A value below the smallest step has no range and gives -1, as does an empty list, so the
  // result must be checked before it is used as an index.
  EXPECT_EQ(QV_Engine::Find_RangeList_INT_S_TO_L(steps, 9), -1);
  EXPECT_EQ(QV_Engine::Find_RangeList_INT_S_TO_L({}, 9), -1);
  EXPECT_EQ(QV_Engine::Find_RangeList_FLOAT_S_TO_L({0.5f, 0.25f}, 0.3f), 1);
  EXPECT_EQ(QV_Engine::Find_RangeList_FLOAT_S_TO_L({0.5f, 0.25f}, 0.1f), -1);

  std::vector<std::string> l{"a", "b", "c"};
  // The return value is the number of elements written. Index 5 on a list of three appends "x" at
  // 3, 4 and 5, so it is 3 and the gap is filled with the same value.
  EXPECT_EQ(QV_Engine::List_Add_Or_Set(l, "x", 5), 3);
  EXPECT_EQ(l, (std::vector<std::string>{"a", "b", "c", "x", "x", "x"}));
  EXPECT_EQ(QV_Engine::List_Add_Or_Set(l, "y", 1), 1);
  // A negative index appends one element at the end instead of failing.
  EXPECT_EQ(QV_Engine::List_Add_Or_Set(l, "z", -1), 1);
  // The list holds seven elements by now, so index 7 is just past the end and needs a single
  // append.
  EXPECT_EQ(QV_Engine::List_Add_Or_Set(l, "w", 7), 1);
  EXPECT_EQ(l, (std::vector<std::string>{"a", "y", "c", "x", "x", "x", "z", "w"}));

  QV_Object o;
  const auto objs = QV_Engine::ListT_TO_ListObj(std::vector<QV_Object*>{&o, nullptr});
  ASSERT_EQ(objs.size(), 2u);
  // std::get throws when another alternative is held, so these two lines also check that a pointer
  // is stored as QV_Object*, with the null one kept in its place.
  EXPECT_EQ(std::get<QV_Object*>(objs[0]), &o);
  EXPECT_EQ(std::get<QV_Object*>(objs[1]), nullptr);
  EXPECT_EQ(QV_Engine::ListT_TO_ListObj(std::vector<int>{7}), (std::vector<QV_CallArg>{int32_t{7}}));
}

// Seeds the shared source so that a run of draws is the same every time.
class SeededRandom : public ::testing::Test {
 protected:
  // Seeding before each test, not once for the suite, keeps the draws independent of which tests
  // ran earlier and in what order.
  void SetUp() override { QV_Random::InitState(20240601u); }
};

TEST_F(SeededRandom, WeightedPickSkipsZeroWeights) {
  std::map<int, int> hits;
  // The weights add up to 10, and entries 1 and 3 hold half each, so 4000 draws should give about
  // 2000 apiece. The allowed 200 is more than six standard deviations (about 32).
  for (int i = 0; i < 4000; ++i) ++hits[QV_Engine::Random_RangeStepList({0, 5, 0, 5})];
  // The size must be checked before the lines below, since hits[1] and hits[3] would insert
  // missing keys and change it.
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_NEAR(hits[1], 2000, 200);
  EXPECT_NEAR(hits[3], 2000, 200);
  for (int i = 0; i < 50; ++i) {
    // With no positive weight the answer is still 0. For the empty list that is not a valid index,
    // so callers must check for emptiness before they use it.
    EXPECT_EQ(QV_Engine::Random_RangeStepList({0, 0}), 0);
    EXPECT_EQ(QV_Engine::Random_RangeStepList({}), 0);
    EXPECT_EQ(QV_Engine::Random_RangeStepList({7}), 0);
  }
  // Weights whose sum leaves 32 bits neither overflow nor pick a zero weight.
  const int big = std::numeric_limits<int>::max();
  // Twice 2147483647 is 4294967294, more than an int can hold, so the total has to be summed in a
  // wider type.
  for (int i = 0; i < 50; ++i) EXPECT_NE(QV_Engine::Random_RangeStepList({big, 0, big}), 1);

  struct Entry : RANDOM_RANGE_STEP_BASE {
    // The '?' marks an entry that was only default-constructed, which is how the empty-list check
    // below recognises it.
    char tag = '?';
  };
  auto make = [](int r, char t) {
    Entry e;
    e.ratio = r;
    e.tag = t;
    return e;
  };
  const std::vector<Entry> entries{make(0, 'a'), make(1, 'b'), make(0, 'c')};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(QV_Engine::Random_RangeStepList_T(entries).tag, 'b');
  // An empty list gives a default-constructed entry, not an error, so the caller sees '?' here.
  EXPECT_EQ(QV_Engine::Random_RangeStepList_T(std::vector<Entry>{}).tag, '?');
}

TEST_F(SeededRandom, PlainPicks) {
  const std::vector<int> list{1, 2, 3, 4, 5};
  for (int n : {0, 3, 5, 9}) {
    const auto mix = QV_Engine::GetRandom_ListMix(list, n);
    // Asking for more than the list holds is capped at its size: 9 out of five gives five.
    EXPECT_EQ(mix.size(), static_cast<size_t>(std::min(n, 5)));
    const std::set<int> distinct(mix.begin(), mix.end());
    // A set drops duplicates, so equal sizes mean that no element was drawn twice. This works
    // because the source values are distinct.
    EXPECT_EQ(distinct.size(), mix.size());
    for (int v : mix) EXPECT_TRUE(v >= 1 && v <= 5);
  }
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
  // Every order comes out: the mix is not a fixed one.
  std::set<std::vector<int>> orders;
  // Three elements have 3! = 6 orders. The chance that 200 fair mixes miss a given one is
  // (5/6)^200, about 1.5e-16.
  for (int i = 0; i < 200; ++i) orders.insert(QV_Engine::GetRandom_ListMix(std::vector<int>{1, 2, 3}, 3));
  EXPECT_EQ(orders.size(), 6u);

  int half = 0;
  for (int i = 0; i < 2000; ++i) {
    // The draw can be 0, so it must be strictly below the threshold to win; with "not above", a
    // chance of 0 would sometimes succeed.
    EXPECT_FALSE(QV_Engine::PerRandom(0, 100));
    EXPECT_TRUE(QV_Engine::PerRandom(100, 100));  // [0, max): the maximum is never drawn
    EXPECT_FALSE(QV_Engine::PerRandom(0.0f, 1.0f));
    // A threshold above the maximum is accepted and simply wins each time.
    EXPECT_TRUE(QV_Engine::PerRandom(1.5f, 1.0f));
    half += QV_Engine::PerRandom(50, 100) ? 1 : 0;
  }
  // Half of 2000 draws is 1000, and the allowed 120 is over five standard deviations (about 22).
  EXPECT_NEAR(half, 1000, 120);

  // An empty array gives the empty argument, so callers must test for monostate before reading a
  // value.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(QV_Engine::Array_RandomObj({})));
  const QV_CallArg one = QV_Engine::Array_RandomObj({QV_CallArg{std::string("only")}});
  EXPECT_EQ(std::get<std::string>(one), "only");
}

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's files.
    root_ = fs::temp_directory_path() / ("qv_helpers_" + std::to_string(::getpid()));
    // The data folder sits one level below the root so that a test can place and watch files
    // outside it, and TearDown still removes them.
    folder_ = root_ / "data";
    fs::create_directories(folder_);
    QV_DataFolder::SetPath(folder_.string());
  }
  void TearDown() override {
    // The error_code form of remove_all does not throw for file system errors, so a failed cleanup
    // does not hide the result of the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Writes without the helpers, so that reading is tested apart from their writers. The temporary
  // stream closes at the end of the statement, so the bytes are in the file before the test reads
  // it.
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  fs::path root_, folder_;
};

TEST_F(DataFiles, TextRoundTripAndFirstLines) {
  {
    // The inner scope destroys the writer, which flushes and closes the file before it is read
    // back.
    auto w = QV_Engine::FileCreateWriteTxt("t.txt", true);
    ASSERT_TRUE(w);
    *w << "first\nsecond\n";
  }
  EXPECT_EQ(QV_Engine::FileOpenReadTxt_All("t.txt"), "first\nsecond\n");
  auto r = QV_Engine::FileOpenReadTxt("t.txt");
  ASSERT_TRUE(r);
  std::string line;
  std::getline(*r, line);
  EXPECT_EQ(line, "first");
  // A new writer empties the file.
  QV_Engine::FileCreateWriteTxt("t.txt").reset();
  // An existing file with no bytes reads as empty text, while a missing one gives nullopt further
  // down.
  EXPECT_EQ(QV_Engine::FileOpenReadTxt_All("t.txt"), "");

  struct Case {
    const char* bytes;  // nullptr: no file
    std::optional<std::string> line;
  };
  // Here the missing file gives "" and a file without a line gives nullopt. A lone "\n" does hold
  // a line, an empty one, so it gives "". A leading byte order mark is dropped, and "\r" alone
  // ends a line.
  const Case cases[] = {
      {nullptr, ""},           {"", std::nullopt},       {"\xEF\xBB\xBF", std::nullopt},
      {"\n", ""},              {"one\r\ntwo", "one"},    {"a\rb\n", "a"},
      {"\xEF\xBB\xBFhead", "head"}, {"last", "last"},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    // Removing the file first means that a row with null bytes really finds none, wherever it
    // stands in the table.
    fs::remove(folder_ / "l.txt", ec);
    if (c.bytes) Put("l.txt", c.bytes);
    EXPECT_EQ(QV_Engine::FileOpen_ReadLine("l.txt"), c.line) << (c.bytes ? c.bytes : "(missing)");
  }
  EXPECT_EQ(QV_Engine::FileOpenReadTxt("missing.txt"), nullptr);
  EXPECT_EQ(QV_Engine::FileOpenReadTxt_All("missing.txt"), std::nullopt);
}

TEST_F(DataFiles, BinaryRoundTripMissingAndEmpty) {
  // Zeros, 0xFF and both line-end bytes are the ones that text handling or a zero-terminated copy
  // would change or cut.
  const std::vector<uint8_t> bytes{0, 1, 0xFF, '\n', '\r', 0};
  {
    auto w = QV_Engine::FileCreate_Bin("b.bin");
    ASSERT_TRUE(w);
    w->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(QV_Engine::FileLoad_Bin_Buff("b.bin"), bytes);
  auto r = QV_Engine::FileLoad_Bin("b.bin");
  ASSERT_TRUE(r);
  char c[3] = {};
  r->read(c, 3);
  // char may be signed, and 0xFF would then read as -1, so the cast is needed to compare it with
  // 255.
  EXPECT_EQ(static_cast<uint8_t>(c[2]), 0xFF);

  EXPECT_EQ(QV_Engine::FileLoad_Bin("none.bin"), nullptr);
  EXPECT_EQ(QV_Engine::FileLoad_Bin_Buff("none.bin"), std::nullopt);
  QV_Engine::FileCreate_Bin("b.bin").reset();
  EXPECT_TRUE(QV_Engine::FileLoad_Bin("b.bin"));
  // The stream call still opens the empty file, but the buffer call gives nullopt as it does for a
  // missing one, so its callers cannot tell the two apart.
  EXPECT_EQ(QV_Engine::FileLoad_Bin_Buff("b.bin"), std::nullopt);

  // A folder of that name is not a file to read, and no writer can be made on it.
  fs::create_directories(folder_ / "dir");
  QV_LogCapture log;
  EXPECT_EQ(QV_Engine::FileLoad_Bin("dir"), nullptr);
  EXPECT_EQ(QV_Engine::FileCreate_Bin("dir"), nullptr);
  EXPECT_EQ(QV_Engine::FileCreateWriteTxt("dir"), nullptr);
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! FileCreate_Bin : cannot create : "));
}

TEST_F(DataFiles, NamesThatLeaveTheFolderAreRefused) {
  Put("in.txt", "kept\n");
  std::ofstream(root_ / "out.txt") << "secret\n";
  // The names leave by an absolute path, by a direct step up, by going in and then two up, and as
  // the parent itself. The last holds a zero byte; its explicit length 4 keeps the text from being
  // cut there.
  const std::string names[] = {
      (root_ / "out.txt").string(), "../out.txt", "a/../../out.txt", "..", std::string("..\0x", 4),
  };
  for (const std::string& n : names) {
    QV_LogCapture log;
    EXPECT_EQ(QV_Engine::GetAppPathFile(n), "") << n;
    EXPECT_FALSE(QV_Engine::FileCreate_WriteLine(n, "x", true)) << n;
    EXPECT_FALSE(QV_Engine::FileCreate_WriteLine(n, "x", false)) << n;
    EXPECT_EQ(QV_Engine::FileCreateWriteTxt(n), nullptr) << n;
    EXPECT_EQ(QV_Engine::FileOpenReadTxt(n), nullptr) << n;
    EXPECT_EQ(QV_Engine::FileOpenReadTxt_All(n), std::nullopt) << n;
    EXPECT_EQ(QV_Engine::FileOpen_ReadLine(n), "") << n;
    EXPECT_EQ(QV_Engine::FileCreate_Bin(n), nullptr) << n;
    EXPECT_EQ(QV_Engine::FileLoad_Bin(n), nullptr) << n;
    EXPECT_EQ(QV_Engine::FileLoad_Bin_Buff(n), std::nullopt) << n;
    // Ten helper calls stand above and each must log one error, so adding or removing a call in
    // this loop means changing this number.
    EXPECT_EQ(log.Count(QV_LogLevel::Error), 10u) << n;
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "Error!!! GetAppPathFile : refused, the name leaves the data folder : "));
    EXPECT_FALSE(log.Contains("and_Path : ")) << n;
  }
  // Nothing outside was read, written or emptied; names inside, with "." parts, still work.
  std::ifstream out(root_ / "out.txt");
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "secret");
  // The root should hold just the data folder and out.txt; a third entry would be a file created
  // outside the data folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
  EXPECT_EQ(QV_Engine::FileOpen_ReadLine("./in.txt"), "kept");
}

class SceneHelpers : public ::testing::Test {
 protected:
  QV_MainLoop loop_;
  // This reference is bound from loop_, so it has to stay declared after it: members are
  // initialised in order of declaration.
  QV_Scene& scene_ = loop_.Scene();
  QV_GameObject* Make(const char* name, QV_GameObject* parent = nullptr) { return scene_.CreateObject(name, parent); }
};

TEST_F(SceneHelpers, FindChildAllLooksAtDirectChildrenThenDepthFirst) {
  QV_GameObject* root = Make("root");
  QV_GameObject* a = Make("a", root);
  QV_GameObject* b = Make("b", a);
  QV_GameObject* deep = Make("t", b);
  QV_GameObject* c = Make("c", root);
  QV_GameObject* later = Make("t", c);
  deep->SetActive(false);  // found even so

  // Both objects named "t" lie deeper, and the one under "a" wins because that branch comes before
  // "c".
  EXPECT_EQ(QV_Engine::FindChild_All(root->GetTransform(), "t"), deep->GetTransform());
  EXPECT_EQ(QV_Engine::FindChild_All(c->GetTransform(), "t"), later->GetTransform());
  // Added last, the direct child still beats the deeper match that comes earlier in the tree.
  QV_GameObject* direct = Make("t", root);
  EXPECT_EQ(QV_Engine::FindChild_All(root->GetTransform(), "t"), direct->GetTransform());
  // A path is tried at each level of the search: root has no child "b", but "a" does, and its "t"
  // is the match.
  EXPECT_EQ(QV_Engine::FindChild_All(root->GetTransform(), "b/t"), deep->GetTransform());
  EXPECT_EQ(QV_Engine::FindChild_All(root->GetTransform(), "none"), nullptr);
  // The object the search starts from is not itself a candidate.
  EXPECT_EQ(QV_Engine::FindChild_All(root->GetTransform(), "root"), nullptr);
  EXPECT_EQ(QV_Engine::FindChild_All(nullptr, "t"), nullptr);
}

TEST_F(SceneHelpers, OneSetActive) {
  QV_GameObject* p = Make("p");
  QV_GameObject* x = Make("x", p);
  QV_GameObject* y = Make("y", p);
  QV_GameObject* y2 = Make("y", p);
  QV_GameObject* grand = Make("x", y);
  QV_Engine::Child_OneSetActive(p, "y");
  EXPECT_FALSE(x->IsActiveSelf());
  EXPECT_TRUE(y->IsActiveSelf());
  // Names need not be unique: each direct child with the name is switched on, not just the first.
  EXPECT_TRUE(y2->IsActiveSelf());
  EXPECT_TRUE(grand->IsActiveSelf());  // direct children only
  QV_Engine::Child_OneSetActive(nullptr, "y");

  // The list form ignores the hierarchy, so a grandchild can take part, and it skips null entries.
  // It also switches x back on after the call above turned it off.
  QV_Engine::GameObj_OneSetActive({y, nullptr, grand, x}, "x");
  EXPECT_FALSE(y->IsActiveSelf());
  EXPECT_TRUE(grand->IsActiveSelf());
  EXPECT_TRUE(x->IsActiveSelf());
}

TEST_F(SceneHelpers, RandomBatchPlacesCopiesInsideTheBox) {
  QV_Random::InitState(7u);
  QV_GameObject* ta = scene_.CreateTemplate("Batch/rock");
  QV_GameObject* tb = scene_.CreateTemplate("Batch/tree");
  QV_GameObject* par = Make("field");
  // The parent stands far from the origin on purpose: copies placed by world position would have a
  // local x near -100 and fail the box check.
  par->GetTransform()->SetPosition({100, 0, 0});
  // The box gives half sizes around the parent, so x runs from -2 to 2, and a 0 keeps that axis
  // flat.
  const QV_Vec3 box{2, 3, 0};
  QV_Engine::Random_CreateBatch(par->GetTransform(), box, 40, {ta, tb});

  QV_Transform* t = par->GetTransform();
  ASSERT_EQ(t->ChildCount(), 40u);
  std::map<std::string, int> kinds;
  for (size_t i = 0; i < t->ChildCount(); ++i) {
    QV_Transform* c = t->GetChild(i);
    const QV_Vec3 p = c->LocalPosition();
    EXPECT_TRUE(p.x >= -box.x && p.x <= box.x && p.y >= -box.y && p.y <= box.y && p.z == 0.0f)
        << p.x << "," << p.y << "," << p.z;
    EXPECT_FALSE(c->GetGameObject()->IsTemplate());
    ++kinds[c->GetGameObject()->name];
  }
  EXPECT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds["rock(Clone)"] + kinds["tree(Clone)"], 40);

  // An empty template list or a count of 0 adds nothing, and the children already there stay.
  QV_Engine::Random_CreateBatch(t, box, 5, {});
  QV_Engine::Random_CreateBatch(t, box, 0, {ta});
  EXPECT_EQ(t->ChildCount(), 40u);
}

TEST_F(SceneHelpers, ResInstDefaultTakesTheDefaultForAnEmptyName) {
  scene_.CreateTemplate("Skin/basic");
  scene_.CreateTemplate("Skin/gold");
  QV_GameObject* d = QV_Engine::ResInst_Default("Skin", "basic", "");
  // ASSERT stops the test before the pointer is used, since a missing template gives null.
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name, "basic(Clone)");
  EXPECT_FALSE(d->IsTemplate());
  QV_GameObject* g = QV_Engine::ResInst_Default("Skin", "basic", "gold");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->name, "gold(Clone)");
  // A name given but missing does not fall back to the default.
  EXPECT_EQ(QV_Engine::ResInst_Default("Skin", "basic", "silver"), nullptr);
}

}  // namespace
