#!/bin/bash
# The workbench driven as a person drives it, under a virtual display with a
# window manager: the pointer slides across the open menus of the main
# window and of a result graph, 20 times each; the text view and the graph
# are printed to PDF files with the print dialog's "Print to File"; Escape
# closes an open menu of the graph but not the graph; closing the graph and
# then the main window ends the program within 2 seconds. Started again, a
# composite interval mapping run with a long permutation test is cancelled
# and the question whether to end the program answered Yes: the program ends
# within 2 seconds of its main window. Fails on a crash, or on a toolkit critical or warning logged
# from the first menu on. The data set's folder becomes the program's
# folder, where the PDFs land. The 2 seconds are counted from the moment the
# main window is gone, so that a loaded machine, slow to deliver the close,
# does not fail the test.
#
#   xvfb-run -a -s "-screen 0 1280x800x24" menu_sweep.sh VELTRIXPAD SCREEN_SHOT DATA.mcd RESULT.qrt DIR
set -u
app=$1 shot=$2 data=$3 result=$4 out=$5
mkdir -p "$out"
log=$out/menu-sweep.log
fail() {
  echo "menu sweep: $*"
  "$shot" "$out/menu-sweep-failure.png"
  kill -9 "$pid" 2>/dev/null
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null; }

openbox >/dev/null 2>&1 &
sleep 1
# The sanitizer's leak scan at exit takes seconds of its own in a test build:
# it is left to the other screen tests, so that the 2 seconds are the
# program's.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
"$app" "$data" >"$out/menu-sweep.out" 2>"$log" &
pid=$!

# The y of a window's menu bar: openbox reports the client 19 pixels low.
menu_y() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo $((Y - 7)); }

# Once the window is gone (the program has handled its close), the program
# ends within 2 seconds, with status 0.
ends_after_window() {
  local win=$1 what=$2 gone now status
  for tenth in $(seq 1 1200); do
    xdotool getwindowname "$win" >/dev/null 2>&1 || break
    alive || break
    sleep 0.1
  done
  xdotool getwindowname "$win" >/dev/null 2>&1 && fail "the main window stayed open $what"
  gone=$(date +%s%N)
  # 2 seconds on an idle machine, stretched by the load per core.
  limit=$(awk -v cores="$(nproc)" '{ f = $1 / cores; if (f < 1) f = 1; printf "%d", 2000 * f }' /proc/loadavg)
  while alive; do
    now=$(date +%s%N)
    [ $(((now - gone) / 1000000)) -gt "$limit" ] &&
      fail "the program still runs $limit ms after its main window closed $what"
    sleep 0.05
  done
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status $what"
}

# The print dialog is open: its "Print to File" printer prints into
# output.pdf of the program's folder, which is kept as `name`.
print_to_file() {
  local name=$1 pdf
  pdf=$(dirname "$data")/output.pdf
  rm -f "$pdf"
  timeout 20 xdotool search --sync --onlyvisible --name "^Print$" >/dev/null ||
    fail "the print dialog did not open for the $name"
  sleep 0.5
  xdotool key Down sleep 0.5 key Return
  for tenth in $(seq 1 100); do
    [ -s "$pdf" ] && break
    sleep 0.1
  done
  [ -s "$pdf" ] || fail "printing the $name to a file wrote no PDF"
  sleep 0.5
  head -c 4 "$pdf" | grep -q "%PDF" || fail "the $name's print file is not a PDF"
  mv "$pdf" "$out/$name.pdf"
  sleep 1
}

# Opens the first menu and slides the pointer to the last and back, `rounds`
# times (one xdotool run a round: the pointer moves at a person's pace).
sweep() {
  local win=$1 width=$2 rounds=$3 y x moves
  y=$(menu_y "$win")
  eval "$(xdotool getwindowgeometry --shell "$win")"
  moves=()
  for x in $(seq 20 12 "$width") $(seq "$width" -12 20); do
    moves+=(mousemove $((X + x)) "$y" sleep 0.03)
  done
  for round in $(seq 1 "$rounds"); do
    xdotool mousemove $((X + 20)) "$y" click 1 sleep 0.2 "${moves[@]}" key Escape sleep 0.2
    alive || fail "the program ended in round $round over the menus of window $win"
  done
}

main=$(timeout 30 xdotool search --sync --onlyvisible --name "^Veltrixpad - " | head -1)
[ -n "$main" ] || fail "the main window did not appear"
sleep 4  # the splash closes
started=$(wc -l <"$log")
sweep "$main" 330 20
"$shot" "$out/menu-sweep-main.png"
xdotool windowactivate --sync "$main" key ctrl+p
print_to_file text-view

