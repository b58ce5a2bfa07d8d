#!/bin/sh
# veltrix-chain on the half-sib example read without its probability grid:
# its "-ProbFile" line left out, naming an empty file, naming a file that is
# not there. For each case prints what the chain wrote to its standard error
# (but the line naming the output folder), its exit status and the files of
# its interval mapping folder.
# Usage: halfsib_without_grid.sh CHAIN EXAMPLE.mcd WORK_FOLDER
chain=$1
example=$2
work=$3
rm -rf "$work"
for case in no-line empty missing; do
  folder="$work/$case"
  mkdir -p "$folder"
  case $case in
    no-line) sed '/^-ProbFile /d' "$example" > "$folder/hs.mcd" ;;
    empty) sed 's/^-ProbFile .*/-ProbFile empty.prob/' "$example" > "$folder/hs.mcd"
           : > "$folder/empty.prob" ;;
    missing) sed 's/^-ProbFile .*/-ProbFile absent.prob/' "$example" > "$folder/hs.mcd" ;;
  esac
  "$chain" "$folder/hs.mcd" --out "$folder/out" > "$folder/output.txt" 2> "$folder/errors.txt"
  status=$?
  grep -v '^The output folder is ' "$folder/errors.txt"
  echo "$case: exit status $status"
  echo "$case: IM holds [$(ls "$folder/out/IM" 2>/dev/null | tr '\n' ' ')]"
done
