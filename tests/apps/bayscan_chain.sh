#!/bin/sh
# bayscan_chain.sh ENGINE FIXTURES WORKDIR: makes the engine's files in a
# shell with veltrix-engine, runs the Bayesian window's command for trait 1
# on them and a command without an output file, printing each exit status and
# what the first call wrote.
engine=$1
fixtures=$2
rm -rf "$3" && mkdir -p "$3" && cd "$3" || exit 1
cp "$fixtures/backcross_temp.00m" temp.00m
cp "$fixtures/backcross_temp.00c" temp.00c
printf '1\n0.1  0.1\n1000  10\n0\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n' > nval.dat
"$engine" Linkgen -A -V -i temp.00m -o tmp.00m &&
  "$engine" Popugen -A -V -i temp.00c -o tmp.00c &&
  "$engine" Bayscan -V -A -i tmp.00c -o tmpr-1.txt -e tmplog.txt -m tmp.00m -s 1058995109 -t 1 -c 0
echo "Bayscan: exit status $?"
grep -c "^-intensity$" tmpr-1.txt
echo "$(wc -l < tmpr-1.txt.mov) lines in the chain file"
"$engine" Bayscan -V -A -t 1 2>&1
echo "no output file: exit status $?"
