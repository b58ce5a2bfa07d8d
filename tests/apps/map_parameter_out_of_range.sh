#!/bin/sh
# veltrix-chain on the backcross example under Rao's map function with
# p = -100, outside its range: refused before any mapping runs. Prints what
# the chain wrote to its standard error, its exit status and the files of
# its mapping folders.
# Usage: map_parameter_out_of_range.sh CHAIN EXAMPLES_FOLDER WORK_FOLDER
chain=$1
examples=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
sed 's/^-function .*/-function 5/; s/^-parameter .*/-parameter -100/' "$examples/backcross.mcd" \
  > "$work/rao.mcd"
"$chain" "$work/rao.mcd" --out "$work/out" > "$work/output.txt" 2> "$work/errors.txt"
status=$?
cat "$work/errors.txt"
echo "exit status $status"
echo "IM holds [$(ls "$work/out/IM" 2>/dev/null | tr '\n' ' ')]"
echo "CIM holds [$(ls "$work/out/CIM" 2>/dev/null | tr '\n' ' ')]"
