#!/usr/bin/env bash
# Builds the Release programs and runs the main job: the headless analysis
# chain on FILE.mcd (or on the bundled example), with its results in DIR
# (scripts/run.sh [FILE.mcd] [--out DIR]). With --workbench [FILE...] it
# starts the workbench instead, with the files opened (on the display, or
# under xvfb-run when there is none).
set -euo pipefail
caller_dir="$PWD"
cd "$(dirname "$0")/.."
source scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELTRIX_BUILD_TESTS=OFF -DVELTRIX_BUILD_BENCH=OFF
cmake --build build/release

absolute() {
  case "$1" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$caller_dir/$1" ;;
  esac
}

# The workbench, with the given files opened as source data (paths are taken
# from the folder run.sh was called in).
if [ "${1:-}" = "--workbench" ]; then
  shift
  workbench=build/release/apps/veltrixpad/veltrixpad
  files=()
  for file in "$@"; do
    case "$file" in
      -*) files+=("$file") ;;
      *) files+=("$(absolute "$file")") ;;
    esac
  done
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$workbench" "${files[@]}"
  fi
  echo "No display: running the workbench under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$workbench" "${files[@]}"
fi

# The headless chain: read the source file, convert it for the engine
# (Linkgen, Popugen), write its basic statistics (Tallyer), run interval
# mapping and composite interval mapping of every trait and print the peaks
# with their 1-LOD support intervals. Results go to DIR (by default a fresh
# folder beside the source file). Relative paths are taken from the folder
# run.sh was called in.
source_file=""
out_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out)
      [ $# -ge 2 ] || { echo "usage: scripts/run.sh [FILE.mcd] [--out DIR]" >&2; exit 2; }
      out_dir="$2"
      shift 2
      ;;
    *)
      [ -z "$source_file" ] || { echo "usage: scripts/run.sh [FILE.mcd] [--out DIR]" >&2; exit 2; }
      source_file="$1"
      shift
      ;;
  esac
done
if [ -z "$source_file" ]; then
  source_file="$PWD/examples/backcross.mcd"
else
  source_file="$(absolute "$source_file")"
fi
chain_args=("$source_file")
[ -z "$out_dir" ] || chain_args+=(--out "$(absolute "$out_dir")")
exec build/release/apps/veltrix-chain/veltrix-chain "${chain_args[@]}"
