#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs every one of them at once for
# SECONDS seconds each (default 60), on corpora seeded from the shipped tables. A crash leaves
# its input in build/fuzz/crashes/<target>/ and makes the script fail; turn it into a table case
# of the unit tests.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${JOBS:-$(nproc)}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

bin=build/fuzz/fuzz
work=build/fuzz/corpus
crashes=build/fuzz/crashes
targets=(fuzz_csv fuzz_numbers fuzz_packed fuzz_localization fuzz_profile_file fuzz_profile_bot)
for t in "${targets[@]}"; do mkdir -p "$work/$t" "$crashes/$t"; done

# Seeds: the shipped tables for the readers, their cells for the number and packed-list parsers.
cp assets/data/*.csv "$work/fuzz_csv/"
cp assets/Localization.csv "$work/fuzz_localization/"
head -c 4000 assets/Localization.csv > "$work/fuzz_localization/head.csv"
i=0
for cell in $(cut -d, -f2 assets/data/variable.csv | head -30) 0 -7 " 42 " 2147483647 3.5 1,5 \
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0" "2019#3#7#5#9" "2026-06-15   09:30:00"; do
  printf '%s' "$cell" > "$work/fuzz_numbers/seed-$i"
  printf '%s' "$cell" > "$work/fuzz_packed/seed-$i"
  i=$((i + 1))
done
"$bin/fuzz_make_seeds" "$work/fuzz_profile_file" "$work/fuzz_profile_bot"

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, all at once"
pids=()
for t in "${targets[@]}"; do
  ( cd "$crashes/$t" && SDL_AUDIODRIVER=dummy "../../fuzz/$t" -max_total_time="$seconds" \
      -timeout=25 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 "../../corpus/$t" \
      > "../$t.log" 2>&1 ) &
  pids+=($!)
done
failed=0
for n in "${!targets[@]}"; do
  t="${targets[$n]}"
  if wait "${pids[$n]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$crashes/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t ok ($runs runs)"
  else
    echo "fuzz: $t FAILED; see $crashes/$t.log and the input in $crashes/$t/"
    tail -40 "$crashes/$t.log"
    failed=1
  fi
done
exit $failed
