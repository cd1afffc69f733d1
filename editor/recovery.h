// At start: the journal of a session that ended without saving is offered
// for recovery, and kept under a numbered name where it is not taken up.
#pragma once

class GrossFeld;

// After the map is loaded. Asks "Ungesicherte Aenderungen gefunden." when
// the journal holds records; on J, j, Y or y its steps are applied again
// (they stay unsaved and in the undo history), otherwise the journal is
// kept as WABENK.JRN.1, .2, ... and a fresh one starts.
void recoverJournal(GrossFeld*& current);
