#!/bin/sh
# veltrix-chain on the half-sib example under Karlin's map function with
# N = 0.001, which leaves every marker interval unlinked: the half-sib scan
# of interval mapping has positions, the engine's scan of composite interval
# mapping has none.
# Prints what the chain wrote to its standard error, its exit status, the
# mapping titles of its output and the files of its mapping folders.
# Usage: halfsib_one_scan_without_positions.sh CHAIN EXAMPLES_FOLDER WORK_FOLDER
chain=$1
examples=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
sed 's/^-function .*/-function 8/; s/^-parameter .*/-parameter 0.001/' "$examples/halfsib.mcd" \
  > "$work/hs.mcd"
cp "$examples/halfsib.prob" "$work/"
"$chain" "$work/hs.mcd" --out "$work/out" > "$work/output.txt" 2> "$work/errors.txt"
status=$?
cat "$work/errors.txt"
echo "exit status $status"
grep 'mapping: ' "$work/output.txt" | sed 's/: .*//'
echo "IM holds [$(ls "$work/out/IM" 2>/dev/null | tr '\n' ' ')]"
echo "CIM holds [$(ls "$work/out/CIM" 2>/dev/null | tr '\n' ' ')]"
