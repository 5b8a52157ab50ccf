// SPDX-License-Identifier: GPL-2.0-or-later
/* Writes the node factors and equilibrium arguments of every year from 1900
   to 2100 as a harmonic constants file in libtcd's format holds them, in the
   order of the program's constituent table (tests/tide/data/README.md).

     cc make_published_constituents.c -ltcd -o make_published_constituents
     ./make_published_constituents FILE.tcd > published_constituents_1900_2100.tsv
*/
#include <stdio.h>
#include <string.h>
#include <tcd.h>

/* The program's constituents in its order; LAM2 and RHO are called LDA2 and
   RHO1 in the file. */
static const char* const NAMES[] = {
    "M2",  "S2",  "N2",   "K1",   "M4",  "O1",  "M6",  "MK3", "S4",  "MN4", "NU2",  "S6",  "MU2",
    "2N2", "OO1", "LDA2", "S1",   "M1",  "J1",  "MM",  "SSA", "SA",  "MSF", "MF",   "RHO1", "Q1",
    "T2",  "R2",  "2Q1",  "P1",   "2SM2", "M3", "L2",  "2MK3", "K2", "M8",  "MS4",
};
enum { COUNT = sizeof NAMES / sizeof NAMES[0], FIRST_YEAR = 1900, LAST_YEAR = 2100 };

int main(int argc, char** argv) {
  if (argc != 2 || !open_tide_db(argv[1])) {
    fprintf(stderr, "usage: make_published_constituents FILE.tcd\n");
    return 2;
  }
  const DB_HEADER_PUBLIC db = get_tide_db_header();
  if (db.start_year > FIRST_YEAR || db.start_year + (int)db.number_of_years <= LAST_YEAR) {
    fprintf(stderr, "the file holds the years %d to %d\n", db.start_year, db.start_year + db.number_of_years - 1);
    return 1;
  }
  int index[COUNT];
  for (int j = 0; j < COUNT; ++j) {
    index[j] = -1;
    for (unsigned c = 0; c < db.constituents; ++c)
      if (strcmp(get_constituent(c), NAMES[j]) == 0) index[j] = (int)c;
    if (index[j] < 0) {
      fprintf(stderr, "the file has no constituent %s\n", NAMES[j]);
      return 1;
    }
  }
  printf("# %s: f and V0 + u (degrees) of each constituent, in the program's order\n", db.last_modified);
  for (int year = FIRST_YEAR; year <= LAST_YEAR; ++year) {
    printf("%d", year);
    for (int j = 0; j < COUNT; ++j)
      printf("\t%.4f %.2f", get_node_factor(index[j], year - db.start_year),
             get_equilibrium(index[j], year - db.start_year));
    printf("\n");
  }
  return 0;
}
