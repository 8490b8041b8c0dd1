// The translation unit the shared precompiled header is built with; it has no code of its own.
