# Turns a simulated backcross (a ".mcd" file as Popugen writes it) into the
# half-sib family it stands for: the offspring of one sire, heterozygous at
# every marker with its two gametes known, and of dams homozygous for the
# first gamete's alleles. An offspring's genotype at a marker then tells
# which of the sire's gametes it received (AA the first, Aa the second), as
# a backcross individual's tells which of its F1 parent's.
#
#   awk -v prob=NAME.prob -f half_sib_family.awk backcross.mcd > NAME.mcd
#
# The data set keeps the map, the genotypes and the traits. It is named a
# half-sib cross ("-Cross HS-SF"), its translation table gets the four
# half-sib symbols and the sire's gametes (allele 1 on the first at every
# marker, allele 2 on the second), and its "-ProbFile" line names the
# probability file `prob`, written beside it: line 1 the chromosome's number
# at each point of a grid every 0.5 cM from each chromosome's first marker
# (2 points per whole cM of its length, plus one), line 2 the points'
# positions, then for each individual its probability of having received
# the sire's first gamete at each point, from its flanking markers
# (Haldane's map function).

function haldane(cM) { return 0.5 * (1 - exp(-0.02 * cM)) }

# An individual's probability of the first gamete at x cM between markers
# at a and b (cM) whose gametes were ga and gb (1 or 2).
function first_gamete(x, a, b, ga, gb,    rl, rr, first, second) {
  rl = haldane(x - a)
  rr = haldane(b - x)
  first = (ga == 1 ? 1 - rl : rl) * (gb == 1 ? 1 - rr : rr)
  second = (ga == 2 ? 1 - rl : rl) * (gb == 2 ? 1 - rr : rr)
  return first / (first + second)
}

# A probability with three decimals, without trailing zeros.
function short(p,    text) {
  text = sprintf("%.3f", p)
  sub(/0+$/, "", text)
  sub(/\.$/, "", text)
  return text
}

# One line of the probability file, a value at every grid point of every
# chromosome: its chromosome's number ("codes"), its position ("positions")
# or the individual's probability of the first gamete there.
function grid_line(kind, individual,    c, j, x, k, line) {
  line = ""
  for (c = 1; c <= chromosomes; ++c) {
    for (j = 0; j <= 2 * int(position[c, markers[c]] - position[c, 1]); ++j) {
      x = position[c, 1] + 0.5 * j
      if (kind == "codes") {
        line = line c " "
      } else if (kind == "positions") {
        line = line x " "
      } else {
        k = 1
        while (k + 1 < markers[c] && position[c, k + 1] <= x) ++k
        line = line short(first_gamete(x, position[c, k], position[c, k + 1],
                                       gamete[c, k, individual], gamete[c, k + 1, individual])) " "
      }
    }
  }
  sub(/ $/, "", line)
  return line
}

# The map: chromosomes and their markers' positions.
$1 == "-start" && NF == 1 { in_map = 1 }
in_map && $1 == "-stop" { in_map = 0 }
in_map && $1 == "-Chromosome" { ++chromosomes; markers[chromosomes] = 0 }
in_map && $1 !~ /^-/ && NF >= 2 {
  k = ++markers[chromosomes]
  chromosome_of[$1] = chromosomes
  marker_of[$1] = k
  position[chromosomes, k] = $2
  ++marker_count
}

$1 == "-SampleSize" { individuals = $2 }
$1 == "-Cross" { print "-Cross   HS-SF   is the type of cross: a half-sib family"; next }

# The six lines of the translation table, then the half-sib symbols and the
# sire's gametes.
$1 == "-TranslationTable" { table_lines = 6; print; next }
table_lines > 0 {
  print
  if (--table_lines > 0) next
  print "     o-    o-"
  print "     oo    oo"
  print "     Ao    Ao"
  print "     ao    ao"
  print "-start sire gametes"
  for (g = 1; g <= 2; ++g) {
    line = "sire" g
    for (m = 1; m <= marker_count; ++m) line = line " " g
    print line
  }
  print "-stop sire gametes"
  next
}

# The genotypes, marker by marker: a marker's line and its continuation
# lines.
$1 == "-start" && $2 == "markers" { in_genotypes = 1; print; next }
in_genotypes && $1 == "-stop" { in_genotypes = 0 }
in_genotypes {
  first_word = 1
  if ($1 in chromosome_of) {
    c = chromosome_of[$1]
    k = marker_of[$1]
    typed = 0
    first_word = 2
  }
  for (w = first_word; w <= NF; ++w) gamete[c, k, ++typed] = ($w == "AA" ? 1 : 2)
}

{ print }
$1 == "-stop" && $2 == "traits" { print "-ProbFile " prob }

END {
  print grid_line("codes") > prob
  print grid_line("positions") > prob
  for (i = 1; i <= individuals; ++i) print grid_line("probabilities", i) > prob
}
