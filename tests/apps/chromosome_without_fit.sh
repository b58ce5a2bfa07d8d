#!/bin/sh
# veltrix-chain on the backcross example whose chromosome 4 holds scores
# that no genotype gives: its markers stand in pairs at one position (each
# even-numbered marker moved to the position of the one before it), and at
# each pair the first individual is scored AA at the first marker and a-
# (not AA) at the second, so that every fit of both traits fails there.
# Prints what the chain wrote to its standard error, its exit status, and,
# for each result and trait block, the point lines of chromosome 4 and how
# many of them hold the failed fit's -666, counted here from the result
# file.
# Usage: chromosome_without_fit.sh CHAIN EXAMPLE WORK_FOLDER
chain=$1
example=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
awk '
  $1 == "-Chromosome" { map_c4 = ($2 == "c4") }
  $1 == "-stop" { map_c4 = 0 }
  /^-start markers/ { markers = 1 }
  /^-stop markers/ { markers = 0 }
  $1 ~ /^c4m/ {
    even = (substr($1, 4) % 2 == 0)
    if (map_c4) {
      if (!even) position = $2
      $2 = position
    } else if (markers) {
      $2 = even ? "a-" : "AA"
    }
  }
  { print }
' "$example" > "$work/pairs4.mcd"
"$chain" "$work/pairs4.mcd" --out "$work/out" > "$work/output.txt" 2> "$work/errors.txt"
status=$?
cat "$work/errors.txt"
echo "exit status $status"
for result in IM/pairs4-I.qrt CIM/pairs4-C.qrt; do
  awk -v name="$result" '
    $1 == "-s" { block++; rows[block] = 0; failed[block] = 0; inside = 1; next }
    $1 == "-e" { inside = 0; next }
    inside && $1 == 4 { rows[block]++; if ($4 == -666) failed[block]++ }
    END { for (b = 1; b <= block; b++) printf "%s trait %d: %d of %d c4 rows -666\n", name, b, failed[b], rows[b] }
  ' "$work/out/$result"
done
