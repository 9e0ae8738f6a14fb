#!/usr/bin/env bash
# Install what is missing, build, and start Zelkar Boat Racing.
# Any arguments go to the game: ./run.sh --scene Level3
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/deps/setup.sh" release
exe="$here/build/release/zelkar"
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running a spectator race headless instead."
  echo "To play in a window, run ./run.sh on a desktop (or under Xvfb: xvfb-run ./run.sh)."
  exec "$exe" --headless
fi
exec "$exe" "$@"
