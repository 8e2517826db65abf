#pragma once
// Counts the bytes held through operator new (the test binary replaces the
// global allocation functions), so tests can assert a reader's peak memory.
#include <cstddef>

namespace zuvo::setup::testing {

// Starts a measurement: the peak is reset to what is held now.
void ResetHeapPeak();
// Bytes held at most since ResetHeapPeak, above what was held then.
std::size_t HeapPeakSinceReset();

}  // namespace zuvo::setup::testing
