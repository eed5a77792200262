// SQLite store: being written.
