#!/bin/sh
# veltrix-chain under map function parameters it cannot map with: the
# backcross example under Rao's function with p = -100 (outside its range)
# and under Karlin's with N = -1e-6 (which the engine's map keeps as
# -0.0000), each refused before any engine module runs, and the half-sib
# example under Rao's with p = -100, whose interval mapping walks the grid.
# Prints, for each, what the chain wrote to its standard error, its exit
# status and what its named output folder holds; then whether a run without
# "--out" made a folder.
# Usage: map_parameter_out_of_range.sh CHAIN EXAMPLES_FOLDER WORK_FOLDER
chain=$1
examples=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cp "$examples/halfsib.prob" "$work/"
refused() {
  name=$1
  sed "s/^-function .*/-function $3/; s/^-parameter .*/-parameter $4/" "$examples/$2.mcd" \
    > "$work/$name.mcd"
  "$chain" "$work/$name.mcd" --out "$work/$name" > "$work/$name.txt" 2> "$work/$name.err"
  status=$?
  sed "s/^/$name: /" "$work/$name.err"
  echo "$name: exit status $status"
  echo "$name: the output folder holds [$(ls -A "$work/$name" 2>/dev/null | tr '\n' ' ')]"
}
refused rao backcross 5 -100
refused karlin backcross 8 -1e-6
refused halfsib halfsib 5 -100
"$chain" "$work/rao.mcd" > /dev/null 2>&1
echo "without --out: exit status $?, [$(ls -d "$work"/rao-results* 2>/dev/null)]"
