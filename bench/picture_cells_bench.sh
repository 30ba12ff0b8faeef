#!/usr/bin/env bash
# A spreadsheet of 1,000 picture cells (200 rows by 5 picture columns) on
# the device backend, each a "file://" reference to a camera photo (4000 x
# 3000 JPEGs, a few distinct ones under 1,000 names), opened in the
# spreadsheet editor page. Prints the time until every cell in sight shows
# its thumbnail, the worst event-loop stall from the first painted grid to
# the last thumbnail (goal: 50 ms at most; the stall while the page opens
# and reads the sheet is shown beside it) and the
# peak memory (goal: 300 MiB at most), and, side by side, vipsthumbnail
# making 100 x 100 thumbnails of as many photos as were in sight:
#   "picture_cells visible_thumbnails_ms=T"
#   "picture_cells worst_stall_ms=T"
#   "picture_cells peak_memory=M MiB"
#   "picture_cells ratio=R" (Vandro's time over vipsthumbnail's)
# Three runs; the median counts (the worst stall: the worst run).
#
#   bench/picture_cells_bench.sh <build folder> [<scratch folder>]
set -euo pipefail

build=${1:?usage: picture_cells_bench.sh <build folder> [<scratch folder>]}
bench="$build/bench/picture_cells_bench"
maker="$build/bench/thumbnail_bench"
for tool in "$bench" "$maker"; do
  [[ -x $tool ]] || { echo "picture_cells_bench: $tool is missing; build the bench targets" >&2; exit 1; }
done
command -v vipsthumbnail >/dev/null || { echo "picture_cells_bench: vipsthumbnail is missing (package libvips-tools)" >&2; exit 1; }
runs=3
rows=200
columns=5
distinct=4

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-picture-cells-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
folder="$work/app/vandro/42/42/Pictures"
mkdir -p "$folder/images"
"$maker" make "$work/made" "$distinct" 4000 3000 >/dev/null
made=("$work"/made/*.jpg)
# Hard links: 1,000 names, a few photos' bytes on disk.
{
  header=""
  for ((c = 1; c <= columns; c++)); do header+="${header:+,}Photo $c|image"; done
  echo "$header"
  n=0
  for ((r = 0; r < rows; r++)); do
    line=""
    for ((c = 0; c < columns; c++)); do
      name="$folder/images/img_$((1700000000000 + n)).jpg"
      ln "${made[$((n % distinct))]}" "$name"
      line+="${line:+,}file://$name"
      n=$((n + 1))
    done
    echo "$line"
  done
} >"$folder/data.csv"
echo "scratch folder: $work, $(nproc) cores, $((rows * columns)) picture cells over $distinct photos of $(du -h "${made[0]}" | cut -f1)"
cat "${made[@]}" >/dev/null

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/^$1=//p" <<<"$2"; }

for ((r = 0; r < runs; r++)); do
  out=$("$bench" page "$work/app")
  echo "$(field visible_ms "$out") $(field scrolled_worst_ms "$out") $(field worst_stall_ms "$out") $(field peak_rss_kb "$out") $(field visible_cells "$out") $(field opening_stall_ms "$out")" >>"$work/vandro"
done
visible=$(awk 'NR == 1 { print $5 }' "$work/vandro")

# The same number of photos, distinct names, thumbnailed by vipsthumbnail.
mkdir -p "$work/vips-in"
for ((i = 0; i < visible; i++)); do ln "${made[$((i % distinct))]}" "$work/vips-in/p$i.jpg"; done
for ((r = 0; r < runs; r++)); do
  rm -rf "$work/vips-out" && mkdir -p "$work/vips-out"
  start=$(now)
  vipsthumbnail --size 100x100 -o "$work/vips-out/%s.jpg" "$work"/vips-in/*.jpg
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>"$work/vips"
done

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
vt=$(col vandro 1)
ct=$(col vips 1)
worst_stall=$(awk '{ print $3 }' "$work/vandro" | sort -g | tail -1)
echo "$visible cells in sight: thumbnails after ${vt} ms (after scrolling at worst $(col vandro 2) ms);" \
     "vipsthumbnail for as many photos ${ct} ms | stalls (ms) per run: $(awk '{ printf "%s%s", sep, $3; sep = ", " }' "$work/vandro")" \
     "(while the page opened: $(awk '{ printf "%s%s", sep, $6; sep = ", " }' "$work/vandro"))"
echo "picture_cells visible_thumbnails_ms=$vt"
echo "picture_cells worst_stall_ms=$worst_stall"
echo "picture_cells peak_memory=$(awk -v a="$(col vandro 4)" 'BEGIN { printf "%.1f", a / 1024 }') MiB"
echo "picture_cells ratio=$(awk -v a="$vt" -v b="$ct" 'BEGIN { printf "%.2f", a / b }')"
