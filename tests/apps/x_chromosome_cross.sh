#!/bin/sh
# veltrix-chain on the hand-written intercross whose X chromosome (chromosome
# 2) holds two aa scores: as written, with the word XY, which names no cross,
# and with the word B1, a backcross to the first parent, which cannot
# produce aa. Prints, for each, the lines of its output that name the X
# chromosome, what it wrote to its standard error, its exit status, how many
# peaks with their support intervals it printed and whether a fit failed
# (-666) in its results.
# Usage: x_chromosome_cross.sh CHAIN INTERCROSS_MCD WORK_FOLDER
chain=$1
source=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
for word in XY B1; do
  sed "s/^-xchrom 2 XY/-xchrom 2 $word/" "$source" > "$work/$word.mcd"
  "$chain" "$work/$word.mcd" --out "$work/$word" > "$work/$word-output.txt" \
    2> "$work/$word-errors.txt"
  status=$?
  echo "== $word"
  grep -e 'X chromosome' -e 'mapping: ' "$work/$word-output.txt" | sed 's/mapping: .*/mapping/'
  cat "$work/$word-errors.txt"
  echo "exit status $status"
  echo "$(grep -c '1-LOD interval' "$work/$word-output.txt") peaks"
  if grep -q -- '-666' "$work/$word"/IM/*.qrt "$work/$word"/CIM/*.qrt; then
    echo "failed fits"
  else
    echo "no failed fit"
  fi
done
