#!/bin/sh
# veltrix-chain on the backcross example whose chromosome 4 holds aa scores,
# a class that a backcross to P1 cannot produce, so that every fit of both
# traits fails there. Prints what the chain wrote to its standard error,
# its exit status, and, for each result and trait block, the point lines of
# chromosome 4 and how many of them hold the failed fit's -666, counted
# here from the result file.
# Usage: chromosome_without_fit.sh CHAIN EXAMPLE WORK_FOLDER
chain=$1
example=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
awk '
  /^-start markers/ { markers = 1 }
  /^-stop markers/ { markers = 0 }
  markers && /^[^ \t]/ { on_c4 = ($1 ~ /^c4m/) }
  markers && on_c4 {
    indented = /^[ \t]/
    for (i = 1; i <= NF; i++) if ($i == "AA") $i = "aa"
    if (indented) $0 = "        " $0
  }
  { print }
' "$example" > "$work/aa4.mcd"
"$chain" "$work/aa4.mcd" --out "$work/out" > "$work/output.txt" 2> "$work/errors.txt"
status=$?
cat "$work/errors.txt"
echo "exit status $status"
for result in IM/aa4-I.qrt CIM/aa4-C.qrt; do
  awk -v name="$result" '
    $1 == "-s" { block++; rows[block] = 0; failed[block] = 0; inside = 1; next }
    $1 == "-e" { inside = 0; next }
    inside && $1 == 4 { rows[block]++; if ($4 == -666) failed[block]++ }
    END { for (b = 1; b <= block; b++) printf "%s trait %d: %d of %d c4 rows -666\n", name, b, failed[b], rows[b] }
  ' "$work/out/$result"
done
