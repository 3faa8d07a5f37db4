#pragma once

namespace db {

// What a commit must survive. PowerCut waits for the disk at every commit
// (SQLite: synchronous FULL). ProgramCrash keeps every commit through a crash
// of the program, a power cut may take the last ones back (SQLite in WAL:
// synchronous NORMAL); the next PowerCut commit makes them durable too, as
// its sync covers the whole log. PostgreSQL commits durably either way.
enum class Durability { PowerCut, ProgramCrash };

} // namespace db
