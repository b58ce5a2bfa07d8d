#!/bin/sh
# veltrix-chain on the intercross example as it is and with its chromosome 4
# named the X chromosome with each WORD given (by default T(B1)SF3, a test
# cross). Prints, for each word, the exit status and whether the rows of
# chromosomes 1 to 3 in the interval and composite interval mapping results
# are those of the example without an X chromosome: the X chromosome's scans
# leave their cross to no later run.
# Usage: x_chromosome_test_cross.sh CHAIN INTERCROSS_MCD WORK_FOLDER [WORD...]
chain=$1
source=$2
work=$3
shift 3
[ $# -gt 0 ] || set -- 'T(B1)SF3'
rm -rf "$work"
mkdir -p "$work"
# The rows of chromosomes 1 to 3 in the data blocks of a result.
autosome_rows() {
  awk '/^-s/ { rows = 1; next } /^-e/ { rows = 0; next }
       rows && $1 ~ /^[123]$/ { print > (FILENAME "." $1) }' "$1"
  cat "$1.1" "$1.2" "$1.3"
}
cp "$source" "$work/none.mcd"
"$chain" "$work/none.mcd" --out "$work/none" > /dev/null 2>&1
for word in "$@"; do
  name=$(echo "$word" | tr -d '()')
  sed "s/^-chromosomes .*/&\n-xchrom 4 $word/" "$source" > "$work/$name.mcd"
  "$chain" "$work/$name.mcd" --out "$work/$name" > "$work/$name-output.txt" 2>&1
  status=$?
  line="$word: exit status $status"
  for analysis in IM/-I CIM/-C; do
    folder=${analysis%/*}
    suffix=${analysis#*/}
    if [ "$(autosome_rows "$work/$name/$folder/$name$suffix.qrt")" = \
         "$(autosome_rows "$work/none/$folder/none$suffix.qrt")" ]; then
      line="$line, $folder autosomes as without X"
    else
      line="$line, $folder autosomes differ"
    fi
  done
  echo "$line"
done
