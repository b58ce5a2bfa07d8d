#pragma once
// The "+" in front of a trait's or other trait's name that tells the
// engine's modules which traits an analysis takes (the selected traits of a
// multi-trait run, the other traits of a scan's background). Analyses put
// the mark on and take it off in memory, and the engine's inputs are written
// with the names as they are there; the files the user owns never carry
// these changes: their writers write each name as the user gave it.
//
// A record remembers how its name differs from the user's: +1 when an
// analysis put the mark in front, -1 when it took away a "+" that the name
// had of its own, 0 when the name is the user's.

#include <string>

// Puts the mark in front of the name (`marked`) or takes it away, keeping
// `change` up to date.
void SetSelectionMark(std::string& name, int& change, bool marked);

// The name as the user gave it.
std::string UserName(const std::string& name, int change);
