/*
 * Hands each libFuzzer input to the packet decoder check.
 */
#include "fuzz_socketio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv_fuzz::RunSocketIO(data, size);
  return 0;
}
