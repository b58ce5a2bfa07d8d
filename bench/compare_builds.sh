#!/usr/bin/env bash
# Runs one benchmark program of two builds side by side: the program built
# from an earlier commit and from this tree, both from this tree's bench/
# folder so that they run the same benchmark code, taking turns so that both
# meet the same load of a busy machine.
#
#   bench/compare_builds.sh COMMIT PROGRAM [ARGUMENTS...]
#   bench/compare_builds.sh 3e05191 bench_dataset_reader \
#       --benchmark_filter=BM_Read2000Individuals2000Markers --benchmark_repetitions=3
#
# The arguments go to every run; ROUNDS (default 3) sets how many turns each
# build takes, JOBS (default 4) the jobs of each build. The commit's sources
# are unpacked into build/compare/<commit>/ and built in Release there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

[ $# -ge 2 ] || { sed -n '2,13p' "$0"; exit 2; }
commit=$(git rev-parse --short "$1")
program=$2
shift 2
rounds=${ROUNDS:-3}
jobs=${JOBS:-4}

base=build/compare/$commit
if [ ! -f "$base/CMakeLists.txt" ]; then
  mkdir -p "$base"
  git archive "$commit" | tar -x -C "$base"
fi
# The commit's own benchmarks give way to this tree's; files that are the
# same keep their times, so that only what changed is built again.
for file in "$base"/bench/*; do
  [ -e "bench/${file##*/}" ] || rm -f "$file"
done
for file in bench/*; do
  cmp -s "$file" "$base/bench/${file##*/}" || cp "$file" "$base/bench/"
done

build() {
  cmake -S "$1" -B "$1/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=ON >/dev/null
  cmake --build "$1/build/bench" --target "$program" -j "$jobs"
}
build "$base"
build .

for round in $(seq "$rounds"); do
  for side in "$base" .; do
    label=$([ "$side" = . ] && echo "this tree" || echo "commit $commit")
    echo "== $program, $label, round $round"
    "$side/build/bench/bench/$program" "$@"
  done
done
