#pragma once
// A half-sib data set's probability grid under the edits of its map and
// individuals. The grid gives each individual's probabilities at points of
// the chromosomes as they are, and the workbench does not compute it:
// deleting a chromosome or an individual takes its points or probabilities
// out of the grid, which the data set's writers then write to its file
// (HalfSibGridText); an edit after which the grid would no longer be read
// with the data set (a chromosome or individuals added, a chromosome made
// longer or shorter than its points stand for) is refused before anything
// changes.

#include <functional>
#include <string>

class CSourceData;

// The grid as its file holds it: line 1 each point's chromosome number,
// line 2 the points' positions, then a row of probabilities for each
// individual; each value as the shortest text that reads back as it.
std::string HalfSibGridText(const CSourceData& data);

// Takes chromosome c's points out of the grid (the later chromosomes'
// points take their chromosomes' new numbers), or individual i's
// probabilities; each marks the grid edited (m_gridEdited). Data without a
// grid are left as they are.
void DeleteGridChromosome(CSourceData& data, int c);
void DeleteGridIndividual(CSourceData& data, int i);

// Where the refusal of an edit is shown: over the window that makes it,
// which the user closes before opening the data set again, or once the
// edit's dialog has closed.
enum class GridEditShown { kOverItsWindow, kAfterItsDialog };

// Why the `edit` of the half-sib data set, named as "Adding the chromosome",
// is refused: a copy of the data set made so would be read without its
// grid, which half-sib mapping fits, or would hold no chromosome. "" when
// the edit may be made (it keeps the grid readable, or the data set holds
// none). The refusal says what to do from where it is shown: the data set's
// files edited, (the window closed,) and the data set opened again with
// File > Open.
std::string HalfSibGridEditRefusal(const CSourceData& data, const std::string& name,
                                   const std::function<void(CSourceData&)>& edit,
                                   GridEditShown shown = GridEditShown::kOverItsWindow);
