#!/bin/sh
# veltrix-chain on the half-sib example with its probability file missing,
# with chromosome 2's markers moved 10 cM beyond its grid, and with
# chromosome 1's moved 0.5875 cM down, so that its grid ends at its last
# marker. For each case prints, from the standard output and error taken
# together into one file, the lines from the interval mapping title to the
# first line after the model's (the work folder shown as WORK), and the exit
# status.
# Usage: halfsib_grid_in_the_output.sh CHAIN EXAMPLES_FOLDER WORK_FOLDER
chain=$1
examples=$2
work=$3
rm -rf "$work"
# The example with chromosome <c>'s markers (c<c>m1 ... c<c>m6) moved by <by> cM.
moved() {
  awk -v c="$1" -v by="$2" '$1 ~ "^c" c "m[1-6]$" && NF == 2 { printf "%s %.4f\n", $1, $2 + by; next } { print }' \
    "$examples/halfsib.mcd"
}
for case in missing beyond-top at-last-marker; do
  folder="$work/$case"
  mkdir -p "$folder"
  cp "$examples/halfsib.prob" "$folder/"
  case $case in
    missing) sed 's/^-ProbFile .*/-ProbFile absent.prob/' "$examples/halfsib.mcd" > "$folder/hs.mcd" ;;
    beyond-top) moved 2 10 > "$folder/hs.mcd" ;;
    at-last-marker) moved 1 -0.5875 > "$folder/hs.mcd" ;;
  esac
  "$chain" "$folder/hs.mcd" --out "$folder/out" > "$folder/output.txt" 2>&1
  status=$?
  sed -n '/^Interval mapping: /,/^Model: /{p;/^Model: /{n;p}}' "$folder/output.txt" |
    sed "s|$work|WORK|g; s|^|$case: |"
  echo "$case: exit status $status"
done
