#pragma once
// The QTL records of a QTL model: one per QTL, trait by trait in one vector
// [1..N] (N the sum of the map's QTL counts). They belong to the parameter
// block (params::qtls).

namespace engine {

struct markermap;

struct qtl_record {
  int chromosome;
  int marker;          // the marker left of the QTL (0: the left telomere interval)
  double c1;           // recombination fraction between that marker and the QTL
  double c2;           // recombination fraction between the QTL and the next marker
  double additive;     // 1 / N at allocation
  double dominance;
  struct markermap* markermap;  // the map the QTL refers to
  int trait;
  double further[3];   // left to the analyses; 0 at allocation
  int further_flag;    // left to the analyses; 1 at allocation
  double** aa_dd;      // [1..k][1..k] shared by the trait's records: AA below, DD above the diagonal
  double** ad_da;      // [1..k][1..k] shared by the trait's records: AD below, DA above the diagonal
};

// N, the sum of the map's QTL counts: 0 for no map or a map without them.
int qtl_record_count(const markermap* map);

// The records [1..N] of the map's QTL counts, each set by init_qtl.
qtl_record* qtlvector(markermap* map);

// Every number 0, the map set and `additive` = 1 / count.
void init_qtl(qtl_record* record, int count, markermap* map);

// Releases the records and each trait's two matrices.
void free_qtlvector(qtl_record* records, const markermap* map);

}  // namespace engine
