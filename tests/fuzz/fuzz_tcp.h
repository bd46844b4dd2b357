#pragma once
// One fuzz input against the older TCP client's receive path: a byte stream cut into reads,
// reassembled into packets, and every body read as each kind of record. Shared by the libFuzzer
// target and the test that replays the kept inputs.
#include <cstddef>
#include <cstdint>

namespace qv_fuzz {

// Input layout: byte 0 picks the size order (bit 0: big-endian) and how often the packet pool is
// full (bits 1-3: every n-th packet finds no room, 0 never); byte 1 seeds the read lengths; the
// rest is the stream. Any packet handed out that is not the next whole packet of the stream, a
// size outside the frame's bounds, or a codec that does not round-trip aborts the run.
void RunTcp(const uint8_t* data, size_t size);

}  // namespace qv_fuzz
