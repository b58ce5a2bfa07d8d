#!/bin/sh
# veltrix-chain where a file named like the run's trait file lies in the
# output folder: the backcross example saved as x.00t and run with its own
# folder as the output folder; the example with the user's own bc.00t in the
# output folder; a data set of 321 traits (trait 321 repeats trait 1, so the
# mappings page it from the trait file) with the user's own big.00t beside
# it. For each prints the exit status and whether the file lies there as it
# was; for the large set also whether trait 321's peaks in both mappings
# are trait 1's, and the files named like trait files that the run left.
# Usage: chain_trait_file_left_alone.sh CHAIN BACKCROSS_EXAMPLE WORK_FOLDER
chain=$1
example=$2
work=$3
rm -rf "$work"
mkdir -p "$work/source" "$work/own/out" "$work/large"
notes="my own notes"

# Prints "<case>: exit status <status>, <file> kept" or "... changed".
report() {
  if cmp -s "$4" "$5"; then state=kept; else state=changed; fi
  echo "$1: exit status $2, $3 $state"
}

cp "$example" "$work/source/x.00t"
"$chain" "$work/source/x.00t" --out "$work/source" > "$work/source/output.txt" 2>&1
report source $? x.00t "$example" "$work/source/x.00t"

cp "$example" "$work/own/bc.mcd"
echo "$notes" > "$work/own/out/bc.00t"
echo "$notes" > "$work/notes.txt"
"$chain" "$work/own/bc.mcd" --out "$work/own/out" > "$work/own/output.txt" 2>&1
report own $? out/bc.00t "$work/notes.txt" "$work/own/out/bc.00t"

# A backcross of 30 individuals on one chromosome of three markers; trait 1
# follows marker m1, traits 2 to 320 are noise and trait 321 repeats trait 1.
awk 'BEGIN {
  n = 30; srand(7)
  print "#FileID large\n#bychromosome\n-type position\n-function 1\n-Units cM"
  print "-chromosomes 1\n-maximum 3\n-named yes\n-start\n-Chromosome c1\nm1 0\nm2 10\nm3 20\n-stop"
  printf "#bycross\n-SampleSize %d\n-Cross B1\n-traits 321\n-otraits 0\n-missingtrait .\n", n
  print "-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n-start markers"
  for (i = 1; i <= n; i++) {
    s[1, i] = rand() < 0.5 ? 2 : 1
    for (k = 2; k <= 3; k++) s[k, i] = rand() < 0.1 ? 3 - s[k - 1, i] : s[k - 1, i]
  }
  for (k = 1; k <= 3; k++) { line = "m" k; for (i = 1; i <= n; i++) line = line " " s[k, i]; print line }
  print "-stop markers\n-start traits"
  for (t = 1; t <= 320; t++) {
    line = "t" t
    for (i = 1; i <= n; i++) {
      v[t, i] = sprintf("%.4f", (t == 1 ? 2 * (s[1, i] - 1) : 0) + rand())
      line = line " " v[t, i]
    }
    print line
  }
  line = "t321"; for (i = 1; i <= n; i++) line = line " " v[1, i]; print line
  print "-stop traits\n-quit"
}' > "$work/large/big.mcd"
echo "$notes" > "$work/large/big.00t"
"$chain" "$work/large/big.mcd" --out "$work/large" > "$work/large/output.txt" 2>&1
report large $? big.00t "$work/notes.txt" "$work/large/big.00t"
# The peak lines of traits 1 and 321 in each mapping, compared.
awk '/^(Interval|Composite interval) mapping: / { m++ }
     /^Trait / { t = /^Trait 1 \(t1\)/ ? 1 : /^Trait 321 \(t321\)/ ? 321 : 0; next }
     /^Pictures/ { t = 0 }
     /^  / && t { peaks[m, t] = peaks[m, t] $0 "\n" }
     END {
       same = m == 2
       for (k = 1; k <= m; k++) same = same && peaks[k, 1] != "" && peaks[k, 1] == peaks[k, 321]
       print "large: trait 321 " (same ? "maps as trait 1" : "maps otherwise") " in both mappings"
     }' "$work/large/output.txt"
echo "large: files named like trait files [$(cd "$work/large" && ls -d *.00t* | tr '\n' ' ')]"
