#!/usr/bin/env bash
# Makes 120 x 120 thumbnails of the same 200 camera-size JPEGs (4000 x 3000,
# 12 megapixels, generated) with the local files page's thumbnail walk and
# with vipsthumbnail, in the same run, and prints the ratio of the times
# (Vandro's over vipsthumbnail's) with the peak memory of each:
#   "thumbnail ratio=R"
# The walk's peak memory is also measured for one 48-megapixel photo: a
# figure that does not grow with the photo means no picture decodes whole.
# Each side runs three times, alternating; the median counts. Both are timed
# from outside their process; the files stay in the page cache.
#
#   bench/thumbnail_bench.sh <build folder> [<scratch folder>]
set -euo pipefail

build=${1:?usage: thumbnail_bench.sh <build folder> [<scratch folder>]}
bench="$build/bench/thumbnail_bench"
[[ -x $bench ]] || { echo "thumbnail_bench: $bench is missing; build the thumbnail_bench target" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "thumbnail_bench: /usr/bin/time is missing (package time)" >&2; exit 1; }
command -v vipsthumbnail >/dev/null || { echo "thumbnail_bench: vipsthumbnail is missing (package libvips-tools)" >&2; exit 1; }
runs=3
count=200
distinct=20

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-thumbnail-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "scratch folder: $work, $(nproc) cores, $(vipsthumbnail --vips-version 2>/dev/null || vips --version)"

# Twenty different photos, each under ten names.
"$bench" make "$work/made" "$distinct" 4000 3000
mkdir -p "$work/photos"
for ((i = 0; i < count; i++)); do
  cp "$work/made/IMG_$(printf %04d $((i % distinct))).jpg" "$work/photos/IMG_$(printf %04d "$i").jpg"
done
"$bench" make "$work/large" 1 8000 6000
echo "photos: $count of $(du -sh "$work/photos" | cut -f1) in all; the big one $(du -h "$work/large"/*.jpg | cut -f1)"
cat "$work"/photos/*.jpg >/dev/null

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# vandro_run <label> <folder>: one walk, timed from outside; appends the
# seconds, the peak memory (KiB) and the memory before the walk.
vandro_run() {
  local start end out
  start=$(now)
  out=$("$bench" walk "$2")
  end=$(now)
  echo "$(seconds "$start" "$end") $(sed -n 's/^peak_rss_kb=//p' <<<"$out") $(sed -n 's/^baseline_rss_kb=//p' <<<"$out") $(sed -n 's/^first_ms=//p' <<<"$out")" >>"$work/$1"
}

# vips_run <label> <folder>: the same pictures, stretched to 120 x 120 and
# written at quality 85.
vips_run() {
  local start end
  rm -rf "$work/vips-out"
  mkdir -p "$work/vips-out"
  start=$(now)
  /usr/bin/time -f %M -o "$work/vips.rss" vipsthumbnail --size '120x120!' -o "$work/vips-out/%s.jpg[Q=85]" "$2"/*.jpg
  end=$(now)
  echo "$(seconds "$start" "$end") $(cat "$work/vips.rss")" >>"$work/$1"
}

for ((r = 0; r < runs; r++)); do
  vips_run vips "$work/photos"
  vandro_run vandro "$work/photos"
done
vandro_run big "$work/large"
vips_run vips_big "$work/large"

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
vt=$(col vandro 1)
ct=$(col vips 1)
echo "200 photos of 12 MP: vandro=${vt}s (first thumbnail after $(col vandro 4) ms) vipsthumbnail=${ct}s" \
     "| peak memory: vandro=$(col vandro 2) KiB (before the walk $(col vandro 3) KiB) vipsthumbnail=$(col vips 2) KiB"
echo "one photo of 48 MP: peak memory vandro=$(col big 2) KiB (before the walk $(col big 3) KiB) vipsthumbnail=$(col vips_big 2) KiB"
echo "thumbnail ratio=$(awk -v a="$vt" -v b="$ct" 'BEGIN { printf "%.2f", a / b }')"
echo "thumbnail peak memory=$(awk -v a="$(col vandro 2)" -v b="$(col big 2)" 'BEGIN { printf "%.1f", (a > b ? a : b) / 1024 }') MiB"
