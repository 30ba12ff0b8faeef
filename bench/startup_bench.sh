#!/usr/bin/env bash
# Starts the runner (Vandro) to the first painted frame of the sign-in
# screen and a bare Qt window program to its first frame, ten times each in
# turns, and prints the medians side by side (see startup/startup_bench.cpp).
#
#   bench/startup_bench.sh <build folder>
set -euo pipefail

build=${1:?usage: startup_bench.sh <build folder>}
for target in bench/startup_bench bench/libstartup_probe.so bench/bare_window runner/Vandro; do
  [[ -e $build/$target ]] || { echo "startup_bench: $build/$target is missing; build it" >&2; exit 1; }
done
"$build/bench/startup_bench" "$build/bench/libstartup_probe.so" 10 "$build/runner/Vandro" "$build/bench/bare_window"
