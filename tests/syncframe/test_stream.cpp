// Binary streams: encodings, bounded reads, buffer reuse; text line readers.
#include <gtest/gtest.h>

#include "syncframe/QV_SDF_Stream.h"

TEST(Streams, LittleEndianNumbersAndLengthPrefixedStrings) {
  QV_SDF_Buffer buf;
  buf.AllocBuffer();
  QV_SDF_BinaryWriter* w = buf.Start_Writer();
  w->Write(int32_t{-2});
  w->Write(int16_t{0x1234});
  w->Write(uint8_t{7});
  w->Write(true);
  // 200 needs two length bytes: the low seven bits, 72, with the continue bit give 0xC8, then 1.
  w->Write(std::string(200, 'x'));
  w->Write("");
  w->Write(std::string("한글"));
  std::vector<uint8_t> bytes = buf.Read_AllBytes();
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9)),
            (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 7, 1, 0xC8}));
  EXPECT_EQ(bytes[9], 0x01);               // 200 = 0xC8 0x01
  EXPECT_EQ(bytes[10 + 200], 0x00);        // the empty string is one zero byte
  EXPECT_EQ(bytes[10 + 200 + 1], 6);       // six UTF-8 bytes
  // The 10 is 4 + 2 + 1 + 1 for the numbers plus 2 length bytes; then 200 x's, the empty string's
  // byte, and a length plus six bytes.
  EXPECT_EQ(bytes.size(), 10u + 200 + 1 + 1 + 6);
  EXPECT_EQ(buf.ms->pos, 0u);

  QV_SDF_BinaryReader* r = buf.Start_Reader();
  EXPECT_EQ(r->ReadInt32(), -2);
  EXPECT_EQ(r->Read_Int16(), 0x1234);
  EXPECT_EQ(r->ReadByte(), 7);
  EXPECT_TRUE(r->ReadBoolean());
  EXPECT_EQ(r->Read_Str(), std::string(200, 'x'));
  EXPECT_EQ(r->ReadString(), "");
  EXPECT_EQ(r->ReadString(), "한글");
  EXPECT_FALSE(r->Failed());
  EXPECT_EQ(r->Read(), -1);
}

TEST(Streams, ReadsNeverLeaveTheBuffer) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // A 32-bit length fits in five groups of seven bits, so a sixth is refused. The huge one decodes
  // to 0xFFFFFFFF, far past the data.
  const Case cases[] = {
      {"short int", {1, 2}},
      {"length beyond the data", {0x05, 'a', 'b'}},
      {"length of six groups", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& c : cases) {
    QV_SDF_Buffer buf;
    buf.Load_Bytes(c.bytes.data(), c.bytes.size());
    QV_SDF_BinaryReader* r = buf.Start_Reader();
    if (c.bytes.size() == 2) EXPECT_EQ(r->ReadInt32(), 0) << c.name;
    else EXPECT_EQ(r->ReadString(), "") << c.name;
    EXPECT_TRUE(r->Failed()) << c.name;
    // A further read after the failure still returns 0 and does not throw.
    EXPECT_EQ(r->ReadInt32(), 0) << c.name;
  }
}

TEST(Streams, RewritingKeepsBytesAfterTheWrittenEnd) {
  QV_SDF_Buffer buf;
  buf.AllocBuffer();
  buf.Start_Writer()->Write(int32_t{0x01020304});
  // Start_Writer goes back to position 0 without shortening the buffer: 04 03 02 01 becomes 09 03
  // 02 01.
  buf.Start_Writer()->Write(uint8_t{9});
  EXPECT_EQ(buf.Read_AllBytes(), (std::vector<uint8_t>{9, 3, 2, 1}));
  buf.CloseBuffer();
  EXPECT_EQ(buf.ms, nullptr);
  EXPECT_EQ(buf.Start_Reader(), nullptr);
}

TEST(Streams, Utf8CharactersOneByOne) {
  QV_SDF_Buffer buf;
  buf.AllocBuffer();
  // Characters of one, two and three bytes: the reader must return whole code points, and -1 at
  // the end.
  buf.Start_Writer()->WriteBytes(reinterpret_cast<const uint8_t*>("a\xC3\xA9\xED\x95\x9C"), 6);
  QV_SDF_BinaryReader* r = buf.Start_Reader();
  EXPECT_EQ(r->Read(), 'a');
  EXPECT_EQ(r->Read(), 0xE9);
  EXPECT_EQ(r->Read(), 0xD55C);
  EXPECT_EQ(r->Read(), -1);
}

TEST(Streams, TextLinesDropLineEnds) {
  QV_StringTextReader r("one\r\ntwo\n\nthree");
  EXPECT_EQ(r.ReadLine(), "one");
  EXPECT_EQ(r.ReadLine(), "two");
  // A blank line is an empty string, and only the end of the text is nullopt, so callers can tell
  // them apart.
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_EQ(r.ReadLine(), "three");
  EXPECT_EQ(r.ReadLine(), std::nullopt);
}
