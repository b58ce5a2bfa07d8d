#!/bin/sh
# chain_pictures.sh CHAIN PNG_FACTS SOURCE OUT: runs the headless chain and
# checks the pictures it lists: each file is a readable PNG of 1400 x 1000
# pixels with more than 16 colours (a drawn graph, not a blank page).
chain=$1
facts=$2
rm -rf "$4"
pictures=$("$chain" "$3" --out "$4" | grep '\.png$')
[ -n "$pictures" ] || { echo "no pictures listed"; exit 1; }
count=0
for picture in $pictures; do
  line=$("$facts" "$picture")
  set -- $line
  if [ "$2" != "1400x1000" ] || [ "${3:-0}" -le 16 ]; then
    echo "implausible picture: $line"
    exit 1
  fi
  count=$((count + 1))
done
echo "$count pictures"
