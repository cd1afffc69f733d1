// What main does with the map: start it, offer to save it at the end, dump it.
#pragma once

class GrossFeld;

// Opens the big-field table, creates the start big field 10/10 (size 72 at
// (225, 240)) with its neighbours, aligns and draws the map. Returns the start
// big field, the first current big field.
GrossFeld* KarteStarten();

// FrageSpeichern's answer when the program must go on with the key loop.
constexpr int kZurueckZurKarte = -1;
// Offers to save the changed big fields. Returns the exit code with which the
// program ends (0, or 65 when changes are left unsaved and nothing more can be
// done), or kZurueckZurKarte when the user can still act: the save failed.
int FrageSpeichern();
// Closes the big-field table.
void KarteSchliessen();
// Writes the map and the realm colour list to the debug dump.
void KarteAusgeben();
