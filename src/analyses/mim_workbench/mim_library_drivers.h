#pragma once
// The drivers of the MIM library (analyses/mim_library/mulvix.h, which
// describes every option, work code, file and result word). Each turns a
// command text into the library's argument vector and calls one entry on
// the calling thread:
//
//   every blank-separated word of the command becomes one argument (there is
//   no quoting, so no path in a MIM command may contain a blank; the library
//   refuses one that did, naming it), in 50 buffers of 512 bytes made afresh
//   for the call; the count passed is the number of words, and the words
//   placed behind them are further inputs that the library finds there.
//
//   RunMulscan(command, mode, extra)  the first three words of `extra` behind
//       the command ("2 1 3" for the window's jobs, "k i j " for an effect
//       test). Returns the result words: buffers 0-3 joined by blanks for
//       modes 2 and 51, buffers 4-7 for mode 52, a single blank for any other
//       mode. A buffer the library left alone returns its own word, so the
//       first word of mode 51 is "Mulscan".
//   RunMulscanN(command, extra, a)    the whole `extra` text behind the
//       command (the graph file "mimgraphrlt.txt"); returns N_Mulscan's value.
//   RunMulscanE(command)              an empty word behind; returns " ".
//
// The drivers keep nothing between calls. How the library's call ended
// (done, cancelled, failed and why) is Mulvix::LastOutcome() on the same
// thread; the MIM worker reads it after each call.

#include <string>

std::string RunMulscan(const std::string& command, int mode, const std::string& extra);
int RunMulscanN(const std::string& command, const std::string& extra, double* values);
std::string RunMulscanE(const std::string& command);
