#!/bin/sh
# veltrix-chain on the half-sib example read without its probability grid:
# its "-ProbFile" line left out or naming no file, naming an empty file, a
# file that is not there, the example's grid with line 1 numbering the
# chromosomes from 0, or with chromosome 1's last point (54 cM, on a
# chromosome ending at 54.6 cM) moved to 70 cM. For each case prints what the chain wrote to its
# standard error (but the line naming the output folder; the work folder
# shown as WORK), its exit status and the files of its interval mapping
# folder.
# Usage: halfsib_without_grid.sh CHAIN EXAMPLE.mcd WORK_FOLDER
chain=$1
example=$2
work=$3
rm -rf "$work"
for case in no-line no-name empty missing from-0 beyond; do
  folder="$work/$case"
  mkdir -p "$folder"
  case $case in
    no-line) sed '/^-ProbFile /d' "$example" > "$folder/hs.mcd" ;;
    no-name) sed 's/^-ProbFile .*/-ProbFile/' "$example" > "$folder/hs.mcd" ;;
    empty) sed 's/^-ProbFile .*/-ProbFile empty.prob/' "$example" > "$folder/hs.mcd"
           : > "$folder/empty.prob" ;;
    missing) sed 's/^-ProbFile .*/-ProbFile absent.prob/' "$example" > "$folder/hs.mcd" ;;
    from-0) sed 's/^-ProbFile .*/-ProbFile from0.prob/' "$example" > "$folder/hs.mcd"
            awk 'NR == 1 { for (i = 1; i <= NF; ++i) $i = $i - 1 } { print }' \
              "$(dirname "$example")/halfsib.prob" > "$folder/from0.prob" ;;
    beyond) sed 's/^-ProbFile .*/-ProbFile beyond.prob/' "$example" > "$folder/hs.mcd"
            sed '2s/ 53.5 54 0 / 53.5 70 0 /' "$(dirname "$example")/halfsib.prob" \
              > "$folder/beyond.prob" ;;
  esac
  "$chain" "$folder/hs.mcd" --out "$folder/out" > "$folder/output.txt" 2> "$folder/errors.txt"
  status=$?
  grep -v '^The output folder is ' "$folder/errors.txt" | sed "s|$work|WORK|g"
  echo "$case: exit status $status"
  echo "$case: IM holds [$(ls "$folder/out/IM" 2>/dev/null | tr '\n' ' ')]"
done
