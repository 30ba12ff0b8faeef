#!/usr/bin/env bash
# Opens a spreadsheet of 100,000 rows by 10 columns (about 9 MB), changes
# one cell and saves it, as the spreadsheet editor does on the device
# backend, and converts the same file with LibreOffice (CSV in, CSV out) in
# the same run; prints the ratio of the times (Vandro's over LibreOffice's)
# with the peak memory of each:
#   "sheet ratio=R"
# Both sides are timed from outside their process. Each runs three times,
# alternating; the median counts. Three runs of the editor page over the
# same file (offscreen, 1280 x 820) give the time from opening it to its
# first painted grid and the worst time from a key typed into the cell of
# row 90,000 to the grid's next paint (30 keys a run; the median of the
# runs' worst counts):
#   "sheet first_paint_ms=T"
#   "sheet keystroke_to_paint_worst_ms=T"
# LibreOffice (libreoffice-calc-nogui) is installed here when it is
# missing; without it only Vandro's figures are printed.
#
#   bench/sheet_bench.sh <build folder> [<scratch folder>]
set -euo pipefail

build=${1:?usage: sheet_bench.sh <build folder> [<scratch folder>]}
bench="$build/bench/sheet_bench"
[[ -x $bench ]] || { echo "sheet_bench: $bench is missing; build the sheet_bench target" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "sheet_bench: /usr/bin/time is missing (package time)" >&2; exit 1; }
runs=3

if ! command -v libreoffice >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  { "${sudo_cmd[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libreoffice-calc-nogui; } \
    >/dev/null 2>&1 || echo "sheet_bench: libreoffice-calc-nogui could not be installed" >&2
fi
office=$(command -v libreoffice || true)

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-sheet-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
sheet="$work/app/vandro/42/42/Sheet/data.csv"
"$bench" make "$sheet" >/dev/null
cp "$sheet" "$work/original.csv"
echo "scratch folder: $work, $(nproc) cores, sheet of $(du -h "$sheet" | cut -f1)${office:+, $("$office" --version 2>/dev/null | head -1)}"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
field() { sed -n "s/^$1=//p" <<<"$2"; }

# vandro_run: open, edit and save the sheet; appends the seconds, the peak
# memory (KiB) and the inner open, edit and save milliseconds.
vandro_run() {
  cp "$work/original.csv" "$sheet"
  local start end out
  start=$(now)
  out=$("$bench" vandro "$work/app")
  end=$(now)
  echo "$(seconds "$start" "$end") $(field peak_rss_kb "$out") $(field open_ms "$out") $(field edit_ms "$out") $(field save_ms "$out")" >>"$work/vandro"
}

# office_run: the same file read and written again as CSV by LibreOffice,
# with a profile of its own made beforehand.
office_run() {
  rm -rf "$work/out"
  local start end
  start=$(now)
  /usr/bin/time -f %M -o "$work/office.rss" "$office" -env:UserInstallation="file://$work/profile" --headless \
    --convert-to csv --outdir "$work/out" "$work/original.csv" >/dev/null 2>&1
  end=$(now)
  [[ -s $work/out/original.csv ]] || { echo "sheet_bench: LibreOffice wrote nothing" >&2; exit 1; }
  echo "$(seconds "$start" "$end") $(cat "$work/office.rss")" >>"$work/office"
}

# page_run: the editor page opened on the sheet, 30 keys typed; appends the
# first paint and the worst and median keystroke milliseconds, and the peak
# memory (KiB).
page_run() {
  cp "$work/original.csv" "$sheet"
  local out
  out=$("$bench" page "$work/app")
  echo "$(field first_paint_ms "$out") $(field keystroke_worst_ms "$out") $(field keystroke_median_ms "$out") $(field peak_rss_kb "$out")" >>"$work/page"
}

if [[ -n $office ]]; then
  office_run # makes the profile; not counted
  rm -f "$work/office"
fi
for ((r = 0; r < runs; r++)); do
  [[ -n $office ]] && office_run
  vandro_run
  page_run
done

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
vt=$(col vandro 1)
echo "100,000 x 10 sheet: vandro=${vt}s (open $(col vandro 3) ms, edit $(col vandro 4) ms, save $(col vandro 5) ms)" \
     "| peak memory vandro=$(col vandro 2) KiB"
if [[ -n $office ]]; then
  ot=$(col office 1)
  echo "libreoffice --headless --convert-to csv of the same file: ${ot}s | peak memory $(col office 2) KiB"
  echo "sheet ratio=$(awk -v a="$vt" -v b="$ot" 'BEGIN { printf "%.2f", a / b }')"
else
  echo "sheet ratio: not measured, LibreOffice is not installed; vandro=${vt}s alone"
fi
echo "editor page: first painted grid $(col page 1) ms, keystroke to paint worst $(col page 2) ms" \
     "(runs: $(awk '{ printf "%s%s", sep, $2; sep = ", " }' "$work/page"); median key $(col page 3) ms)" \
     "| peak memory $(col page 4) KiB"
echo "sheet first_paint_ms=$(col page 1)"
echo "sheet keystroke_to_paint_worst_ms=$(col page 2)"
echo "sheet peak memory=$(awk -v a="$(col vandro 2)" 'BEGIN { printf "%.1f", a / 1024 }') MiB"
