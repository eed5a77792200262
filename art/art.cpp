// Art: being written.
