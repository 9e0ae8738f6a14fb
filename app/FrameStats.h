#pragma once
// Frame-cost figures for --bench: wall time per frame and simulated seconds per second.
#include "engine/core/Engine.h"

#include <chrono>
#include <iosfwd>
#include <vector>

namespace zelkar {

class FrameStats {
 public:
  void begin() { t0_ = std::chrono::steady_clock::now(); }
  void end() {
    costs_.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count());
  }
  void print(std::ostream& out, const engine::Engine& e) const;

 private:
  std::chrono::steady_clock::time_point t0_;
  std::vector<double> costs_;
};

}  // namespace zelkar
