#!/bin/sh
# veltrix-chain on the half-sib example with its map shrunk 2000 times, so
# that no two neighbouring markers lie more than 0.01 cM apart, and its
# probability grid cut to the point at 0 cM of each chromosome: the half-sib
# scan of interval mapping has a position on each chromosome (its first
# marker's), the engine's scan of composite interval mapping has none. (A map
# function that left every interval unlinked, Karlin's with N = 0.001, left
# that scan without positions before the engine's map kept the intervals'
# lengths.)
# Prints what the chain wrote to its standard error, its exit status, the
# mapping titles of its output and the files of its mapping folders.
# Usage: halfsib_one_scan_without_positions.sh CHAIN EXAMPLES_FOLDER WORK_FOLDER
chain=$1
examples=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
awk '$1 ~ /^c[1-3]m[1-6]$/ && NF == 2 { printf "%s %.7f\n", $1, $2 / 2000; next } { print }' \
  "$examples/halfsib.mcd" > "$work/hs.mcd"
# The grid keeps its point at 0 cM of each chromosome, two a whole cM.
awk 'NR == 1 { for (i = 1; i <= NF; i++) if (i == 1 || $i != $(i - 1)) first[++n] = i }
     { line = $(first[1]); for (k = 2; k <= n; k++) line = line " " $(first[k]); print line }' \
  "$examples/halfsib.prob" > "$work/halfsib.prob"
"$chain" "$work/hs.mcd" --out "$work/out" > "$work/output.txt" 2> "$work/errors.txt"
status=$?
cat "$work/errors.txt"
echo "exit status $status"
grep 'mapping: ' "$work/output.txt" | sed 's/: .*//'
echo "IM holds [$(ls "$work/out/IM" 2>/dev/null | tr '\n' ' ')]"
echo "CIM holds [$(ls "$work/out/CIM" 2>/dev/null | tr '\n' ' ')]"
