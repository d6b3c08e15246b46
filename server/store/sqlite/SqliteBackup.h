#pragma once
#include <string>

namespace server {

// A consistent copy of a live database through SQLite's online backup, page by page, while
// the server goes on writing.
void SqliteBackup(const std::string& source, const std::string& target);

}  // namespace server
