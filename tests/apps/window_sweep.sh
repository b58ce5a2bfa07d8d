#!/bin/bash
# The workbench's windows opened and closed as a person does, under a
# virtual display with a window manager, on the backcross example with an
# other trait of three categories added: the MIM working window (the trait
# dialog, Create New MIM Model with its criterion dialog and a selection,
# Refine MIM Model with a search started and cancelled, a forward search
# started and cancelled), the category method dialog and the category MIM
# window with a model, its form scrolled, and Refine MIM Model, the
# multi-trait MIM dialog with a task run and its graph task's graph raised
# above it, the Bayesian window with its parameter dialog, the new-file and
# import wizards, the export dialog, the copy dialog of traits and other
# traits, and File > Simulation's three pages; then the main window is
# closed.
# Fails on a crash, on a toolkit critical or warning logged from the start
# on (named with the window after which it came), on a window that does not
# open or close, and on a program that does not end. A click that opens a
# window is given again until the window opens, so that a click that came
# before its window took input (on a busy machine) does not end the sweep.
# Each window is left as a screenshot in DIR (window-sweep-*.png).
#
#   xvfb-run -a -s "-screen 0 1280x800x24" window_sweep.sh VELTRIXPAD SCREEN_SHOT EXAMPLE.mcd DIR
set -u
app=$1 shot=$2 example=$3 out=$4
mkdir -p "$out/data"
log=$out/window-sweep.log
data=$out/data/grades.mcd
pid=
fail() {
  echo "window sweep: $*"
  "$shot" "$out/window-sweep-failure.png"
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null; }

# The example with an other trait "grade" of three categories (by its first
# trait's value), so that the category windows open.
awk '
  /^-otraits/ { sub(/-otraits +0/, "-otraits    1") }
  /^-start traits/ { in_traits = 1 }
  in_traits && /^height/ { in_traits = 0 }
  in_traits && !/^-start/ {
    for (i = 1; i <= NF; ++i) if ($i ~ /^-?[0-9.]+$/) grades[++n] = $i < 0 ? 1 : $i < 0.5 ? 2 : 3
  }
  { print }
  /^-stop traits/ {
    printf "-start otraits\ngrade"
    for (i = 1; i <= n; ++i) printf "%s%d", (i % 20 == 1 ? "\n " : " "), grades[i]
    printf "\n-stop otraits\n"
  }
' "$example" >"$data" || fail "the data set was not written"

openbox >/dev/null 2>&1 &
sleep 1
# The sanitizer's leak scan is left to the other screen tests; settings of
# the desktop stay in memory (no settings service runs here).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 GSETTINGS_BACKEND=memory
export XDG_CONFIG_HOME=$out/config
cd "$out/data" || fail "no data folder"
"$app" "$data" >"$out/window-sweep.out" 2>"$log" &
pid=$!

