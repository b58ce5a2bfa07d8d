#!/bin/sh
# Runs the command and prints its exit status behind its output, so that a
# test can expect both.
"$@" 2>&1
echo "exit status $?"
