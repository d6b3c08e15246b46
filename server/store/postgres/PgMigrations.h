#pragma once
// The PostgreSQL schema as numbered steps; instances starting together take turns on a lock.
#include "store/postgres/PgConnection.h"

namespace server::pg {

int LatestVersion();
int CurrentVersion(PgConnection& c);
void Migrate(PgConnection& c, int upTo = -1);

}  // namespace server::pg