# The visible windows whose title matches, one a line; false when there is
# none. A search that meets a window going away as it looks ends at once
# with an X error ("BadWindow") and finds nothing, which a busy program
# makes happen often: such a search is made again.
find_windows() {
  local found try
  for try in $(seq 1 50); do
    found=$(xdotool search --onlyvisible --name "$1" 2>"$out/xdotool.err")
    grep -q "X Error" "$out/xdotool.err" || break
  done
  [ -n "$found" ] && echo "$found"
}
# Waits up to a number of seconds for a visible window whose title matches,
# left in $win; false when none opened.
await_window() {
  local end=$((SECONDS + $2))
  while :; do
    win=$(find_windows "$1" | head -1)
    [ -n "$win" ] && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# The visible window whose title matches, waited for up to 60 seconds, is
# left in $win.
window() { await_window "$1" 60 || fail "no window \"$1\" opened $2"; }
# Waits up to 30 seconds until no visible window's title matches.
closed() {
  for tenth in $(seq 1 300); do
    find_windows "$1" >/dev/null || return 0
    alive || fail "the program ended while \"$1\" was open"
    sleep 0.1
  done
  fail "the window \"$1\" did not close $2"
}
# Waits up to 30 seconds until the window found last ($win) is gone, while
# another of the same title may open at once.
this_closed() {
  for tenth in $(seq 1 300); do
    find_windows "$1" | grep -qx "$win" || return 0
    alive || fail "the program ended while \"$1\" was open"
    sleep 0.1
  done
  fail "the window \"$1\" did not close $2"
}
# Clicks at a point of a window's client area (the window manager reports
# the client 19 pixels low).
click() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y - 19 + $3)) click 1
  sleep 0.3
}
# Turns the mouse wheel up a number of notches at a point of a window's
# client area.
wheel_up() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y - 19 + $3)) click --repeat "$4" --delay 50 4
  sleep 0.3
}
keys() { xdotool windowactivate --sync "$1" key --delay 80 "${@:2}"; sleep 0.3; }
picture() { sleep 0.6; "$shot" "$out/window-sweep-$1.png"; }
main_window() { window "^Veltrixpad - .*$1$" "$2"; }
# The main window's menu opened by its key, its entry chosen by the keys
# that follow: a mnemonic, or the arrow keys and Return (the first entry is
# selected when the menu opens).
menu() {
  main_window "" ""
  keys "$win" "alt+$1"
  sleep 0.4
  xdotool key --delay 80 "${@:2}"
}
# Fails on a crash or on a toolkit critical or warning since the start.
check() {
  alive || fail "the program ended $1"
  if grep -E "CRITICAL|WARNING" "$log"; then
    fail "the toolkit reported the criticals above $1"
  fi
}
# Answers a message box that a job left at its end (its default button).
answer_box() {
  local box
  box=$(find_windows "^Veltrixpad$" | head -1)
  [ -n "$box" ] && keys "$box" Return
}
# Clicks a button until the window of the title opens, waiting up to 10
# seconds after each click (a slow window is not asked for twice), at most
# 60 seconds: a click that came before its window took input is lost, and a
# button may wait for a job of its window to end, whose question is
# answered (unless that message box is the window waited for).
click_until_open() {
  local try
  for try in $(seq 1 6); do
    [ "$4" = "^Veltrixpad$" ] || answer_box
    click "$1" "$2" "$3"
    await_window "$4" 10 && return 0
    alive || fail "the program ended before \"$4\" opened $5"
  done
  fail "\"$4\" did not open $5"
}
# Clicks a button of a dialog until the dialog has closed (the button waits
# for the dialog's job to end), at most 60 seconds.
click_until_closed() {
  for second in $(seq 1 60); do
    click "$1" "$2" "$3"
    sleep 0.7
    find_windows "$4" >/dev/null || return 0
  done
  fail "\"$4\" did not close $5"
}
# Closes the working window in the upper pane with its Close button (again
# every 2 seconds while a cancelled job winds down) and answers what follows:
# Yes to leaving it, no file for its models.
close_working_window() {
  for tenth in $(seq 1 300); do
    if box=$(find_windows "^Veltrixpad$" | head -1) && [ -n "$box" ]; then
      keys "$box" Return
    elif chooser=$(find_windows "^Save As$" | head -1) && [ -n "$chooser" ]; then
      keys "$chooser" Escape
    elif find_windows "^Veltrixpad - .*Source Data$" >/dev/null; then
      return 0
    elif [ $((tenth % 20)) -eq 1 ]; then
      main_window "" ""
      click "$win" "$1" "$2"
    fi
    sleep 0.1
  done
  fail "the $3 window did not close"
}

main_window "Source Data" "at the start"
sleep 4  # the splash closes
check "at the start"

