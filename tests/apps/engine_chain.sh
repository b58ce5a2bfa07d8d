#!/bin/sh
# engine_chain.sh ENGINE FIXTURES WORKDIR: runs the conversions and an interval
# mapping as a shell chains veltrix-engine runs, then an engine error and an
# unknown module, printing each exit status so that a test can expect them.
engine=$1
fixtures=$2
rm -rf "$3" && mkdir -p "$3" && cd "$3" || exit 1
cp "$fixtures/backcross_temp.00m" temp.00m
cp "$fixtures/backcross_temp.00c" temp.00c
"$engine" Linkgen -A -V -i temp.00m -o tmp.00m &&
  "$engine" Popugen -A -V -i temp.00c -o tmp.00c &&
  "$engine" Intscan -A -V -i tmp.00c -m tmp.00m -o im.qrt -M 3 -t 1 &&
  echo "chain ran to its end"
grep -q "^-e" im.qrt && echo "im.qrt holds a profile"
"$engine" Intscan -A -V -i tmp.00c -m missing.00m -o error.qrt
echo "engine error: exit status $?"
grep "Could not read the map" veltrix.log
"$engine" Nothing 2>&1
echo "unknown module: exit status $?"
