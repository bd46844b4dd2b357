#pragma once
// One fuzz input against the matchmaking socket's packet decoder: the input is one WebSocket text
// frame as a server would send it. Shared by the libFuzzer target and the corpus replay test.
#include <cstddef>
#include <cstdint>

namespace qv_fuzz {

// Decodes the frame; a packet that decodes must encode to text that decodes back to the same
// packet, or the run aborts.
void RunSocketIO(const uint8_t* data, size_t size);

}  // namespace qv_fuzz