# Method > Multiple Interval Mapping: the trait dialog, then the window.
menu m Down Down Down Return
window "^Select a Quantitative Trait" "from Method > Multiple Interval Mapping"
trait=$win
picture mim-trait
keys "$trait" Return
main_window "Multiple Interval Mapping" "after the trait dialog"
main=$win
picture mim-window
check "after the MIM window opened"
# Create New MIM Model: a regression forward selection under its criterion.
click_until_open "$main" 1037 97 "^Create New MIM Model$" "from New Model..."
model=$win
click "$model" 37 50
click_until_open "$model" 535 31 "^Set criterion of model selection$" "from Criterion..."
criterion=$win
picture mim-criterion
keys "$criterion" Return
closed "^Set criterion of model selection$" "after OK"
click "$model" 535 116
sleep 1
picture mim-new-model
click_until_closed "$model" 467 405 "^Create New MIM Model$" "after its selection"
check "after Create New MIM Model"
# Refine MIM Model (once the model's estimate has ended): a search for new
# QTL, cancelled in the window.
click_until_open "$main" 1169 182 "^Refine MIM Model$" "from Refine Model..."
refine=$win
click "$refine" 37 82
picture mim-refine
click "$refine" 751 382
closed "^Refine MIM Model$" "after Start"
click "$main" 904 355
sleep 1
picture mim-refine-cancelled
check "after a refinement was cancelled"
# New Model's MIM forward search, started from its parameters and cancelled.
click_until_open "$main" 1037 97 "^Create New MIM Model$" "from Add Model..."
model=$win
click "$model" 37 177
click_until_open "$model" 467 405 "^Select Parameters$" "from OK"
parameters=$win
picture mim-search-parameters
keys "$parameters" Return
closed "^Select Parameters$" "after OK"
sleep 0.5
picture mim-search-running
click "$main" 904 355
sleep 1
check "after a forward search was cancelled"
close_working_window 1037 267 MIM
check "after the MIM window closed"

# Method > Category Trait Analysis: the method dialog, MIM, the trait
# dialog, then the window with a model and Refine MIM Model.
menu m Down Down Down Down Down Down Return
window "^Category Trait An" "from Method > Category Trait Analysis"
method=$win
picture category-method
click "$method" 37 145
click_until_open "$method" 301 195 "^Select a Category Trait" "after the method dialog"
trait=$win
picture category-trait
keys "$trait" Return
main_window "Category Trait Analysis" "after the trait dialog"
main=$win
click_until_open "$main" 751 121 "^Create New MIM Model$" "from the category window's New Model..."
model=$win
click_until_open "$model" 535 31 "^Set criterion of model selection$" "from Criterion..."
criterion=$win
picture category-criterion
keys "$criterion" Return
closed "^Set criterion of model selection$" "after OK"
click "$model" 535 116
click_until_closed "$model" 467 405 "^Create New MIM Model$" "after its selection"
picture category-mim-window
check "after the category MIM model was made"
# The form scrolled, its hidden controls with it, by a click on an epistasis
# cell (the form brings the grid into view) and on its scroll bar, then back
# to the top by the wheel over its scroll bar (a click on the bar pages on
# while the button is down, as long as a busy machine takes to see it come
# up, so clicks would not bring the form back by a known distance).
click "$main" 675 384
click "$main" 1272 381
picture category-mim-scrolled
wheel_up "$main" 1272 200 40
check "after the category MIM window's form was scrolled"
click_until_open "$main" 331 212 "^Refine MIM Model$" "from Refine Model..."
refine=$win
picture category-refine
keys "$refine" Escape
closed "^Refine MIM Model$" "after Escape"
close_working_window 1123 212 "category MIM"
check "after the category MIM window closed"

