#!/usr/bin/env bash
# Exports 100,000 patients with 20 category values each as the category
# fields page does, and writes the same cells with a bare libxlsxwriter loop,
# in the same run, and prints the ratio of the times (Vandro's over the bare
# loop's) with the memory each took beyond its prepared input:
#   "export ratio=R"
# Both sides use libxlsxwriter's constant-memory mode and flush the file to
# the disk. Each side runs three times, alternating; the median counts.
#
#   bench/category_export_bench.sh <build folder> [<scratch folder>]
set -euo pipefail

build=${1:?usage: category_export_bench.sh <build folder> [<scratch folder>]}
bench="$build/bench/category_export_bench"
[[ -x $bench ]] || { echo "category_export_bench: $bench is missing; build the category_export_bench target" >&2; exit 1; }
runs=3

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-export-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "scratch folder: $work ($(df -T "$work" | awk 'NR == 2 { print $2 }')), $(nproc) cores"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/^$1=//p" <<<"$2"; }

# run <side>: one export into a fresh folder; appends the milliseconds, the
# memory beyond the input (KiB), the input's memory (KiB) and the file's
# bytes to $work/<side>.
run() {
  rm -rf "$work/out"
  mkdir "$work/out"
  local out
  out=$("$bench" "$1" "$work/out")
  local before peak
  before=$(field baseline_rss_kb "$out")
  peak=$(field peak_rss_kb "$out")
  echo "$(field export_ms "$out") $((peak - before)) $before $(field bytes "$out")" >>"$work/$1"
}

for ((r = 0; r < runs; r++)); do
  run bare
  run vandro
done

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
vt=$(col vandro 1)
bt=$(col bare 1)
echo "100,000 patients x 26 cells: vandro=${vt} ms bare libxlsxwriter=${bt} ms" \
     "| files: vandro=$(col vandro 4) bytes bare=$(col bare 4) bytes"
echo "memory beyond the input: vandro=$(col vandro 2) KiB (input $(col vandro 3) KiB)" \
     "bare=$(col bare 2) KiB (input $(col bare 3) KiB)"
echo "export ratio=$(awk -v a="$vt" -v b="$bt" 'BEGIN { printf "%.2f", a / b }')"
echo "export peak memory=$(awk -v a="$(col vandro 2)" 'BEGIN { printf "%.1f", a / 1024 }') MiB beyond the input"
