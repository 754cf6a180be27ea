// Preloaded under valgrind by scripts/bench-instructions.sh. The system's SIMD dispatch library
// measures the cycle counter's resolution in a static initialiser with an instruction valgrind
// does not emulate, and the program stops before main. This one function answers in its place;
// nothing the engine renders depends on it.
#include <cstdint>

namespace hwy
{
namespace platform
{
uint64_t TimerResolution() { return 1; }
} // namespace platform
} // namespace hwy
