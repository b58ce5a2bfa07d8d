#!/usr/bin/env bash
# Makes the example data sets of this folder with the engine's own cross
# simulation: Linkgen draws a map of four chromosomes, then Popugen simulates
# a backcross and an F2 on it with the QTL of qtl_model.inp and writes each as
# a ".mcd" source-data file. For the half-sib family Linkgen draws a map of
# three chromosomes, Popugen simulates a backcross on it with the QTL of
# halfsib_qtl_model.inp, and half_sib_family.awk writes it as the half-sib
# family it stands for, with its probability file. The seeds are fixed, so
# the files come out the same on every run, byte for byte the files of this
# folder.
#
#   examples/make_examples.sh [PATH-TO-veltrix-engine]
#
# Without a path the engine is built in build/release first.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

engine="${1:-}"
if [ -z "$engine" ]; then
  # Building the engine needs the project's source tree around this folder;
  # a copy of the folder elsewhere must be given the engine's path.
  if ! grep -qs '^project(Veltrixpad' "$here/../CMakeLists.txt"; then
    echo "make_examples.sh needs the path of the veltrix-engine program when its folder" >&2
    echo "does not lie in the project's source tree ($here/.. is not it):" >&2
    echo "  bash $0 PATH-TO-veltrix-engine" >&2
    exit 2
  fi
  cd "$here/.."
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=OFF > /dev/null
  cmake --build build/release --target veltrix-engine
  engine="build/release/apps/veltrix-engine/veltrix-engine"
fi
if [ ! -x "$engine" ] || [ -d "$engine" ]; then
  echo "make_examples.sh: $engine is not the veltrix-engine program (no executable file there)" >&2
  exit 2
fi
engine="$(realpath "$engine")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$here/qtl_model.inp" "$here/halfsib_qtl_model.inp" .

# Runs an engine module; it exits with 0 when the module ran to its end and
# with 1 after an engine error, whose message is in veltrix.log.
engine_run() {
  if ! "$engine" "$@" > /dev/null; then
    echo "$1 failed; see $work/veltrix.log" >&2
    trap - EXIT
    exit 1
  fi
}

# Four chromosomes of twelve markers about 10 cM apart (Haldane).
engine_run Linkgen -A -V -o examples.map -c 4 -m 12 -d 10 -vd 3 -t 0 -g 1 -s 20031201

# Crosses of 300 individuals; heritability 0.5 for each trait. Output format
# 7 is the combined map-and-data file that the source-data reader reads.
# Popugen writes each trait value in full; the crosses of this folder hold
# them with six decimals, as the guide and the tests quote them, so each
# value between "-start traits" and "-stop traits" is rounded to six
# decimals here (every other byte of the file is kept as Popugen wrote it).
simulate() {
  local name=$1 cross=$2 seed=$3
  engine_run Popugen -A -V -m examples.map -q qtl_model.inp -o "$name.mcd" -c "$cross" -n 300 \
             -H 0.5 -g 7 -s "$seed"
  perl -pe 'if (/^-start traits/ .. /^-stop traits/) {
              s/(?<!\S)([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)(?!\S)/sprintf("%.6f", $1)/ge
            }' "$name.mcd" > "$here/$name.mcd"
  echo "wrote $here/$name.mcd"
}
simulate backcross B1 1201
simulate intercross SF2 1202

# A half-sib family of 100 offspring: three chromosomes of six markers about
# 10 cM apart, heritability 0.5 for each trait.
engine_run Linkgen -A -V -o halfsib.map -c 3 -m 6 -d 10 -vd 3 -t 0 -g 1 -s 20031203
engine_run Popugen -A -V -m halfsib.map -q halfsib_qtl_model.inp -o halfsib-backcross.mcd -c B1 \
           -n 100 -H 0.5 -g 7 -s 1203
awk -v prob=halfsib.prob -f "$here/half_sib_family.awk" halfsib-backcross.mcd > halfsib.mcd
cp halfsib.mcd halfsib.prob "$here/"
echo "wrote $here/halfsib.mcd and $here/halfsib.prob"
