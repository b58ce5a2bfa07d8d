#!/bin/sh
# examples_made_again.sh ENGINE EXAMPLES WORK: runs the examples' own
# make_examples.sh in a copy of the examples folder (WORK) whose data sets
# were removed, with the engine ENGINE, and compares every file of the copy
# with the shipped one byte for byte: a data set the script no longer makes,
# or makes with another byte, is named. Run first without the engine's path,
# the copy (outside the source tree) must say that it needs that path.
engine=$1
shipped=$2
copy=$3/examples
rm -rf "$3"
mkdir -p "$copy"
cp "$shipped"/* "$copy"/
rm -f "$copy"/*.mcd "$copy"/*.prob
if bash "$copy/make_examples.sh" > "$3/without_engine.log" 2>&1 ||
   ! grep -q "needs the path of the veltrix-engine program" "$3/without_engine.log"; then
  echo "make_examples.sh without the engine's path did not ask for it:"
  cat "$3/without_engine.log"
  exit 1
fi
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
