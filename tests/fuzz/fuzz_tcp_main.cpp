/*
 * Hands each libFuzzer input to the TCP run.
 */
#include "fuzz_tcp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv_fuzz::RunTcp(data, size);
  return 0;
}
