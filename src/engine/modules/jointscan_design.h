#pragma once
// The background design of the multi-trait scan and its least-squares fit.
//
// The base design holds, for every individual taking part (in individual
// order), the intercept and one dummy column per category (but the last) of
// every categorical other trait. A background marker adds its additive
// column and, for F2-type crosses, its dominance column, each followed by
// its interactions with the dummy categories.

namespace engine {

struct genome_node;
struct individual;
struct jointscan_workspace;
struct markermap;
struct params;

// Kinds of marker columns.
enum MarkerColumn : int { kAdditiveColumn = 1, kDominanceColumn = 2 };

// Codes the other traits into categories and returns the number of design
// columns the scan needs: 1 + D + B x k x (1 + D), with D the dummy columns,
// B the most background points an interval can have (`background_points`:
// cofactor markers or QTL) and k = 2 for F2-type crosses, else 1.
int count_design_columns(const params* P, markermap* map, individual* individuals,
                         int background_points);

// Fills the base design (intercept and dummy columns) into the workspace's
// Xcopy and sets its column count.
void build_base_design(const params* P, const markermap* map, const individual* individuals,
                       jointscan_workspace& w);

// Writes the node's additive or dominance column into column `first` of the
// design X, followed by its interaction columns, and returns the next free
// column. Additive values are 0, 1, 2 for the genotype codes -1, 0, 1, else
// (and always at a test position node, marker -10) the expected genotype
// value E + 1; dominance values are 1 for code 0, 0 for -1 and 1, else
// (1 - |E|) / 2.
int add_marker_columns(const params* P, const markermap* map, const individual* individuals,
                       jointscan_workspace& w, const genome_node* node, int first, int kind);

// The background fit of the interval: the base design and the columns of the
// background points (the nodes with positive flags, for models above 3; for
// model 7 the QTL of the node's flag, taken at the QTL's position), QR
// factors without pivoting, residuals r_k of every trait, the background
// covariance and its inverse (kept in background_inverse). Sets the
// workspace's column count and its singular flag; returns the determinant of
// the background covariance (0 when it is singular).
double fit_joint_background(jointscan_workspace& w, const params* P, const individual* individuals,
                            const markermap* map, genome_node* genome);

}  // namespace engine
