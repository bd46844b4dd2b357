/*
 * Hands each libFuzzer input to the dispatch run.
 */
#include "fuzz_dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv_fuzz::RunOne(data, size);
  return 0;
}
