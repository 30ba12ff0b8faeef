#!/usr/bin/env bash
# Copies the same files from the fake phone with Vandro's Wi-Fi sync and with
# curl, in the same run and from the same server: 10,000 files of 4 KiB and
# one 1 GiB file, each fetched one after another. Prints the ratio of the
# times (Vandro's over curl's) and the peak memory of each; Vandro's peak
# memory is also measured for a 64 MiB file, so a flat figure shows that
# downloads stream. The small files are also copied with deletion on the
# phone, against the same copy without deletion plus as many new files
# written with fdatasync (the durable write a file needs before the phone may
# delete it), timed alone. Each case runs three times, alternating; the
# median counts.
#
#   bench/wifi_sync_bench.sh <build folder> [<scratch folder>]
set -euo pipefail

build=${1:?usage: wifi_sync_bench.sh <build folder> [<scratch folder>]}
bench="$(realpath "$build")/bench/wifi_sync_bench"
[[ -x $bench ]] || { echo "wifi_sync_bench: $bench is missing; build the wifi_sync_bench target" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "wifi_sync_bench: /usr/bin/time is missing (package time)" >&2; exit 1; }
command -v curl >/dev/null || { echo "wifi_sync_bench: curl is missing" >&2; exit 1; }
runs=3
small_count=10000
small_size=4096
big_size=1073741824
mid_size=67108864

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-wifi-bench.XXXXXX")
server_fd=
cleanup() {
  [[ -n $server_fd ]] && eval "exec ${server_fd}>&-"
  wait
  rm -rf "$work"
}
trap cleanup EXIT
echo "scratch folder: $work ($(df -T "$work" | awk 'NR == 2 { print $2 }')), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

mkfifo "$work/server.in"
# Each run with deletion empties a folder of its own.
doomed=()
for ((r = 1; r <= runs; r++)); do doomed+=(Doomed$r "$small_count" "$small_size"); done
(cd "$work" && exec "$bench" serve Small "$small_count" "$small_size" Big 1 "$big_size" Mid 1 "$mid_size" "${doomed[@]}" \
  <"$work/server.in" >"$work/server.out") &
exec {server_fd}>"$work/server.in"
while ! grep -q '^port=' "$work/server.out" 2>/dev/null; do sleep 0.05; done
port=$(sed -n 's/^port=//p' "$work/server.out")

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# run <label> <command...>: one timed run in a fresh $work/out; appends the
# seconds, the peak memory (KiB), the files written and their bytes to
# $work/<label>.
run() {
  local label=$1; shift
  rm -rf "$work/out"
  mkdir "$work/out"
  sync
  local start end
  start=$(now)
  (cd "$work/out" && /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/run.out")
  end=$(now)
  local files bytes
  files=$(find "$work/out" -type f | wc -l)
  bytes=$(find "$work/out" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  echo "$(elapsed "$start" "$end") $(tail -1 "$work/rss") $files $bytes" >>"$work/$label"
}

for ((r = 0; r < runs; r++)); do
  run curl_small curl -s --fail --create-dirs -K "$work/Small.curl"
  run vandro_small "$bench" sync "$port" "$work/out" Small
  run vandro_small_delete "$bench" sync "$port" "$work/out" Doomed$((r + 1)) delete
  run fdatasync "$bench" durable "$work/out/files" "$small_count" "$small_size"
  sed -n 's/^seconds=//p' "$work/run.out" >>"$work/durable_writes"
  sed -n 's/^fdatasync_seconds=//p' "$work/run.out" >>"$work/fdatasync_calls"
  run curl_big curl -s --fail --create-dirs -K "$work/Big.curl"
  run vandro_big "$bench" sync "$port" "$work/out" Big
  run vandro_mid "$bench" sync "$port" "$work/out" Mid
done

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
check() {
  [[ $(col "$1" 3) == "$2" && $(col "$1" 4) == "$3" ]] \
    || { echo "wifi_sync_bench: $1 wrote $(col "$1" 3) files of $(col "$1" 4) bytes, not $2 of $3" >&2; exit 1; }
}
check curl_small "$small_count" $((small_count * small_size))
check vandro_small "$small_count" $((small_count * small_size))
check vandro_small_delete "$small_count" $((small_count * small_size))
check fdatasync "$small_count" $((small_count * small_size))
check curl_big 1 "$big_size"
check vandro_big 1 "$big_size"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
vs=$(col vandro_small 1)
cs=$(col curl_small 1)
vb=$(col vandro_big 1)
cb=$(col curl_big 1)
echo "$small_count files of $((small_size / 1024)) KiB: vandro=${vs}s ($(awk -v n="$small_count" -v t="$vs" 'BEGIN { printf "%.0f", n / t }') files/s) curl=${cs}s | peak memory: vandro=$(col vandro_small 2) KiB curl=$(col curl_small 2) KiB"
vd=$(col vandro_small_delete 1)
dw=$(median <"$work/durable_writes")
fs=$(median <"$work/fdatasync_calls")
standard=$(awk -v a="$vs" -v b="$dw" 'BEGIN { printf "%.3f", a + b }')
echo "$small_count files of $((small_size / 1024)) KiB with deletion on the phone: vandro=${vd}s | without deletion ${vs}s + $small_count durable writes ${dw}s = ${standard}s (of the writes, the fdatasync calls alone ${fs}s: ratio $(ratio "$vd" "$(awk -v a="$vs" -v b="$fs" 'BEGIN { printf "%.3f", a + b }')"))"
echo "1 GiB file: vandro=${vb}s curl=${cb}s | peak memory: vandro=$(col vandro_big 2) KiB curl=$(col curl_big 2) KiB"
echo "64 MiB file: vandro peak memory=$(col vandro_mid 2) KiB"
echo "wifi ratio=$(ratio "$vs" "$cs") ($small_count files of $((small_size / 1024)) KiB)"
echo "wifi ratio=$(ratio "$vb" "$cb") (1 GiB file)"
echo "wifi delete ratio=$(ratio "$vd" "$standard") ($small_count files of $((small_size / 1024)) KiB, deletion on)"
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
