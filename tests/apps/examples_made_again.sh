#!/bin/sh
# examples_made_again.sh ENGINE EXAMPLES WORK: runs the examples' own
# make_examples.sh in a copy of the examples folder (WORK) whose data sets
# were removed, with the engine ENGINE, and compares every file of the copy
# with the shipped one byte for byte: a data set the script no longer makes,
# or makes with another byte, is named.
engine=$1
shipped=$2
copy=$3/examples
rm -rf "$3"
mkdir -p "$copy"
cp "$shipped"/* "$copy"/
rm -f "$copy"/*.mcd "$copy"/*.prob
bash "$copy/make_examples.sh" "$engine" > "$3/make_examples.log" 2>&1 ||
  { echo "make_examples.sh failed:"; cat "$3/make_examples.log"; exit 1; }
made=0
for example in "$shipped"/*.mcd "$shipped"/*.prob; do
  name=$(basename "$example")
  if [ ! -f "$copy/$name" ]; then
    echo "$name is not made again"
    exit 1
  fi
  cmp "$example" "$copy/$name" || exit 1
  made=$((made + 1))
done
echo "$made examples made again byte for byte"
