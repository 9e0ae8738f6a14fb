#!/usr/bin/env bash
# Install what is missing, build, and run every test (unit, behaviour, scenario scripts).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/deps/setup.sh" release
cd "$here"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --preset release -j "$jobs" "$@"
