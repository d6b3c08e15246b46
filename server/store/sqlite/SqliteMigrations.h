#pragma once
// The schema, as numbered steps applied in order; a step once shipped is never edited.
#include "store/sqlite/SqliteDb.h"

namespace server::sqlite {

int LatestVersion();
int CurrentVersion(SqliteDb& db);
// Brings the schema up to `upTo` (the latest by default), each step in its own transaction.
void Migrate(SqliteDb& db, int upTo = -1);

}  // namespace server::sqlite
