// The blocking text GET against a loopback server: bodies as UTF-8 text, failures as nothing with
// an error line, a bounded body, http and https only; and the text decoding by byte-order mark.
#include <gtest/gtest.h>

#include <string>

#include "engine/QV_Log.h"
#include "local_http_server.h"
#include "net/QV_WWW.h"

namespace {

TEST(HttpGet, BodiesAndFailures) {
  LocalHttpServer server;
  server.Set("/hello", "안녕,Hello\r\nline two");
  EXPECT_EQ(QV_WWW::HttpGet(server.Base() + "hello"), "안녕,Hello\r\nline two");
  EXPECT_EQ(QV_WWW::HttpGet(server.Base() + "hello?v=2"), "안녕,Hello\r\nline two");
  server.Set("/empty", "");
  EXPECT_EQ(QV_WWW::HttpGet(server.Base() + "empty"), "");
  // The sample pages of the app package are served by path.
  auto page = QV_WWW::HttpGet(server.Base() + "GameTables/CSV_RES_GRADE_PAGE.csv");
  ASSERT_TRUE(page.has_value());
  EXPECT_NE(page->find("4,spr_grade_s"), std::string::npos);

  struct Case {
    std::string path;
    int status;
  } cases[] = {{"/gone", 404}, {"/broken", 500}, {"/busy", 503}};
  server.Set("/broken", "oops", 500);
  server.FailOnce("/busy");
  for (const auto& c : cases) {
    QV_LogCapture log;
    EXPECT_FALSE(QV_WWW::HttpGet(server.Base() + c.path.substr(1)).has_value()) << c.path;
    EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QV_WWW.HttpGet : " + server.Base() + c.path.substr(1) +
                                                     " : HTTP status " + std::to_string(c.status)));
  }
  server.Set("/busy", "ready");
  EXPECT_EQ(QV_WWW::HttpGet(server.Base() + "busy"), "ready");  // the failure struck once
}

TEST(HttpGet, RefusesWhatIsNoHttpTable) {
  LocalHttpServer server;
  server.Set("/big", std::string(QV_WWW::MAX_BODY_BYTES + 1, 'x'));
  server.Set("/limit", std::string(QV_WWW::MAX_BODY_BYTES, 'y'));
  QV_LogCapture log;
  EXPECT_FALSE(QV_WWW::HttpGet(server.Base() + "big").has_value());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "the reply is larger than"));
  auto limit = QV_WWW::HttpGet(server.Base() + "limit");
  ASSERT_TRUE(limit.has_value());
  EXPECT_EQ(limit->size(), QV_WWW::MAX_BODY_BYTES);

  log.Clear();
  EXPECT_FALSE(QV_WWW::HttpGet("file:///etc/hostname").has_value());
  EXPECT_FALSE(QV_WWW::HttpGet("not a url").has_value());
  EXPECT_EQ(log.Count(QV_LogLevel::Error), 2u);

  // Nothing listens on a port once its server is gone.
  std::string base;
  {
    LocalHttpServer gone;
    base = gone.Base();
  }
  log.Clear();
  EXPECT_FALSE(QV_WWW::HttpGet(base + "hello").has_value());
  EXPECT_TRUE(log.Contains(QV_LogLevel::Error, "QV_WWW.HttpGet : " + base + "hello : "));
}

TEST(HttpGet, TextByByteOrderMark) {
  LocalHttpServer server;
  server.Set("/utf16", std::string("\xFF\xFE" "A\0" "\x48\xC5", 6));  // "A안" in UTF-16LE
  EXPECT_EQ(QV_WWW::HttpGet(server.Base() + "utf16"), "A안");

  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBF" "csv", "csv"},                              // UTF-8 mark dropped
      {std::string("\xFE\xFF\xC5\x48\xD8\x3D\xDE\x00", 8), "안😀"},  // UTF-16BE with a pair
      {std::string("\xFF\xFE\x00\x00\x00\xF6\x01\x00", 8), "😀"},   // UTF-32LE
      {std::string("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8), "A"},    // UTF-32BE
      {std::string("\xFF\xFE\x00\xD8\x41\x00", 6), "\xEF\xBF\xBD" "A"},  // a lone surrogate
      {std::string("\xFF\xFE\x41\x00\x42", 5), "A\xEF\xBF\xBD"},         // an odd last byte
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                                // malformed UTF-8
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                          // an overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},          // an encoded surrogate
      {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},                          // cut short
      {"\xF0\x9F\x98\x80", "😀"},
  };
  for (const auto& c : cases) EXPECT_EQ(QV_WWW::DecodeText(c.bytes), c.text) << c.bytes;
}

}  // namespace
