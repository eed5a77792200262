// SDL backend: being written.
