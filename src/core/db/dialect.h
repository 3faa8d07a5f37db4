#pragma once

namespace db {

// The SQL dialect a connection speaks; modules pick statement texts by it
// where the engines differ.
enum class Dialect { SQLite, PostgreSQL };

} // namespace db