# Method > Multiple Trait MIM Analysis: its estimation task, its graph task
# (whose graph comes up above the dialog and is raised above it again after
# the dialog was clicked), then Finish.
menu m Down Down Down Down Return
window "^MT-MIM Parameters" "from Method > Multiple Trait MIM Analysis"
mtmim=$win
picture mtmim
click_until_open "$mtmim" 1006 96 "^Veltrixpad$" "at the end of the estimation task"
box=$win
picture mtmim-estimated
keys "$box" Return
click "$mtmim" 868 54
xdotool key --delay 100 Down Down Down Down Down Return
sleep 0.3
click_until_open "$mtmim" 1006 96 "^Veltrixpad$" "asking for the graph task's graph"
keys "$win" Return
this_closed "^Veltrixpad$" "after Yes"
window "^Veltrixpad$" "at the end of the graph task"
keys "$win" Return
window "Graph for QTL Mapping Result" "from the graph task"
graph=$win
picture mtmim-graph
# True when the first window lies above the second.
above() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' |
    awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" '
      { for (i = 1; i <= NF; ++i) { if ($i == a) ia = i; if ($i == b) ib = i } }
      END { exit !(ib > 0 && ia > ib) }'
}
sleep 0.5
above "$graph" "$mtmim" || fail "the graph task's graph is not above the dialog"
xdotool windowactivate --sync "$mtmim"
sleep 0.5
above "$mtmim" "$graph" || fail "the dialog did not come up when activated"
xdotool windowactivate --sync "$graph"
sleep 0.5
above "$graph" "$mtmim" || fail "the graph could not be raised above the dialog"
keys "$graph" alt+F4
closed "Graph for QTL Mapping Result" "after Alt+F4"
click_until_open "$mtmim" 1018 721 "^Save As$" "from Finish"
chooser=$win
keys "$chooser" Escape
closed "^MT-MIM Parameters" "after Finish"
check "after the multi-trait MIM dialog closed"

# Method > Bayesian Interval Mapping: the window and its parameter dialog.
menu m Down Down Down Down Down Down Down Return
main_window "Bayesian Interval Mapping" "from Method > Bayesian Interval Mapping"
main=$win
click_until_open "$main" 777 355 "^Set BIM Parameters$" "from Parameters..."
parameters=$win
picture bayesian-parameters
keys "$parameters" Escape
closed "^Set BIM Parameters$" "after Escape"
click "$main" 1015 355
main_window "Source Data" "after the Bayesian window's Cancel"
check "after the Bayesian window closed"

# File > New and File > Import: each wizard's second step, then Cancel.
main_window "" ""
keys "$win" ctrl+n
window "^Create New Source File - .*Step 1 of 6$" "from File > New"
wizard=$win
picture new-file
click_until_open "$wizard" 863 589 "Step 2 of 6$" "after Next"
picture new-file-step2
click "$wizard" 957 589
closed "^Create New Source File" "after Cancel"
main_window "" ""
keys "$win" ctrl+i
window "^Source Data Import -- Step 1 of 2$" "from File > Import"
wizard=$win
picture import
click_until_open "$wizard" 601 434 "^Source Data Import -- Step 2 of 2$" "after Next"
picture import-step2
click "$wizard" 695 434
closed "^Source Data Import" "after Cancel"
check "after the wizards closed"

# File > Export and Tools > Copy Between Trait and OTrait.
menu f e
window "^Export Source Data$" "from File > Export"
export=$win
picture export
keys "$export" Escape
closed "^Export Source Data$" "after Escape"
menu t Down Down Return
window "^Copy between trait and otrait$" "from Tools > Copy Between Trait and OTrait"
copy=$win
picture copy
keys "$copy" Escape
window "^Save As$" "after the copy dialog"
chooser=$win
keys "$chooser" Escape
closed "^Save As$" "after Escape"
check "after the export and copy dialogs closed"

# File > Simulation: its two steps and the adjusting page, then Cancel.
menu f s
window "^Simulation Data Control Dialog -- Step1$" "from File > Simulation"
step1=$win
picture simulation-step1
click_until_open "$step1" 521 435 "^Simulation Data Control Dialog -- Step2" "after Next"
step2=$win
picture simulation-step2
click_until_open "$step2" 655 454 "^Simulation Data Parameter Adjusting" "after OK"
adjusting=$win
picture simulation-adjusting
click_until_open "$adjusting" 771 437 "^Veltrixpad$" "after Cancel"
box=$win
keys "$box" Return
closed "^Simulation Data" "after Cancel"
check "after File > Simulation"

# The main window closed: the program ends within 10 seconds, with status 0.
main_window "" ""
keys "$win" alt+F4
for tenth in $(seq 1 100); do
  alive || break
  sleep 0.1
done
alive && fail "the program still runs 10 s after its main window was closed"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if grep -E "CRITICAL|WARNING" "$log"; then
  fail "the toolkit reported the criticals above at the end"
fi
echo "window sweep: every window opened and closed, no crash and no toolkit critical"
