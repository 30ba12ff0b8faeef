#!/usr/bin/env bash
# Uploads the same 1 GiB file to the fake object store with Vandro's
# desktopUploadAnyTypeData and with curl, in the same run and to the same
# server, and prints the ratio of the times (Vandro's over curl's) and the
# peak memory of each. Both are timed inside their process, from the start
# of the upload to its end (curl's own time_total), so neither process's
# start-up counts; the times from outside the process are shown too. The
# store counts what arrives and keeps none of it, so its own cost stays out
# of both times. Each case runs five times, alternating; the median counts.
#
#   bench/upload_bench.sh <build folder> [<scratch folder>]
set -euo pipefail

build=${1:?usage: upload_bench.sh <build folder> [<scratch folder>]}
bench="$build/bench/upload_bench"
[[ -x $bench ]] || { echo "upload_bench: $bench is missing; build the upload_bench target" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "upload_bench: /usr/bin/time is missing (package time)" >&2; exit 1; }
command -v curl >/dev/null || { echo "upload_bench: curl is missing" >&2; exit 1; }
runs=5
size=1073741824

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-upload-bench.XXXXXX")
server_fd=
cleanup() {
  [[ -n $server_fd ]] && eval "exec ${server_fd}>&-"
  wait
  rm -rf "$work"
}
trap cleanup EXIT
echo "scratch folder: $work ($(df -T "$work" | awk 'NR == 2 { print $2 }')), $(nproc) cores"

head -c "$size" /dev/urandom >"$work/scan.bin"

mkfifo "$work/server.in"
"$bench" serve <"$work/server.in" >"$work/server.out" &
exec {server_fd}>"$work/server.in"
while ! grep -q '^url=' "$work/server.out" 2>/dev/null; do sleep 0.05; done
origin=$(sed -n 's/^origin=//p' "$work/server.out")
url=$(sed -n 's/^url=//p' "$work/server.out")

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# run <label> <command...>: one timed run whose output ends in "seconds=",
# the time inside the process; appends it, the peak memory (KiB) and the
# seconds from outside the process to $work/<label>.
run() {
  local label=$1; shift
  local start end
  start=$(now)
  /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/run.out"
  end=$(now)
  echo "$(sed -n 's/^seconds=//p' "$work/run.out") $(tail -1 "$work/rss") $(elapsed "$start" "$end")" >>"$work/$label"
}

curl_size() {
  curl -s "$origin/v0/b/bench-bucket/o/42%2FBench%2FScans%2Fcurl.bin" | sed -n 's/.*"size":"\([0-9]*\)".*/\1/p'
}

for ((r = 0; r < runs; r++)); do
  run curl curl -s -o /dev/null -w 'seconds=%{time_total}\n' -X POST -T "$work/scan.bin" -H "Expect:" -H "Content-Type: application/octet-stream" "$url"
  [[ $(curl_size) == "$size" ]] || { echo "upload_bench: curl did not store $size bytes" >&2; exit 1; }
  run vandro "$bench" send "$origin" "$work/scan.bin"
  grep -q "^stored_size=$size\$" "$work/run.out" || { echo "upload_bench: vandro did not store $size bytes" >&2; exit 1; }
done

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
vt=$(col vandro 1)
ct=$(col curl 1)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "1 GiB file: vandro=${vt}s curl=${ct}s | from outside the process: vandro=$(col vandro 3)s curl=$(col curl 3)s" \
     "| peak memory: vandro=$(col vandro 2) KiB curl=$(col curl 2) KiB"
echo "upload ratios, run by run: $(paste -d' ' "$work/vandro" "$work/curl" | awk '{ printf "%.2f ", $1 / $4 }')"
echo "upload ratio=$(awk -v a="$vt" -v b="$ct" 'BEGIN { printf "%.2f", a / b }')"