# View > Result Graph: the file is typed into the open-file dialog.
xdotool windowactivate --sync "$main" key ctrl+g
sleep 1.5
xdotool key ctrl+l
sleep 0.3
xdotool type --delay 5 "$result"
# Return opens the typed file (a first one may only close the completion;
# a loaded machine may take several).
for try in $(seq 1 10); do
  sleep 1
  xdotool search --onlyvisible --name "^Open$" >/dev/null || break
  xdotool key Return
done
graph=$(timeout 30 xdotool search --sync --onlyvisible --name "Graph for QTL Mapping Result" | head -1)
[ -n "$graph" ] || fail "the result graph did not open"
sleep 1
sweep "$graph" 400 20
"$shot" "$out/menu-sweep-graph.png"
xdotool windowactivate --sync "$graph" key alt+f sleep 0.5 key p
print_to_file result-graph

# Escape closes the open menu, the graph stays.
y=$(menu_y "$graph")
eval "$(xdotool getwindowgeometry --shell "$graph")"
xdotool mousemove $((X + 20)) "$y" click 1
sleep 0.3
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name "Graph for QTL Mapping Result" >/dev/null ||
  fail "Escape in an open menu closed the graph window"

xdotool windowactivate --sync "$graph" key alt+F4
sleep 0.5
xdotool windowactivate --sync "$main" key alt+F4
ends_after_window "$main" "after a graph was opened and closed"
if tail -n +$((started + 1)) "$log" | grep -E "CRITICAL|Gtk-WARNING"; then
  fail "the toolkit reported the criticals above"
fi

# Method > Composite Interval Mapping (the third entry), then its permutation
# test of 1000 permutations, which runs for a minute or more: the test's OK
# (not START, which runs the mapping alone), then Cancel (the Close button
# during the run) and Yes to ending the program, which must end although
# its worker is in the middle of a permutation. The clicks land by
# position: on a loaded machine one may land before the form is in place,
# the test then does not start and Cancel asks nothing; the program is then
# ended and the run tried again, three times at most.

# The main window's geometry once it has stopped moving (it is maximised
# after it is shown).
settled_geometry() {
  local last="" now
  for tenth in $(seq 1 50); do
    now=$(xdotool getwindowgeometry --shell "$1")
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.5
  done
  eval "$now"
}

# Starts the program, starts CIM's permutation test and presses Cancel;
# succeeds when Cancel asks its question, which is left in $question.
cancel_permutation_run() {
  "$app" "$data" >>"$out/menu-sweep.out" 2>>"$log" &
  pid=$!
  main=$(timeout 30 xdotool search --sync --onlyvisible --name "^Veltrixpad - " | head -1)
  [ -n "$main" ] || fail "the main window did not appear again"
  sleep 4
  settled_geometry "$main"
  xdotool mousemove $((X + 161)) "$(menu_y "$main")" click 1 sleep 0.5 key Down Down Down Return
  # The title names the method once its window is in place.
  timeout 60 xdotool search --sync --onlyvisible --name "Composite Interval Mapping$" >/dev/null ||
    fail "the composite interval mapping window did not open"
  sleep 2
  settled_geometry "$main"
  top=$((Y - 19))  # the client's top
  # "By Permutations", then its count: the field's text replaced by 1000.
  xdotool mousemove $((X + 990)) $((top + 148)) click 1 sleep 0.5
  xdotool mousemove $((X + 1165)) $((top + 260)) click 1 sleep 0.3 key End shift+Home sleep 0.2
  xdotool type --delay 20 "1000"
  sleep 0.5
  xdotool mousemove $((X + 1175)) $((top + 335)) click 1
  sleep 2
  "$shot" "$out/menu-sweep-cim-running.png"
  alive || fail "the program ended during the permutation test"
  xdotool mousemove $((X + 859)) $((top + 301)) click 1
  question=$(timeout 30 xdotool search --sync --onlyvisible --name "^Veltrixpad$" | head -1)
  [ -n "$question" ]
}

for attempt in 1 2 3; do
  cancel_permutation_run && break
  echo "menu sweep: attempt $attempt: Cancel asked nothing (the run had ended); trying again"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
[ -n "$question" ] || fail "Cancel during the permutation test asked nothing in three attempts"
sleep 0.5
# Yes by its mnemonic, whichever button has the focus.
xdotool windowactivate --sync "$question" key alt+y
for tenth in $(seq 1 100); do
  xdotool getwindowname "$question" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool getwindowname "$question" >/dev/null 2>&1 && fail "the question was not answered"
ends_after_window "$main" "after a cancelled run"
echo "menu sweep: 20 rounds over the menus of the main window and of a result graph, no crash;" \
  "the program ended after its windows were closed and after a cancelled permutation test"
