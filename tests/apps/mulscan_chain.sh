#!/bin/sh
# mulscan_chain.sh ENGINE EXAMPLE WORKDIR: makes the engine's files of the
# example data set in a shell with veltrix-engine, runs the MIM window's
# forward-search command for trait 1 on them and a command whose cross file
# is missing, printing each exit status and the QTL count of the new model.
engine=$1
rm -rf "$3" && mkdir -p "$3" && cd "$3" || exit 1
sed -n '1,/^-stop/p' "$2" > temp.00m
sed -n '/^#bycross/,$p' "$2" > temp.00c
"$engine" Linkgen -A -V -i temp.00m -o tmp.00m > /dev/null &&
  "$engine" Popugen -A -V -i temp.00c -o tmp.00c > /dev/null &&
  "$engine" Mulscan -i tmp.00c -o mimrlt.txt -e veltrix.log -m tmp.00m -E mimrlt.eqt \
    -O veltrix.mqt -s 4366417612 -t 1 -q 18 -k 36 -d 2.0 -S 1 -L 0.0 -I smprtSeC -p 0
echo "Mulscan: exit status $?"
echo "$(grep -c '^-l' NewModel.txt) QTL in NewModel.txt"
"$engine" Mulscan -i missing.00c -m tmp.00m -t 1 -I smprtSeC 2>&1
echo "missing cross file: exit status $?"
