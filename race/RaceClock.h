#pragma once
// The race clock text, "{0:00}:{1:00}:{2:00}": whole minutes (rounded down), seconds
// modulo 60 and hundredths modulo 100, each at least two digits. Every lap, total,
// best-lap and checkpoint time of the main races is written by this one function.
#include <string>

namespace zelkar {

/// "01:05:25" for 65.25 s. Seconds and hundredths are cut, not rounded (59.999 s reads
/// "00:59:99"); a negative time keeps its signs per part, as the clock always did.
std::string FormatTime(float seconds);

}  // namespace zelkar
