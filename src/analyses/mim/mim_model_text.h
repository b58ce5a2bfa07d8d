#pragma once
// The QTL-model texts that carry a MIM model between the MIM window and the
// model fits: "mimrlt.eqt", written before a job and read back by the
// reports, and "NewModel.txt", which a job writes and the window reads and
// updates. Both are in the engine's QTL-model text form ("-start model" ...
// "-end model"); QTL positions are stored as a left flanking marker with the
// recombination fractions to both flanking markers. Files are named
// relative to the working directory.

#include <string>
#include <vector>

#include "analyses/mim/mim_model_rows.h"

class CSourceData;

inline constexpr char kMimModelFileName[] = "mimrlt.eqt";
inline constexpr char kNewModelFileName[] = "NewModel.txt";
inline constexpr char kOldNewModelFileName[] = "NewModel-O.txt";

// The lines that open a model block (after a text's heading) and the lines
// that close it (after its pair lines).
inline constexpr char kModelBlockStart[] =
    "-start model\n"
    "#\n"
    "#  The model defined here is in Locigen.out format and can be used as\n"
    "#  an input model for Popugen or for another run of Mulscan.  Figprep will process it as "
    "well.\n"
    "#\n";
inline constexpr char kModelBlockEnd[] =
    "#\n#\n#********* ********* ********* ********* \n#\n#\n#End of this block of "
    "information\n#\n-end model\n#\n";

// The flanking interval of a QTL at `position` cM on the 0-based chromosome:
// the left marker (1-based) and the recombination fractions to the left and
// the right marker under the data set's map function. A QTL on a marker is
// moved 0.1 cM into an interval unless `onMarker` keeps it there (a fraction
// of 0); a position beyond the last marker uses the last interval. Returns
// nonzero for Kosambi, 0 for Haldane.
enum class OnMarker { kMoveIntoInterval, kKeep };
int PositionToInterval(double position, int chromosome, int& leftMarker, double& rLeft,
                       double& rRight, const CSourceData& data,
                       OnMarker onMarker = OnMarker::kMoveIntoInterval);

// The position in cM at recombination fraction rLeft to the right of the
// marker (chromosome and marker 1-based) under the data set's map function.
double IntervalToPosition(int chromosome, int marker, double rLeft, const CSourceData& data);

// Writes the model as a QTL-model text (an empty file name means
// "mimrlt.eqt"), with the trait record's name and the given log-likelihood
// and BIC. A file that cannot be created throws FileError with the message
// that names it; false when writing failed.
bool WriteMimModelFile(int traitIndex, int qtlCount, const CMimQtlRow* qtl, int pairCount,
                       const CMimEpistasisRow* pairs, const CSourceData& data, double logLikelihood,
                       double bic, const std::string& fileName = {});

// Reads "mimrlt.eqt" (or the named model text) into rows of kMimMaxQtlRows
// and kMimMaxPairRows entries. The model block ends at "-end" ("-end
// model"): its QTL count ("-k"), then that many QTL lines ("-l"), then its
// pair lines ("-i") stand before it; nothing behind it belongs to the
// model. 1 when a model with at least one QTL was read; 0 (both counts 0)
// when the file does not open, has no model or is malformed. Malformed is
// a number that is not a whole word (an integer beyond int, a decimal that
// is not finite), a QTL count beyond what a model holds, a block that ends
// before its QTL lines, a QTL line beyond the count, a QTL on a chromosome
// the map lacks, at a marker that begins no interval or off its chromosome
// (qtl_map_position.h), a recombination fraction out of range, more pairs
// than a model holds, and a pair of a type other than AA, AD, DA and DD or
// of a QTL the model lacks: `problem` (when given) then says what, with the
// file, the line and the value ("" for a file that does not open or has no
// model).
int ReadMimModelFile(const CSourceData& data, int& qtlCount, CMimQtlRow* qtl, int& pairCount,
                     CMimEpistasisRow* pairs, const std::string& fileName = kMimModelFileName,
                     std::string* problem = nullptr);

// The same for "NewModel.txt", which also gives the log-likelihood and the
// BIC of its "-p" line (criteria[0], criteria[1]; an empty BIC field reads
// as 0); 0 as well when its model block has no "-p" line (one behind the
// block's "-end" is none of the model's).
int ReadNewModelFile(int& qtlCount, CMimQtlRow* qtl, int& pairCount, CMimEpistasisRow* pairs,
                     const CSourceData& data, double* criteria, std::string* problem = nullptr);

// Rewrites "NewModel.txt" with new effect values, keeping the old text as
// "NewModel-O.txt": mode 1 (three genotypes) takes an additive and a
// dominance value per "-l" line, any other mode an additive value; then one
// value per "-i" line, lines told by their first word within the model
// block, as the reader reads them; the text ends with the block, whose last
// line is the first that holds the word "-end" (wherever it stands on it).
// Lines for which no value is left stay as they were.
// False when "NewModel.txt" cannot be moved; a new one that cannot be
// created throws FileError.
bool UpdateNewModelFile(const std::vector<double>& effects, int mode);
