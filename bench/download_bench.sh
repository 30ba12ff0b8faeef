#!/usr/bin/env bash
# Downloads the same 1 GiB object from the fake object store with Vandro's
# downloadFile and with curl, in the same run and from the same server, and
# prints the ratio of the times (Vandro's over curl's) and the peak memory of
# each. Vandro's peak memory is also measured for a 64 MiB object: a flat
# figure means the download streams. Each case runs three times,
# alternating; the median counts.
#
#   bench/download_bench.sh <build folder> [<scratch folder>]
set -euo pipefail

build=${1:?usage: download_bench.sh <build folder> [<scratch folder>]}
bench="$build/bench/download_bench"
[[ -x $bench ]] || { echo "download_bench: $bench is missing; build the download_bench target" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "download_bench: /usr/bin/time is missing (package time)" >&2; exit 1; }
command -v curl >/dev/null || { echo "download_bench: curl is missing" >&2; exit 1; }
runs=3
big=1073741824
small=67108864

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-download-bench.XXXXXX")
servers=()
cleanup() {
  for fd in "${servers[@]}"; do eval "exec ${fd}>&-"; done
  wait
  rm -rf "$work"
}
trap cleanup EXIT
# Vandro's temporary download file lies beside the destination, as on a
# machine whose temporary folder is on the same disk.
export TMPDIR="$work"
echo "scratch folder: $work ($(df -T "$work" | awk 'NR == 2 { print $2 }')), $(nproc) cores"

# start_server <bytes> <name>: sets <name>_origin and <name>_url.
start_server() {
  local fifo="$work/$2.in" out="$work/$2.out"
  mkfifo "$fifo"
  "$bench" serve "$1" <"$fifo" >"$out" &
  local fd
  exec {fd}>"$fifo"
  servers+=("$fd")
  while ! grep -q '^url=' "$out" 2>/dev/null; do sleep 0.05; done
  printf -v "$2_origin" '%s' "$(sed -n 's/^origin=//p' "$out")"
  printf -v "$2_url" '%s' "$(sed -n 's/^url=//p' "$out")"
}
start_server "$big" big
start_server "$small" small

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# run <label> <command...>: one timed run writing $work/out.bin; appends the
# seconds and the peak memory (KiB) to $work/<label>.
run() {
  local label=$1; shift
  rm -f "$work/out.bin"
  sync
  local start end
  start=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/run.out"
  end=$(now)
  local size
  size=$(stat -c %s "$work/out.bin")
  echo "$(elapsed "$start" "$end") $(tail -1 "$work/rss") $size" >>"$work/$label"
}

for ((r = 0; r < runs; r++)); do
  run curl_big curl -s -o "$work/out.bin" "$big_url"
  run vandro_big "$bench" fetch "$big_origin" "$work/out.bin"
  run vandro_small "$bench" fetch "$small_origin" "$work/out.bin"
done

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
for label in curl_big vandro_big; do
  [[ $(col "$label" 3) == "$big" ]] || { echo "download_bench: $label did not write $big bytes" >&2; exit 1; }
done
vt=$(col vandro_big 1)
ct=$(col curl_big 1)
echo "1 GiB object: vandro=${vt}s curl=${ct}s | peak memory: vandro=$(col vandro_big 2) KiB curl=$(col curl_big 2) KiB"
echo "64 MiB object: vandro peak memory=$(col vandro_small 2) KiB"
echo "download ratio=$(awk -v a="$vt" -v b="$ct" 'BEGIN { printf "%.2f", a / b }')"
