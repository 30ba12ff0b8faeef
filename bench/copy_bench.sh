#!/usr/bin/env bash
# Copies the same data with Vandro's copy jobs and with cp, in the same run
# and the same cache state, and prints the ratio of the times (Vandro's over
# cp's) with the peak memory of each:
#   - one 1 GiB file                        ("copy ratio=R")
#   - three 256 MiB files as three jobs at once, against three cp at once
#   - 10,000 files of 4 KiB as one folder job, against cp -r
# Each case runs three times, alternating; the median counts. Both sides are
# timed from outside their process. Dirty pages are written out (sync)
# before every run, outside the timing; the sources stay in the page cache.
#
#   bench/copy_bench.sh <build folder> [<scratch folder on the disk to test>]
set -euo pipefail

build=${1:?usage: copy_bench.sh <build folder> [<scratch folder>]}
bench="$build/bench/copy_job_bench"
[[ -x $bench ]] || { echo "copy_bench: $bench is missing; build the copy_job_bench target" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "copy_bench: /usr/bin/time is missing (package time)" >&2; exit 1; }
runs=3

work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/vandro-copy-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "scratch folder: $work ($(df -T "$work" | awk 'NR == 2 { print $2 }')), $(nproc) cores"

mkdir -p "$work/src/files"
head -c 1073741824 /dev/urandom >"$work/src/big.bin"
for i in 1 2 3; do head -c 268435456 /dev/urandom >"$work/src/part$i.bin"; done
head -c $((10000 * 4096)) /dev/urandom | split -b 4096 -a 5 - "$work/src/files/f_"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fresh() { rm -rf "$work/out"; mkdir -p "$work/out"; sync; }

# cp_run <label> <command...>: one timed run of a standard tool; appends the
# seconds and the peak memory (KiB) to $work/<label>.
cp_run() {
  local label=$1; shift
  fresh
  local start end
  start=$(now)
  "$@"
  end=$(now)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(cat "$work/cp.rss" | sort -n | tail -1)" >>"$work/$label"
}

# vandro_run <label> <sources...>: one batch through the copy jobs, timed
# from outside like cp (process start included); the time of the batch
# inside the process is kept as well.
vandro_run() {
  local label=$1; shift
  fresh
  local out start end
  start=$(now)
  out=$("$bench" "$work/out" "$@")
  end=$(now)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(sed -n 's/^peak_rss_kb=//p' <<<"$out") $(sed -n 's/^notifications_per_second=//p' <<<"$out") $(sed -n 's/^baseline_rss_kb=//p' <<<"$out") $(sed -n 's/^seconds=//p' <<<"$out")" >>"$work/$label"
}

timed_cp() { /usr/bin/time -f %M -o "$work/cp.rss" "$@"; }
three_cp() {
  local pids=() i
  : >"$work/cp.rss"
  for i in 1 2 3; do
    /usr/bin/time -f %M -a -o "$work/cp.rss" cp "$work/src/part$i.bin" "$work/out/" &
    pids+=($!)
  done
  wait "${pids[@]}"
}

for ((r = 0; r < runs; r++)); do
  cp_run cp_big timed_cp cp "$work/src/big.bin" "$work/out/"
  vandro_run vandro_big "$work/src/big.bin"
  cp_run cp_three three_cp
  vandro_run vandro_three "$work/src/part1.bin" "$work/src/part2.bin" "$work/src/part3.bin"
  cp_run cp_files timed_cp cp -r "$work/src/files" "$work/out/"
  vandro_run vandro_files "$work/src/files"
done

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
report() {
  local name=$1 key=$2
  local vt ct
  vt=$(col "vandro_$key" 1)
  ct=$(col "cp_$key" 1)
  echo "$name: vandro=${vt}s (the batch alone $(col "vandro_$key" 5)s) cp=${ct}s ratio=$(awk -v a="$vt" -v b="$ct" 'BEGIN { printf "%.2f", a / b }')" \
       "| peak memory: vandro=$(col "vandro_$key" 2) KiB (before the copy $(col "vandro_$key" 4) KiB)" \
       "cp=$(col "cp_$key" 2) KiB | notifications/s=$(col "vandro_$key" 3)"
}

ratio() { awk -v a="$(col "vandro_$1" 1)" -v b="$(col "cp_$1" 1)" 'BEGIN { printf "%.2f", a / b }'; }
report "1 GiB file" big
report "three 256 MiB jobs at once (against three cp at once)" three
report "10000 files of 4 KiB, one folder job (against cp -r)" files
echo "copy ratio=$(ratio big)"
echo "copy three jobs ratio=$(ratio three)"
echo "copy small files ratio=$(ratio files)"
echo "copy notifications_per_second=$(col vandro_big 3)"
