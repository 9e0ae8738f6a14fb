/*
 * Turns the measured frame costs into one line of figures, from a sorted copy so the recorded
 * order stays.
 */
#include "app/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <ostream>

namespace zelkar {

void FrameStats::print(std::ostream& out, const engine::Engine& e) const {
  if (costs_.empty()) {
    out << "bench: no frames measured\n";
    return;
  }
  std::vector<double> sorted = costs_;
  std::sort(sorted.begin(), sorted.end());
  double total = std::accumulate(sorted.begin(), sorted.end(), 0.0);
  // The index is cut to a whole number: 100 frames give 94.05, so sorted[94]; one frame gives
  // sorted[0].
  double p95 = sorted[static_cast<std::size_t>(0.95 * (sorted.size() - 1))];
  out << fmt::format("bench: {} frames, mean {:.3f} ms, p95 {:.3f} ms, max {:.3f} ms, {:.1f}x real time\n",
                     sorted.size(), 1000 * total / sorted.size(), 1000 * p95, 1000 * sorted.back(),
                     e.time().time / std::max(total, 1e-9));
}

}  // namespace zelkar
