// Replays every kept fuzz input (seeds and past crash cases) through the fuzz entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_dispatch.h"
#include "fuzz_socketio.h"
#include "fuzz_tcp.h"

namespace {

// The assertion leaves the function before the iterator, which would throw on a missing folder.
void ReplayAll(const std::filesystem::path& dir, void (*run)(const uint8_t*, size_t)) {
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Names the input file in any gtest failure reported while it runs.
    SCOPED_TRACE(e.path().filename().string());
    run(bytes.data(), bytes.size());
    ++n;
  }
  // An empty folder fails the test, so a wrong path or lost corpus cannot pass as success.
  EXPECT_GT(n, 0u);
}

}  // namespace

TEST(FuzzCorpus, EveryKeptInputRunsCleanly) { ReplayAll(QV_FUZZ_CORPUS_DIR, qv_fuzz::RunOne); }

TEST(FuzzCorpus, EveryKeptSocketIOInputRunsCleanly) { ReplayAll(QV_FUZZ_SOCKETIO_CORPUS_DIR, qv_fuzz::RunSocketIO); }

TEST(FuzzCorpus, EveryKeptTcpInputRunsCleanly) { ReplayAll(QV_FUZZ_TCP_CORPUS_DIR, qv_fuzz::RunTcp); }
