#pragma once
// The values of a half-sib probability grid as its readers take them (the
// source-data reader's "-ProbFile" and the replicate files' probability
// blocks): a grid code is a whole number; a grid position is a finite
// number on its chromosome, from its lowest marker to its highest (in
// whatever order the map holds them) or, for a grid that counts from 0,
// from 0 over the chromosome's length, with half a grid step to spare at
// either end (the message names the range without it); a
// probability is a finite number from 0 to 1. Each reader returns "" with
// the value, or what is wrong with the token (for the reader's message,
// which names the file and the line). A row of the grid (its codes, its
// positions, an individual's probabilities) holds a value per point and no
// more: GridRowBeyondPoints says what is wrong with one that holds more.

#include <optional>
#include <string>
#include <vector>

class CSourceData;

// Points of a chromosome's probability grid: two per whole cM of its
// length, and one more.
long long GridPointsOfLength(double length);

// A point of a grid whose label (code) is not its chromosome's number from 1,
// with that label; chromosome and point count from 0.
struct GridPointOff {
  int chromosome = 0;
  int point = 0;
  int label = 0;
};

// The first such point, chromosome by chromosome, of the labels of a grid
// ([chromosome][point]); none when every point carries its chromosome's
// number. The analyses find a chromosome's points by that number: a point
// labelled otherwise would never be found, and every position would take
// another chromosome's probabilities or none.
std::optional<GridPointOff> FirstPointOffItsChromosome(const std::vector<std::vector<int>>& labels);

// "point 1 of chromosome 1 carries the code 0, not its chromosome's number 1".
std::string PointOffItsChromosomeText(const GridPointOff& off);

// A grid code of a data set of `chromosomes` chromosomes: a whole number
// (one beyond the range of int is refused naming the codes a grid holds, its
// chromosomes' numbers).
std::string ReadGridCode(const std::string& token, int chromosomes, int& value);
std::string ReadGridPosition(const CSourceData& data, int chromosome, const std::string& token,
                             double& value);
std::string ReadGridProbability(const std::string& token, double& value);

// "<row> hold more values than the <points> points of the grid: <more> more
// stand on the line", for a row (as "the grid positions" or "the
// probabilities of individual 2") that goes on behind its last point: the
// values there would be passed over.
std::string GridRowBeyondPoints(const std::string& row, long long points, int more);
