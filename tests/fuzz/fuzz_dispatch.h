#pragma once
// One fuzz input against the receive path: chunks into a connection's receiver and the records
// they rebuild into the dispatch of a host or a client instance. Shared by the libFuzzer target
// and the test that replays the kept inputs.
#include <cstddef>
#include <cstdint>

namespace qv_fuzz {

// Input layout: byte 0 picks the role (bit 0: host) and the framing (bit 1: each piece is a
// whole record, wrapped in one chunk; otherwise each piece is a chunk in wire form); then
// pieces, each a 16-bit little-endian length and that many bytes.
void RunOne(const uint8_t* data, size_t size);

}  // namespace qv_fuzz
