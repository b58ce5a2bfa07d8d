#pragma once
// File > Simulation: the study from its dialogs, or from a ".qsi" file,
// to its files and the data set of its first replicate, all on the user
// interface thread (the replicates advance the status bar's progress bar).
//
// Dialog path: the first page (map and traits), the trait correlations when
// there are several traits, the second page (each trait's QTL and effects,
// the output name and folder; "<< Prev" goes back to the first page with
// the next default name), then the draws of the map and of each trait's QTL
// and effects, the adjusting page, and the files: "<name>.qtl", the
// replicate files "<name>SimuRep-<k>.dat" and "<name>.mcd" in the chosen
// folder, which the document then opens. Cancel on the first or the last
// page says "Data simulation operation aborted " and writes nothing.
//
// ".qsi" path: the file's study is read, each trait's heritability follows
// from its effects, and its files are named after the ".qsi" file ("study"
// gives "study.qtl", "study-SimuRep-1.dat" and "study-.mcd") in the working
// directory.
//
// The user's current data set stays current until the study's data set
// opens.

class CVeltrixpadDoc;

// The runs of File > Simulation since the program started: each pass to the
// second page takes the next number for its default name "NSimu-%.2d".
struct SimulationRuns {
  int passes = 0;
};

void RunFileSimulation(CVeltrixpadDoc& doc, SimulationRuns& runs);
