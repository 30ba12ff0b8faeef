#!/usr/bin/env bash
# Copies the same data with Vandro's copy jobs and with cp, in the same run
# and the same cache state, and prints the ratio of the times (Vandro's over
# cp's) with the peak memory of each:
#   - one 1 GiB file                        ("copy ratio=R")
#   - three 256 MiB files as three jobs at once, against three cp at once
#   - 10,000 files of 4 KiB as one folder job, against cp -r
# Each case runs three times, alternating; the median counts. Both sides are
# timed inside the bench process from the first job's start to the last
# job's end: the copy jobs there, the cp processes from their spawn to their
# exit (so the bench process's own start-up is on neither side). The times
# from outside the process are shown too, and cp's peak memory from one more
# run under /usr/bin/time. Dirty pages are written out (sync) before every
# run, outside the timing; the sources stay in the page cache.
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

# run <label> [--cp] <destination> <sources...>: one batch, through the copy
# jobs or (with --cp) through cp; appends the seconds inside the process, the
# peak memory (KiB), the notifications per second and the memory before the
# copy ("-" where cp has none) and the seconds from outside the process to
# $work/<label>.
run() {
  local label=$1; shift
  fresh
  local out start end
  start=$(now)
  out=$("$bench" "$@")
  end=$(now)
  figure() { local v; v=$(sed -n "s/^$1=//p" <<<"$out"); echo "${v:--}"; }
  echo "$(figure seconds) $(figure peak_rss_kb) $(figure notifications_per_second) $(figure baseline_rss_kb) $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')" >>"$work/$label"
}

for ((r = 0; r < runs; r++)); do
  run cp_big --cp "$work/out" "$work/src/big.bin"
  run vandro_big "$work/out" "$work/src/big.bin"
  run cp_three --cp "$work/out" "$work/src/part1.bin" "$work/src/part2.bin" "$work/src/part3.bin"
  run vandro_three "$work/out" "$work/src/part1.bin" "$work/src/part2.bin" "$work/src/part3.bin"
  run cp_files --cp "$work/out" "$work/src/files"
  run vandro_files "$work/out" "$work/src/files"
done

# cp_memory <label> <sources...>: cp's peak memory (KiB, the largest of the
# cp run at once) in place of the "-" of the cp runs.
cp_memory() {
  local label=$1 source pids=() peak
  shift
  fresh
  : >"$work/cp.rss"
  for source in "$@"; do
    /usr/bin/time -f %M -a -o "$work/cp.rss" cp -r "$source" "$work/out/" &
    pids+=($!)
  done
  wait "${pids[@]}"
  peak=$(sort -n "$work/cp.rss" | tail -1)
  awk -v p="$peak" '{ $2 = p; print }' "$work/$label" >"$work/$label.tmp" && mv "$work/$label.tmp" "$work/$label"
}
cp_memory cp_big "$work/src/big.bin"
cp_memory cp_three "$work/src/part1.bin" "$work/src/part2.bin" "$work/src/part3.bin"
cp_memory cp_files "$work/src/files"

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
ratio() { awk -v a="$(col "vandro_$1" 1)" -v b="$(col "cp_$1" 1)" 'BEGIN { printf "%.2f", a / b }'; }
report() {
  local name=$1 key=$2
  echo "$name: vandro=$(col "vandro_$key" 1)s cp=$(col "cp_$key" 1)s ratio=$(ratio "$key")" \
       "| from outside the process: vandro=$(col "vandro_$key" 5)s cp=$(col "cp_$key" 5)s" \
       "| peak memory: vandro=$(col "vandro_$key" 2) KiB (before the copy $(col "vandro_$key" 4) KiB)" \
       "cp=$(col "cp_$key" 2) KiB | notifications/s=$(col "vandro_$key" 3)"
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
report "1 GiB file" big
report "three 256 MiB jobs at once (against three cp at once)" three
report "10000 files of 4 KiB, one folder job (against cp -r)" files
echo "copy ratio=$(ratio big)"
echo "copy three jobs ratio=$(ratio three)"
echo "copy small files ratio=$(ratio files)"
echo "copy notifications_per_second=$(col vandro_big 3)"
